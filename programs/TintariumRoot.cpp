#include "palette_editor/ui/App.h"
#include "platform/Files.h"
#include "platform/ui/SystemColors.h"
#include "programs/ProgramRoots.h"

#include <memory>

#include <wx/app.h>

namespace {
// The application object lives as long as the program's hooks; its going runs the exit steps.
platform::Hook<std::shared_ptr<tintarium::CApp>> g_application;
} // namespace

bool StartTintarium(platform::HookSet& hooks) {
    hooks.Add(InstallWindowHooks());
    hooks.Add(platform::InstallDisplayColors());
    auto application = std::make_shared<tintarium::CApp>();
    tintarium::CApp::Options options;
    for (int i = 1; i < wxTheApp->argc; ++i)
        options.arguments.push_back(platform::FromOsPath(wxTheApp->argv[i].utf8_string()));
    hooks.Add(platform::ScopedHook<std::shared_ptr<tintarium::CApp>>(g_application, application));
    return application->InitInstance(options);
}
