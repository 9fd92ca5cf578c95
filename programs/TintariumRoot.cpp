#include "platform/CodePage.h"
#include "platform/ProgramStart.h"
#include "platform/Resources.h"
#include "programs/ProgramRoots.h"
#include "resources/ids/QZ_RU.h"

bool StartTintarium(platform::HookSet& hooks) {
    hooks.Add(InstallWindowHooks());
    // The application's part.
    auto resources = platform::LoadProgramResources("QZ_RU", platform::Utf8ToCp1251("Нет модуля %s"), "Tintarium");
    if (!resources)
        return false;
    hooks.Add(std::move(*resources));
    ShowProgramWindow(platform::LoadResourceString(IDS_APP_TITLE));
    return true;
}
