#pragma once
// The program group (a folder of links in the applications folder with its sub-menu) and the desktop link.
// The shell's special folders map onto the desktop's: the Start menu and Programs of the user (11, 2) and of
// all users (22, 23) are the applications folders of the user's and the common data root; both desktops
// (0, 16, 25) are the user's desktop folder.

#include "platform/WinTypes.h"

#include <vector>

constexpr int CSIDL_DESKTOP = 0;
constexpr int CSIDL_PROGRAMS = 2;
constexpr int CSIDL_STARTMENU = 11;
constexpr int CSIDL_DESKTOPDIRECTORY = 16;
constexpr int CSIDL_COMMON_STARTMENU = 22;
constexpr int CSIDL_COMMON_PROGRAMS = 23;
constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 25;

bool GetSpecialFolderPath(int csidl, CString& path);

// The existing groups of that name under the Start-menu folders, each once: its folder and whether it is the
// group of all users.
struct ProgramGroupFolder {
    CString folder;
    bool common = false;
};
std::vector<ProgramGroupFolder> FindProgramGroupFolders(const CString& name);
// The menu and directory files that make the folder's links a sub-menu (none for a folder outside the
// applications folders).
std::vector<CString> GroupMenuFiles(const CString& groupFolder);
// Removes the group of that name, its links and its menu, under every Start-menu folder; true when at least
// one was removed.
bool DeleteProgramGroupFolders(const CString& name);
// Writes the five numbered links of the group and its menu; true when the uninstaller's link was made.
bool CreateProgramGroupShortcuts(const CString& groupFolder, const CString& installFolder);
bool CreateDesktopShortcut(bool allUsers, const CString& target, const CString& linkName, const CString& description);

// One existing group of the Programs folders.
struct ProgramGroupRecord {
    CString name;
    CString path;
    int iconIndex = -1;
    bool common = false;
};

// Walks the groups of the common Programs folder, then the user's.
class CEnumMenuCommonPrograms {
public:
    bool First(ProgramGroupRecord& record);
    bool Next(ProgramGroupRecord& record);

private:
    bool StartPhase(bool common);
    std::vector<ProgramGroupRecord> m_entries;
    size_t m_next = 0;
    bool m_common = true;
    bool m_userStarted = false;
};

// The rows of the group list: every group once, the first found (the common one) kept, compared ignoring case.
std::vector<ProgramGroupRecord> EnumerateProgramGroups();
// The folder of the group: a listed group of exactly that name, else a new one under the chosen Programs folder.
bool GetGroupFolder(const std::vector<ProgramGroupRecord>& rows, const CString& groupName, bool allUsers,
                    CString& path);
