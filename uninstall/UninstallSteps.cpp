#include "uninstall/UninstallSteps.h"

#include "foundation/FilesAndFolders.h"
#include "foundation/InstallServices.h"
#include "foundation/ProgramNames.h"
#include "foundation/Texts.h"
#include "platform/CodePage.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "setup/InstallData.h"
#include "setup/InstallSequence.h"
#include "setup/InstallTrail.h"
#include "setup/ProgramGroup.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

CString Ru(const char* utf8) {
    return platform::Utf8ToCp1251(utf8);
}

CString FolderOf(const CString& path) {
    const auto slash = path.rfind('/');
    return slash == CString::npos || slash == 0 ? CString("/") : path.substr(0, slash);
}

CString WithoutSlash(CString folder) {
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

void Pause(const UninstallView& view, std::chrono::milliseconds pause) {
    if (pause.count() <= 0)
        return;
    if (view.wait)
        view.wait(pause);
    else
        std::this_thread::sleep_for(pause);
}

void Show(const UninstallView& view, const CString& status) {
    if (view.showStatus)
        view.showStatus(status);
}

void Hide(const UninstallView& view) {
    if (view.hideStatus)
        view.hideStatus();
}

// Removes the folder and its parents up to and excluding `top` while each is empty; never a tree.
void RemoveEmptyFolders(CString folder, const CString& top) {
    while (folder.size() > top.size() && folder.compare(0, top.size(), top) == 0) {
        if (rmdir(platform::ToOsPath(folder).c_str()) != 0)
            return;
        folder = FolderOf(folder);
    }
}

} // namespace

bool RemoveInstalledFile(const CString& path) {
    return unlink(platform::ToOsPath(path).c_str()) == 0;
}

bool RemoveShortcutsTo(const CString& path) {
    CString desktop;
    if (!GetSpecialFolderPath(CSIDL_DESKTOP, desktop))
        return true;
    const CString needle = platform::Cp1251ToUtf8(path);
    std::vector<CString> links;
    if (DIR* dir = opendir(platform::ToOsPath(desktop).c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() > 8 && name.compare(name.size() - 8, 8, ".desktop") == 0)
                links.push_back(desktop + "/" + platform::FromOsPath(name));
        }
        closedir(dir);
    }
    bool ok = true;
    for (const auto& link : links) {
        if (FileExists(link) && FileContainsText(link, needle) && unlink(platform::ToOsPath(link).c_str()) != 0)
            ok = false;
    }
    return ok;
}

bool DeleteInstalledFiles(const CString& folder, CString& errorText, const UninstallView& view) {
    const CString top = WithoutSlash(folder);
    Show(view, Ru("Удаление файлов"));
    errorText = Ru("Ошибка удаления файлов");
    CInstallData table;
    const unsigned count = table.GetCount();
    platform::ScopedProgress bar(view.progress, count == 0 ? 0 : static_cast<int>(count) - 1, CString());
    int firstError = 0;
    std::set<CString> folders;
    for (unsigned i = 0; i < count; ++i) {
        bar.SetPos(static_cast<int>(i));
        Pause(view, view.filePause);
        const InstallItem* item = nullptr;
        if (!table.GetItem(&item, i) || platform::Cp1251CompareNoCase(item->path, "UnInstall") == 0)
            continue;
        const CString path = top + "/" + item->path;
        folders.insert(FolderOf(path));
        if (!FileExists(path))
            continue;
        if (!(view.removeFile ? view.removeFile(path) : RemoveInstalledFile(path))) {
            if (firstError == 0)
                firstError = errno != 0 ? errno : EIO;
            errorText += "\n" + path;
        }
        RemoveShortcutsTo(path);
    }
    CString log;
    GetLogFilePath(log);
    const CString ownLog = top + "/Stitchora.log";
    if (FileExists(ownLog))
        unlink(platform::ToOsPath(ownLog).c_str());
    if (log != ownLog && FileExists(log))
        unlink(platform::ToOsPath(log).c_str());
    // Deepest first, so a folder emptied by its sub-folder's removal goes too.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
        RemoveEmptyFolders(*it, top);
    if (firstError != 0)
        errorText += Ru("\nЭти файлы могут быть заблокированы другим приложением.\n"
                        "Пожалуйста, удалите их самостоятельно.");
    Hide(view);
    // The reason of the first file that stayed, for the message.
    errno = firstError;
    return firstError == 0;
}

bool DeleteInstalledFolders(const CString& folder, CString& errorText, const UninstallView& view) {
    const CString top = WithoutSlash(folder);
    Show(view, Ru("Удаление папок"));
    errorText = Ru("Ошибка удаления папок\n(в них есть файлы, которые не устанавливались программой)");
    platform::ScopedProgress bar(view.progress, 4, CString());
    int firstError = 0;
    const auto& names = InstalledDataFolders();
    for (size_t i = 0; i < names.size(); ++i) {
        bar.SetPos(static_cast<int>(i) + 1);
        Pause(view, view.folderPause);
        const CString path = top + "/" + names[i];
        if (FolderExists(path) && rmdir(platform::ToOsPath(path).c_str()) != 0) {
            if (firstError == 0)
                firstError = errno;
            errorText += "\n" + path;
        }
    }
    // The set-up's download folder goes when nothing was downloaded into it; else it stays with the user's files.
    rmdir(platform::ToOsPath(top + "/Download").c_str());
    errorText += Ru("\nЭти папки могут быть также заблокированы другим приложением.\n"
                    "Пожалуйста, удалите их самостоятельно.");
    Hide(view);
    // The reason of the first folder that stayed, not of the checks after it.
    errno = firstError;
    return firstError == 0;
}

std::vector<CString> RunUninstall(const CString& folder, const CString& uninstaller, const UninstallView& view) {
    // A set-up that was stopped is finished or taken back first, so its leftovers are none of the user's.
    RecoverStoppedInstall();
    CString error;
    errno = 0;
    if (!DeleteInstalledFiles(folder, error, view))
        ReportLastError(error);
    // File types must not open programs that are gone, nor make the next set-up propose their folder.
    UnregisterFileAssociation(DesignExtension, WithoutSlash(folder), "Stitchora");
    UnregisterFileAssociation(".bpl", WithoutSlash(folder), "Tintarium");
    errno = 0;
    if (!DeleteInstalledFolders(folder, error, view))
        ReportLastError(error);
    errno = 0;
    if (!DeleteProgramRegistryKey(error))
        ReportLastError(error);
    errno = 0;
    if (!DeleteProgramGroup(error))
        ReportLastError(error);
    DeleteUninstallKey();
    ScheduleSelfDelete(uninstaller);
    RemoveInstallFolderIfEmpty(folder);
    return RemoveEmptyTraces(folder);
}

namespace {

// Removes the key and then each key above it, up to the root, while it holds no value and no key.
void RemoveEmptyKeys(CString path) {
    while (!path.empty()) {
        platform::SettingsKey key;
        std::string name;
        if (key.Open(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS) == ERROR_SUCCESS &&
            (key.EnumKey(0, name) != ERROR_NO_MORE_ITEMS || key.EnumValue(0, name) != ERROR_NO_MORE_ITEMS))
            return;
        key.Close();
        const auto cut = path.rfind('\\');
        const CString parent = cut == CString::npos ? CString() : path.substr(0, cut);
        platform::SettingsKey above;
        if (above.Open(HKEY_CURRENT_USER, parent, KEY_ALL_ACCESS) == ERROR_SUCCESS)
            above.DeleteKey(path.substr(cut == CString::npos ? 0 : cut + 1));
        path = parent;
    }
}

// The store's database, with its log, the writes kept beside it and its folder, once no root holds a key or a
// value (as this run sees it, its own writes that wait for a held database included).
void RemoveEmptySettingsStore() {
    const std::shared_ptr<platform::SettingsStore> store = platform::SettingsStore::Current();
    if (!store || store->FilePath().empty())
        return;
    for (HKEY root : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS}) {
        platform::SettingsKey key;
        std::string name;
        if (key.Open(root, "") != ERROR_SUCCESS)
            continue;
        if (key.EnumKey(0, name) != ERROR_NO_MORE_ITEMS || key.EnumValue(0, name) != ERROR_NO_MORE_ITEMS)
            return;
    }
    // The run's last step with its settings: nothing may wait to be kept beside the store after it is gone.
    store->WriteWaitingBeforeExit();
    const std::string path = store->FilePath();
    for (const char* tail : {"", "-wal", "-shm", "-journal", ".unwritten", ".unwritten-journal"})
        unlink((path + tail).c_str());
    rmdir(path.substr(0, path.rfind('/')).c_str());
}

// The palette editor's undo folder is the program's own, never the user's: the folders of editors no longer
// running (their lock free) go with their snapshots and locks, as the editor's next start would take them.
void RemoveUndoLeftovers(const std::string& base) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
        std::error_code entryError;
        if (!entry.is_directory(entryError) || entry.is_symlink(entryError)) {
            fs::remove(entry.path(), entryError);
            continue;
        }
        const int fd = open((entry.path() / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                            0600);
        if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0)
            fs::remove_all(entry.path(), entryError);
        if (fd >= 0)
            close(fd);
    }
    rmdir(base.c_str());
}

// Removes every folder below the user's data folder that holds no file, deepest first, and the folder itself
// when it is left empty; collects the files that stay.
void RemoveEmptyFoldersBelow(const CString& folder, std::vector<CString>& files) {
    for (const CString& name : FolderEntries(folder)) {
        const CString child = folder + "/" + name;
        struct stat st;
        // A link is never followed: it stays, as a file does.
        if (lstat(platform::ToOsPath(child).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            RemoveEmptyFoldersBelow(child, files);
        else
            files.push_back(child);
    }
    rmdir(platform::ToOsPath(folder).c_str());
}

// What stays in the install folder: the entries of the folders the set-up fills that are none of those folders.
// Nothing else of the install folder is looked into: it may be a folder of the user's own.
std::vector<CString> LeftInInstallFolder(const CString& top) {
    std::set<CString> ours = {top, top + "/Download"};
    CInstallData table;
    for (unsigned i = 0; i < table.GetCount(); ++i) {
        const InstallItem* item = nullptr;
        if (table.GetItem(&item, i))
            for (CString at = FolderOf(top + "/" + item->path); at.size() > top.size(); at = FolderOf(at))
                ours.insert(at);
    }
    std::vector<CString> left;
    for (const CString& folder : ours)
        for (const CString& name : FolderEntries(folder))
            if (!ours.count(folder + "/" + name))
                left.push_back(folder + "/" + name);
    return left;
}

} // namespace

CString KeptFilesText(const std::vector<CString>& kept) {
    if (kept.empty())
        return {};
    constexpr size_t kShown = 10;
    CString text = Ru("\n\nВаши файлы остались на месте:");
    for (size_t i = 0; i < kept.size() && i < kShown; ++i)
        text += "\n" + kept[i];
    if (kept.size() > kShown)
        text += FormatString(Ru("\n...и еще %d").c_str(), static_cast<int>(kept.size() - kShown));
    return text;
}

std::vector<CString> RemoveEmptyTraces(const CString& folder) {
    RemoveEmptyKeys(ProgramKeyPath.substr(0, ProgramKeyPath.rfind('\\')));
    RemoveEmptyKeys(UninstallKeyPath.substr(0, UninstallKeyPath.rfind('\\')));
    RemoveEmptySettingsStore();
    std::vector<CString> kept = LeftInInstallFolder(WithoutSlash(folder));
    const CString data = platform::FromOsPath(platform::Desktop::UserDataHome()) + "/Stitchora";
    if (FolderExists(data)) {
        RemoveUndoLeftovers(platform::ToOsPath(data + "/" + platform::kUndoFolder));
        std::vector<CString> left;
        RemoveEmptyFoldersBelow(data, left);
        // The install folder may lie below the data folder: its files are listed once.
        for (const CString& file : left)
            if (std::find(kept.begin(), kept.end(), file) == kept.end())
                kept.push_back(file);
    }
    // The folders the set-up wrote its menus, types and links into, when nothing else is in them.
    const std::string config = platform::Desktop::UserConfigHome();
    const std::string share = platform::Desktop::UserDataHome();
    platform::Desktop::RemoveEmptyDefaultsList();
    // The program group went after the file types: the desktop's index of entries follows it.
    platform::Desktop::RefreshDatabases();
    for (const std::string& empty : {config + "/menus/applications-merged", config + "/menus",
                                     share + "/desktop-directories", share + "/applications", share + "/mime"})
        rmdir(empty.c_str());
    return kept;
}

bool RemoveInstallFolderIfEmpty(const CString& folder) {
    return rmdir(platform::ToOsPath(WithoutSlash(folder)).c_str()) == 0;
}

bool DeleteProgramRegistryKey(CString& errorText) {
    errorText = Ru("Ошибка удаления ключа реестра секции\nHKEY_CURRENT_USER\\") + ProgramKeyPath +
                Ru("\nОна может быть заблокирован другим приложением.\nПожалуйста, удалите ее самостоятельно.");
    return DeleteRegistryTree(HKEY_CURRENT_USER, ProgramKeyPath);
}

bool DeleteProgramGroup(CString& errorText) {
    errorText = Ru("Ошибка удаления главного меню.\nОно может быть заблокировано другим приложением.\n"
                   "Пожалуйста, удалите его самостоятельно.");
    if (DeleteProgramGroupFolders(ProductTitleRu() + " " + SetupVersion))
        return true;
    return DeleteProgramGroupFolders(ProductTitleRu());
}
