#include "platform/CodePage.h"
#include "programs/ProgramRoots.h"

bool StartStitchoraSetup(platform::HookSet& hooks) {
    hooks.Add(InstallWindowHooks());
    // The application's part.
    ShowProgramWindow(platform::Utf8ToCp1251("Это программа установки 'Бисероплетение с Kelvra 3.34'"));
    return true;
}
