#include "app/ui/App.h"
#include "app/ui/PreferenceCommands.h"
#include "controls/ui/ProgressWindows.h"
#include "design/DesignInfo.h"
#include "foundation/AppMessageBoxes.h"
#include "output/PdfExport.h"
#include "output/ui/OutputServicesImpl.h"
#include "panels/ui/ColorPanelsImpl.h"
#include "panels/ui/PanelsServices.h"
#include "picture_import/ui/PictureImportServicesImpl.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/ui/SystemColors.h"
#include "programs/ProgramRoots.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/ui/ToolsWindowServices.h"
#include "view/DesignFilePreview.h"
#include "view/UpperServices.h"

#include <memory>

#include <wx/app.h>

namespace {
// The application object lives as long as the program's hooks; its going runs the exit steps.
platform::Hook<std::shared_ptr<CApp>> g_application;

// The PDF properties page lists the facts the design's properties sheet shows; the page adds the colons.
void ListPdfDesignInfo(const CPattern& design, const CColorSet& palette,
                       std::vector<std::pair<CString, CString>>& rows) {
    std::vector<CDesignInfoItem> items;
    BuildDesignInfoList(design, palette, items, true, CString(), 0);
    rows.clear();
    for (const CDesignInfoItem& item : items) {
        CString caption = item.m_caption;
        while (!caption.empty() && (caption.back() == ':' || caption.back() == ' '))
            caption.pop_back();
        rows.emplace_back(caption, item.m_value);
    }
}
} // namespace

bool StartStitchora(platform::HookSet& hooks) {
    return StartStitchoraWith(hooks, CommandLineStart());
}

bool StartStitchoraWith(platform::HookSet& hooks, const ProgramStartOptions& start) {
    if (start.systemWindowHooks)
        hooks.Add(InstallWindowHooks());
    // Owner-drawn controls take the theme's colours; the text rasteriser's progress shows over the status bar.
    // The main frame answers the controls' up-calls itself, for as long as its window lives.
    hooks.Add(platform::InstallDisplayColors());
    hooks.Add(InstallControlsProgressBars());
    // The open dialogs preview designs through the design view's loader.
    hooks.Add(InstallDesignFilePreview());
    hooks.Add(InstallPanelsServices());
    hooks.Add(InstallColorPanels());
    hooks.Add(InstallOutputServices());
    hooks.Add(InstallPdfDesignInfoSource(ListPdfDesignInfo));
    hooks.Add(InstallPreferenceServices());
    hooks.Add(InstallPictureImportServices());
    hooks.Add(RegisterToolsServices(&GetToolsWindowServices()));
    // Settings that cannot be written are said once; the program goes on with what it has.
    hooks.Add(
        platform::InstallSettingsFailureNotice([] { MessageBoxById(IDS_SETTINGS_NOT_KEPT, MB_ICONEXCLAMATION); }));
    auto application = std::make_shared<CApp>();
    CApp::Options options;
    options.arguments = start.arguments;
    options.resourceLibrary = start.resourceLibrary;
    options.screen = start.screen;
    hooks.Add(platform::ScopedHook<std::shared_ptr<CApp>>(g_application, application));
    return application->InitInstance(options);
}
