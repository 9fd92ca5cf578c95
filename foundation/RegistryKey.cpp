/*
 * Reads and writes single values of the current user's settings, turning the store's status codes
 * into bools. The derived keys add the layout of particular values: a time stamp before a path,
 * text without a terminator, scrambled bytes. Constructors report nothing, so a key that did not
 * open shows only through IsOpen or failing calls. Readers ask for a value's size first, then
 * allocate and fetch. The last function is separate and words a message from what the store set
 * aside.
 */
#include "foundation/RegistryKey.h"

#include "foundation/ProgramNames.h"
#include "foundation/Scramble.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/Files.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char kLatestNonLoadedDesign[] = "LatestNonLoadedDesign";
constexpr char kInstallPath[] = "InstallPath";
constexpr char kPath[] = "Path";
constexpr DWORD kTimeSize = 4;

} // namespace

CRegistryReadKey::CRegistryReadKey(const CString& subKey, HKEY root) {
    if (root == HKEY_CURRENT_USER)
        m_key.Open(root, subKey, KEY_READ);
}

bool CRegistryReadKey::QueryValue(const CString& name, void* buffer, DWORD bufferSize, DWORD* size) const {
    // Goes in as the buffer's capacity and comes back as the value's size; the caller's `size` is
    // touched only on success.
    DWORD got = bufferSize;
    const bool ok = m_key.QueryValue(name, nullptr, buffer, &got) == ERROR_SUCCESS;
    if (ok && size != nullptr)
        *size = got;
    return ok;
}

bool CRegistryReadKey::GetValueSize(const CString& name, DWORD& size) const {
    return m_key.GetValueSize(name, &size) == ERROR_SUCCESS;
}

CRegistryWriteKey::CRegistryWriteKey(const CString& subKey, HKEY root) {
    if (root == HKEY_CURRENT_USER)
        m_key.Create(root, subKey, KEY_ALL_ACCESS);
}

bool CRegistryWriteKey::SetValue(const CString& name, const void* data, DWORD size, DWORD type) {
    return m_key.SetValue(name, type, data, size) == ERROR_SUCCESS;
}

CAppRegistryKey::CAppRegistryKey() : CRegistryWriteKey(ProgramKeyPath, HKEY_CURRENT_USER) {}

bool CAppRegistryKey::SetLatestNonLoadedDesign(const CString& path) {
    // Unsigned, so the stamp stays right past 2038.
    auto now = static_cast<uint32_t>(std::time(nullptr));
    // The zero fill supplies the final NUL: a path of 3 characters gives 4 + 3 + 1 = 8 bytes.
    std::vector<BYTE> data(kTimeSize + path.size() + 1, 0);
    // Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
    for (DWORD i = 0; i < kTimeSize; ++i, now >>= 8)
        data[i] = static_cast<BYTE>(now);
    std::copy(path.begin(), path.end(), data.begin() + kTimeSize);
    return SetValue(kLatestNonLoadedDesign, data.data(), static_cast<DWORD>(data.size()), REG_SZ);
}

bool CAppRegistryKey::GetLatestNonLoadedDesign(CString& path, time_t& time) const {
    DWORD size = 0;
    // Five bytes are a stamp and the NUL of an empty path, which is what clearing writes, so they
    // count as no design.
    if (!GetValueSize(kLatestNonLoadedDesign, size) || size <= kTimeSize + 1)
        return false;
    std::vector<BYTE> data(size);
    // The size is compared again in case the value changed between the two calls. The closing zero
    // must be there because the path is read below as a C string.
    if (!QueryValue(kLatestNonLoadedDesign, data.data(), size, &size) || size != data.size() || data.back() != 0) {
        return false;
    }
    uint32_t stamp = 0;
    // Goes from the highest byte down, undoing the order used when the stamp was stored.
    for (DWORD i = kTimeSize; i-- > 0;)
        stamp = (stamp << 8) | data[i];
    time = static_cast<time_t>(stamp);
    // The text before the first NUL, as a C string reads it.
    path.assign(reinterpret_cast<const char*>(data.data() + kTimeSize));
    return true;
}

bool CInstallPathKey::GetText(const char* name, CString& text) const {
    DWORD size = 0;
    if (!GetValueSize(name, size) || size == 0)
        return false;
    std::vector<char> data(size);
    if (!QueryValue(name, data.data(), size, &size))
        return false;
    // SetText stores no terminator, so the search is bounded by the size read, and a value without
    // a NUL is taken whole.
    const CString value(data.data(), std::find(data.data(), data.data() + size, '\0'));
    // Checked before the assignment, so a failed call leaves the caller's text as it was.
    if (value.empty())
        return false;
    text = value;
    return true;
}

bool CInstallPathKey::SetText(const char* name, const CString& text) {
    return SetValue(name, text.data(), static_cast<DWORD>(text.size()), REG_SZ);
}

bool CInstallPathKey::GetInstallPath(CString& path) const {
    return GetText(kInstallPath, path);
}

bool CInstallPathKey::SetInstallPath(const CString& path) {
    return SetText(kInstallPath, path);
}

bool CInstallPathKey::SetVersionNumber(const CString& version) {
    return SetText("VersionNumber", version);
}

bool CDownloadedImagesKey::SetPath(const CString& path) {
    // Scrambles a copy, since the caller's path must stay readable.
    std::vector<BYTE> data(path.begin(), path.end());
    ScrambleBytes(data.data(), data.size());
    return SetBinary(kPath, data.data(), static_cast<DWORD>(data.size()));
}

bool GetSettingsSetAsideText(UINT stringId, CString& text) {
    const std::shared_ptr<platform::SettingsStore> store = platform::SettingsStore::Current();
    if (!store || store->SetAsidePath().empty())
        return false;
    text = FormatString(LoadResString(stringId).c_str(), platform::FromOsPath(store->SetAsidePath()).c_str(),
                        static_cast<unsigned>(store->SalvagedValues()));
    return true;
}
