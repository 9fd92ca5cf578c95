#include "setup/InstallSequence.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/InstallServices.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "setup/InstallData.h"
#include "setup/ProgramGroup.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CString FolderOf(const CString& path) {
    const auto slash = path.rfind('/');
    return slash == CString::npos || slash == 0 ? CString("/") : path.substr(0, slash);
}

// Every file of the folder whose name starts with the base (any letter case) and ends in ".doc".
void DeleteOldManuals(const CString& folder) {
    static const char* const kBases[] = {"Stitchora_ru", "Tintarium_ru", "yb"};
    const CString doc = folder + "/DOC";
    for (const char* base : kBases) {
        DIR* dir = opendir(platform::ToOsPath(doc).c_str());
        if (dir == nullptr)
            break;
        std::vector<CString> doomed;
        const CString lowBase = platform::Cp1251ToLower(base);
        while (const dirent* entry = readdir(dir)) {
            const CString name = platform::Cp1251ToLower(platform::FromOsPath(entry->d_name));
            if (name.size() >= lowBase.size() + 4 && name.compare(0, lowBase.size(), lowBase) == 0 &&
                name.compare(name.size() - 4, 4, ".doc") == 0)
                doomed.push_back(doc + "/" + platform::FromOsPath(entry->d_name));
        }
        closedir(dir);
        for (const auto& file : doomed)
            ForceDeleteFile(file);
    }
    for (const char* base : kBases)
        ForceDeleteFile(folder + "/" + base + ".doc");
}

} // namespace

bool CInstallTrail::MakeFolders(const CString& folder) {
    std::vector<CString> missing;
    for (CString at = folder; at.size() > 1 && !FolderExists(at); at = FolderOf(at))
        missing.push_back(at);
    const bool made = CreateFolderTree(folder);
    const int error = errno;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (FolderExists(*it))
            m_folders.push_back(*it);
    errno = error;
    return made;
}

void CInstallTrail::TakeBack() {
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it)
        unlink(platform::ToOsPath(*it).c_str());
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it)
        rmdir(platform::ToOsPath(*it).c_str());
    m_files.clear();
    m_folders.clear();
}

bool InstallPayloadItems(const CString& folder, const InterfaceInstallData& table, platform::IProgressSink* progress,
                         CInstallTrail* trail) {
    CInstallTrail ownTrail;
    CInstallTrail& made = trail != nullptr ? *trail : ownTrail;
    DeleteOldManuals(folder);
    if (!FolderExists(folder))
        made.MakeFolders(folder);

    const unsigned count = table.GetCount();
    platform::ScopedProgress bar(progress, count == 0 ? 0 : static_cast<int>(count) - 1, CString());
    int firstError = 0;
    for (unsigned i = 0; i < count; ++i) {
        bar.SetPos(static_cast<int>(i));
        const InstallItem* item = nullptr;
        if (!table.GetItem(&item, i) || !IsCarriedId(item->id))
            continue;
        const CString target = folder + "/" + item->path;
        const CString itemFolder = FolderOf(target);
        if (!FolderExists(itemFolder) && !made.MakeFolders(itemFolder)) {
            const int error = errno;
            MessageBox(nullptr, FormatString("Failed to create a dirtectory\n%s", itemFolder.c_str()), ProductTitleRu(),
                       MB_OK);
            errno = error;
            return false;
        }
        ForceDeleteFile(target);
        if (i == 0)
            DeleteOrgImgFiles(target);
        int code = 0;
        if (WriteResourceToFile(item->id, target, code, nullptr, IsProgramId(item->id) ? 0755 : 0644))
            made.AddFile(target);
        else if (firstError == 0)
            firstError = code != 0 ? code : EIO;
    }
    // The reason of the first failure, not whatever the later files left behind.
    errno = firstError;
    return firstError == 0;
}

unsigned long long CarriedPayloadSize() {
    CInstallData table;
    unsigned long long bytes = 0;
    for (unsigned i = 0; i < table.GetCount(); ++i) {
        const InstallItem* item = nullptr;
        if (table.GetItem(&item, i) && IsCarriedId(item->id))
            bytes += ResourceSize(item->id);
    }
    return bytes;
}

namespace {

// Removes a program group this run made: its folder of links and its menu.
void RemoveMadeGroup(const CString& groupFolder) {
    DeleteFolderTree(groupFolder);
    const CString name = groupFolder.substr(groupFolder.rfind('/') + 1);
    for (bool common : {false, true}) {
        const CString applications = platform::FromOsPath(platform::Desktop::ApplicationsFolder(common));
        if (groupFolder.compare(0, applications.size() + 1, applications + "/") == 0)
            platform::Desktop::RemoveGroupMenu(common, platform::Cp1251ToUtf8(name));
    }
}

// Tells why the step failed, once the run's traces are gone.
bool Fail(CInstallTrail& trail, const char* text) {
    const int error = errno;
    trail.TakeBack();
    errno = error;
    ReportLastError(text);
    return false;
}

} // namespace

bool RunInstallSteps(const InstallChoices& choices, platform::IProgressSink* progress) {
    CInstallTrail trail;
    errno = 0;
    {
        CInstallData table;
        if (!InstallPayloadItems(choices.folder, table, progress, &trail))
            return Fail(trail, "An error occured while the program files coping.\nYou need to reinstall the app");
    }
    errno = 0;
    DeleteProgramGroupFolders(ProductTitleRu());
    errno = 0;
    const bool groupExisted = FolderExists(choices.groupFolder);
    if (!CreateProgramGroupShortcuts(choices.groupFolder, choices.folder)) {
        const int error = errno;
        if (!groupExisted)
            RemoveMadeGroup(choices.groupFolder);
        errno = error;
        return Fail(trail, "An error occured while the program system menu creation.\nYou need to reinstall the app");
    }
    CString earlierPath;
    const bool hadPath = CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).GetInstallPath(earlierPath);
    CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetInstallPath(choices.folder);
    trail.MakeFolders(choices.folder + "/Download");
    CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetVersionNumber(SetupVersion);
    CUninstallKey entry;
    if (entry.WriteEntry(choices.folder))
        return true;
    // No entry to remove it by: nothing of this run stays.
    DeleteUninstallKey();
    if (!hadPath) {
        CInstallPathKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        key.DeleteValue("InstallPath");
        key.DeleteValue("VersionNumber");
    }
    if (!groupExisted)
        RemoveMadeGroup(choices.groupFolder);
    trail.TakeBack();
    return false;
}
