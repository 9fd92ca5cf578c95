/*
 * Makes, finds, lists and removes the installer's program group and its desktop link, as folders
 * and .desktop files. GetSpecialFolderPath turns a shell folder number into a real folder, and the
 * functions that search, walk or create build on it. Names are held in cp1251 and converted before
 * they go to platform::Desktop. A group has two parts, the folder of links and the menu files that
 * show it, so whoever changes one has to keep the other in step.
 */
#include "setup/ProgramGroup.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/InstallServices.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "setup/RussianText.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace {

// The group's name below the applications folder it lies in and whether that is the one of all users; false
// for a folder outside both.
bool MenuGroupOf(const CString& groupFolder, std::string& group, bool& common) {
    const std::string folder = platform::ToOsPath(groupFolder);
    for (bool all : {false, true}) {
        const std::string apps = platform::Desktop::ApplicationsFolder(all);
        // The slash belongs to the compared prefix, so a sibling such as applications-old does not
        // match, and the applications folder itself is no group. An empty apps is ruled out first,
        // because the prefix would then be a bare slash and match every absolute path.
        if (!apps.empty() && folder.rfind(apps + "/", 0) == 0) {
            group = folder.substr(apps.size() + 1);
            common = all;
            return true;
        }
    }
    return false;
}

// Writes the group's sub-menu when the folder lies in one of the applications folders.
void WriteMenuFor(const CString& groupFolder, const std::vector<std::string>& files) {
    std::string group;
    bool common = false;
    if (MenuGroupOf(groupFolder, group, common))
        platform::Desktop::WriteGroupMenu(common, group, files);
}

} // namespace

bool GetSpecialFolderPath(int csidl, CString& path) {
    std::string os;
    switch (csidl) {
    case CSIDL_STARTMENU:
    case CSIDL_PROGRAMS:
        os = platform::Desktop::ApplicationsFolder(false);
        break;
    case CSIDL_COMMON_STARTMENU:
    case CSIDL_COMMON_PROGRAMS:
        os = platform::Desktop::ApplicationsFolder(true);
        break;
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
    case CSIDL_COMMON_DESKTOPDIRECTORY:
        os = platform::Desktop::DesktopFolder();
        break;
    default:
        break;
    }
    path = platform::FromOsPath(os);
    return !path.empty();
}

std::vector<ProgramGroupFolder> FindProgramGroupFolders(const CString& name) {
    std::vector<ProgramGroupFolder> groups;
    for (int csidl : {CSIDL_STARTMENU, CSIDL_COMMON_STARTMENU, CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) {
        CString folder;
        if (!GetSpecialFolderPath(csidl, folder))
            continue;
        const CString group = folder + "/" + name;
        // The Start menu and Programs of one kind of user are the same folder here.
        if (FolderExists(group) &&
            std::none_of(groups.begin(), groups.end(), [&](const auto& known) { return known.folder == group; }))
            groups.push_back({group, csidl == CSIDL_COMMON_STARTMENU || csidl == CSIDL_COMMON_PROGRAMS});
    }
    return groups;
}

std::vector<CString> GroupMenuFiles(const CString& groupFolder) {
    std::string group;
    bool common = false;
    if (!MenuGroupOf(groupFolder, group, common))
        return {};
    return {platform::FromOsPath(platform::Desktop::MenuFilePath(common, group)),
            platform::FromOsPath(platform::Desktop::DirectoryFilePath(common, group))};
}

bool DeleteProgramGroupFolders(const CString& name) {
    bool removed = false;
    for (const ProgramGroupFolder& group : FindProgramGroupFolders(name)) {
        // The menu goes only after its folder is gone, so a folder that could not be deleted keeps
        // its menu. The loop still goes on to the group of the other kind of user.
        if (DeleteFolderTree(group.folder)) {
            platform::Desktop::RemoveGroupMenu(group.common, platform::Cp1251ToUtf8(name));
            removed = true;
        }
    }
    return removed;
}

bool CreateProgramGroupShortcuts(const CString& groupFolder, const CString& installFolder) {
    if (!CreateFolderTree(groupFolder))
        return false;
    const CString title = ProductTitleRu();
    std::vector<std::string> files;
    // A name enters the list only after its link was written, so the menu built from the list
    // names no link that failed.
    auto link = [&](const CString& name, const CString& target, const CString& description) {
        const CString file = name + ".desktop";
        if (CreateShellLink(installFolder + "/" + target, groupFolder + "/" + file, description) < 0)
            return false;
        files.push_back(platform::Cp1251ToUtf8(file));
        return true;
    };
    // The two program links are required: when one fails the function returns before the menu is
    // written, and a link already made stays in the folder.
    if (!link(FormatString("%d %s", 1, title.c_str()), "Stitchora", Ru("Программа дизайна бисером")))
        return false;
    if (!link(FormatString("%d %s", 2, Ru("Редактор палитры").c_str()), "Tintarium", "Tintarium"))
        return false;
    // The document links may fail without ending the work, and the numbers close up over the gap.
    // With both made the uninstaller is 3 + 1 + 1 = 5; with only the first failed, the palette
    // description takes 3 and the uninstaller 3 + 0 + 1 = 4.
    const bool m1 = link(FormatString("%d %s %s", 3, Ru("Описание").c_str(), title.c_str()), "DOC/stitchora_ru.doc",
                         Ru("Описание <Бисероплетение с Kelvra>"));
    const bool m2 = link(FormatString("%d %s", m1 ? 4 : 3, Ru("Описание Редактора палитры").c_str()),
                         "DOC/tintarium_ru.doc", Ru("Описание <Редактора палитры>"));
    const int number = 3 + (m1 ? 1 : 0) + (m2 ? 1 : 0);
    const bool made = link(FormatString("%d %s %s", number, Ru("Деинсталляция").c_str(), title.c_str()), "UnInstall",
                           FormatString("%s %s", Ru("Деинсталляция").c_str(), ProductName.c_str()));
    WriteMenuFor(groupFolder, files);
    return made;
}

bool CreateDesktopShortcut(bool allUsers, const CString& target, const CString& linkName, const CString& description) {
    CString folder;
    if (!GetSpecialFolderPath(allUsers ? CSIDL_COMMON_DESKTOPDIRECTORY : CSIDL_DESKTOPDIRECTORY, folder))
        return false;
    // A desktop folder that is not there yet is made first, since the link needs it. allUsers does
    // not change the place: both numbers give the same folder.
    if (!platform::CreateFoldersOs(platform::ToOsPath(folder), 0755))
        return false;
    return CreateShellLink(target, folder + "/" + linkName + ".desktop", description) >= 0;
}

// Loads one Programs folder into m_entries and rewinds the walk. The old entries are cleared
// before anything can fail, so a failed phase leaves an empty list, which Next relies on. A folder
// without groups is still a success.
bool CEnumMenuCommonPrograms::StartPhase(bool common) {
    m_common = common;
    m_entries.clear();
    m_next = 0;
    CString folder;
    if (!GetSpecialFolderPath(common ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS, folder))
        return false;
    DIR* dir = opendir(platform::ToOsPath(folder).c_str());
    if (dir == nullptr)
        return false;
    while (const dirent* entry = readdir(dir)) {
        const CString name = platform::FromOsPath(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const CString path = folder + "/" + name;
        if (FolderExists(path))
            m_entries.push_back({name, path, -1, common});
    }
    closedir(dir);
    // readdir promises no order, so sorting is what makes the list come out the same each time.
    std::sort(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return true;
}

bool CEnumMenuCommonPrograms::First(ProgramGroupRecord& record) {
    m_userStarted = false;
    if (!StartPhase(true)) {
        // Without a common folder the walk starts at the user's, and the flag keeps Next from
        // loading that one a second time.
        m_userStarted = true;
        if (!StartPhase(false))
            return false;
    }
    return Next(record);
}

bool CEnumMenuCommonPrograms::Next(ProgramGroupRecord& record) {
    for (;;) {
        if (m_next < m_entries.size()) {
            record = m_entries[m_next++];
            return true;
        }
        if (m_userStarted)
            return false;
        m_userStarted = true;
        // The result can be ignored: a failed phase leaves no entries, and the next pass returns
        // false because the flag is already set.
        StartPhase(false);
    }
}

std::vector<ProgramGroupRecord> EnumerateProgramGroups() {
    std::vector<ProgramGroupRecord> rows;
    CEnumMenuCommonPrograms walker;
    ProgramGroupRecord record;
    for (bool more = walker.First(record); more; more = walker.Next(record)) {
        // The walk gives the common groups first, so a user's group "beads" is left out when
        // "Beads" was already found for all users.
        const bool listed = std::any_of(rows.begin(), rows.end(), [&](const auto& row) {
            return platform::Cp1251CompareNoCase(row.name, record.name) == 0;
        });
        if (!listed)
            rows.push_back(record);
    }
    return rows;
}

bool GetGroupFolder(const std::vector<ProgramGroupRecord>& rows, const CString& groupName, bool allUsers,
                    CString& path) {
    // A hit settles the folder by itself; allUsers counts only for a name that is not listed. The
    // comparison minds case, so "beads" does not find a listed "Beads".
    for (const auto& row : rows) {
        if (row.name == groupName) {
            path = row.path;
            return !path.empty();
        }
    }
    CString folder;
    GetSpecialFolderPath(allUsers ? CSIDL_COMMON_PROGRAMS : CSIDL_PROGRAMS, folder);
    path = folder + "/" + groupName;
    return !path.empty();
}
