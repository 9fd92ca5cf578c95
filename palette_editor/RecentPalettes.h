#pragma once
// The editor's list of recently opened palettes: bare paths, newest first, stored as one binary value under the
// editor's own key, each answering to a command id of the File menu.

#include "platform/WinTypes.h"

#include <vector>

namespace tintarium {

class CRecentPaletteList {
public:
    static constexpr UINT kFirstCommand = 30100;
    static constexpr char kValueName[] = "RecentPalette";

    explicit CRecentPaletteList(int maximum = 16) : m_max(maximum) {}

    // To the front; an entry equal in any letter case moves there instead. Entries past the maximum drop.
    void Add(const CString& path);
    // Removes the equal entries and stores the list.
    void Remove(const CString& path);
    void SetMax(int maximum);
    int GetMax() const { return m_max; }
    bool GetEntry(UINT command, CString& path) const;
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
