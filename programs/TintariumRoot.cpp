#include "platform/CodePage.h"
#include "platform/ProgramStart.h"
#include "platform/Resources.h"
#include "programs/ProgramRoots.h"

namespace {
constexpr UINT kTitleId = 57344;
} // namespace

bool StartTintarium(platform::HookSet& hooks) {
    hooks.Add(InstallWindowHooks());
    // The application's part.
    auto resources = platform::LoadProgramResources("QZ_RU", platform::Utf8ToCp1251("Нет модуля %s"), "Tintarium");
    if (!resources)
        return false;
    hooks.Add(std::move(*resources));
    ShowProgramWindow(platform::LoadResourceString(kTitleId));
    return true;
}
