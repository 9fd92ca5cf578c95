#include "platform/CodePage.h"
#include "platform/Resources.h"
#include "programs/ProgramRoots.h"

extern "C" const platform::ResourceDirectory* StitchoraResources_UnInstallResources();

bool StartUnInstall(platform::HookSet& hooks) {
    hooks.Add(InstallWindowHooks());
    hooks.Add(platform::InstallResourceLibrary(
        platform::CResourceLibrary::FromLinked(&StitchoraResources_UnInstallResources, "UnInstall")));
    // The application's part.
    ShowProgramWindow(platform::Utf8ToCp1251("Удаление приложения"));
    return true;
}
