// The main frame's command table: every command of the frame's menus, toolbar and keys runs here behind its
// password gate, and its update handler applies the command's rule to the frame's current state. Commands whose
// windows belong to a folder that has not registered them stay greyed.
#include "app/ui/MainFrame.h"

#include "app/FrameCommands.h"
#include "app/ProgramCommands.h"
#include "app/ui/AppStatusBar.h"
#include "app/ui/PreferenceCommands.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ui/BmToolbar.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/ProgramNames.h"
#include "foundation/ui/RegisteredMessages.h"
#include "imaging/Image.h"
#include "palette/PaletteColor.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/UpperServices.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>

#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace {

// Connects the frame's command ids to the work behind them. RegisterFrameCommands gives each
// listed command an update handler, which applies GetCommandState to a freshly built state record,
// and a run handler unless the window's folder has its own. A command that runs here enters
// OnFrameCommand, which checks its window and its password, then tries bead effects, symbol modes,
// symbol colours, design commands and view commands in that order. The tool windows report back
// through registered messages. All of it works on m_view and its m_pattern, and follow-up commands
// are posted so that they start after the current one has returned.
constexpr UINT kBeadShapeButton = 281;
constexpr UINT kSymbolsButton = ID_SYMBOLS_SLANTED;
constexpr UINT kSymbolsButton2 = ID_SYMBOLS_BUTTON;
constexpr UINT kStarMarkersButton = ID_VIEW_STAR_MARKERS;
constexpr UINT kSymbolsMenu = 559;
constexpr UINT kOriginalButton = ID_ORIGINAL_BUTTON;
constexpr UINT kOriginalMenu = 560;
constexpr UINT kStarMarkerPage = 1;
constexpr UINT kDesignSettingsCommand = ID_DESIGN_SETTINGS;

// The commands of the table whose windows' folders run them (registered by RegisterWindowCommands and the
// preference commands); the frame's table still gives their update rule.
bool IsWindowOwnedCommand(UINT id) {
    // An id listed here gets no run handler from RegisterFrameCommands, so its folder has to
    // register one first. An id that is run by OnDesignCommand or OnViewCommand must stay out of
    // this list, or its case there would no longer be reached from the table.
    static constexpr UINT kOwned[] = {ID_FILE_NEW,
                                      ID_SYMMETRIC_DRAWING,
                                      ID_VIEW_NAVIGATOR,
                                      ID_SHOWN_COLORS,
                                      ID_REPLACE_PALETTE,
                                      ID_PACKAGE_VOLUME_PRICE,
                                      ID_DESIGN_COLORS,
                                      ID_REPLACE_COLOR,
                                      ID_COLOR_CODE_SHAPES,
                                      ID_SYMBOLS_SETUP,
                                      ID_PICTURE_COLORS,
                                      ID_MATCH_COLORS,
                                      ID_WORD_CHART,
                                      ID_DESIGN_WINDOW,
                                      ID_APP_PREFERENCES,
                                      ID_DESIGN_SETTINGS,
                                      ID_VIEW_BACKGROUND_COLOR,
                                      ID_VIEW_OVAL_SETTINGS,
                                      ID_VIEW_OUTLINE_SETTINGS,
                                      ID_SHAPE_PANEL_SETUP};
    return std::find(std::begin(kOwned), std::end(kOwned), id) != std::end(kOwned);
}

// Copies a rule's result to the menu item or button. A radio item is always set, with a missing
// check counting as off. For other items a missing check leaves the mark untouched, because the
// command has no on/off state to show.
void ApplyState(CCmdUI* ui, const CCmdState& state) {
    ui->Enable(state.enabled ? TRUE : FALSE);
    if (state.radio)
        ui->SetRadio(state.check.value_or(0) != 0 ? TRUE : FALSE);
    else if (state.check)
        ui->SetCheck(*state.check);
}

} // namespace

void CMainFrame::RegisterFrameCommands() {
    platform::CCommandTable& table = Commands();
    // Every command of the table shows its rule; the ones whose windows register their own handler (before this)
    // are run there, the others here. A command registered twice stops the start-up.
    for (const CFrameCommand& command : GetFrameCommands()) {
        const UINT id = command.id;
        // For example, ID_FILE_NEW is owned by its window: if no handler for it is in the table by
        // now, the exception names the id and start-up ends here, rather than leaving a menu item
        // that does nothing.
        if (!IsWindowOwnedCommand(id))
            table.OnCommand(id, [this](UINT commandId) { OnFrameCommand(commandId); });
        else if (!table.HasCommand(id))
            throw std::logic_error("command " + std::to_string(id) + " has no handler");
        // The id is captured by value because the handler outlives this loop. The state record is
        // built again at each update, so the rule sees the current design, windows and settings,
        // and code run from here should stay cheap.
        table.OnUpdate(id, [this, id](CCmdUI* ui) {
            ApplyState(ui, GetCommandState(id, GetCommandStateRecord()));
            // The bead-shape button shows the design's shape.
            if (id == kBeadShapeButton && m_view != nullptr && m_view->HasDesign())
                m_toolbar->SetToolButtonIcon(m_view->m_pattern.m_beadEffect);
        });
    }
    RegisterFrameMessages();
}

// The handlers reach through m_view without testing it, so the view has to exist before any of
// these messages can arrive. Each handler returns 1 to tell the sender that the frame has
// answered.
void CMainFrame::RegisterFrameMessages() {
    kMsgFinishPaletteSymbolsSheet.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        CloseViewWindow(m_view->m_pPaletteSymbolsSheet);
        return 1;
    });
    kMsgFinishNavigationDlg.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        // Only the setting is cleared here; unlike the sheets around it, no window pointer is
        // touched or closed by this handler.
        m_settings.bShowNavigation = false;
        return 1;
    });
    kMsgCloseAdjustSheet.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        CloseViewWindow(m_view->m_pAdjustSheet);
        return 1;
    });
    kMsgCloseCustomizeViewByMfgCodeDlg.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        CloseViewWindow(m_view->m_pViewByMfgCodeDlg);
        return 1;
    });
    kMsgShowGrid.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        CGridPageData& grid = m_view->m_pattern.m_grid[0];
        // This message only switches the grid on. A grid already shown is left alone, which spares
        // a needless repaint.
        if (grid.m_shown == 0) {
            grid.m_shown = 1;
            m_view->Invalidate(false);
        }
        return 1;
    });
    kMsgStarVisibleSideChanged.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        // Passes the change on to the colour group window. The cast gives null both when that
        // window is not open and when it is no wxWindow, and then nothing is posted.
        if (auto* window = dynamic_cast<wxWindow*>(m_view->m_pColorGroupDlg))
            kMsgStarVisibleSideChanged.Post(window);
        return 1;
    });
}

// Takes the view's pointer by reference so that it can clear it. The pointer is null before
// CloseToolWindow runs, so code reached during the closing finds no window, and a second close
// message does nothing.
void CMainFrame::CloseViewWindow(CToolWindow*& window) {
    if (CToolWindow* w = window) {
        window = nullptr;
        w->CloseToolWindow();
    }
}

bool CMainFrame::IsToolDialogOpen() const {
    return m_view != nullptr && m_view->IsToolDialogOpen();
}

// Answers for both the update rules (as hasWindow in the state record) and OnFrameCommand. The
// service getters may give null, so each answer tests the pointer before asking it anything.
bool CMainFrame::HasCommandWindow(UINT id) const {
    const IPanelsServices* panels = GetPanelsServices();
    const IPictureImportServices* import = GetPictureImportServices();
    switch (id) {
    case ID_FILE_NEW: {
        const IToolsServices* tools = GetToolsServices();
        return tools != nullptr && tools->HasNewDesignWizard();
    }
    case ID_SYMMETRIC_DRAWING: {
        IToolsServices* tools = GetToolsServices();
        return tools != nullptr && tools->CanToggleSymmetricPaint();
    }
    case ID_REPLACE_PALETTE:
        return panels != nullptr && panels->CanReplacePalette();
    case ID_PACKAGE_VOLUME_PRICE:
        return panels != nullptr && panels->CanEditPackageData();
    case ID_REPLACE_COLOR:
        return panels != nullptr && panels->CanEditColorGroup();
    case ID_COLOR_CODE_SHAPES:
        return panels != nullptr && panels->CanCustomizeViewByMfgCode();
    case ID_SYMBOLS_SETUP:
        return panels != nullptr && panels->CanEditSymbols();
    case ID_DESIGN_COLORS:
        return GetColorPanels() != nullptr;
    case ID_PICTURE_COLORS:
    case ID_MATCH_COLORS:
    case ID_DESIGN_WINDOW:
        return import != nullptr;
    case ID_VIEW_NAVIGATOR:
    case ID_SHOWN_COLORS:
    case ID_ORIGINAL_BUTTON:
    case ID_SHAPE_PANEL_SETUP:
        return true;
    case ID_APP_PREFERENCES:
        return GetAppData() != nullptr;
    case ID_DESIGN_PROPERTIES:
    case ID_DESIGN_PROTECTION:
    case ID_BALL_3D:
    case ID_REPEAT_DESIGN:
    case ID_ADD_REMOVE_ROWS:
    case ID_REFLECT_ROTATE: {
        const IToolsServices* tools = GetToolsServices();
        return tools != nullptr && tools->HasTool(id);
    }
    case ID_WORD_CHART:
    case ID_EXPORT_PDF:
    case ID_EXPORT_PICTURE:
    case ID_EXPORT_CLIPBOARD:
    case ID_FILE_PRINT: {
        const IOutputServices* output = GetOutputServices();
        return output != nullptr && output->HasOutput(id);
    }
    // A command marked needsWindow must have a case above: without one it lands here and
    // OnFrameCommand refuses to run it.
    default:
        return false;
    }
}

CFrameCommandState CMainFrame::GetCommandStateRecord() const {
    CFrameCommandState state;
    state.hasDesign = m_view != nullptr && m_view->HasDesign();
    state.toolDialogOpen = IsToolDialogOpen();
    // Without a design the fields that FillDesignState sets keep their defaults, so rules should
    // look at hasDesign before relying on them.
    if (state.hasDesign)
        FillDesignState(m_view->m_pattern, state);
    state.starSideCopyFits = m_view != nullptr && m_view->CanPasteStarSide();
    state.rulersShown = AreRulersShown();
    state.navigationOpen = m_view != nullptr && m_view->GetNavigationWindow() != nullptr;
    state.designSheetAvailable = GetAppData() != nullptr;
    state.originalOnPane = m_settings.bShowOriginalOnPane;
    state.beadShapePane = m_settings.bShowBeadShapePane;
    // The callback holds the frame's this pointer, so the record must not be kept longer than the
    // frame. It is meant to be built, used and dropped within one update.
    state.hasWindow = [this](UINT id) { return HasCommandWindow(id); };
    return state;
}

// Bundles what a tool needs: the design, the passwords, the parent window and a redraw callback.
// The default redraw keeps the scroll position; OpenRowsWindow puts another in its place.
CToolsCall CMainFrame::MakeToolsCall() {
    return CToolsCall{m_view->m_pattern, m_passwords, platform::ToWindowHandle(this),
                      [this] { m_view->RerenderKeepingScroll(); }};
}

void CMainFrame::PostFrameCommand(UINT id) {
    // CallAfter runs the command from the event loop once the present handler has returned, so a
    // menu or prompt is finished before the next window opens. The posted command goes through
    // ExecuteCommand and so meets its own checks again.
    CallAfter([this, id] { ExecuteCommand(id); });
}

void CMainFrame::OnFrameCommand(UINT id) {
    const CFrameCommand* command = FindFrameCommand(id);
    if (command == nullptr || m_view == nullptr)
        return;
    // Keys reach a command whose window is absent too.
    if (command->needsWindow && !HasCommandWindow(id))
        return;
    // Asked after the window test, so nobody is asked for a password for a command that could not
    // run anyway.
    if (command->password != kNoPassword && !CheckDesignPassword(command->password))
        return;
    // These lookups give a negative number for an id outside their group; 0 is a valid effect or
    // mode, hence the comparison with >= 0.
    if (BeadEffectOfCommand(id) >= 0) {
        OnBeadEffect(id);
        return;
    }
    if (SymbolModeOfCommand(id) >= 0) {
        OnSymbolMode(id);
        return;
    }
    if (SymbolColorModeOfCommand(id) >= 0) {
        m_view->SetSymbolColorMode(SymbolColorModeOfCommand(id));
        return;
    }
    if (OnDesignCommand(id))
        return;
    OnViewCommand(id);
}

void CMainFrame::OnBeadEffect(UINT id) {
    if (!m_view->SetBeadEffect(BeadEffectOfCommand(id)))
        return;
    // The icon comes from the design after the change, not from the command id, and stays as it
    // was when SetBeadEffect reports false.
    m_toolbar->SetToolButtonIcon(m_view->m_pattern.m_beadEffect);
}

void CMainFrame::OnSymbolMode(UINT id) {
    if (id == kSymbolsButton || id == kSymbolsButton2) {
        CRect arrow;
        // Both symbol button ids look up the arrow of kSymbolsButton. With an arrow rectangle the
        // menu opens below it: left 300 and bottom 60 give the point (299, 60). Otherwise the
        // command falls through and sets its symbol mode directly.
        if (m_toolbar->IsShown() && m_toolbar->GetDropDownRect(static_cast<int>(kSymbolsButton), arrow)) {
            ShowCommandMenu(kSymbolsMenu, CPoint(arrow.left - 1, arrow.bottom));
            return;
        }
    }
    m_view->SetSymbolMode(SymbolModeOfCommand(id));
}

// Returns true when the id belongs here, even if the command was cancelled or had nothing to do;
// false sends it on to OnViewCommand. The service pointers are used untested in the cases, which
// relies on needsWindow having stopped commands whose service is absent.
bool CMainFrame::OnDesignCommand(UINT id) {
    IToolsServices* tools = GetToolsServices();
    IOutputServices* output = GetOutputServices();
    CPattern& design = m_view->m_pattern;
    switch (id) {
    case ID_FILE_CLEAR:
        ReplaceDesign([this] {
            m_view->ClearDesign();
            return EReplacement::Replaced;
        });
        return true;
    case ID_IMPORT_GLASSWRIGHT:
    case ID_IMPORT_FLOSS:
    case ID_IMPORT_SATIN:
        // The kinds are 2, 1 and 0 for the three ids in the order of the cases. A failed import
        // reports Kept, so that edits set aside by a "No" stay with the design.
        ReplaceDesign([this, id] {
            const int kind = id == ID_IMPORT_GLASSWRIGHT ? 2 : id == ID_IMPORT_FLOSS ? 1 : 0;
            return m_view->ImportSiblingDesign(kind) ? EReplacement::Replaced : EReplacement::Kept;
        });
        return true;
    case ID_DESIGN_PROPERTIES: {
        CToolsCall call = MakeToolsCall();
        call.palettePage = [this]() -> std::unique_ptr<IPreferencePage> {
            IPanelsServices* panels = GetPanelsServices();
            return panels != nullptr ? panels->CreatePalettePage(*m_view, this) : nullptr;
        };
        const int part = GetCurPartIndex();
        // The palette page works on one part, so an index outside the design opens nothing: with
        // three parts, 0 to 2 pass, while -1 and 3 do not.
        if (part >= 0 && part < design.GetPartCount())
            tools->RunDesignProperties(call, design.GetPart(part).m_palette, part);
        return true;
    }
    case ID_DESIGN_PROTECTION: {
        CToolsCall call = MakeToolsCall();
        tools->RunProtection(call);
        return true;
    }
    case ID_BALL_3D: {
        kMsgFinishAllDialogs.Send(m_view);
        CToolsCall call = MakeToolsCall();
        tools->Run3dBall(call);
        return true;
    }
    case ID_TRIANGLE_HEXAGON:
        Refresh();
        kMsgFinishAllDialogs.Send(m_view);
        if (design.m_kind != KIND_PEYOTE_TRIANGLE) {
            MessageBoxById(IDS_ONLY_FOR_TRIANGLES, MB_ICONHAND);
        } else {
            wxBusyCursor wait;
            m_view->MakeHexagonFromTriangle();
        }
        return true;
    case ID_REPEAT_DESIGN: {
        CToolsCall call = MakeToolsCall();
        // A repeat by sample tiles the original picture as it tiles the design; the pane's layer follows.
        call.originalImage = m_view->m_pOriginalImage.get();
        call.replaceOriginalImage = [this](const CImage& picture) {
            // The copy is made before the old picture is released, so the argument may even be
            // that old picture. Afterwards call.originalImage points to a released image and must
            // not be used again.
            m_view->m_pOriginalImage = std::make_unique<CImage>(picture);
            if (m_pane != nullptr && m_pane->IsOriginalShown())
                m_pane->ShowOriginalLayer();
        };
        // Read before the tool runs, because the run may change the design. A round design skips
        // the undo reset and the palette recount below even after OK.
        const bool round = design.IsRound();
        if (tools->RunRepeatDesign(call) == IDOK && !round) {
            m_view->ResetUndo();
            m_view->UpdatePaletteCounts(true);
        }
        return true;
    }
    case ID_REFLECT_ROTATE: {
        if (design.m_kind == KIND_POD)
            return true;
        CToolsCall call = MakeToolsCall();
        // The steps no longer match the turned design.
        if (tools->RunRotateReflect(call) == IDOK)
            m_view->ResetUndo();
        return true;
    }
    case ID_ADD_REMOVE_ROWS:
        OpenRowsWindow(*tools);
        return true;
    case ID_CURVED_SQUARE: {
        wxBusyCursor wait;
        kMsgFinishAllDialogs.Send(m_view);
        if (design.ToggleTwistedSquareSpacing())
            m_view->RerenderKeepingScroll();
        return true;
    }
    case ID_COPY_STAR_SIDE:
        m_view->CopyStarSide();
        return true;
    case ID_PASTE_STAR_SIDE: {
        wxBusyCursor wait;
        m_view->PasteStarSide();
        return true;
    }
    case ID_EXPORT_PDF:
        Refresh();
        // A current part of -1 falls back to part 0, and a design with no parts exports nothing.
        if (design.GetPartCount() > 0)
            output->RunPdfExport(design, design.GetPart(std::max(0, GetCurPartIndex())).m_palette,
                                 platform::ToWindowHandle(this));
        return true;
    case ID_EXPORT_PICTURE:
        Refresh();
        m_view->ExportImage();
        return true;
    case ID_EXPORT_CLIPBOARD:
        m_view->CopyImageToClipboard();
        return true;
    case ID_FILE_PRINT:
        // The prompt answers with the id of the command to run next, or 0 for none.
        if (const UINT next = output->RunPrintPrompt(platform::ToWindowHandle(this)))
            PostFrameCommand(next);
        return true;
    default:
        return false;
    }
}

void CMainFrame::OpenRowsWindow(IToolsServices& tools) {
    // One rows window at a time: while it is open, the command only brings it up again.
    if (m_view->m_pAddRemoveGeomDlg != nullptr) {
        m_view->m_pAddRemoveGeomDlg->ShowToolWindow(true);
        return;
    }
    CToolsCall call = MakeToolsCall();
    // The rows change the design's size: it is shown fitted again.
    call.redraw = [this] { m_view->RedrawDesign(false, CString()); };
    // Called when the window needs a colour, so it follows the pane's current choice. With no
    // colour chosen it gives the pair (0, 0).
    auto newBeadColor = [this] {
        CPaletteColor color(CRgbColor(0), CString());
        int index = 0;
        return GetCurColor(color, index) ? std::make_pair(color.GetColorRef(), index) : std::make_pair(COLORREF{0}, 0);
    };
    // The weak reference turns null when the view is destroyed, so a rows window that closes later
    // does not write into a dead view. While the view lives, clearing the pointer lets the next
    // command open a new window.
    wxWeakRef<CTabView> view(m_view);
    m_view->m_pAddRemoveGeomDlg = tools.OpenAddRemoveRows(call, newBeadColor, [view] {
        if (view)
            view->m_pAddRemoveGeomDlg = nullptr;
    });
}

void CMainFrame::OnViewCommand(UINT id) {
    switch (id) {
    case kBeadShapeButton:
        ShowBeadShapeMenu();
        return;
    case ID_VIEW_BEAD_OUTLINE:
        m_view->ToggleContour();
        return;
    case kStarMarkersButton:
        OnStarMarkers();
        return;
    case kOriginalButton: {
        CRect button;
        if (m_toolbar->GetButtonScreenRect(static_cast<int>(kOriginalButton), button))
            ShowCommandMenu(kOriginalMenu, CPoint(button.left - 1, button.bottom - 1));
        return;
    }
    case ID_VIEW_BEAD_RULERS:
        m_settings.bShowRulers = !m_settings.bShowRulers;
        ShowRulers(AreRulersShown());
        return;
    case ID_VIEW_REFRESH:
        m_view->RerenderKeepingView();
        m_view->Invalidate(true);
        return;
    case ID_ORIGINAL_ON_PANE:
        m_settings.bShowOriginalOnPane = false;
        RelayoutControlPane();
        return;
    case ID_VIEW_SHAPE_PANE:
        m_settings.bShowBeadShapePane = !m_settings.bShowBeadShapePane;
        RelayoutControlPane();
        return;
    case ID_PALETTE_EDITOR:
        StartPaletteEditor(platform::GetProgramFolder(), GetProgramShell());
        return;
    case ID_HELP_DESCRIPTION:
        OpenManual(platform::GetProgramFolder(), GetProgramShell());
        return;
    case ID_HELP_WEBSITE:
        OpenWebPage(ProductWebAddress, GetProgramShell());
        return;
    case ID_HELP_VK_PAGE:
        OpenWebPage(ProductSocialPageAddress, GetProgramShell());
        return;
    default:
        return;
    }
}

// The arrow of the toolbar button shows the markers and opens the star marker page of the design settings; the
// menu item and the button itself switch them on or off.
void CMainFrame::OnStarMarkers() {
    CRect arrow;
    if (m_toolbar->IsShown() && m_toolbar->GetDropDownRect(static_cast<int>(kStarMarkersButton), arrow)) {
        m_view->ToggleStarMarkers(true);
        // The start page has to be set before the posted command opens the design settings.
        SetDesignSettingsStartPage(kStarMarkerPage);
        PostFrameCommand(kDesignSettingsCommand);
        return;
    }
    m_view->ToggleStarMarkers(false);
}

void CMainFrame::RelayoutControlPane() {
    if (m_pane == nullptr)
        return;
    const wxSize size = m_pane->GetClientSize();
    // The pane's size has not changed, so no size event would lay it out again; the layout is
    // asked for directly. Refresh then marks the whole pane and Update paints it without waiting
    // for the event loop.
    m_pane->RecalcLayout(size.x, size.y);
    m_pane->Refresh();
    m_pane->Update();
}

void CMainFrame::ShowBeadShapeMenu() {
    CRect button;
    if (!m_menu || !m_toolbar->GetButtonScreenRect(static_cast<int>(kBeadShapeButton), button))
        return;
    // The shapes are found by position: the first submenu of the main menu's third entry, counted
    // from zero as 2 and 0. Moving entries in menu 128 means changing these indexes too.
    const CMSOfficeMenu* shapes = m_menu->GetSubMenu(2);
    if (shapes == nullptr || (shapes = shapes->GetSubMenu(0)) == nullptr)
        return;
    TrackOfficePopupMenu(shapes, button.left, button.bottom + 1, this, 0);
}

// Loads the menu anew for each use. The items belong to the local menu, so nothing may hold on to
// them after this method returns.
void CMainFrame::ShowCommandMenu(UINT menuId, const CPoint& screenPoint) {
    CMSOfficeMenu menu;
    if (!menu.LoadMenuById(menuId))
        return;
    const CMSOfficeMenu* items = menu.GetSubMenu(0);
    if (items == nullptr)
        return;
    TrackOfficePopupMenu(items, screenPoint.x, screenPoint.y, this, 0);
}
