#include "app/ui/MainFrame.h"

#include "app/ui/AppStatusBar.h"
#include "app/ui/PreferenceCommands.h"
#include "app/ui/ShortcutPages.h"
#include "controls/BmToolbarLayout.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ui/BmToolbar.h"
#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/ProgressWindows.h"
#include "design/DesignPasswordGate.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WxString.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Shared.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignViewWindow.h"
#include "view/RenderProgress.h"
#include "view/UpperServices.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/DisplayOnlyColorsDialog.h"
#include "view/ui/NavigationDlg.h"
#include "view/ui/RulerBar.h"
#include "view/ui/TabView.h"

#include <algorithm>
#include <utility>

#include <wx/cursor.h>
#include <wx/display.h>
#include <wx/icon.h>
#include <wx/imagbmp.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/splitter.h>
#include <wx/utils.h>

namespace {

constexpr int kRulerThickness = 16;
// The frame's commands run from ID_FILE_NEW up to this id; those no window registers stay greyed.
constexpr UINT kLastFrameCommand = 32999;
// The splitter's first-pane id 0xE900, brought under the ids wx accepts (below 32767).
constexpr int kSplitterId = 0xE900 & 0x0FFF;

wxPanel* MakePlaceholder(wxWindow* parent, const wxSize& minSize) {
    auto* panel = new wxPanel(parent, wxID_ANY);
    panel->SetMinSize(minSize);
    return panel;
}

wxIcon ProgramIcon() {
    wxIcon icon;
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (library == nullptr)
        return icon;
    const auto image = library->Icon(128, 32);
    if (!image)
        return icon;
    icon.CopyFromBitmap(wxBitmap(platform::ToWxImage(*image)));
    return icon;
}

// The drag cursors 611 and 612; the toolkit's own cursor when the library has none.
wxCursor ModeCursor(int mode) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (mode == 0 || library == nullptr)
        return wxNullCursor;
    const auto image = library->Cursor(mode == 1 ? 611 : 612);
    if (!image || image->width <= 0 || image->height <= 0)
        return wxNullCursor;
    wxImage picture = platform::ToWxImage(*image);
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, image->hotSpot.x);
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image->hotSpot.y);
    return wxCursor(picture);
}

} // namespace

CMainFrame::CMainFrame(CAppData& settings)
    : CFrameWnd(nullptr, LoadResString(IDS_APP_TITLE)), m_settings(settings), m_timer(this, kTitleTimer) {
    SetName(platform::ToWx(StitchoraWndClass));
}

CMainFrame::~CMainFrame() {
    m_recentWork.reset();
    CloseLink();
    m_timer.Stop();
    m_progress.reset();
    m_modalState.reset();
    m_interfaces.Clear();
    SetMessageBoxOwner(nullptr);
}

int CMainFrame::GetWholeToolbarWidth() const {
    int width = 0;
    for (const wxWindow* control : m_toolbar->GetChildren())
        if (control->IsShown())
            width = std::max(width, control->GetRect().GetRight() + 1);
    // The bar leaves the same gap after its last control as its controls keep between them.
    return width + 2;
}

CRect CMainFrame::WidenedForWholeToolbar(const CRect& normal) const {
    // Before the window is mapped the window manager's border is not known yet: room for a thick one.
    constexpr int kBorderRoom = 16;
    const int border = std::max(GetSize().x - GetClientSize().x, kBorderRoom);
    const int display = wxDisplay::GetFromPoint(wxPoint(normal.left, normal.top));
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const int width = std::min(std::max<int>(normal.Width(), GetWholeToolbarWidth() + border), area.width);
    const int height = std::min<int>(normal.Height(), area.height);
    const int left = std::clamp<int>(normal.left, area.x, area.GetRight() + 1 - width);
    const int top = std::clamp<int>(normal.top, area.y, area.GetBottom() + 1 - height);
    return CRect(left, top, left + width, top + height);
}

bool CMainFrame::Create() {
    SetIcon(ProgramIcon());
    auto* layout = new wxBoxSizer(wxVERTICAL);
    SetSizer(layout);
    // The controls' up-calls reach the frame from the toolbar's first build on.
    m_interfaces.Add(InstallControlsHost(this));
    m_toolbar = new CBmToolbar(this);
    m_toolbar->SetId(platform::WxCommandId(kToolbarId));
    layout->Add(m_toolbar, 0, wxEXPAND);
    if (!m_toolbar->Build())
        return false;
    SetUpMainMenu();

    m_splitter =
        new wxSplitterWindow(this, kSplitterId, wxDefaultPosition, wxDefaultSize, wxSP_LIVE_UPDATE | wxSP_3DSASH);
    m_splitter->SetSashGravity(1.0);
    m_splitter->SetMinimumPaneSize(1);
    m_designArea = new wxPanel(m_splitter, wxID_ANY);
    m_designGrid = new wxFlexGridSizer(2, 2, 0, 0);
    m_designGrid->AddGrowableCol(1);
    m_designGrid->AddGrowableRow(1);
    // The ruler bars' places: the corner, the horizontal and the vertical ruler.
    m_designGrid->Add(MakePlaceholder(m_designArea, wxSize(kRulerThickness, kRulerThickness)));
    for (int orientation : {0, 1}) {
        m_rulers[orientation] = new CRulerBar(m_designArea, orientation, kRulerThickness, 0);
        m_rulers[orientation]->CreateBar();
        m_designGrid->Add(m_rulers[orientation], 0, wxEXPAND);
    }
    CRulerBar::SetPaneToggleHandler([this](bool show) { show ? ShowControlPane() : HideControlPane(); });
    m_view = new CTabView(m_designArea);
    m_view->SetRulers(m_rulers[0], m_rulers[1]);
    m_designGrid->Add(m_view, 1, wxEXPAND);
    m_designArea->SetSizer(m_designGrid);
    m_pane = new CCtrlPane(m_splitter);
    m_controlPane = m_pane;
    m_view->SetToolHost(this);
    m_splitter->SplitVertically(m_designArea, m_controlPane);
    layout->Add(m_splitter, 1, wxEXPAND);
    ShowRulers(AreRulersShown());

    m_statusBar = new CAppStatusBar(this, platform::WxCommandId(ID_VIEW_STATUS_BAR));
    SetStatusBar(m_statusBar);
    m_statusBar->SetDesign(&m_view->m_pattern);
    m_statusBar->SetTextSource([this](int which) {
        CString text;
        m_view->FormatStatusText(which, text);
        return text;
    });

    m_recentDesigns.Load();
    // The list is as long as the preferences last asked for.
    if (m_settings.nRecentCount >= 1)
        m_recentDesigns.SetMaxCount(m_settings.nRecentCount);
    m_recentOriginals.Load();
    // The windows' own handlers first; the frame's table then takes every command nobody else handles.
    RegisterCommands();
    RegisterFileCommands();
    RegisterWindowCommands();
    RegisterFrameCommands();
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnClose, this);
    Bind(wxEVT_TIMER, &CMainFrame::OnTimer, this, kTitleTimer);
    m_view->SetDesignLoadedHandler([this] { OnDesignLoaded(); });
    // The pane lists the view's design from the start: a design the wizard applies is counted before it finishes.
    m_pane->SetDesign(&m_view->m_pattern);
    // Whatever changed the design, the title and the status bar's counts follow at once.
    m_view->SetDesignChangedHandler([this](int) {
        UpdateFrameTitle();
        UpdateStatusTexts();
        // The bead under the mouse may have changed its colour and the colours their counts: a click paints
        // without moving the mouse, so its text is drawn again now.
        if (m_statusBar->IsShown() && m_statusBar->Strip().IsBeadInfoShown())
            m_statusBar->Repaint();
    });
    if (!m_settings.bShowToolbar)
        CallAfter([this] { ExecuteCommand(ID_VIEW_TOOLBAR); });
    if (!m_settings.bShowStatusBar)
        CallAfter([this] { ExecuteCommand(ID_VIEW_STATUS_BAR); });
    m_timer.Start(3000);
    // The navigation window open when the program last ended opens again.
    if (m_settings.bShowNavigation)
        CallAfter([this] { ExecuteCommand(ID_VIEW_NAVIGATOR); });
    m_interfaces.Add(InstallMainFrameInterfaces(this, this));
    // Long renders (screen and exports) show their progress over the status bar.
    m_interfaces.Add(InstallRenderProgress(static_cast<IProgress*>(this)));
    m_interfaces.Add(InstallDesignFileHost(this));
    m_interfaces.Add(InstallDesignPasswordCheck([this](int kind) { return CheckDesignPassword(kind); }));
    SetMessageBoxOwner(this);
    OpenLink();
    return true;
}

void CMainFrame::RegisterCommands() {
    platform::CCommandTable& table = Commands();
    table.OnCommand(ID_VIEW_TOOLBAR, [this](UINT) { ToggleToolbar(); });
    table.OnUpdate(ID_VIEW_TOOLBAR, [this](CCmdUI* ui) { ui->SetCheck(m_toolbar->IsShown() ? 1 : 0); });
    table.OnCommand(ID_VIEW_STATUS_BAR, [this](UINT) { ToggleStatusBar(); });
    table.OnUpdate(ID_VIEW_STATUS_BAR, [this](CCmdUI* ui) { ui->SetCheck(m_statusBar->IsShown() ? 1 : 0); });
    // A frame command that no window registers below stays greyed.
    auto grey = [](CCmdUI* ui) { ui->Enable(FALSE); };
    table.OnUpdateRange(ID_FILE_NEW, kLastFrameCommand, grey);
    table.OnUpdateRange(ID_RECENT_DESIGN_FIRST, ID_RECENT_DESIGN_LAST, grey);
    table.OnCommand(ID_EDIT_UNDO, [this](UINT) { m_view->Undo(); });
    table.OnCommand(ID_EDIT_REDO, [this](UINT) { m_view->Redo(); });
    table.OnUpdate(ID_EDIT_UNDO,
                   [this](CCmdUI* ui) { ui->Enable(m_view->HasDesign() && !IsToolDialogOpen() && m_view->CanUndo()); });
    table.OnUpdate(ID_EDIT_REDO,
                   [this](CCmdUI* ui) { ui->Enable(m_view->HasDesign() && !IsToolDialogOpen() && m_view->CanRedo()); });
    // The star's ray menu pops up over the view; its items come here like every other command and the view
    // answers for them, so the update pass shows the view's rule instead of greying ids the frame does not own.
    for (const UINT id : {1283u, 1285u, 1288u}) {
        table.OnCommand(id, [this](UINT commandId) { m_view->OnRayCommand(commandId); });
        table.OnUpdate(id, [this](CCmdUI* ui) {
            bool enabled = false;
            CString text;
            if (m_view->GetRayCommandState(ui->m_nID, enabled, text)) {
                ui->Enable(enabled ? TRUE : FALSE);
                ui->SetText(text);
            }
        });
    }
    table.OnCommand(ID_APP_EXIT, [this](UINT) { Close(); });
    // The zoom field follows the picture's zoom, a fitted one too, unless the user is typing into it.
    table.OnUpdate(CBmToolbar::kZoomBoxId, [this](CCmdUI* ui) {
        const bool hasView = HasPatternImageView();
        ui->Enable(hasView ? TRUE : FALSE);
        if (hasView && !m_toolbar->IsZoomFieldFocused())
            m_toolbar->SetZoomPercent(GetZoomPercent());
    });
}

// The commands whose windows live in the folders above, over the table's own entries.
void CMainFrame::RegisterWindowCommands() {
    platform::CCommandTable& table = Commands();
    // "Новый дизайн": the new-design wizard, greyed while the tools' windows are absent.
    table.OnCommand(ID_FILE_NEW, [this](UINT) { OpenNewDesignWizard(); });
    RegisterPreferenceCommands(*this, table);
    RegisterDesignWindowCommands(table);
    RegisterImportAndOutputCommands(table);
    BindDisabledListMarking();
}

void CMainFrame::OpenNewDesignWizard() {
    IToolsServices* tools = GetToolsServices();
    if (tools == nullptr)
        return;
    ReplaceDesign([this, tools] {
        RunNewDesignWizard(*tools);
        return EReplacement::HandedOn;
    });
}

void CMainFrame::RunNewDesignWizard(IToolsServices& tools) {
    // Cancel brings back the windows that close here, where they stood.
    const CWindowsOfDesign closed = NoteWindowsOfDesign(*m_view);
    kMsgFinishAllDialogs.Send(m_view);
    // The windows of the design now open (a star's side and word chart) would stand beside the wizard and then
    // beside a design they do not belong to.
    m_view->CloseWindowsOfDesign();
    m_pane->HideOriginalImage();
    CNewDesignWizardFrame frame;
    frame.cancelled = [this, closed] {
        SettleSetAsideEdits(false);
        ReopenWindowsOfDesign(closed);
    };
    frame.window = this;
    frame.viewWindow = m_view;
    frame.rebuildMainMenu = [this] { RebuildMainMenu(); };
    // A geometric design brings its own bead shapes; painting starts with colours only.
    frame.refreshBeadShapes = [this] {
        m_pane->FillBeadShapeList();
        m_pane->ResetEditMode();
    };
    // A finished wizard leaves a new design: the pane, title, status bar and toolbar follow it as after Open,
    // and the bead view mode starts over.
    frame.updateToolbarForKind = [this] {
        SettleSetAsideEdits(true);
        OnDesignLoaded();
        m_toolbar->ResetComboCtrl();
        m_pane->ResetBeadViewCombo();
    };
    frame.symPaintAfterCreate = m_settings.bSymPaintAfterCreate;
    frame.recentDesigns = GetRecentDesignList().GetExistingPaths();
    for (int i = 0; i < m_recentOriginals.GetCount(); ++i)
        frame.recentPictures.push_back(m_recentOriginals.GetAt(i));
    frame.addRecentPicture = [this](const CString& path) { m_recentOriginals.Add(path); };
    frame.removeRecentPicture = [this](const CString& path) { m_recentOriginals.Remove(path); };
    tools.RunNewDesignWizard(*m_view, *m_view, frame);
}

CMainFrame::CWindowsOfDesign CMainFrame::NoteWindowsOfDesign(const CTabViewToolWindows& windows) {
    const auto place = [](CToolWindow* window) -> std::optional<wxPoint> {
        if (window == nullptr)
            return std::nullopt;
        auto* shown = dynamic_cast<wxWindow*>(window);
        return shown != nullptr ? shown->GetPosition() : wxDefaultPosition;
    };
    CWindowsOfDesign noted;
    for (CToolWindow* window : {windows.m_pSymPaintAllDlg, windows.m_pBellSymPaintDlg, windows.m_pSymPaintStarDlg,
                                windows.m_pSymPaintClassicDlg, windows.m_pSymPaintPodDlg})
        if (window != nullptr)
            noted.symmetricPaint = place(window);
    for (EWordChart chart : {EWordChart::Star, EWordChart::DoubleStar, EWordChart::Pod, EWordChart::Bell,
                             EWordChart::Common, EWordChart::Classic})
        if (CWordChartWindow* window = windows.GetWordChartWindow(chart))
            noted.wordChart = place(window);
    noted.starSide = windows.m_pVisibleStarSideDlg != nullptr;
    return noted;
}

// The wizard cancelled: the design it found is back in the view, and so are its windows. Each opens as its
// command opens it, for the design now in the view, unless the user opened it again meanwhile.
void CMainFrame::ReopenWindowsOfDesign(const CWindowsOfDesign& closed) {
    if (m_view == nullptr || !m_view->HasDesign())
        return;
    const auto putBack = [](CToolWindow* window, const std::optional<wxPoint>& at) {
        auto* shown = dynamic_cast<wxWindow*>(window);
        if (shown != nullptr && at.has_value() && *at != wxDefaultPosition)
            shown->Move(*at);
    };
    const auto openSymmetric = [this]() -> CToolWindow* {
        for (CToolWindow* window : {m_view->m_pSymPaintAllDlg, m_view->m_pBellSymPaintDlg, m_view->m_pSymPaintStarDlg,
                                    m_view->m_pSymPaintClassicDlg, m_view->m_pSymPaintPodDlg})
            if (window != nullptr)
                return window;
        return nullptr;
    };
    const auto openChart = [this]() -> CToolWindow* {
        for (EWordChart chart : {EWordChart::Star, EWordChart::DoubleStar, EWordChart::Pod, EWordChart::Bell,
                                 EWordChart::Common, EWordChart::Classic})
            if (CWordChartWindow* window = m_view->GetWordChartWindow(chart))
                return window;
        return nullptr;
    };
    IToolsServices* tools = GetToolsServices();
    if (closed.symmetricPaint.has_value() && tools != nullptr && openSymmetric() == nullptr &&
        tools->CanToggleSymmetricPaint() && tools->ToggleSymmetricPaint())
        putBack(openSymmetric(), closed.symmetricPaint);
    IOutputServices* output = GetOutputServices();
    if (closed.wordChart.has_value() && output != nullptr && openChart() == nullptr) {
        output->ToggleWordChart(*m_view, this);
        putBack(openChart(), closed.wordChart);
    }
    // Last: the side window places itself beside the pane, clear of the windows standing there.
    if (closed.starSide && tools != nullptr && m_view->m_pVisibleStarSideDlg == nullptr)
        tools->OnNewDesignWizardFinished(*m_view, *m_view, m_view);
}

// The windows that work on the design beside the view: symmetric drawing, navigation, shown colours, the
// palette, colour groups and symbols.
void CMainFrame::RegisterDesignWindowCommands(platform::CCommandTable& table) {
    // Symmetric drawing opens the window for the design's kind, or closes the open one.
    table.OnCommand(ID_SYMMETRIC_DRAWING, [](UINT) {
        if (IToolsServices* tools = GetToolsServices())
            tools->ToggleSymmetricPaint();
    });
    table.OnCommand(ID_VIEW_NAVIGATOR, [this](UINT) {
        ToggleNavigationWindow(m_view, this);
        m_settings.bShowNavigation = m_view != nullptr && m_view->GetNavigationWindow() != nullptr;
    });
    table.OnCommand(ID_SHOWN_COLORS, [this](UINT) { OpenDisplayOnlyColorsDialog(m_view, this); });
    table.OnCommand(ID_REPLACE_PALETTE, [this](UINT) {
        // The replacement cannot be undone afterwards: the user confirms first.
        IPanelsServices* panels = GetPanelsServices();
        if (panels != nullptr && CheckDesignPassword(0) &&
            MessageBoxById(IDS_REPLACE_PALETTE_QUESTION, MB_YESNO | MB_ICONQUESTION) == IDYES)
            panels->ReplacePalette(this, *m_view, this);
    });
    table.OnCommand(ID_PACKAGE_VOLUME_PRICE, [this](UINT) {
        IPanelsServices* panels = GetPanelsServices();
        if (panels != nullptr && CheckDesignPassword(0))
            panels->EditPackageData(this, *m_view, this);
    });
    // "Выбор цветов дизайна...": the pane runs the hand-pick dialog, greyed while no colour panels are registered.
    table.OnCommand(ID_DESIGN_COLORS, [this](UINT) {
        if (GetColorPanels() != nullptr && m_pane != nullptr && CheckDesignPassword(0))
            kMsgHandPickColor.Post(m_pane);
    });
    // The colour replacement window works on the design beside the view.
    table.OnCommand(ID_REPLACE_COLOR, [this](UINT) {
        IPanelsServices* panels = GetPanelsServices();
        if (panels != nullptr && CheckDesignPassword(0))
            panels->EditColorGroup(this, *m_view, this);
    });
    table.OnCommand(ID_COLOR_CODE_SHAPES, [this](UINT) {
        IPanelsServices* panels = GetPanelsServices();
        if (panels != nullptr && CheckDesignPassword(0))
            panels->CustomizeViewByMfgCode(this, *m_view, this);
    });
    table.OnCommand(ID_SYMBOLS_SETUP, [this](UINT) {
        if (m_view == nullptr || !m_view->HasDesign())
            return;
        // The symbols are set up where they show: switched off, they come on slanted first.
        if (m_view->m_pattern.m_symbolMode == 0) {
            wxBusyCursor wait;
            m_view->SetSymbolMode(1);
        }
        if (IPanelsServices* panels = GetPanelsServices())
            panels->EditSymbols(this, *m_view, this, [this](UINT command) { ExecuteCommand(command); });
    });
}

// Picture import, its adjustment and the design's own window, and the word-chart window.
void CMainFrame::RegisterImportAndOutputCommands(platform::CCommandTable& table) {
    // Picture import closes the other tool windows first; the adjustment sheet works on the design as it is.
    table.OnCommand(ID_PICTURE_COLORS, [this](UINT) {
        kMsgFinishAllDialogs.Send(m_view);
        if (IPictureImportServices* import = GetPictureImportServices())
            import->TogglePictureImport(*m_view, this);
    });
    table.OnCommand(ID_MATCH_COLORS, [this](UINT) {
        if (IPictureImportServices* import = GetPictureImportServices())
            import->OpenColorAdjustment(*m_view, this);
    });
    // "Строки словесного писания...": the word-chart window of the design's kind opens, or the open one closes.
    table.OnCommand(ID_WORD_CHART, [this](UINT) {
        IOutputServices* output = GetOutputServices();
        if (output != nullptr && m_view != nullptr && m_view->HasDesign())
            output->ToggleWordChart(*m_view, this);
    });
    // "Окно дизайна": a window of its own on a copy of the design as it is now.
    table.OnCommand(ID_DESIGN_WINDOW, [this](UINT) {
        if (IPictureImportServices* import = GetPictureImportServices(); import != nullptr && m_view->HasDesign())
            import->ShowDesignWindow(m_view->m_pattern, this);
    });
}

// A right click on the pane's disabled palette list marks (or unmarks) the beads of the colour hit.
void CMainFrame::BindDisabledListMarking() {
    Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& event) {
        CCtrlPane* pane = GetControlPaneWindow();
        IPaneColorList* list = pane != nullptr ? pane->GetColorList() : nullptr;
        const wxPoint at = event.GetPosition();
        const int row = list != nullptr ? list->GetDisabledRowAt(CPoint(at.x, at.y)) : -1;
        CPaletteColor entry{CRgbColor(), CString()};
        int index = -1;
        if (row < 0 || m_view == nullptr || !m_view->HasDesign()) {
            event.Skip();
            return;
        }
        list->SelectRow(row);
        if (list->GetSelectedEntry(entry, index))
            m_view->MarkCellsWithKey(index, m_settings.bDeselectOnListClick);
    });
}

void CMainFrame::RefillButtonList(int index) {
    RefillToolbarPageList(index);
}

bool CMainFrame::BuildMainMenu() {
    if (!m_menu)
        m_menu = std::make_unique<CMSOfficeMenu>();
    else
        m_menu->DestroyMenu();
    if (!m_menu->LoadMenuById(kMainMenu))
        return false;
    std::vector<std::pair<UINT, UINT>> icons;
    for (const auto& [command, icon] : GetToolbarCommandTable())
        icons.emplace_back(UINT(command), UINT(icon));
    m_menu->SetCommandIcons(icons);

    PruneShapeMenus(*m_menu, [this](UINT id) {
        return m_view == nullptr || !m_view->HasDesign() || m_view->m_pattern.IsShapeCommandAvailable(id);
    });
    return true;
}

void CMainFrame::RegisterCheckItems() {
    ClearCheckBoxCommands();
    for (UINT command : {32070u, 32043u, 32057u, 32100u, ID_VIEW_TOOLBAR, 32042u, ID_VIEW_STATUS_BAR, 32045u, 32060u,
                         32049u, 32054u, 32056u, 32099u})
        AddCheckBoxCommand(command);
}

void CMainFrame::SetDefaultMenuColorItems() {
    if (LoadMenuColorItems())
        return;
    ClearMenuColorItems();
    auto& colors = GetMenuColorItems();
    for (int32_t command : {ID_SHAPE_BY_COLOR_CODE, ID_SHAPE_INDIVIDUAL, ID_COLOR_CODE_SHAPES})
        colors.emplace_back(command, RGB(0, 0, 0x80));
    colors.emplace_back(ID_SHAPE_PANEL_SETUP, RGB(0, 0x60, 0));
}

void CMainFrame::SetUpMainMenu() {
    if (!BuildMainMenu()) {
        m_menu.reset();
        return;
    }
    RegisterCheckItems();
    SetDefaultMenuColorItems();
    m_menuBar = new COfficeMenuBar(this, *m_menu);
    GetSizer()->Insert(0, m_menuBar, 0, wxEXPAND);
}

void CMainFrame::RebuildMainMenu() {
    if (!m_menu || m_menuBar == nullptr)
        return;
    BuildMainMenu();
    RegisterCheckItems();
    m_menuBar->Relayout();
}

void CMainFrame::AppendMenuShortcutTexts() {
    if (m_menu)
        m_menu->AppendShortcutTexts(*this);
}

void CMainFrame::ToggleToolbar() {
    GetSizer()->Show(m_toolbar, !m_toolbar->IsShown());
    Layout();
}

void CMainFrame::ToggleStatusBar() {
    m_statusBar->Show(!m_statusBar->IsShown());
    SendSizeEvent();
}

platform::WindowHandle CMainFrame::GetStatusBar() {
    return platform::ToWindowHandle(m_statusBar);
}

platform::WindowHandle CMainFrame::GetControlPane() {
    return platform::ToWindowHandle(m_pane);
}

void CMainFrame::SetBeadViewMode(int mode) {
    m_beadViewMode = mode;
    if (m_pane != nullptr)
        m_pane->SetBeadViewMode(mode);
}

int CMainFrame::GetCurEffect() const {
    return m_pane != nullptr ? m_pane->GetSelectedBeadShape() : 0;
}

platform::WindowHandle CMainFrame::GetDesignView() {
    return platform::ToWindowHandle(m_view);
}

IPatternImageLayer* CMainFrame::GetPatternImage() {
    return HasPatternImage() ? m_view : nullptr;
}

void CMainFrame::ClearStatusInfo() {
    m_statusBar->Repaint();
}

void CMainFrame::EnableClose(bool enable) {
    m_closeEnabled = enable;
    EnableCloseButton(enable);
}

bool CMainFrame::HasPatternImage() {
    return m_view != nullptr && m_view->HasDesign();
}

void CMainFrame::GetPhysicalSize(double& width, double& height) {
    width = m_view->m_pattern.m_physicalWidth;
    height = m_view->m_pattern.m_physicalHeight;
}

void CMainFrame::GetPatternSize(CSize& size) {
    size = CSize(m_view->m_pattern.GetColumnCount(), m_view->m_pattern.GetRowCount());
}

bool CMainFrame::AreRulersShown() const {
    return m_settings.bShowRulers;
}

void CMainFrame::ShowRulers(bool show) {
    for (size_t i = 0; i < 3; ++i)
        m_designGrid->Show(i, show);
    m_designArea->Layout();
}

void CMainFrame::ShowControlPane() {
    if (!m_splitter->IsSplit())
        m_splitter->SplitVertically(m_designArea, m_controlPane);
    const int width = GetClientSize().x - (m_controlPane->GetMinSize().x + 5);
    m_splitter->SetSashPosition(std::max(1, width));
}

void CMainFrame::HideControlPane() {
    if (m_splitter->IsSplit())
        m_splitter->Unsplit(m_controlPane);
}

int CMainFrame::AddTempFile(const CString& path) {
    m_tempFiles.push_back(path);
    return static_cast<int>(m_tempFiles.size()) - 1;
}

void CMainFrame::UpdateFrameTitle() {
    CTitleSource source;
    if (m_view != nullptr && m_view->HasDesign()) {
        const CPattern& design = m_view->m_pattern;
        source.hasDesign = true;
        source.modified = design.IsModified();
        source.designName = design.m_name;
        design.GetFilePathOrDefault(source.filePathOrDefault);
    }
    const CString title =
        MakeFrameTitle(source, m_settings.nTitleMode, LoadResString(IDS_UNTITLED), LoadResString(IDS_APP_TITLE));
    m_title.Update(title, [this](const CString& text) { SetTitle(platform::ToWx(text)); });
}

void CMainFrame::OnTimer(wxTimerEvent&) {
    UpdateFrameTitle();
    UpdateStatusTexts();
}

void CMainFrame::UpdateStatusTexts() {
    if (m_view == nullptr || !m_statusBar->IsShown())
        return;
    bool changed = false;
    for (int which = 1; which <= 2; ++which) {
        CString text;
        m_view->FormatStatusText(which, text);
        if (text != m_statusTexts[which - 1]) {
            m_statusTexts[which - 1] = text;
            changed = true;
        }
    }
    if (changed)
        m_statusBar->Repaint();
}

bool CMainFrame::SaveModifiedDesign() {
    if (!m_settings.bAskToSave || m_view == nullptr || !m_view->m_pattern.IsModified())
        return true;
    m_setAsideEdits.reset();
    const int answer = MessageBoxById(IDS_SAVE_MODIFIED_DESIGN, MB_YESNOCANCEL | MB_ICONQUESTION, -1);
    if (answer == IDNO) {
        m_setAsideEdits = CSetAsideEdits{m_view->m_pattern.m_guid, m_view->m_pattern.m_filePath};
        m_view->m_pattern.SetModified(false);
        return true;
    }
    // Yes answers what the save did: a failed or cancelled save keeps the design where it is.
    return answer == IDYES && m_view->SaveDesign();
}

void CMainFrame::ReplaceDesign(const std::function<EReplacement()>& replace) {
    if (!SaveModifiedDesign())
        return;
    const EReplacement result = replace();
    if (result != EReplacement::HandedOn)
        SettleSetAsideEdits(result == EReplacement::Replaced);
}

void CMainFrame::SettleSetAsideEdits(bool replaced) {
    const std::optional<CSetAsideEdits> edits = std::exchange(m_setAsideEdits, std::nullopt);
    if (!edits || replaced || m_view == nullptr || !m_view->HasDesign())
        return;
    // A failed load leaves an empty design in its place; only the design the question was about gets them back.
    CPattern& design = m_view->m_pattern;
    if (design.m_guid == edits->guid && design.m_filePath == edits->path)
        design.SetModified(true);
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    if ((!m_closeEnabled || !SaveModifiedDesign()) && event.CanVeto()) {
        event.Veto();
        return;
    }
    CloseToolWindows();
    m_toolbar->SaveStateAndDestroyControls();
    GetRecentDesignList().Save();
    m_recentOriginals.Save();
    for (const CString& path : m_tempFiles)
        ForceDeleteFile(path);
    m_settings.bShowToolbar = m_toolbar->IsShown();
    m_settings.bShowStatusBar = m_statusBar->IsShown();
    m_settings.bMaximized = IsMaximized();
    // Maximised, the rectangle kept is the one the restore button goes back to at the next start.
    m_settings.rcWindow = GetRectToKeep();
    m_settings.Save();
    m_passwords.Wipe();
    m_timer.Stop();
    Destroy();
}

void CMainFrame::CloseToolWindows() {
    if (m_view == nullptr)
        return;
    // Gone before the view and the pane they refer to; the navigation window's setting stays as the user left it.
    if (wxWindow* navigation = m_view->GetNavigationWindow()) {
        m_view->SetNavigationWindow(nullptr);
        navigation->Destroy();
    }
    m_view->ForEachToolWindow([](CToolWindow* window) { window->CloseToolWindow(); });
    for (wxWindow* window : wxTopLevelWindows)
        if (window != this && window->GetParent() == this && !window->IsBeingDeleted())
            window->Destroy();
}

void CMainFrame::BeginProgress(int range, const CString& text) {
    m_progress.reset();
    m_progress = std::make_unique<CCaptionedProgress>(this, range, text, true, false);
    if (!m_modalState)
        m_modalState = std::make_unique<wxWindowDisabler>();
}

void CMainFrame::EndProgress() {
    m_progress.reset();
    m_modalState.reset();
}

void CMainFrame::SetProgressPos(int position) {
    if (m_progress)
        m_progress->SetPos(position);
}

bool CMainFrame::HasPatternImageView() {
    return m_view != nullptr && m_view->GetPatternImageView() != nullptr;
}

int CMainFrame::GetZoomPercent() {
    return HasPatternImageView() ? m_view->GetPatternImageView()->GetZoomPercent() : 100;
}

bool CMainFrame::IsFitToWindow() {
    return HasPatternImageView() && m_view->GetPatternImageView()->IsFitToWindow();
}

void CMainFrame::RequestScale(bool fit, int percent) {
    if (m_view != nullptr)
        kMsgNewScaleRequest.Post(m_view, fit ? 1 : 0, fit ? 0 : percent);
}

void CMainFrame::NotifyControlPane() {
    if (m_pane != nullptr)
        kMsgTabViewSizeChanged.Post(m_pane);
}

void CMainFrame::ClearHoverMarkers() {
    if (m_view != nullptr)
        m_view->ClearHoverMarkers();
}

void CMainFrame::FocusDesignView() {
    if (m_view != nullptr)
        m_view->SetFocus();
}

void CMainFrame::SetCursorMode(int mode) {
    if (mode == m_cursorMode)
        return;
    m_cursorMode = mode;
    SetCursor(ModeCursor(mode));
}

bool CMainFrame::CheckDesignPassword(int kind) {
    if (m_view == nullptr)
        return true;
    const CPattern& design = m_view->m_pattern;
    const CString& password = kind == kEditPassword ? design.m_editPassword : design.m_exportPassword;
    return m_passwords.Check(kind, password, [&](CString& typed) {
        // Without the design tools' prompt nobody can type the password: the protected command stays refused.
        IToolsServices* tools = GetToolsServices();
        return tools != nullptr && tools->HasPasswordPrompt() &&
               tools->AskDesignPassword(design, kind, typed, platform::ToWindowHandle(this));
    });
}

bool CMainFrame::GetShortcutText(UINT command, CString& text) {
    return command <= 0xFFFF && m_shortcuts.GetShortcutText(static_cast<WORD>(command), text);
}

bool CMainFrame::GetCurColor(CPaletteColor& color, int& index) const {
    return m_pane != nullptr && m_pane->GetCurColor(color, index);
}

int CMainFrame::GetDrawTool() const {
    return m_pane != nullptr ? m_pane->GetDrawTool() : 0;
}

int CMainFrame::GetCurPartIndex() const {
    return m_pane != nullptr ? m_pane->GetCurPartIndex() : 0;
}

void CMainFrame::UpdatePaletteList(bool keepPosition, int part) {
    if (m_pane != nullptr)
        m_pane->UpdatePaletteList(keepPosition, false, part);
}

void CMainFrame::SelectPartColor(int part, const CString& mfgCode) {
    if (m_pane == nullptr)
        return;
    m_pane->UpdatePaletteList(true, false, part);
    m_pane->SelectColorByMfg(mfgCode);
}

void CMainFrame::AddPartColorToList(int part, const CPaletteColor& color, int index) {
    if (m_pane == nullptr)
        return;
    if (part != m_pane->GetCurPartIndex())
        m_pane->UpdatePaletteList(true, false, part);
    m_pane->AddColorToList(color, index);
}

void CMainFrame::SelectBeadShape(int shape) {
    if (m_pane != nullptr)
        m_pane->SelectBeadShapeItem(shape);
}

void CMainFrame::SelectControlPaneItem(int shape) {
    if (m_pane == nullptr)
        return;
    // The design was made in place (wizard, bell): the pane takes it, its parts, lists and shapes, first.
    m_pane->SetDesign(&m_view->m_pattern);
    m_pane->FillBeadShapeList();
    m_pane->SelectBeadShape(shape);
}

void CMainFrame::ShowStatusText(const CString& text, int style) {
    m_statusBar->SetStatusText(platform::ToWx(CStatusStrip::FormatPaneText(style, text)), 0);
    m_statusBar->Repaint();
}

void CMainFrame::ShowBeadInfo(const CBeadHit* hit) {
    const bool repaint = hit != nullptr && m_statusBar->IsShown() && m_settings.bStatusBeadInfo
                             ? m_statusBar->Strip().ShowBeadInfo(*hit, m_settings)
                             : m_statusBar->Strip().HideBeadInfo(m_settings);
    if (repaint)
        m_statusBar->Repaint();
}
