/*
 * Builds and runs the control pane: the original picture's group, the drawing tools, the colour
 * list and the bead-shape panel. Controls are created and registered by id, and RecalcLayout then
 * sizes and shows them from the rectangles that CalcCtrlPaneLayout returns for the stored
 * settings. Clicks on the pane's own buttons end in OnPaneCommand or SelectDrawTool, registered
 * messages in the handlers of BindMessages. SetDesign refills the lists from the design. The
 * picture laid over the design is owned by m_layer; the view holds a plain pointer to it, so it
 * must be detached before it is freed.
 */
#include "view/ui/CtrlPane.h"

#include "controls/ListGuards.h"

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/ColorStatic.h"
#include "controls/ui/PaletteViewModeCombo.h"
#include "controls/ui/ResourceBitmaps.h"
#include "controls/ui/StyleButtonWindows.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "imaging/Image.h"
#include "palette/PaletteColor.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/Messages.h"
#include "platform/ui/StillStyle.h"
#include "platform/ui/WxFont.h"
#include "platform/ui/WxString.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/AppServices.h"
#include "view/LayerOverlay.h"
#include "view/ui/CaptionBeadShape.h"
#include "view/ui/FindBeadDlg.h"
#include "view/ui/SSGroupBox.h"
#include "view/ui/TabView.h"

#include <optional>

#include <gtk/gtk.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr UINT kGroupColor = 0x608080;
constexpr UINT kSearchIcon = 782;
constexpr int kColorSourceCombo = 1944;
constexpr int kOpacityStart = 15;

// The pane's settings while no settings record is installed (tests, early start).
struct CPaneSettings {
    int listStyle = 0;
    bool iconsWithoutText = true;
    int panelHeight = 100;
    bool originalShown = false;
    bool panelShown = false;
    bool descriptionHidden = false;
    int rclickMode = 1;
    bool linkSelection = true;
};
// Read and written by the functions below in place of CAppData, so the pane's choices last for the
// run even without a settings record. Nothing here copies them into a record installed later.
CPaneSettings g_fallback;

// originalShown here means that the original picture's group is visible on the pane. It is
// separate from m_originalShown, which tells whether the picture lies over the design.
CPaneLayoutState ReadLayoutState() {
    CPaneLayoutState state;
    if (const CAppData* s = GetAppData()) {
        state.originalShown = s->bShowOriginalOnPane;
        state.panelShown = s->bShowBeadShapePane;
        state.descriptionHidden = s->bHideClickHelp;
        state.panelHeight = s->nPanelSize;
    } else {
        state.originalShown = g_fallback.originalShown;
        state.panelShown = g_fallback.panelShown;
        state.descriptionHidden = g_fallback.descriptionHidden;
        state.panelHeight = g_fallback.panelHeight;
    }
    return state;
}

// Both flags are written together, so a caller that changes one passes the other's current value
// from ReadLayoutState.
void WriteShown(bool original, bool panel) {
    if (CAppData* s = GetAppData()) {
        s->bShowOriginalOnPane = original;
        s->bShowBeadShapePane = panel;
    } else {
        g_fallback.originalShown = original;
        g_fallback.panelShown = panel;
    }
}

void WritePanelHeight(int height) {
    if (CAppData* s = GetAppData())
        s->nPanelSize = height;
    else
        g_fallback.panelHeight = height;
}

// The string is cut at its first colon, so a text such as "Name: what it does" gives the tooltip
// "Name"; without a colon it is used whole.
wxString ToolName(UINT id) {
    CString text = LoadResString(id);
    const size_t colon = text.find(':');
    if (colon != CString::npos)
        text.resize(colon);
    return platform::ToWx(text);
}

wxString Text(UINT id) {
    return platform::ToWx(LoadResString(id));
}

// A control's text in the form's dialog table.
constexpr UINT kFormTemplate = 129;
// Gives an empty text when there is no resource library, dialog or control with that id; the
// control is then created without a caption and the pane still opens.
wxString FormText(UINT id) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto dialog = library != nullptr ? library->Dialog(kFormTemplate) : std::nullopt;
    if (!dialog)
        return wxString();
    const auto it = dialog->controls.find(id);
    return it == dialog->controls.end() ? wxString() : platform::ToWx(it->second);
}

// The groups' captions: Tahoma 9 points, bold.
LOGFONT GroupCaptionFont() {
    LOGFONT font;
    InitLogFont(font, 90, 700, false, "Tahoma");
    return font;
}

// Set by the constructor and reset by the destructor. It is null while no pane exists, so callers
// of GetControlPaneWindow must test the result.
CCtrlPane* g_pane = nullptr;

} // namespace

CCtrlPane* GetControlPaneWindow() {
    return g_pane;
}

// The order matters: the fill and layout calls use the controls without null checks, so
// CreateControls comes first. The handlers are bound after it too, since a size event runs
// RecalcLayout.
CCtrlPane::CCtrlPane(wxWindow* parent) : wxPanel(parent, wxID_ANY), m_timer(this, kLayerTimer) {
    g_pane = this;
    CreateControls();
    BindMessages();
    FillBeadShapeList();
    RecalcLayout(GetClientSize().x, GetClientSize().y);
    EnableControls();
    EnableToolButtons();
}

// Takes the overlay out of the view first, since the view's pointer would otherwise outlive
// m_layer. g_pane is reset only if it is this pane, so a newer pane stays reachable.
CCtrlPane::~CCtrlPane() {
    CloseLayerView();
    if (g_pane == this)
        g_pane = nullptr;
}

void CCtrlPane::CreateControls() {
    SetMinSize(GetPaneMinSize());
    // Made in tab order: the original picture's group, the palette group with the tools and the colour list,
    // the bead-shape panel.
    CreateOriginalControls();
    const LOGFONT captionFont = GroupCaptionFont();
    m_paletteGroup = new CSSGroupBox(this, IDC_PANE_PALETTE_GROUP, kGroupColor);
    m_paletteGroup->SetCaptionFont(&captionFont);
    m_paletteGroup->SetColors(0x800000, 0xF0F0DC, false);
    m_paletteGroup->SetIcon(672);
    // The first expand button serves as the eyedropper and the second shows or hides the shape
    // panel. RecalcLayout places both later, so the positions given here are provisional.
    m_paletteGroup->CreateExpandButton(CRect(0, 0, 16, 15))->SetToolTip(Text(IDS_EYEDROPPER_TIP));
    m_paletteGroup->CreateExpandButton2(CRect(0, 0, 16, 15))->SetToolTip(Text(IDS_PANE_SHAPE_PANEL_TIP));
    Register(IDC_PANE_PALETTE_GROUP, m_paletteGroup);

    SetupDrawToolButtons();

    m_description = new wxStaticText(this, wxID_ANY, Text(IDS_PANE_DESCRIPTION), wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE);
    // Kept as a member because OnDescriptionChanged sets the text and its colour through it.
    m_descriptionLook = std::make_unique<CColorStatic>(0x304040, CString(), 14, false, false);
    m_descriptionLook->SubclassWindow(m_description);
    Register(IDC_PANE_DESCRIPTION, m_description);
    m_clearMarks = new wxButton(this, wxID_ANY, FormText(1360));
    m_clearMarks->SetFont(platform::PixelSizedFont(wxFontInfo(wxSize(0, 11)).FaceName(wxASCII_STR("Arial")).Bold()));
    m_clearMarks->SetToolTip(Text(IDS_PANE_CLEAR_MARKS));
    Register(IDC_PANE_CLEAR_MARKS, m_clearMarks);
    m_rclickMode = new wxChoice(this, wxID_ANY);
    m_rclickMode->Append(Text(IDS_PANE_TOGGLE_MARK));
    m_rclickMode->Append(Text(IDS_PANE_WHOLE_COLOR));
    const int stored = GetAppData() != nullptr ? GetAppData()->nRightClickMode : g_fallback.rclickMode;
    // Two entries: a stored action outside them selects the first.
    m_rclickMode->SetSelection(stored >= 0 && stored <= 1 ? stored : 0);
    m_rclickMode->SetToolTip(Text(IDS_PANE_CTRL_RIGHT_CLICK));
    Register(IDC_PANE_RCLICK_MODE, m_rclickMode);
    m_linkSelection = new wxCheckBox(this, wxID_ANY, FormText(1356));
    m_linkSelection->SetFont(platform::PixelSizedFont(wxFontInfo(wxSize(0, 11)).FaceName(wxASCII_STR("Arial"))));
    platform::SetValueStill(*m_linkSelection,
                            GetAppData() != nullptr ? GetAppData()->bRightClickSelect : g_fallback.linkSelection);
    m_linkSelection->SetToolTip(Text(IDS_PANE_SELECT_MARKED_COLOR));
    Register(IDC_PANE_LINK_SELECTION, m_linkSelection);

    m_colorList = CreatePaneColorList(this);
    Register(IDC_PANE_PALETTE_LIST, m_colorList->GetWindow());
    // The list's view-style button stands in the palette group's top bar, beside the group's own buttons.
    m_listCorner = m_colorList->TakeCornerButton(m_paletteGroup);
    m_viewMode = CreatePaletteViewModeCombo(this);
    FillPaletteViewModeCombo(m_viewMode, 4, 0);
    m_viewMode->SetToolTip(Text(IDS_PANE_SHOWN_COLORS));
    Register(IDC_PANE_VIEW_MODE, m_viewMode);
    const wxFont buttonFont = platform::PixelSizedFont(wxFontInfo(wxSize(0, 14)).FaceName(wxASCII_STR("Arial")));
    m_search = new CIButton(this, IDC_PANE_SEARCH, platform::FromWx(FormText(1385)));
    m_search->SetFont(buttonFont);
    // The finder's own picture beside the caption.
    m_search->SetIcon(kSearchIcon, CSize(16, 16));
    m_search->SetToolTip(Text(IDS_FIND_COLOR_TIP));
    Register(IDC_PANE_SEARCH, m_search);
    m_columns = new wxButton(this, wxID_ANY, FormText(1348));
    m_columns->SetFont(buttonFont);
    m_columns->SetToolTip(Text(IDS_COLUMNS_TIP));
    Register(IDC_PANE_COLUMNS, m_columns);

    const auto onClick = [this](wxWindow* window, UINT id) {
        window->Bind(wxEVT_BUTTON, [this, id](wxCommandEvent&) { OnPaneCommand(id); });
    };
    onClick(m_clearMarks, IDC_PANE_CLEAR_MARKS);
    onClick(m_search, IDC_PANE_SEARCH);
    onClick(m_columns, IDC_PANE_COLUMNS);
    m_linkSelection->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnPaneCommand(IDC_PANE_LINK_SELECTION); });
    // No selection (-1) is stored as 0, the same entry that is picked above for a stored value
    // outside the two.
    m_rclickMode->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        const int selection = m_rclickMode->GetSelection();
        const int mode = selection < 0 || selection > 3 ? 0 : selection;
        if (CAppData* s = GetAppData())
            s->nRightClickMode = mode;
        else
            g_fallback.rclickMode = mode;
    });
    m_viewMode->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) { OnViewModeChoice(); });
    CreateShapePanel();
    // The search button holds its picture and caption; each drop list shows its longest item beside the buttons of
    // its row.
    m_searchWidth = std::max(56, m_search->GetTextExtent(m_search->GetLabel()).x + 16 + 24);
    // GTK's buttons keep padding around their captions.
    constexpr int kButtonPadding = 12;
    m_columnsWidth = std::max(58, m_columns->GetTextExtent(m_columns->GetLabel()).x + kButtonPadding);
    m_clearWidth = std::max(51, m_clearMarks->GetTextExtent(m_clearMarks->GetLabel()).x + kButtonPadding);
    // The combo shows a picture before its item, and its arrow button beside them.
    constexpr int kArrowRoom = 36;
    int widestMode = 0;
    for (unsigned i = 0; i < m_viewMode->GetCount(); ++i)
        widestMode = std::max(widestMode, m_viewMode->GetTextExtent(m_viewMode->GetString(i)).x);
    // Takes the largest of three: the floor of 165, the combo's own best width and the measured
    // items. A widest text of 130 with a 16-pixel picture gives 130 + 16 + 4 + 36 = 186.
    m_viewModeWidth =
        std::max({165, m_viewMode->GetBestSize().x, widestMode + m_viewMode->GetBitmapSize().x + 4 + kArrowRoom});
    // Two rows compete for the minimum width: the right-click choice with the clear button, and
    // the view mode with search and columns. The wider one can raise the pane's minimum set at the
    // start but not lower it.
    const int widest = std::max(m_rclickMode->GetBestSize().x + 88 + m_clearWidth,
                                m_viewModeWidth + 11 + m_searchWidth + m_columnsWidth);
    SetMinSize(wxSize(std::max(GetMinSize().x, widest), GetMinSize().y));
}

void CCtrlPane::CreateOriginalControls() {
    const LOGFONT captionFont = GroupCaptionFont();
    m_originalGroup = new CSSGroupBox(this, IDC_PANE_ORIGINAL_GROUP, kGroupColor);
    m_originalGroup->SetCaptionFont(&captionFont);
    m_originalGroup->SetColors(0x800000, 0xF0F0DC, false);
    m_originalGroup->SetIcon(674);
    m_originalGroup->CreateCloseButton(CRect(0, 0, 16, 15), ID_PANE_CLOSE_ORIGINAL);
    Register(IDC_PANE_ORIGINAL_GROUP, m_originalGroup);
    // The slider runs from 0 to 31 and starts disabled; OnShowOriginal enables it while a picture
    // lies over the design.
    m_opacity = new wxSlider(this, wxID_ANY, kOpacityStart, 0, 31);
    m_opacity->SetToolTip(Text(IDS_PANE_ORIGINAL_TRANSPARENCY));
    m_opacity->Disable();
    Register(IDC_PANE_OPACITY, m_opacity);
    m_showOriginal = new wxToggleButton(this, wxID_ANY, wxString());
    m_showOriginal->SetToolTip(Text(IDS_PANE_SHOW_ORIGINAL));
    m_showOriginal->Disable();
    Register(IDC_PANE_SHOW_ORIGINAL, m_showOriginal);

    m_showOriginal->Bind(wxEVT_TOGGLEBUTTON, [this](wxCommandEvent&) { OnPaneCommand(IDC_PANE_SHOW_ORIGINAL); });
    m_opacity->Bind(wxEVT_SLIDER, [this](wxCommandEvent&) {
        // Without an overlay the slider's value is just kept, and ShowOriginalLayer reads it when
        // it builds one.
        if (m_layer != nullptr) {
            m_layer->SetOpacity(OpacityFromSlider(m_opacity->GetValue()));
            if (CTabView* view = GetView())
                view->Invalidate(false);
        }
    });
}

void CCtrlPane::CreateShapePanel() {
    m_splitterBar = new CBmSplitterCtrl(this);
    // The splitter is given three functions instead of the pane: it asks for the height, draws the
    // line and reports the move, and the pane stores the result.
    m_splitterBar->m_drawTracker = [this](int y) { DrawSplitterTracker(y); };
    m_splitterBar->m_moved = [this](int delta) { OnSplitterMoved(delta); };
    m_splitterBar->m_panelHeight = [] { return ReadLayoutState().panelHeight; };
    Register(IDC_PANE_SPLITTER, m_splitterBar);
    m_caption = new CCaptionBeadShape(this);
    const int stored = GetDesignEditMode();
    // ShowMode applies nothing, so the stored mode is displayed here without being set again. A
    // value outside 0 to 3 is shown as mode 1.
    m_caption->ShowMode(stored >= 0 && stored <= 3 ? stored : 1);
    m_caption->SetModeHandler([this](int mode) { ApplyCaptionMode(mode); });
    // The set-up of the panel is the application's window, on the view's design.
    m_caption->SetSetupHandler([this] {
        if (IAppServices* services = GetAppServices())
            services->RunBeadShapePanelSetup(m_caption);
    });
    Register(IDC_PANE_CAPTION_BAR, m_caption);
    m_shapeList = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    Register(IDC_PANE_SHAPE_LIST, m_shapeList);
    // Skip lets the event go on to other handlers; the pane takes no action of its own, since the
    // selected shape is read from the list when it is needed.
    m_shapeList->Bind(wxEVT_LIST_ITEM_SELECTED, [](wxListEvent& event) { event.Skip(); });
}

// A tool's number is its index in GetDrawToolTable and also its place in m_tools, which must have
// room for the whole table. Reordering the table renumbers the tools and changes which button
// EnableToolButtons skips.
void CCtrlPane::SetupDrawToolButtons() {
    const auto& tools = GetDrawToolTable();
    for (size_t i = 0; i < tools.size(); ++i) {
        auto* button = new CToolbarButton(this, static_cast<int>(tools[i].button), CString(), wxDefaultPosition,
                                          wxSize(20, 20), kMsgMouseWithinToolBtn.Id());
        button->SetIcon(tools[i].icon, 16, 16, 2, 0);
        button->SetToolTip(ToolName(tools[i].text));
        const int tool = static_cast<int>(i);
        button->Bind(wxEVT_BUTTON, [this, tool](wxCommandEvent&) { SelectDrawTool(tool); });
        m_tools[i] = button;
        Register(tools[i].button, button);
    }
    // The starting tool is set directly, so OnDrawToolChanged and its reset of the view's mouse
    // state do not run here.
    m_drawTool = 0;
    m_tools[0]->SetChecked(true);
}

void CCtrlPane::BindMessages() {
    kMsgTabViewSizeChanged.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        // One refit after the last of a burst of resizes and scrolls.
        m_timer.StartOnce(10);
        return 1;
    });
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { RefreshLayerView(true); }, kLayerTimer);
    kMsgHandPickColor.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT { return OnHandPickColor(); });
    kMsgMouseWithinToolBtn.SetHandler(this, [this](WPARAM id, LPARAM) -> LRESULT {
        ShowToolDescription(static_cast<UINT>(id));
        return 1;
    });
    kMsgResizeCtrlPane.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        RecalcLayout(GetClientSize().x, GetClientSize().y);
        Update();
        return 1;
    });
    // Does nothing when the overlay is already on or the design has no original. The slider goes
    // to 28 before OnShowOriginal, as ShowOriginalLayer takes the opacity from it; if showing
    // fails, OnShowOriginal releases the button again.
    kMsgCheckAndTurnOnShowOriginal.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        CTabView* view = GetView();
        if (m_originalShown || view == nullptr || !view->HasDesign() || view->m_pattern.m_withoutOriginal != 0)
            return 1;
        m_showOriginal->SetValue(true);
        m_opacity->SetValue(28);
        m_opacity->Enable();
        Update();
        OnShowOriginal();
        return 1;
    });
    // Passes the selected colour's palette index and not its row, since the two differ when the
    // list shows part of the palette or another order.
    kMsgRClick.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        CTabView* view = GetView();
        CPaletteColor entry{CRgbColor(), CString()};
        int index = -1;
        if (view != nullptr && view->HasDesign() && m_colorList->GetSelectedEntry(entry, index) && index >= 0)
            view->MarkCellsWithKey(index, GetAppData() != nullptr && GetAppData()->bDeselectOnListClick);
        return 1;
    });
    // Saves the order that the sort gave the rows into the current part's palette. GetListRows is
    // null for a list that has no such rows, and then no order is stored.
    kMsgNotifySortEnded.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        if (m_design == nullptr)
            return 1;
        const int part = GetCurPartIndex();
        if (const IColorListRows* rows = m_colorList->GetListRows();
            rows != nullptr && part >= 0 && part < m_design->GetPartCount())
            m_design->GetPart(part).m_palette.StoreListOrder(*rows);
        m_design->SetModified(true);
        return 1;
    });
    for (const UINT id : {ID_PANE_EXPAND, ID_PANE_CLOSE_ORIGINAL, ID_PANE_CLOSE_SHAPES, ID_PANE_EYEDROPPER})
        Bind(
            wxEVT_MENU, [this, id](wxCommandEvent&) { OnPaneCommand(id); }, platform::WxCommandId(id));
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const wxSize size = GetClientSize();
        // An empty client area, as a window can have while it is being set up or collapsed, keeps
        // the last layout.
        if (size.x > 0 && size.y > 0)
            RecalcLayout(size.x, size.y);
    });
    // Motion events do not pass from a child to its parent, so this runs when the mouse is over
    // the bare pane. A tool's description shown by kMsgMouseWithinToolBtn goes back to the default
    // text here.
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) {
        event.Skip();
        if (CTabView* view = GetView())
            view->ClearHoverMarkers();
        RestoreDefaultDescription();
    });
}

// Looked up afresh on each call. It is null without a frame or when the design view is not a
// CTabView, so callers must test the result.
CTabView* CCtrlPane::GetView() const {
    IMainFrame* frame = GetMainFrameInterface();
    return frame != nullptr ? dynamic_cast<CTabView*>(platform::ToWxWindow(frame->GetDesignView())) : nullptr;
}

wxWindow* CCtrlPane::GetControl(UINT id) const {
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

// The 98 are pixels added after the conversion, so this part of the width does not grow with the
// dialog font.
wxSize CCtrlPane::GetPaneMinSize() const {
    // The form is 120 x 300 dialog units.
    const wxSize form = ConvertDialogToPixels(wxSize(120, 300));
    return wxSize(form.x + 98, form.y);
}

// The core is given the design before the combos and lists are filled from it, and
// UpdatePaletteList goes to part 0. UpdateOriginalImageControls comes last because its
// EnableControls settles the lists' enabled state, which ApplyShade sets from the edit mode alone.
void CCtrlPane::SetDesign(CPattern* design) {
    CCtrlPaneCore::SetDesign(design);
    FillPartCombo(false, 0);
    SyncViewMode();
    m_viewMode->SetSelection(m_viewModeSelection);
    // The colour list's shade for the edit mode first: its swatches are drawn on it. Then one fill of the colour
    // and shape lists (a design's 1000 colours cost a swatch each).
    if (const int mode = GetDesignEditMode(); mode != 3 && m_design != nullptr && m_design->HasParts())
        ApplyShade(mode);
    UpdatePaletteList(false, true, 0);
    UpdateOriginalImageControls();
}

// The flag travels to FillColorList through the member, and from there to the list's Fill. It is
// reset straight after, so later refills do not take the counts as current.
void CCtrlPane::SetDesign(CPattern* design, bool countsCurrent) {
    m_countsCurrent = countsCurrent;
    SetDesign(design);
    m_countsCurrent = false;
}

bool CCtrlPane::GetCurColor(CPaletteColor& entry, int& index) const {
    return m_colorList->GetSelectedEntry(entry, index);
}

bool CCtrlPane::SelectColorByMfg(const CString& code) {
    return m_colorList->SelectByMfgCode(code);
}

// SelectByMfgCode also selects the row it finds, so a colour already listed is just selected and
// not added twice.
void CCtrlPane::AddColorToList(const CPaletteColor& entry, int index) {
    if (!m_colorList->SelectByMfgCode(entry.m_mfgCode))
        m_colorList->AppendEntry(entry, index);
}

// The part is switched before the fill, because FillColorList takes no part and asks
// GetCurPartIndex.
void CCtrlPane::UpdatePaletteList(bool keepPosition, bool refreshShapes, int part) {
    if (part != GetCurPartIndex())
        SetCurPartIndex(part);
    // The display mode may have fallen back (a cancelled hand-pick): the combo follows the design.
    if (m_viewModeSelection >= 0 && m_viewModeSelection < static_cast<int>(m_viewMode->GetCount()))
        m_viewMode->SetSelection(m_viewModeSelection);
    FillColorList(keepPosition, refreshShapes);
}

// Returns 0 when there is no design with parts and 1 after a fill. m_viewModeSelection decides
// which colours are listed and is copied into the design's m_viewMode on the way.
int CCtrlPane::FillColorList(bool keepPosition, bool refreshShapes) {
    if (m_design == nullptr || !m_design->HasParts()) {
        // A cleared design lists no colours: the old palette's rows would offer colours of nothing.
        m_colorList->Clear();
        return 0;
    }
    {
        // The rows stay where they were on the screen, so the next click picks the colour it aims at.
        std::optional<CStorePositionListCtrl> place;
        // It is destroyed at the end of this block, after the refill and the reselection, so the
        // block's braces matter. GetPositionCalls may give it null, as lists without rows of their
        // own do.
        if (keepPosition)
            place.emplace(m_colorList->GetPositionCalls());
        const int row = keepPosition ? m_colorList->GetSelectedRow() : -1;
        // The selected colour stays selected, though a recount may move its row.
        CPaletteColor selected{CRgbColor(), CString()};
        int selectedIndex = -1;
        const bool hadColor = row >= 0 && m_colorList->GetSelectedEntry(selected, selectedIndex);
        m_colorList->Clear();
        // The current index can be larger than the design allows: 5 in a design of two parts
        // becomes 1.
        const int part = std::min(GetCurPartIndex(), m_design->GetPartCount() - 1);
        m_design->m_viewMode = m_viewModeSelection;
        m_colorList->Fill(*m_design, part, m_viewModeSelection, m_countsCurrent);
        // The colour's code is tried first, then the old row number. If the colour of row 4 has
        // moved to row 2, row 2 is selected; if it is gone, row 4 is, whatever colour stands there
        // now.
        if (row >= 0 && !(hadColor && m_colorList->SelectByMfgCode(selected.m_mfgCode)))
            m_colorList->SelectRow(row);
    }
    // Covers a fill without keepPosition and an old row that lies past the end of a shorter list.
    if (m_colorList->GetSelectedRow() < 0)
        m_colorList->SelectRow(0);
    if (refreshShapes)
        FillBeadShapeList();
    return 1;
}

// A cancelled hand-pick can leave another mode in force than the one clicked, so the combo is set
// from m_viewModeSelection afterwards.
void CCtrlPane::OnViewModeChoice() {
    OnSelChangeViewMode(m_viewMode->GetSelection());
    m_viewMode->SetSelection(m_viewModeSelection);
}

void CCtrlPane::FillBeadShapeList() {
    // Must be read before DeleteAllItems, which drops the selection. It is the shape's number and
    // not its row, so it still fits when the new items differ.
    const int selected = GetSelectedBeadShape();
    const int style = GetAppData() != nullptr ? GetAppData()->nBeadShapeListStyle : g_fallback.listStyle;
    std::vector<std::pair<CString, int>> items;
    if (m_design != nullptr) {
        const bool noText = GetAppData() != nullptr ? GetAppData()->bBeadShapeListOption : g_fallback.iconsWithoutText;
        GetBeadShapeItems(*m_design, style, noText, items);
    }
    m_shapeList->DeleteAllItems();
    // The table is a report of one column with grid lines, a click choosing the whole row; the icon styles flow
    // the pictures, large or small.
    const long kind = style == 0 ? (wxLC_REPORT | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES) : wxLC_LIST;
    constexpr long kKindFlags = wxLC_MASK_TYPE | wxLC_NO_HEADER | wxLC_HRULES | wxLC_VRULES;
    // The type and line flags are swapped, and only when they differ; the other style bits, such
    // as single selection, stay.
    if ((m_shapeList->GetWindowStyleFlag() & kKindFlags) != kind)
        m_shapeList->SetWindowStyleFlag((m_shapeList->GetWindowStyleFlag() & ~kKindFlags) | kind);
    const int iconSize = style == 1 ? 24 : 16;
    static constexpr UINT kSmallShapeIcons[] = {737, 738, 739, 740, 688, 692, 693, 695, 696, 741, 742,
                                                744, 743, 746, 745, 747, 748, 749, 750, 751, 752, 753};
    static constexpr UINT kLargeShapeIcons[] = {681, 683, 685, 686, 687, 690, 691, 689, 694, 697, 698,
                                                700, 699, 702, 701, 703, 704, 705, 706, 707, 708, 709};
    // Picture i belongs to shape i, so both tables must keep the same order: shape 5 has icon 692
    // small and 690 large. AssignImageList hands the image list to the control, which frees it, so
    // it is not deleted here.
    auto* images = new wxImageList(iconSize, iconSize, true, 22);
    for (UINT id : iconSize == 24 ? kLargeShapeIcons : kSmallShapeIcons)
        images->Add(LoadResourceIconBitmap(id, iconSize));
    m_shapeList->AssignImageList(images, wxIMAGE_LIST_SMALL);
    // A report shows its rows through a column, so one is made if none exists. Its width is at
    // least 20: a client width of 30 would give 14 and is raised.
    if (style == 0 && m_shapeList->GetColumnCount() == 0)
        m_shapeList->InsertColumn(0, Text(IDS_SHAPE_COLUMN), wxLIST_FORMAT_LEFT,
                                  std::max(20, m_shapeList->GetClientSize().x - 16));
    for (size_t i = 0; i < items.size(); ++i) {
        const int shape = items[i].second;
        // A shape outside 0 to 21 gets -1, no picture. Its number still goes into the item data,
        // from which GetSelectedBeadShape reads it back.
        const long item = m_shapeList->InsertItem(static_cast<long>(i), platform::ToWx(items[i].first),
                                                  shape >= 0 && shape < 22 ? shape : -1);
        m_shapeList->SetItemData(item, shape);
    }
    // The shape selected stays selected while the list has it; else the first is.
    SelectBeadShapeItem(selected);
    if (m_shapeList->GetSelectedItemCount() == 0 && m_shapeList->GetItemCount() > 0)
        SelectBeadShapeItem(static_cast<int>(m_shapeList->GetItemData(0)));
    if (m_design == nullptr)
        return;
    // The list was just rebuilt, so the shade and the enabled look are applied again; in mode 3
    // they stay as they are.
    const int mode = GetDesignEditMode();
    if (mode != 3)
        ApplyShade(mode);
}

// Returns 0 when nothing is selected, so the result alone does not tell that case from shape 0
// being chosen.
int CCtrlPane::GetSelectedBeadShape() const {
    const long item = m_shapeList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return item < 0 ? 0 : static_cast<int>(m_shapeList->GetItemData(item));
}

// Changes nothing when no item has the shape. FillBeadShapeList relies on this: it finds no
// selection then and picks the first item.
void CCtrlPane::SelectBeadShapeItem(int shape) {
    for (int i = 0; i < m_shapeList->GetItemCount(); ++i)
        if (static_cast<int>(m_shapeList->GetItemData(i)) == shape) {
            m_shapeList->SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            m_shapeList->EnsureVisible(i);
            return;
        }
}

// m_drawTool already holds the new tool here. The old button is released before the new one is
// pressed, so if both are the same the button ends up pressed.
void CCtrlPane::OnDrawToolChanged(int previous) {
    m_tools[previous]->SetChecked(false);
    m_tools[m_drawTool]->SetChecked(true);
    if (CTabView* view = GetView()) {
        view->ClearHoverMarkers();
        view->ResetMouseToolState();
    }
}

// Switches between the default text in 14 pixels and a tool's text in 13. m_shownToolText is read
// here, so it must be set before the call.
void CCtrlPane::OnDescriptionChanged() {
    if (m_descriptionDefault) {
        m_description->SetFont(platform::PixelSizedFont(wxFontInfo(wxSize(0, 14)).FaceName(wxASCII_STR("Arial"))));
        m_descriptionLook->SetTextColor(0x304040);
        m_descriptionLook->SetTextById(IDS_PANE_DESCRIPTION);
    } else {
        m_description->SetFont(platform::PixelSizedFont(wxFontInfo(wxSize(0, 13)).FaceName(wxASCII_STR("Arial"))));
        m_descriptionLook->SetTextColor(0);
        m_descriptionLook->SetTextById(m_shownToolText);
    }
}

// The member must change before EnableControls, which decides from it whether the lists can be
// used.
void CCtrlPane::SetBeadViewMode(int mode) {
    m_beadViewMode = mode;
    EnableControls();
    EnableToolButtons();
}

// The edit mode goes to 0 before the item is selected. A shape that the list does not have changes
// the mode but leaves the selection as it was.
void CCtrlPane::SelectBeadShape(int shape) {
    ApplyCaptionMode(0);
    SelectBeadShapeItem(shape);
}

void CCtrlPane::ResetEditMode() {
    ApplyCaptionMode(1);
}

// ShowMode moves the combo without applying the mode, so SetEditMode must follow; one without the
// other would let the combo and the mode drift apart.
void CCtrlPane::ApplyCaptionMode(int mode) {
    m_caption->ShowMode(mode);
    SetEditMode(mode);
}

void CCtrlPane::ResetBeadViewCombo() {
    m_beadViewMode = 0;
    EnableControls();
    EnableToolButtons();
}

// The view's answer counts even when it is false; the core is asked when there is no view.
bool CCtrlPane::HasDesign() const {
    CTabView* view = GetView();
    return view != nullptr ? view->HasDesign() : CCtrlPaneCore::HasDesign();
}

int CCtrlPane::GetDesignBeadEffect() const {
    return CCtrlPaneCore::GetDesignBeadEffect();
}

// Posted and not sent: this returns before the frame handles the command, so a caller can't count
// on its effect yet.
void CCtrlPane::PostFrameCommand(UINT command) {
    if (wxWindow* frame = wxGetTopLevelParent(this))
        PostMessage(frame, WM_COMMAND, command, 0);
}

int CCtrlPane::AskYesNo(UINT text) {
    return MessageBoxById(text, MB_YESNO | MB_ICONQUESTION);
}

// Mode 2 gives the colour list shade 1, other modes shade 0, and mode 1 greys the shape list. The
// bead view mode is not looked at here; EnableControls combines the two.
void CCtrlPane::ApplyShade(int mode) {
    m_colorList->SetBackgroundShade(mode == 2 ? 1 : 0);
    EnableShapeList(mode != 1);
}

// The list control paints the same enabled or not: greyed, it takes the face and text of an unavailable control.
void CCtrlPane::EnableShapeList(bool enable) {
    m_shapeList->Enable(enable);
    m_shapeList->SetBackgroundColour(wxSystemSettings::GetColour(enable ? wxSYS_COLOUR_LISTBOX : wxSYS_COLOUR_BTNFACE));
    m_shapeList->SetTextColour(wxSystemSettings::GetColour(enable ? wxSYS_COLOUR_LISTBOXTEXT : wxSYS_COLOUR_GRAYTEXT));
    m_shapeList->Refresh();
}

void CCtrlPane::OnEditModeApplied(int mode) {
    ApplyShade(mode);
}

// Just the combo goes back to mode 1; no mode is applied from here.
void CCtrlPane::OnCaptionModeReset() {
    m_caption->ShowMode(1);
}

// Without panels or a design the answer is false, the same as for Cancel, and chosen is left as it
// came in.
bool CCtrlPane::RunHandPick(std::vector<int>& chosen) {
    IColorPanels* panels = GetColorPanels();
    return panels != nullptr && m_design != nullptr && panels->RunHandPick(*m_design, this, chosen);
}

// Decides whether the lists and the mode combo can be used. With m_colorSource set, only bead view
// mode 0 allows it; without it, modes 1 and 2 forbid it, so mode 3 gives false in the first case
// and true in the second. The flag is dropped first for a design without an original, so the
// second rule then applies.
void CCtrlPane::EnableControls() {
    CTabView* view = GetView();
    if (view != nullptr && view->HasDesign() && view->m_pattern.m_withoutOriginal != 0 && m_colorSource) {
        m_colorSource = false;
    }
    const bool lists = m_colorSource ? m_beadViewMode == 0 : (m_beadViewMode != 1 && m_beadViewMode != 2);
    m_colorList->GetWindow()->Enable(lists);
    // The shape list needs both conditions: usable lists and an edit mode other than 1.
    EnableShapeList(lists && GetDesignEditMode() != 1);
    m_caption->EnableModeCombo(lists);
}

void CCtrlPane::EnableToolButtons() {
    // Tool 4 is left in the state it has. The null test covers places in m_tools for which no
    // button was made.
    for (CToolbarButton* button : m_tools)
        if (button != nullptr && button != m_tools[4])
            button->Enable(true);
}

void CCtrlPane::OnPaneCommand(UINT id) {
    const wxSize size = GetClientSize();
    const CPaneLayoutState state = ReadLayoutState();
    switch (id) {
    case ID_PANE_EXPAND:
        // Hides the original's group in the same step that toggles the shape panel, while
        // ID_PANE_CLOSE_SHAPES below toggles the panel and keeps the group as it is.
        WriteShown(false, !state.panelShown);
        RecalcLayout(size.x, size.y);
        break;
    case ID_PANE_CLOSE_ORIGINAL:
        WriteShown(false, state.panelShown);
        RecalcLayout(size.x, size.y);
        break;
    case ID_PANE_CLOSE_SHAPES:
        WriteShown(state.originalShown, !state.panelShown);
        RecalcLayout(size.x, size.y);
        break;
    case ID_PANE_EYEDROPPER:
        if (IColorPanels* panels = GetColorPanels(); panels != nullptr && panels->HasEyeDropper())
            panels->ToggleEyeDropper(wxGetTopLevelParent(this));
        break;
    case IDC_PANE_SHOW_ORIGINAL:
        OnShowOriginal();
        break;
    case IDC_PANE_COLUMNS:
        m_colorList->ChooseColumns();
        break;
    case IDC_PANE_SEARCH:
        ShowFindBeadDialog(m_colorList->GetFindList());
        break;
    case IDC_PANE_LINK_SELECTION:
        if (CAppData* s = GetAppData())
            s->bRightClickSelect = m_linkSelection->GetValue();
        else
            g_fallback.linkSelection = m_linkSelection->GetValue();
        break;
    case IDC_PANE_CLEAR_MARKS:
        // Without marks neither the design nor the view is touched, which spares a redraw.
        if (m_design != nullptr && m_design->HasColorGroups()) {
            m_design->ClearColorGroups();
            if (CTabView* view = GetView())
                view->Invalidate(false);
        }
        break;
    default:
        break;
    }
}

// Measured sizes go into the layout beside the stored settings: the widths from CreateControls and
// the combos' best heights, so longer captions or larger fonts get their room. Needs m_viewMode,
// so it must not run before CreateControls.
void CCtrlPane::RecalcLayout(int width, int height) {
    CPaneLayoutState state = ReadLayoutState();
    state.fieldHeight = m_viewMode->GetBestSize().y;
    if (m_caption != nullptr)
        state.captionFieldHeight = m_caption->GetModeCombo()->GetBestSize().y;
    state.searchWidth = m_searchWidth;
    state.columnsWidth = m_columnsWidth;
    state.clearWidth = m_clearWidth;
    state.viewModeWidth = m_viewModeWidth;
    const CPaneLayout layout = CalcCtrlPaneLayout(width, height, state);
    // Empty rectangles are skipped here and their controls hidden below, so a control keeps its
    // last size until it has room again.
    for (const auto& [id, rect] : layout.rects)
        if (wxWindow* window = GetControl(id); window != nullptr && !rect.IsRectEmpty())
            window->SetSize(rect.left, rect.top, rect.Width(), rect.Height());
    // A control without room stays hidden (GTK refuses sizes of nothing).
    for (const auto& [id, window] : m_controls) {
        const auto placed = layout.rects.find(id);
        // A registered control whose id is missing from the layout is hidden too, so a new control
        // needs a rectangle from CalcCtrlPaneLayout before it can appear.
        window->Show(placed != layout.rects.end() && !placed->second.IsRectEmpty() && layout.hidden.count(id) == 0);
    }
    if (layout.complete) {
        // These rectangles are worked out from the group's width alone, so they are in the group's
        // coordinates and not the pane's.
        CRect expand, corner, eyedropper;
        CalcPaletteCornerButtons(layout.paletteGroup.Width(), expand, corner, eyedropper);
        if (CExpandButton* button = m_paletteGroup->GetExpandButton2()) {
            button->SetSize(expand.left, expand.top, expand.Width(), expand.Height());
            button->SetState(layout.expanded ? 1 : 0);
        }
        if (m_listCorner != nullptr)
            m_listCorner->SetSize(corner.left, corner.top, corner.Width(), corner.Height());
        if (CExpandButton* button = m_paletteGroup->GetExpandButton()) {
            button->SetSize(eyedropper.left, eyedropper.top, eyedropper.Width(), eyedropper.Height());
            IColorPanels* panels = GetColorPanels();
            // Asked again at each complete layout, because the panels can be registered or removed
            // while the pane exists.
            button->Enable(panels != nullptr && panels->HasEyeDropper());
        }
        // The tools, texts and list lie over the group's caption area.
        m_paletteGroup->Lower();
    }
}

// delta is positive for a drag upwards, which makes the panel taller: a height of 100 and a move
// of 30 ask for 130, within the limits of ClampPanelHeight. The height is stored before
// RecalcLayout, which reads it back from the settings.
void CCtrlPane::OnSplitterMoved(int delta) {
    WritePanelHeight(ClampPanelHeight(ReadLayoutState().panelHeight + delta));
    RecalcLayout(GetClientSize().x, GetClientSize().y);
    Refresh();
    Update();
}

void CCtrlPane::DrawSplitterTracker(int y) {
    // The line is a child window made at the first drag and reused later. As a child it belongs to
    // the pane, which destroys it.
    if (m_tracker == nullptr) {
        m_tracker = new wxWindow(this, wxID_ANY);
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        // Each channel is taken from 255, so a face of 240 gives a line of 15 that stands out
        // against it.
        m_tracker->SetBackgroundColour(wxColour(255 - face.Red(), 255 - face.Green(), 255 - face.Blue()));
        m_tracker->Hide();
    }
    // A second call at the same place erases the line.
    if (m_tracker->IsShown() && y == m_trackerY) {
        m_tracker->Hide();
        m_trackerY = -1;
        return;
    }
    m_trackerY = y;
    m_tracker->SetSize(0, y, GetClientSize().x, 4);
    m_tracker->Show();
    // Raised so that the line is seen above the other controls it crosses.
    m_tracker->Raise();
}

// Toggles by m_originalShown and not by the button's pressed state. Button and slider are set from
// the flag at the end, so a failed attempt leaves the button up and the slider disabled, although
// ShowOriginalLayer has enabled it.
void CCtrlPane::OnShowOriginal() {
    if (m_originalShown) {
        CloseLayerView();
    } else if (!ShowOriginalLayer()) {
        MessageBoxById(IDS_NO_ORIGINAL_IMAGE, MB_OK | MB_ICONERROR);
    }
    m_opacity->Enable(m_originalShown);
    m_showOriginal->SetValue(m_originalShown);
}

// Returns false before an overlay is made when there is no view or no valid picture;
// OnShowOriginal then shows the message.
bool CCtrlPane::ShowOriginalLayer() {
    m_opacity->Enable();
    CTabView* view = GetView();
    if (view == nullptr || view->m_pOriginalImage == nullptr || !view->m_pOriginalImage->IsValid())
        return false;
    CreateLayerView(*view->m_pOriginalImage);
    m_layer->SetOpacity(OpacityFromSlider(m_opacity->GetValue()));
    // Must come after CreateLayerView, whose call of CloseLayerView clears the flag. That call
    // also disables the slider, and OnShowOriginal enables it again.
    m_originalShown = true;
    view->Invalidate(false);
    return true;
}

void CCtrlPane::CreateLayerView(const CImage& picture) {
    CloseLayerView();
    bool ok = false;
    // The overlay takes ownership of a CImage of its own and not a pointer to the view's object.
    auto copy = std::make_unique<CImage>(picture, &ok);
    m_layer = std::make_unique<CLayerOverlay>(std::move(copy), OpacityFromSlider(m_opacity->GetValue()));
    // The view gets a plain pointer while m_layer stays the owner. The overlay is set before
    // RefreshLayerView, which fits it over the design and can ask for a redraw.
    if (CTabView* view = GetView())
        view->SetLayerOverlay(m_layer.get());
    RefreshLayerView(true);
}

// Can be called with nothing shown, as CreateLayerView and the destructor may do; the flag and the
// slider are reset even then. The view's pointer is cleared before m_layer is freed, and an
// overlay that is not this pane's is left alone.
void CCtrlPane::CloseLayerView() {
    m_originalShown = false;
    m_opacity->Disable();
    if (m_layer == nullptr)
        return;
    if (CTabView* view = GetView(); view != nullptr && view->GetLayerOverlay() == m_layer.get())
        view->SetLayerOverlay(nullptr);
    m_layer.reset();
}

// The test is needed because OnShowOriginal toggles: without it, hiding a picture that is not
// shown would turn it on.
void CCtrlPane::HideOriginalImage() {
    if (!m_originalShown)
        return;
    m_showOriginal->SetValue(false);
    OnShowOriginal();
}

// The button is usable with a design that has an original, and the slider needs an existing
// overlay as well. EnableControls follows, since it may drop m_colorSource for the new design.
void CCtrlPane::UpdateOriginalImageControls() {
    CTabView* view = GetView();
    const bool possible = view != nullptr && view->HasDesign() && view->m_pattern.m_withoutOriginal == 0;
    m_showOriginal->SetValue(false);
    m_showOriginal->Enable(possible);
    m_opacity->Enable(possible && m_layer != nullptr);
    EnableControls();
}

// Fits the overlay to where the design is drawn. With forgetPlacement the old placement is reset
// first, as after a new picture or a resize.
void CCtrlPane::RefreshLayerView(bool forgetPlacement) {
    CTabView* view = GetView();
    if (m_layer == nullptr || view == nullptr)
        return;
    if (forgetPlacement)
        m_layer->ResetPlacement();
    IPatternImageView* image = view->GetPatternImageView();
    // Without a pattern view, false and an empty rectangle are passed for the picture. The view is
    // redrawn only when FitOverDesign returns true, so a call that changes nothing need not cost a
    // repaint.
    if (m_layer->FitOverDesign(
            image != nullptr, view->GetScreenRect(), image != nullptr ? image->GetDrawRect() : CRect(),
            wxSystemSettings::GetMetric(wxSYS_HSCROLL_Y), wxSystemSettings::GetMetric(wxSYS_HSCROLL_ARROW_X)))
        view->Invalidate(false);
}
