#pragma once
// The editor's list of recently opened palettes: bare paths, newest first, stored as one binary value under the
// editor's own key; the File menu numbers its recent commands by their places.

#include "platform/WinTypes.h"

#include <vector>

namespace tintarium {

class CRecentPaletteList {
public:
    static constexpr char kValueName[] = "RecentPalette";

    explicit CRecentPaletteList(int maximum = 16) : m_max(maximum) {}

    // To the front; an entry equal in any letter case moves there instead. Entries past the maximum drop.
    void Add(const CString& path);
    // Removes the equal entries and stores the list.
    void Remove(const CString& path);
    void SetMax(int maximum);
    // The entry at `index` from the front (the File menu's recent command of that place).
    bool GetEntry(size_t index, CString& path) const;
    const std::vector<CString>& GetEntries() const { return m_entries; }
    // uint32 count, then the NUL-terminated paths.
    bool Save() const;
    // A value that does not hold exactly the counted entries empties the list.
    bool Load();

private:
    void Trim();

    std::vector<CString> m_entries;
    int m_max;
};

} // namespace tintarium
