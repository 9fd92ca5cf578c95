/*
 * Keeps the recent paths in a vector, newest first, and moves them to and from one registry value
 * as a whole. The changes work on the vector alone except in Remove, which also writes it out;
 * after Add or SetMax, storing the result is the caller's step through Save. Load takes over the
 * stored entries only once the complete value has been parsed, so the list then holds either all
 * of them or none.
 */
#include "palette_editor/RecentPalettes.h"

#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/CodePage.h"

#include <algorithm>

namespace tintarium {

namespace {
bool SamePath(const CString& a, const CString& b) {
    return platform::Cp1251CompareNoCase(a, b) == 0;
}
} // namespace

void CRecentPaletteList::Add(const CString& path) {
    std::erase_if(m_entries, [&](const CString& e) { return SamePath(e, path); });
    m_entries.insert(m_entries.begin(), path);
    Trim();
}

void CRecentPaletteList::Remove(const CString& path) {
    std::erase_if(m_entries, [&](const CString& e) { return SamePath(e, path); });
    Save();
}

void CRecentPaletteList::SetMax(int maximum) {
    m_max = std::max(maximum, 0);
    Trim();
}

void CRecentPaletteList::Trim() {
    if (static_cast<int>(m_entries.size()) > m_max)
        m_entries.resize(static_cast<size_t>(m_max));
}

bool CRecentPaletteList::GetEntry(size_t index, CString& path) const {
    if (index >= m_entries.size())
        return false;
    path = m_entries[index];
    return true;
}

bool CRecentPaletteList::Save() const {
    // 4 bytes for the count, then the size of each string. The buffer has to come out exactly
    // full, because Load refuses a value with bytes left over.
    uint32_t size = 4;
    for (const CString& e : m_entries)
        size += CMemoryStream::SizeOfString(e);
    std::vector<BYTE> bytes(size);
    CMemoryStream stream(bytes.data(), size);
    bool ok = stream.WriteDword(static_cast<uint32_t>(m_entries.size()));
    for (const CString& e : m_entries)
        ok = ok && stream.WriteString(e);
    return ok &&
           CRegistryWriteKey(GetApplicationKeyPath(), HKEY_CURRENT_USER).SetBinary(kValueName, bytes.data(), size);
}

bool CRecentPaletteList::Load() {
    m_entries.clear();
    const CRegistryReadKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    DWORD size = 0;
    if (!key.GetValueSize(kValueName, size))
        return false;
    std::vector<BYTE> bytes(size);
    if (!key.QueryValue(kValueName, bytes.data(), size, &size))
        return false;
    CMemoryStream stream(bytes.data(), size);
    uint32_t count = 0;
    std::vector<CString> entries;
    // An entry takes at least its terminator byte, so a count above the value's byte size cannot
    // be right. Checking it first keeps the loop bounded.
    bool ok = stream.ReadDword(count) && count <= size;
    for (uint32_t i = 0; ok && i < count; ++i) {
        CString path;
        ok = stream.ReadString(path);
        entries.push_back(path);
    }
    if (!ok || stream.GetRemaining() != 0)
        return false;
    m_entries = std::move(entries);
    return true;
}

} // namespace tintarium
