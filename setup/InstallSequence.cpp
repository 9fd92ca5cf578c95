#include "setup/InstallSequence.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/InstallServices.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "setup/InstallData.h"
#include "setup/ProgramGroup.h"

#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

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

bool InstallPayloadItems(const CString& folder, const InterfaceInstallData& table, platform::IProgressSink* progress) {
    DeleteOldManuals(folder);
    if (!FolderExists(folder))
        CreateFolderTree(folder);

    const unsigned count = table.GetCount();
    platform::ScopedProgress bar(progress, count == 0 ? 0 : static_cast<int>(count) - 1, CString());
    bool ok = true;
    for (unsigned i = 0; i < count; ++i) {
        bar.SetPos(static_cast<int>(i));
        const InstallItem* item = nullptr;
        if (!table.GetItem(&item, i) || !IsCarriedId(item->id))
            continue;
        const CString target = folder + "/" + item->path;
        const CString itemFolder = FolderOf(target);
        if (!FolderExists(itemFolder) && !CreateFolderTree(itemFolder)) {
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
        if (!WriteResourceToFile(item->id, target, code, nullptr, IsProgramId(item->id) ? 0755 : 0644))
            ok = false;
    }
    return ok;
}

bool RunInstallSteps(const InstallChoices& choices, platform::IProgressSink* progress) {
    errno = 0;
    {
        CInstallData table;
        if (!InstallPayloadItems(choices.folder, table, progress)) {
            ReportLastError("An error occured while the program files coping.\nYou need to reinstall the app");
            return false;
        }
    }
    errno = 0;
    DeleteProgramGroupFolders(ProductTitleRu());
    errno = 0;
    if (!CreateProgramGroupShortcuts(choices.groupFolder, choices.folder)) {
        ReportLastError("An error occured while the program system menu creation.\nYou need to reinstall the app");
        return false;
    }
    CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetInstallPath(choices.folder);
    CreateFolderTree(choices.folder + "/Download");
    CInstallPathKey(ProgramKeyPath, HKEY_CURRENT_USER).SetVersionNumber(SetupVersion);
    CUninstallKey entry;
    return entry.WriteEntry(choices.folder);
}
