/*
 * Connects the frame's commands and the view's service calls to the preference windows. The sheets
 * and the panel set-up get a context of pointers and callbacks, and those callbacks hold weak
 * references, so they do nothing once the frame or view is gone. The application sheet and the
 * panel set-up are modal, while the design sheet stays open beside the view. The view's
 * m_pDesignParamSheet marks that sheet as open: it bars a second one and leads right clicks to it
 * until the closed callback clears it.
 */
#include "app/ui/PreferenceCommands.h"

#include "app/PreferenceRules.h"
#include "app/RecentFiles.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/AppPreferences.h"
#include "app/ui/AppStatusBar.h"
#include "app/ui/BeadShapePanelDlg.h"
#include "app/ui/DesignPreferences.h"
#include "app/ui/MainFrame.h"
#include "foundation/AppData.h"
#include "platform/ui/CommandIds.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/AppServices.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/RulerBar.h"
#include "view/ui/TabView.h"

#include <wx/display.h>
#include <wx/weakref.h>

namespace {

// The frame's commands that open the design sheet on one of its pages.
constexpr std::pair<UINT, int> kPageCommands[] = {
    {ID_VIEW_OUTLINE_SETTINGS, 3}, {ID_VIEW_OVAL_SETTINGS, 4}, {ID_VIEW_BACKGROUND_COLOR, 5}};

// Set by RegisterPreferenceCommands and emptied by wxWidgets when the frame is destroyed; in both
// empty states the services below do nothing or answer false.
wxWeakRef<CMainFrame> g_frame;

// Needs a frame with a view, which RunDesignSettings checks first. The design is a bare pointer
// into the view's pattern, so unlike the callbacks it does not notice when the view goes.
CDesignPrefsContext MakeDesignContext(CMainFrame& frame) {
    CTabView* view = frame.GetTabView();
    CDesignPrefsContext context;
    context.design = &view->m_pattern;
    context.currentPart = frame.GetCurPartIndex();
    context.data = GetAppData();
    // This is the first display's size, whichever display the frame is on.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    context.screen = CSize(screen.width, screen.height);
    wxWeakRef<CTabView> weak(view);
    context.redraw = [weak] {
        if (weak) {
            weak->RedrawDesign(true, "");
            weak->Invalidate(true);
        }
    };
    context.invalidateView = [weak] {
        if (weak)
            weak->Invalidate(true);
    };
    context.hasDesign = [weak] { return weak && weak->HasDesign(); };
    // The rulers number the design in its unit at once.
    context.setRulerUnit = [weak](int unit) {
        if (!weak)
            return;
        for (int orientation : {0, 1})
            if (CRulerBar* ruler = weak->GetRuler(orientation))
                ruler->SetUnitMode(unit);
        weak->Invalidate(true);
    };
    // Clearing the pointer lets RunDesignSettings open the next sheet and keeps right clicks from
    // going to one that has deleted itself.
    context.closed = [weak] {
        if (weak)
            weak->m_pDesignParamSheet = nullptr;
    };
    return context;
}

// Passes the view's requests on to the free functions of the same names. The leading :: is needed,
// since the members would otherwise hide those functions and the calls would not compile.
class CPreferenceServices : public IAppServices {
public:
    void RunBeadShapePanelSetup(wxWindow* parent) override {
        if (g_frame)
            ::RunBeadShapePanelSetup(*g_frame, parent);
    }
    bool DesignSettingsRButtonDown(const CBeadHit& hit) override {
        return g_frame && ::DesignSettingsRButtonDown(*g_frame, hit);
    }
};

} // namespace

void RunAppPreferences(CMainFrame& frame) {
    CAppPrefsContext context;
    context.data = GetAppData();
    wxWeakRef<CMainFrame> weak(&frame);
    context.setRecentMax = [weak](int count) {
        if (weak)
            weak->GetRecentDesignList().SetMaxCount(count);
    };
    context.repaintStatusBar = [weak] {
        if (weak && weak->GetAppStatusBar() != nullptr)
            weak->GetAppStatusBar()->Repaint();
    };
    // The pane keeps its size: only its own layout places the panel and the help anew.
    context.relayoutPane = [weak] {
        if (weak)
            weak->RelayoutControlPane();
    };
    context.menu = frame.GetMainMenu();
    context.toolbar = frame.GetToolbar();
    context.installShortcuts = [weak](const CAcceleratorStore& store) {
        if (!weak)
            return;
        // The frame's stored shortcuts, the active key table and the menu texts are renewed
        // together, so that the keys that work and the keys shown stay the same.
        weak->GetShortcuts() = store;
        weak->SetAcceleratorTable(platform::WxAcceleratorTable(store.GetAccelEntries()));
        weak->AppendMenuShortcutTexts();
    };
    CCustParamApp sheet(context, &frame);
    sheet.DoModal();
}

bool RunDesignSettings(CMainFrame& frame) {
    CTabView* view = frame.GetTabView();
    if (view == nullptr || !view->HasDesign())
        return false;
    // An open sheet ends the call before the password is asked, so the user is prompted only when
    // a sheet can follow.
    if (view->m_pDesignParamSheet != nullptr)
        return false;
    if (!frame.CheckDesignPassword(0))
        return false;
    // The sheet deletes itself when it closes.
    auto* sheet = new CCustParamDesignSheet(MakeDesignContext(frame), &frame);
    // Until creation succeeds the sheet belongs to this function, which deletes it on failure. The
    // view gets the pointer only afterwards, so a failed sheet never counts as open.
    if (!sheet->CreateSheet(&frame)) {
        delete sheet;
        return false;
    }
    view->m_pDesignParamSheet = sheet;
    return true;
}

// The page is kept even if no sheet opens afterwards: ID_VIEW_OVAL_SETTINGS stores 4 before
// RunDesignSettings asks for the password.
void SetDesignSettingsStartPage(int page) {
    LastDesignSheetPage() = page;
}

bool DesignSettingsRButtonDown(CMainFrame& frame, const CBeadHit& hit) {
    CTabView* view = frame.GetTabView();
    // A null pointer casts to null, so the one test below covers a missing view, a closed sheet
    // and a window of another type. False tells the caller that the click was not taken.
    auto* sheet = view != nullptr ? dynamic_cast<CCustParamDesignSheet*>(view->m_pDesignParamSheet) : nullptr;
    if (sheet == nullptr)
        return false;
    sheet->OnViewRButtonDown(hit);
    return true;
}

void RunAbout(wxWindow* parent) {
    CAboutDlg dialog(parent);
    dialog.DoModal();
}

void RunBeadShapePanelSetup(CMainFrame& frame, wxWindow* parent) {
    CTabView* view = frame.GetTabView();
    // The dialog works on both the design and the application's data, so it is not opened unless
    // both are there.
    if (view == nullptr || !view->HasDesign() || GetAppData() == nullptr)
        return;
    CShapePanelContext context;
    context.design = &view->m_pattern;
    context.data = GetAppData();
    wxWeakRef<CMainFrame> weak(&frame);
    context.rebuildMainMenu = [weak] {
        if (weak)
            weak->RebuildMainMenu();
    };
    // The pane keeps its size: only its own layout places the panel and the help anew.
    context.relayoutPane = [weak] {
        if (weak)
            weak->RelayoutControlPane();
    };
    // The pane shows each choice at once: the list style and the shapes switched on or off.
    context.refillShapeList = [weak] {
        if (weak && weak->GetCtrlPane() != nullptr)
            weak->GetCtrlPane()->FillBeadShapeList();
    };
    context.view = view;
    // Without a parent of its own the dialog is placed over the main frame.
    CCustBeadShapePaneDlg dialog(context, parent != nullptr ? parent : &frame);
    dialog.DoModal();
}

// The handlers hold a bare pointer to the frame, so the table must not run them after the frame is
// destroyed. This call also makes the frame the one the services answer for; a later call with
// another frame replaces it.
void RegisterPreferenceCommands(CMainFrame& frame, platform::CCommandTable& table) {
    g_frame = &frame;
    CMainFrame* f = &frame;
    // Their menu items follow the frame's update rules.
    table.OnCommand(ID_APP_PREFERENCES, [f](UINT) { RunAppPreferences(*f); });
    table.OnCommand(ID_DESIGN_SETTINGS, [f](UINT) { RunDesignSettings(*f); });
    for (const auto& [command, page] : kPageCommands) {
        // The page is copied into the handler by an init capture, because C++17 does not let a
        // lambda capture a structured binding by name. It is set before the sheet is made, as
        // RunDesignSettings takes no page.
        table.OnCommand(command, [f, page = page](UINT) {
            SetDesignSettingsStartPage(page);
            RunDesignSettings(*f);
        });
    }
    table.OnCommand(ID_SHAPE_PANEL_SETUP, [f](UINT) { RunBeadShapePanelSetup(*f, f); });
    table.OnCommand(ID_APP_ABOUT, [f](UINT) { RunAbout(f); });
    table.OnUpdate(ID_APP_ABOUT, [](CCmdUI* ui) { ui->Enable(TRUE); });
}

platform::HookSet InstallPreferenceServices() {
    // Static, so that the address given to the registration stays valid after this function
    // returns.
    static CPreferenceServices services;
    platform::HookSet hooks;
    hooks.Add(RegisterAppServices(&services));
    return hooks;
}
