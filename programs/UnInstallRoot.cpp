#include "platform/Files.h"
#include "platform/Resources.h"
#include "programs/ProgramRoots.h"
#include "uninstall/ui/UninstallDlg.h"

#include <wx/app.h>

extern "C" const platform::ResourceDirectory* StitchoraResources_UnInstallResources();

bool StartUnInstall(platform::HookSet& hooks) {
    return StartUnInstallWith(hooks, CommandLineStart());
}

bool StartUnInstallWith(platform::HookSet& hooks, const ProgramStartOptions& start) {
    if (start.systemWindowHooks)
        hooks.Add(InstallWindowHooks());
    hooks.Add(platform::InstallResourceLibrary(
        platform::CResourceLibrary::FromLinked(&StitchoraResources_UnInstallResources, "UnInstall")));
    // The folder the uninstaller lies in is the installation it removes.
    CUninstallDlg dialog(platform::GetProgramFolder() + "/", platform::GetProgramFile(), RemoveInstalledFile);
    dialog.DoModal();
    // The program ends with its window, as one closed by its user.
    wxTheApp->CallAfter([] { wxTheApp->ExitMainLoop(); });
    return true;
}
