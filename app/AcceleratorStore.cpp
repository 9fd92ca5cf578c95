/*
 * Keeps the shortcut records in memory and converts them between three forms: a binary registry
 * value, a resource accelerator table and the ACCEL entries a window uses. Load fills the list
 * from the registry or else from the resource; SetShortcut changes it in memory only, and Save
 * writes the whole list back. Records and the registry value hold the hot-key modifier bits,
 * whereas resource tables and window entries hold the accelerator bits, so LoadFromResource and
 * GetAccelEntries translate between them.
 */
#include "app/AcceleratorStore.h"

#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "platform/ResourceFormat.h"
#include "platform/Resources.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr BYTE kHotShift = 1;
constexpr BYTE kHotControl = 2;
constexpr BYTE kHotAlt = 4;

struct KeyName {
    WORD key;
    const char* name;
};

constexpr KeyName kKeyNames[] = {
    {0x08, "Back"},    {0x0D, "Return"},    {0x09, "Tab"},      {0x1B, "Esc"},     {0x20, "Space"},
    {0x2E, "Delete"},  {0x2D, "Insert"},    {0x28, "Down"},     {0x26, "Up"},      {0x27, "Right"},
    {0x25, "Left"},    {0x24, "Home"},      {0x23, "End"},      {0x91, "Scroll"},  {0x90, "NumLock"},
    {0x60, "Num 0"},   {0x61, "Num 1"},     {0x62, "Num 2"},    {0x63, "Num 3"},   {0x64, "Num 4"},
    {0x65, "Num 5"},   {0x66, "Num 6"},     {0x67, "Num 7"},    {0x68, "Num 8"},   {0x69, "Num 9"},
    {0x6B, "Add"},     {0x6C, "Separator"}, {0x6D, "Subtract"}, {0x6E, "Decimal"}, {0x6F, "Divide"},
    {0x21, "Page Up"}, {0x22, "Page Down"},
};

// ACCEL serves here only as the six-byte carrier: its fVirt field holds hot-key bits, so it is
// copied without translation.
bool ReadRecord(CMemoryStream& s, CShortcutRecord& record) {
    ACCEL raw{};
    if (!s.ReadAccel(raw))
        return false;
    record = {raw.fVirt, raw.key, raw.cmd};
    return true;
}

} // namespace

// Table names win; 0x70 to 0x87 become F1 to F24, so 0x74 gives 0x74 - 0x6F = 5 and "F5". Other
// codes are shown as the character of that value, which suits letters and digits: 0x41 gives "A".
CString GetShortcutKeyName(WORD key) {
    for (const KeyName& k : kKeyNames) {
        if (k.key == key)
            return k.name;
    }
    char text[16];
    if (key >= 0x70 && key <= 0x87)
        std::snprintf(text, sizeof text, "F%u", unsigned(key - 0x6F));
    else
        std::snprintf(text, sizeof text, "%c", static_cast<char>(key));
    return text;
}

bool CAcceleratorStore::LoadFromRegistry() {
    const CRegistryReadKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    DWORD size = 0;
    if (!key.GetValueSize(kValueName, size))
        return false;
    std::vector<BYTE> bytes(size);
    if (!key.QueryValue(kValueName, bytes.data(), size, &size) || size != bytes.size())
        return false;
    CMemoryStream s(bytes.data(), size);
    // The old records are dropped only once the value has been read, so a missing value leaves the
    // list as it was.
    m_records.clear();
    int32_t count = 0;
    if (!s.ReadDword(count) || count < 0)
        return false;
    // The count comes from outside: a count the value cannot hold is refused before reserving.
    if (static_cast<uint32_t>(count) > s.GetRemaining() / 6)
        return false;
    m_records.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        CShortcutRecord record;
        if (!ReadRecord(s, record))
            return false;
        m_records.push_back(record);
    }
    return true;
}

bool CAcceleratorStore::Load() {
    // A registry read that breaks off midway also falls through to the resource, which clears the
    // partial list if it finds a table.
    return LoadFromRegistry() || LoadFromResource();
}

bool CAcceleratorStore::LoadFromResource() {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (m_resourceId == 0 || library == nullptr)
        return false;
    const auto table = library->Accelerators(m_resourceId);
    if (!table)
        return false;
    m_records.clear();
    for (const ACCEL& a : *table) {
        BYTE flags = 0;
        if (a.fVirt & platform::kAccelShift)
            flags |= kHotShift;
        if (a.fVirt & platform::kAccelControl)
            flags |= kHotControl;
        if (a.fVirt & platform::kAccelAlt)
            flags |= kHotAlt;
        m_records.push_back({flags, a.key, a.cmd});
    }
    return true;
}

bool CAcceleratorStore::Save() const {
    // Four bytes of count and six for each record, so three records take 22. The 64-bit sum lets
    // the limit be tested before the size is narrowed to 32 bits.
    const uint64_t size = uint64_t(m_records.size()) * 6 + 4;
    if (size > UINT32_MAX)
        return false;
    std::vector<BYTE> bytes(size, 0);
    CMemoryStream s(bytes.data(), static_cast<uint32_t>(size));
    if (!s.WriteDword(static_cast<int32_t>(m_records.size())))
        return false;
    for (const CShortcutRecord& r : m_records) {
        if (!s.WriteAccel(ACCEL{r.flags, r.key, r.cmd}))
            return false;
    }
    CRegistryWriteKey key(GetApplicationKeyPath(), HKEY_CURRENT_USER);
    return key.SetBinary(kValueName, bytes.data(), static_cast<DWORD>(size));
}

std::vector<ACCEL> CAcceleratorStore::GetAccelEntries() const {
    std::vector<ACCEL> entries;
    entries.reserve(m_records.size());
    for (const CShortcutRecord& r : m_records) {
        // The extended-key bit 8 has no counterpart here and is left out.
        BYTE virt = platform::kAccelVirtKey;
        if (r.flags & kHotAlt)
            virt |= platform::kAccelAlt;
        if (r.flags & kHotControl)
            virt |= platform::kAccelControl;
        if (r.flags & kHotShift)
            virt |= platform::kAccelShift;
        entries.push_back(ACCEL{virt, r.key, r.cmd});
    }
    return entries;
}

// Records are matched by command alone and no clash is looked for, so a caller has to ask
// IsKeyFree first.
void CAcceleratorStore::SetShortcut(const CShortcutRecord& record) {
    auto it =
        std::find_if(m_records.begin(), m_records.end(), [&](const CShortcutRecord& r) { return r.cmd == record.cmd; });
    if (it == m_records.end()) {
        m_records.push_back(record);
    } else if (record.key != 0) {
        it->flags = record.flags;
        it->key = record.key;
    } else {
        m_records.erase(it);
    }
}

bool CAcceleratorStore::FindByCommand(WORD cmd, CShortcutRecord& record) const {
    for (const CShortcutRecord& r : m_records) {
        if (r.cmd == cmd) {
            record = r;
            return true;
        }
    }
    return false;
}

bool CAcceleratorStore::IsKeyFree(const CShortcutRecord& record) const {
    // The command's own record is passed over, so giving it the key it already has is allowed.
    // Flags must match exactly: 2 and 10 with the same key do not clash.
    return std::none_of(m_records.begin(), m_records.end(), [&](const CShortcutRecord& r) {
        return r.cmd != record.cmd && r.flags == record.flags && r.key == record.key;
    });
}

bool CAcceleratorStore::GetShortcutText(WORD cmd, CString& text) const {
    CShortcutRecord record;
    if (!FindByCommand(cmd, record))
        return false;
    CString prefix;
    if (record.flags == 1) {
        prefix = "Shift+";
    } else if (record.flags == 11) {
        prefix = "Ctrl+";
    } else if (record.flags == 19) {
        prefix = "Alt+";
    } else {
        // Combinations are spelled in the fixed order Ctrl, Shift, Alt: flags 3 with key 0x41
        // gives "Ctrl+Shift+A".
        if (record.flags & kHotControl)
            prefix += "Ctrl+";
        if (record.flags & kHotShift)
            prefix += "Shift+";
        if (record.flags & kHotAlt)
            prefix += "Alt+";
    }
    text = prefix + GetShortcutKeyName(record.key);
    return true;
}
