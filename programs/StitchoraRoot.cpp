#include "platform/CodePage.h"
#include "platform/ProgramStart.h"
#include "platform/Resources.h"
#include "programs/ProgramRoots.h"
#include "resources/ids/Stitchora_RU.h"

bool StartStitchora(platform::HookSet& hooks) {
    hooks.Add(InstallWindowHooks());
    // The application's part.
    auto resources =
        platform::LoadProgramResources("Stitchora_RU", platform::Utf8ToCp1251("Нет модуля <%s>"), "Stitchora");
    if (!resources)
        return false;
    hooks.Add(std::move(*resources));
    ShowProgramWindow(platform::LoadResourceString(IDS_APP_TITLE));
    return true;
}
