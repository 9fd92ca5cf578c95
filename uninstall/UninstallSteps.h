#pragma once
// The uninstaller's four steps and the removal of desktop links to deleted files. Each step answers whether
// it succeeded and fills its error text, which lists what could not be removed.

#include "platform/Progress.h"
#include "platform/WinTypes.h"

#include <chrono>
#include <functional>
#include <vector>

// How the first step removes one installed file; true when it is gone.
using RemoveFileFunction = std::function<bool(const CString& path)>;
// The file unlinked from the disk: the uninstaller's own way.
bool RemoveInstalledFile(const CString& path);

// What the steps show and how long they pause between items, so the user can follow them.
struct UninstallView {
    std::function<void(const CString& status)> showStatus;
    std::function<void()> hideStatus;
    platform::IProgressSink* progress = nullptr;
    std::chrono::milliseconds filePause{100};
    std::chrono::milliseconds folderPause{900};
    // How a pause is spent; by default asleep. The window keeps painting its status and progress meanwhile.
    std::function<void(std::chrono::milliseconds)> wait;
    RemoveFileFunction removeFile = RemoveInstalledFile;
};

// The files of the table below the folder (the uninstaller itself excepted), their desktop links and the log.
// Folders left empty by them are removed too, deepest first.
bool DeleteInstalledFiles(const CString& folder, CString& errorText, const UninstallView& view);
// The data folders and the download folder when they are empty.
bool DeleteInstalledFolders(const CString& folder, CString& errorText, const UninstallView& view);
bool DeleteProgramRegistryKey(CString& errorText);
// The group "<title> 3.34", else the group of the title alone.
bool DeleteProgramGroup(CString& errorText);

// Continue: the four steps, each failure told with its text and reason through ReportLastError, the file types
// that open the removed programs, then the uninstall entry, the uninstaller's own file, the install folder once
// it is empty and the empty traces (RemoveEmptyTraces). The files of the user's own that stay, for the final
// message.
std::vector<CString> RunUninstall(const CString& folder, const CString& uninstaller, const UninstallView& view);

// What the suite leaves once its keys and files are gone, when it holds nothing of the user's: the keys above
// the program key and the uninstall entry that are left empty, the settings store with the writes kept beside it
// when no key is left in it, the folders of the user's data folder that hold no file, the menu and desktop
// folders the set-up wrote into when they are empty. What stays in the install folder's suite folders and in
// the user's data folder: the user's own.
std::vector<CString> RemoveEmptyTraces(const CString& folder);

// The install folder once nothing is left in it; true when it is gone.
bool RemoveInstallFolderIfEmpty(const CString& folder);

// The lines the final message adds for the user's files that stay (nothing when there are none): the first ten
// paths, then how many more.
CString KeptFilesText(const std::vector<CString>& kept);

// Deletes every desktop link whose bytes contain the path's bytes (UTF-8); true when all of them went.
bool RemoveShortcutsTo(const CString& path);
