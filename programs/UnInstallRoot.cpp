#include "platform/CodePage.h"
#include "programs/ProgramRoots.h"

bool StartUnInstall(platform::HookSet& hooks) {
    hooks.Add(InstallWindowHooks());
    // The application's part.
    ShowProgramWindow(platform::Utf8ToCp1251("Удаление приложения"));
    return true;
}
