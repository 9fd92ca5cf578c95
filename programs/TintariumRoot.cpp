#include "palette_editor/PaletteWork.h"
#include "palette_editor/ui/App.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/ui/SystemColors.h"
#include "programs/ProgramRoots.h"

#include <memory>

#include <wx/app.h>

namespace {
// The application object lives as long as the program's hooks; its going runs the exit steps.
platform::Hook<std::shared_ptr<tintarium::CApp>> g_tintariumApplication;
} // namespace

bool StartTintarium(platform::HookSet& hooks) {
    return StartTintariumWith(hooks, CommandLineStart());
}

bool StartTintariumWith(platform::HookSet& hooks, const ProgramStartOptions& start) {
    if (start.systemWindowHooks)
        hooks.Add(InstallWindowHooks());
    hooks.Add(platform::InstallDisplayColors());
    // Settings that cannot be written are said once; the editor goes on with what it has.
    hooks.Add(platform::InstallSettingsFailureNotice(
        [] { tintarium::EditorMessageBox(tintarium::kSettingsNotKept, MB_ICONEXCLAMATION); }));
    auto application = std::make_shared<tintarium::CApp>();
    tintarium::CApp::Options options;
    options.arguments = start.arguments;
    options.resourceLibrary = start.resourceLibrary;
    options.screen = start.screen;
    hooks.Add(platform::ScopedHook<std::shared_ptr<tintarium::CApp>>(g_tintariumApplication, application));
    return application->InitInstance(options);
}
