#include "app/ui/App.h"
#include "controls/ui/ProgressWindows.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/ui/SystemColors.h"
#include "programs/ProgramRoots.h"
#include "tools/ui/WizardToolsServices.h"
#include "view/DesignFilePreview.h"

#include <memory>

#include <wx/app.h>

namespace {
// The application object lives as long as the program's hooks; its going runs the exit steps.
platform::Hook<std::shared_ptr<CApp>> g_application;
} // namespace

bool StartStitchora(platform::HookSet& hooks) {
    hooks.Add(InstallWindowHooks());
    // Owner-drawn controls take the theme's colours; the text rasteriser's progress shows over the status bar.
    // The main frame answers the controls' up-calls itself, for as long as its window lives.
    hooks.Add(platform::InstallDisplayColors());
    hooks.Add(InstallControlsProgressBars());
    // The open dialogs preview designs through the design view's loader.
    hooks.Add(InstallDesignFilePreview());
    hooks.Add(InstallWizardToolsServices());
    auto application = std::make_shared<CApp>();
    CApp::Options options;
    for (int i = 1; i < wxTheApp->argc; ++i)
        options.arguments.push_back(platform::FromOsPath(wxTheApp->argv[i].utf8_string()));
    hooks.Add(platform::ScopedHook<std::shared_ptr<CApp>>(g_application, application));
    return application->InitInstance(options);
}
