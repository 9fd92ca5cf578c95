/*
 * Runs the word chart windows, one per design shape, that list a design's bead rows and number the
 * chosen row on the design view. ToggleWordChart picks the view's slot for the design, then closes
 * the window found there or opens a new one. A window builds its rows, fills its lists and then
 * sets m_initialised, which lets control events take effect. Changes in the controls redraw the
 * view, and the drawing methods read the controls at that moment. Right-clicked beads travel the
 * other way and select the row that holds them. Closing stores the choices while the controls
 * still exist.
 */
#include "output/ui/WordChartDialogs.h"

#include "controls/ui/ButtonWindows.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PodSideWalker.h"
#include "design/StarSquareWalker.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/FilesAndFolders.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/Numbers.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/ui/RegisteredMessages.h"
#include "foundation/ui/WindowPlacement.h"
#include "imaging/Image.h"
#include "output/PdfExport.h"
#include "output/WordChart.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/System.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxString.h"
#include "platform/ui/WxWindowHandle.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignRenderer.h"
#include "view/ExportRenderer.h"
#include "view/ui/TabView.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/statbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

constexpr UINT kIcon = 823;
constexpr UINT kBellIcon = 667;
// The index is the mode number that CLegendDlgStar::SetMode keeps: 0 for the clicked bead, 1 for
// the clicked square, 2 for all squares. Reordering the texts would change what the modes mean.
constexpr UINT kStarModeTexts[] = {IDS_STAR_MODE_CLICKED_BEAD, IDS_STAR_MODE_CLICKED_SQUARE, IDS_STAR_MODE_ALL_SQUARES};
constexpr UINT kDesignParamsCommand = ID_DESIGN_SETTINGS;
constexpr UINT kRefreshDesignWindowCommand = ID_VIEW_REFRESH;
constexpr COLORREF kHelpColor = RGB(96, 64, 0);

void ColourHelpText(wxWindow* text, COLORREF color) {
    if (text != nullptr)
        text->SetForegroundColour(wxColour(GetRValue(color), GetGValue(color), GetBValue(color)));
}

// The window's help line (control 1362) in its colour at the top of the content, wrapped when `wrap` is given.
void AddHelpLine(platform::CDialogLayout& layout, wxSizer* content, COLORREF color = kHelpColor, int wrap = 0) {
    wxStaticText* help = layout.Label(1362);
    ColourHelpText(help, color);
    if (wrap > 0)
        help->Wrap(wrap);
    content->Add(help, 0, wxBOTTOM, layout.DluY(4));
}

// Fills a drop list with texts and item data, then selects the item whose data is `selected` (else the first).
void FillChoice(platform::CDlgHost& host, UINT id, std::initializer_list<std::pair<UINT, int>> items, int selected) {
    host.ResetListContent(id);
    int select = 0;
    for (const auto& [text, data] : items) {
        const int index = host.AddListItem(id, LoadResString(text));
        host.SetListItemData(id, index, static_cast<ULONG_PTR>(data));
        if (data == selected)
            select = index;
    }
    host.SetListCurSel(id, select);
}

// Gives the item data of the selected entry, or -1 when nothing is selected. The callers test for
// > 0 or == 1, or clamp to 0, so a list without a selection acts like its first option.
int ChoiceData(const platform::CDlgHost& host, UINT id) {
    const int index = host.GetListCurSel(id);
    return index < 0 ? -1 : static_cast<int>(host.GetListItemData(id, index));
}

// Folds the choice to the two stored values: data 1, the plus sign, gives 1, while data 0 and a
// missing selection (-1) both give 0, the row number.
BYTE MarkerStyleOf(const platform::CDlgHost& host, UINT id) {
    return ChoiceData(host, id) > 0 ? 1 : 0;
}

// Starts the search at the window's parent, because a dialog is itself a top-level window and
// would otherwise find itself. The command is posted, so it runs after the current handler has
// returned; without a window or a frame nothing happens.
void PostToFrame(wxWindow* window, UINT command) {
    if (wxWindow* frame = window != nullptr ? wxGetTopLevelParent(window->GetParent()) : nullptr)
        PostMessage(frame, WM_COMMAND, command, 0);
}

} // namespace

// ---- The shared frame

CWordChartDlg::CWordChartDlg(UINT templateId, CTabView& view, CWordChartWindow*& slot, wxWindow* parent)
    : CDialog(templateId, parent), m_view(view), m_design(view.GetPattern()), m_frame(parent), m_slot(slot),
      m_viewWindow(&view) {}

// m_slot refers to a pointer inside the view, so it is touched only while m_viewWindow still tests
// true. The comparison keeps the entry of another window that has taken the slot since.
CWordChartDlg::~CWordChartDlg() {
    if (m_viewWindow && m_slot == this)
        m_slot = nullptr;
}

// Registers the window in the view's slot before creating it, and takes the entry back if creation
// fails. On failure the object deletes itself, so it must come from new and the caller must not
// use the pointer after a false result.
bool CWordChartDlg::Open() {
    m_slot = this;
    if (!Create(GetTemplateId(), m_frame)) {
        if (m_slot == this)
            m_slot = nullptr;
        delete this;
        return false;
    }
    return true;
}

// The order matters here. SaveChoices reads the controls, so it runs before DestroyWindow. The
// slot is emptied and m_initialised cleared before the redraw, so that the view is painted without
// this window's marks. m_closing turns a second call, for instance one caused by the closing
// itself, into nothing.
void CWordChartDlg::CloseDialog() {
    if (m_closing)
        return;
    m_closing = true;
    SaveChoices();
    if (m_slot == this)
        m_slot = nullptr;
    m_initialised = false;
    RedrawView();
    DestroyWindow();
}

// Requests raised while the window is still filling its controls are dropped here; the ring and
// bell OnInitDialog posts one refresh of its own at the end.
void CWordChartDlg::PostRefreshGUI() {
    if (m_initialised)
        kMsgRefreshGUI.Post(this);
}

BYTE CWordChartDlg::ChosenMarkerStyle(UINT listId) const {
    return MarkerStyleOf(*this, listId);
}

void CWordChartDlg::RedrawView() {
    m_view.RedrawDesign(true, CString());
}

// Without a main frame or a control pane the window simply stays where it was created.
void CWordChartDlg::PlaceBesideControlPane(bool keepLeft) {
    IMainFrame* frame = GetMainFrameInterface();
    if (wxWindow* pane = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr)
        PositionWindowBeside(this, pane, keepLeft, 2);
}

// Builds a one-column report list and registers it under the dialog id with AddDlgItem. The wx id
// is wxID_ANY, so the other methods find the list through that registration alone. With a group
// given, the list becomes a child of the group's static box, as wxWidgets expects of controls
// inside a static box sizer.
wxListCtrl* CWordChartDlg::MakeRowList(UINT id, int widthDlu, int heightDlu, wxStaticBoxSizer* group) {
    platform::CDialogLayout layout(*this);
    wxWindow* parent = group != nullptr ? static_cast<wxWindow*>(group->GetStaticBox()) : this;
    auto* list =
        new wxListCtrl(parent, wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(widthDlu), layout.DluY(heightDlu)),
                       wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES);
    list->InsertColumn(0, wxString(), wxLIST_FORMAT_LEFT, std::max(20, layout.DluX(widthDlu) - 16));
    // The one column takes the list's width, whatever width the layout gives the list: its rows and heading run
    // across it, not in a strip beside an empty filler.
    list->Bind(wxEVT_SIZE, [list](wxSizeEvent& event) {
        // Skip lets the list handle the size event itself as well; without it the list would not
        // lay out its own parts for the new size.
        event.Skip();
        list->SetColumnWidth(0, std::max(20, list->GetClientSize().x - 4));
    });
    AddDlgItem(id, list);
    // The id is captured by value because the handler outlives this call. Selecting and
    // deselecting both end in OnListChanged, so moving from one row to another can call it twice,
    // the first time with no row selected.
    auto changed = [this, id](wxListEvent& event) {
        OnListChanged(id);
        event.Skip();
    };
    list->Bind(wxEVT_LIST_ITEM_SELECTED, changed);
    list->Bind(wxEVT_LIST_ITEM_DESELECTED, changed);
    return list;
}

// Widens each list whose heading is cut off, and the drop lists, to their texts. It measures what
// is already there, so it must run after SetListTitle and FillChoice. The window itself grows
// once, after all the lists have been measured.
void CWordChartDlg::FitToTexts() {
    // GTK's padding round a column heading.
    constexpr int kHeaderPaddingPx = 16;
    bool grew = false;
    for (wxWindow* child : GetChildren()) {
        auto* list = dynamic_cast<wxListCtrl*>(child);
        if (list == nullptr || list->GetColumnCount() == 0)
            continue;
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(0, column);
        const int need = list->GetTextExtent(column.GetText()).x + kHeaderPaddingPx;
        // The shortfall of the column is added to the whole list's width. A heading 100 pixels
        // wide needs 116; in a column of 90 that is 26 short, so a list of 94 pixels gets a
        // minimum width of 120. Lists with an empty heading are left alone.
        if (const int more = need - list->GetColumnWidth(0); !column.GetText().empty() && more > 0) {
            list->SetMinSize(wxSize(list->GetSize().x + more, list->GetMinSize().y));
            list->SetColumnWidth(0, need);
            grew = true;
        }
    }
    if (grew)
        platform::GrowToControls(this);
    platform::FitDropListsToItems(this);
}

// The cast gives null both for an id that has no control and for a control that is not a list, so
// one null test covers the two cases.
wxListCtrl* CWordChartDlg::GetList(UINT id) const {
    return dynamic_cast<wxListCtrl*>(GetDlgItem(id));
}

void CWordChartDlg::SetListTitle(UINT id, UINT title) {
    SetListTitle(id, LoadResString(title));
}

void CWordChartDlg::SetListTitle(UINT id, const CString& title) {
    wxListCtrl* list = GetList(id);
    if (list == nullptr)
        return;
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    column.SetText(platform::ToWx(title));
    list->SetColumn(0, column);
}

// The texts count from 1 and the item data from 0: a count of 3 shows 1, 2 and 3 with data 0, 1
// and 2. Refilling drops the old selection, so a caller that needs one has to select again. A
// count of 0 leaves the list empty.
void CWordChartDlg::FillNumberedList(UINT id, int count) {
    wxListCtrl* list = GetList(id);
    if (list == nullptr)
        return;
    list->DeleteAllItems();
    for (int i = 0; i < count; ++i) {
        const long item = list->InsertItem(i, platform::ToWx(FormatString("%d", i + 1)));
        list->SetItemData(item, i);
    }
}

// Returns the item's data, not its position. The two are the same in lists made by
// FillNumberedList but can differ in the flat design's list, which leaves out empty rows. The
// result is -1 when the list is missing or nothing is selected.
int CWordChartDlg::GetSelectedRow(UINT id) const {
    wxListCtrl* list = GetList(id);
    if (list == nullptr)
        return -1;
    const long item = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    return item < 0 ? -1 : static_cast<int>(list->GetItemData(item));
}

// Takes a position in the list, not item data, and ignores one that is out of range, such as 0 in
// an empty list. Setting the state can raise the selection event and so reach OnListChanged;
// callers that must not react to it clear m_initialised first.
void CWordChartDlg::SelectListItem(UINT id, int item, bool focus) {
    wxListCtrl* list = GetList(id);
    if (list == nullptr || item < 0 || item >= list->GetItemCount())
        return;
    list->SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    list->EnsureVisible(item);
    if (focus)
        list->SetFocus();
}

// ---- Flat designs

CLegendDlgClassic::CLegendDlgClassic(CTabView& view, wxWindow* parent)
    : CWordChartDlg(IDD, view, view.m_pLegendDlgClassic, parent) {}

CLegendDlgClassic::~CLegendDlgClassic() = default;

long CLegendDlgClassic::GetDialogStyle() const {
    return wxDEFAULT_DIALOG_STYLE | wxSTAY_ON_TOP;
}

void CLegendDlgClassic::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    AddHelpLine(layout, content);
    content->Add(MakeRowList(IDC_ROWS, 150, 160), 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(
        layout.Line({static_cast<wxObject*>(layout.Label(IDC_MEMORY_TEXT)), layout.Button(IDC_MORE_MEMORY, 50)}), 0,
        wxBOTTOM, layout.DluY(2));
    layout.Finish(content);
    wxListCtrl* list = GetList(IDC_ROWS);
    // Clicks and keys ask for a refresh even when the selection stays the same. The message is
    // posted, so the list has finished with the event by the time the handler runs, and the redraw
    // reads the new selection. Skip passes the event on to the list.
    auto refresh = [this](wxEvent& event) {
        if (m_initialised)
            kMsgRefreshViewShowLegendDlg.Post(this);
        event.Skip();
    };
    list->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, refresh);
    list->Bind(wxEVT_LIST_KEY_DOWN, refresh);
    list->Bind(wxEVT_LEFT_UP, refresh);
    kMsgRefreshViewShowLegendDlg.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        RedrawView();
        m_view.Invalidate(false);
        return 0;
    });
}

// Fills the list from the chart's bead lists and row labels, which run in parallel. A row without
// beads gets no item, but each item keeps its row's index as data: with rows 0 and 2 filled and
// row 1 empty, items 0 and 1 carry data 0 and 2.
void CLegendDlgClassic::BuildRows() {
    const CWordChart chart(m_design, CWordChartOptions(m_design.m_pdfData));
    m_rows = chart.GetBeadLists();
    m_labels.clear();
    for (const CWordChartRow& row : chart.GetRows())
        m_labels.push_back(row.m_label);
    wxListCtrl* list = GetList(IDC_ROWS);
    // Frozen while it is refilled, so that a long chart does not repaint the list for each
    // inserted row.
    list->Freeze();
    list->DeleteAllItems();
    long item = 0;
    // The bound is the shorter of the two vectors, so that neither a bead list without a label nor
    // a label without a bead list is read past its end.
    for (size_t r = 0; r < m_rows.size() && r < m_labels.size(); ++r) {
        if (m_rows[r].empty())
            continue;
        item = list->InsertItem(item, platform::ToWx(m_labels[r]));
        list->SetItemData(item, static_cast<long>(r));
        ++item;
    }
    list->Thaw();
}

BOOL CLegendDlgClassic::OnInitDialog() {
    CDialog::OnInitDialog();
    BuildRows();
    FitToTexts();
    PlaceBesideControlPane(true);
    SetIcon(kIcon);
    // Set after the controls are filled, because list events raised before this point must not ask
    // for a redraw. The posted message then makes the first one.
    m_initialised = true;
    kMsgRefreshViewShowLegendDlg.Post(this);
    return TRUE;
}

BOOL CLegendDlgClassic::OnCommand(UINT id, UINT code) {
    // The button leads to the design settings, which the frame opens on command. While the
    // settings sheet is already open the click is taken and nothing is posted, so no second sheet
    // is asked for.
    if (id == IDC_MORE_MEMORY) {
        if (m_view.m_pDesignParamSheet == nullptr)
            PostToFrame(this, kDesignParamsCommand);
        return TRUE;
    }
    return CWordChartDlg::OnCommand(id, code);
}

void CLegendDlgClassic::OnListChanged(UINT) {
    if (m_initialised)
        kMsgRefreshViewShowLegendDlg.Post(this);
}

// Null when nothing is selected or the index lies outside m_rows. The pointer leads into m_rows,
// so it must not be kept across a call of BuildRows.
const std::vector<int>* CLegendDlgClassic::SelectedRow() const {
    const int row = GetSelectedRow(IDC_ROWS);
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[row] : nullptr;
}

// Draws the number of a single bead if the selected row contains it. A table from bead to position
// answers that in one step; it is built on the first bead asked for after the selection changes.
void CLegendDlgClassic::DrawBeadMark(CDC* dc, const CRect& beadRect, int beadIndex) {
    const std::vector<int>* row = SelectedRow();
    if (row == nullptr || beadIndex < 0)
        return;
    // The view asks for every bead it paints: the row's positions are looked up, not searched.
    const int selected = GetSelectedRow(IDC_ROWS);
    // The table is keyed by the row number alone, so it is right only as long as m_rows keeps the
    // same contents.
    if (selected != m_positionsRow) {
        m_positions.clear();
        // Walks the row backwards so that the first position wins when a bead occurs twice. For
        // the row 7, 3, 7, bead 7 is first given position 2 and then overwritten with 0, so it is
        // numbered 1.
        for (size_t p = row->size(); p-- > 0;) {
            const int bead = (*row)[p];
            if (bead < 0)
                continue;
            // The table grows to the highest bead number seen, with -1 for beads outside the row.
            // The row 5, 2 gives six entries: position 1 at index 2, position 0 at index 5 and -1
            // elsewhere.
            if (static_cast<size_t>(bead) >= m_positions.size())
                m_positions.resize(static_cast<size_t>(bead) + 1, -1);
            m_positions[bead] = static_cast<int>(p);
        }
        m_positionsRow = selected;
    }
    if (static_cast<size_t>(beadIndex) >= m_positions.size() || m_positions[beadIndex] < 0)
        return;
    // The row's length is also the highest number that can be drawn in it, so the font is fitted
    // for that and not for the number of this one bead.
    m_font.Fit(dc, beadRect, static_cast<int>(row->size()));
    DrawClassicNumber(dc, m_design, m_font.Get(), beadRect, beadIndex, m_positions[beadIndex] + 1);
}

// Draws the numbers of the whole selected row in one pass, where DrawBeadMark answers bead by
// bead. Bead numbers refer to the first part of the design, so a design without parts draws
// nothing.
void CLegendDlgClassic::DrawSelectedRow(CDC* dc, const CRect& drawRect) {
    const std::vector<int>* row = SelectedRow();
    if (row == nullptr || !m_design.HasParts())
        return;
    const CDesignPart& part = m_design.GetPart(0);
    for (size_t p = 0; p < row->size(); ++p) {
        const int bead = (*row)[p];
        // A skipped entry still uses up its number, because the number is the position in the row
        // plus one: the row 4, -1, 9 shows 1 on bead 4 and 3 on bead 9.
        if (bead < 0 || bead >= part.GetBeadCount())
            continue;
        const CRect rect = m_design.GetBeadRect(part.GetBead(bead), drawRect, 0);
        // A picture exported before the screen drew the row has no font yet: fit one for it.
        if (m_font.Get() == nullptr)
            m_font.Fit(dc, rect, static_cast<int>(row->size()));
        DrawClassicNumber(dc, m_design, m_font.Get(), rect, bead, static_cast<int>(p) + 1);
    }
}

void CLegendDlgClassic::SelectRowOfBead(int beadIndex) {
    const int row = FindListContainingItem(beadIndex, m_rows);
    wxListCtrl* list = GetList(IDC_ROWS);
    if (row < 0 || list == nullptr)
        return;
    // Searches by item data, since the row's index need not be its position in the list once empty
    // rows are left out. A negative result means that no item stands for the row.
    const long item = list->FindItem(-1, static_cast<wxUIntPtr>(row));
    if (item < 0)
        return;
    SelectListItem(IDC_ROWS, static_cast<int>(item), true);
    kMsgRefreshViewShowLegendDlg.Post(this);
}

// Cleans up before the base call, because that one ends by destroying the window. The view's
// pointer is emptied before the font is released, so a repaint that looks the window up there
// finds none.
void CLegendDlgClassic::CloseDialog() {
    if (m_view.m_pLegendDlgClassic == this)
        m_view.m_pLegendDlgClassic = nullptr;
    m_font.Reset();
    CWordChartDlg::CloseDialog();
}

// ---- What the ring and bell windows share

template <class Data>
void CWordChartDlgKeeping<Data>::AddDirectionAndMarkers(platform::CDialogLayout& layout, wxSizer* content) {
    content->Add(layout.RadioGroup({IDC_CLOCKWISE, IDC_COUNTER}, wxHORIZONTAL), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Line({static_cast<wxObject*>(layout.Check(IDC_MARKERS)), layout.DropList(IDC_STYLE, 60)}), 0,
                 wxBOTTOM, layout.DluY(4));
}

// The steps depend on one another. The direction buttons are set first because BuildRows reads
// them, ShowRows then lists what BuildRows made, and FitToTexts measures the finished texts. The
// ring and bell classes supply StoredClockwise, BuildRows and ShowRows. m_initialised comes last,
// followed by the first refresh.
template <class Data> BOOL CWordChartDlgKeeping<Data>::OnInitDialog() {
    CDialog::OnInitDialog();
    FillChoice(*this, IDC_STYLE, {{IDS_MARKER_ROW_NUMBER, 0}, {IDS_MARKER_PLUS_SIGN, 1}},
               m_data.markerStyle != 0 ? 1 : 0);
    CheckRadioButton(IDC_CLOCKWISE, IDC_COUNTER, StoredClockwise() ? IDC_CLOCKWISE : IDC_COUNTER);
    BuildRows();
    ShowRows();
    CheckDlgButton(IDC_MARKERS, m_data.showStartMarkers != 0 ? BST_CHECKED : BST_UNCHECKED);
    FitToTexts();
    PlaceBesideControlPane(false);
    m_initialised = true;
    kMsgRefreshGUI.Post(this);
    return TRUE;
}

template <class Data> BOOL CWordChartDlgKeeping<Data>::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_STYLE:
        if (code == CBN_SELCHANGE) {
            // Stored at once, unlike the marker check box, because the drawing takes the style
            // from m_data and the box's state from the control.
            m_data.markerStyle = ChosenMarkerStyle(IDC_STYLE);
            PostRefreshGUI();
        }
        return TRUE;
    case IDC_MARKERS:
        RedrawView();
        return TRUE;
    case IDC_CLOCKWISE:
    case IDC_COUNTER:
        // The rows are rebuilt from the new button state, but the list keeps its items and its
        // selection, so the view goes on showing the same row number in the other direction.
        BuildRows();
        kMsgRefreshGUI.Post(this);
        return TRUE;
    default:
        return CWordChartDlg::OnCommand(id, code);
    }
}

// Copies the controls into m_data. The ring and bell versions call this first and then add the
// fields of their own, so a new shared choice belongs here.
template <class Data> void CWordChartDlgKeeping<Data>::SaveChoices() {
    m_data.showStartMarkers = IsDlgButtonChecked(IDC_MARKERS) != 0 ? 1 : 0;
    m_data.markerStyle = MarkerStyleOf(*this, IDC_STYLE);
}

// The member bodies of the template stand in this source file, so each data type that is used
// needs an instantiation here; another type would fail to link where only the header is seen.
template class CWordChartDlgKeeping<CLegendCommonData>;
template class CWordChartDlgKeeping<CLegendBellData>;

// ---- Rings

CLegendDlgCommon::CLegendDlgCommon(CTabView& view, wxWindow* parent)
    : CWordChartDlgKeeping(IDD, view, view.m_pLegendDlgCommon, parent) {}

void CLegendDlgCommon::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    AddHelpLine(layout, content);
    AddDirectionAndMarkers(layout, content);
    content->Add(layout.Check(IDC_NUMBERS), 0, wxBOTTOM, layout.DluY(4));
    content->Add(MakeRowList(IDC_ROWS, 150, 120), 1, wxEXPAND);
    layout.Finish(content);
    kMsgRefreshGUI.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        OnRefreshGUI();
        return 0;
    });
}

// The direction is read from the button, not from the stored setting, so the buttons must be set
// before the call. The flag passed on is 1 for counter-clockwise, the reverse of what the bell's
// builder takes.
void CLegendDlgCommon::BuildRows() {
    m_rows.clear();
    m_design.BuildRingWordChart(m_rows, IsDlgButtonChecked(IDC_COUNTER) != 0 ? 1 : 0);
}

// Rings keep their direction in the design's PDF data, as a counter-clockwise flag, so the stored
// value is inverted here. SaveChoices writes it back to the same place.
bool CLegendDlgCommon::StoredClockwise() const {
    return m_design.m_pdfData.counterClockwise == 0;
}

void CLegendDlgCommon::ShowRows() {
    FillNumberedList(IDC_ROWS, static_cast<int>(m_rows.size()));
    // The stored row is fitted to the present row count before it is selected, because
    // SelectListItem ignores an index that is out of range and would leave the list without a
    // selection.
    m_data.selectedRow = ClampSelectedRow(m_data.selectedRow, static_cast<int>(m_rows.size()));
    SelectListItem(IDC_ROWS, m_data.selectedRow, false);
    SetIcon(kIcon);
    CheckDlgButton(IDC_NUMBERS, m_data.showNumbers != 0 ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CLegendDlgCommon::OnCommand(UINT id, UINT code) {
    if (id == IDC_NUMBERS) {
        RedrawView();
        // The row list is usable only while the numbers are shown. OnRefreshGUI applies the same
        // rule, which covers the state the window opens in.
        EnableDlgItem(IDC_ROWS, IsDlgButtonChecked(IDC_NUMBERS) != 0);
        return TRUE;
    }
    return CWordChartDlgKeeping::OnCommand(id, code);
}

void CLegendDlgCommon::OnRefreshGUI() {
    RedrawView();
    EnableDlgItem(IDC_ROWS, IsDlgButtonChecked(IDC_NUMBERS) != 0);
}

// Collects the state of the controls and hands it with the rows to the drawing function. Nothing
// is drawn before the window is filled or once it is closing, which is how the last redraw in
// CloseDialog clears the marks. A row of -1 is passed on when none is selected.
void CLegendDlgCommon::DrawSelection(CDC* dc, const CRect& drawRect) {
    if (!m_initialised)
        return;
    CRingChartMarks marks;
    marks.numbers = IsDlgButtonChecked(IDC_NUMBERS) != 0;
    marks.markers = IsDlgButtonChecked(IDC_MARKERS) != 0;
    marks.markerStyle = m_data.markerStyle;
    marks.row = GetSelectedRow(IDC_ROWS);
    DrawRingWordChart(dc, m_design, drawRect, m_rows, marks);
}

// Moves the selection to the row of the clicked bead. Nothing changes when no row holds the bead,
// when no row is selected at all or when the right one already is. The row index serves as the
// list position because FillNumberedList leaves no gaps.
void CLegendDlgCommon::SelectRowOfBead(int beadIndex) {
    const int row = FindListContainingItem(beadIndex, m_rows);
    wxListCtrl* list = GetList(IDC_ROWS);
    const int selected = GetSelectedRow(IDC_ROWS);
    if (row < 0 || list == nullptr || row >= list->GetItemCount() || selected < 0 || selected == row)
        return;
    SelectListItem(IDC_ROWS, row, false);
}

void CLegendDlgCommon::SaveChoices() {
    CWordChartDlgKeeping::SaveChoices();
    m_data.showNumbers = IsDlgButtonChecked(IDC_NUMBERS) != 0 ? 1 : 0;
    // A list without a selection gives -1, which is stored as row 0 so that the saved value stays
    // a usable index.
    m_data.selectedRow = std::max(0, GetSelectedRow(IDC_ROWS));
    m_design.m_pdfData.counterClockwise = IsDlgButtonChecked(IDC_COUNTER) != 0 ? 1 : 0;
}

// ---- The bell

CLegendDlgBell::CLegendDlgBell(CTabView& view, wxWindow* parent)
    : CWordChartDlgKeeping(IDD, view, view.m_pLegendDlgBell, parent) {}

void CLegendDlgBell::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    AddHelpLine(layout, content, kHelpColor, layout.DluX(220));
    AddDirectionAndMarkers(layout, content);
    content->Add(layout.Check(IDC_CORNERS), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Check(IDC_UPPER_NUMBERS), 0, wxBOTTOM, layout.DluY(2));
    content->Add(MakeRowList(IDC_UPPER, 110, 80), 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    // The lower description's list in its group, which tells it from the upper one.
    wxStaticBoxSizer* lower = layout.BeginGroup(IDC_LOWER_GROUP);
    lower->Add(layout.Check(IDC_LOWER_NUMBERS), 0, wxBOTTOM, layout.DluY(2));
    lower->Add(MakeRowList(IDC_LOWER, 110, 80, lower), 1, wxEXPAND);
    layout.EndGroup();
    content->Add(lower, 1, wxEXPAND);
    layout.Finish(content);
    kMsgRefreshGUI.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        RedrawView();
        return 0;
    });
    // The message carries the bead number in its first parameter; OnBeadRightClick posts it.
    kMsgRClickBead_Bell.SetHandler(this, [this](WPARAM bead, LPARAM) -> LRESULT {
        SelectRowOfBead(static_cast<int>(bead));
        return 0;
    });
}

// Fills two row lists, one for each part of the bell's description. The flag here is true for
// clockwise, so it comes from the other button than in the ring window.
void CLegendDlgBell::BuildRows() {
    m_upper.clear();
    m_lower.clear();
    m_design.BuildBellWordChart(m_upper, m_lower, IsDlgButtonChecked(IDC_CLOCKWISE) != 0);
}

bool CLegendDlgBell::StoredClockwise() const {
    return m_data.clockwise != 0;
}

// Runs after BuildRows, whose two results set the lengths of the lists. Row 0 is selected in both;
// for an empty list SelectListItem ignores the request.
void CLegendDlgBell::ShowRows() {
    // The upper list's heading stays empty; the lower one's is the list's own text.
    SetListTitle(IDC_LOWER, GetDialogText(IDC_LOWER).value_or(CString()));
    FillNumberedList(IDC_UPPER, static_cast<int>(m_upper.size()));
    FillNumberedList(IDC_LOWER, static_cast<int>(m_lower.size()));
    SelectListItem(IDC_UPPER, 0, false);
    SelectListItem(IDC_LOWER, 0, false);
    SetIcon(kBellIcon);
    CheckDlgButton(IDC_UPPER_NUMBERS, m_data.showUpperNumbers != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LOWER_NUMBERS, m_data.showLowerNumbers != 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_CORNERS, m_data.markCorners != 0 ? BST_CHECKED : BST_UNCHECKED);
}

BOOL CLegendDlgBell::OnCommand(UINT id, UINT code) {
    // The three boxes need no copy in m_data while the window is open: DrawSelection reads them
    // directly, so a redraw is enough.
    if (id == IDC_UPPER_NUMBERS || id == IDC_LOWER_NUMBERS || id == IDC_CORNERS) {
        RedrawView();
        return TRUE;
    }
    return CWordChartDlgKeeping::OnCommand(id, code);
}

void CLegendDlgBell::DrawSelection(CDC* dc, const CRect& drawRect) {
    if (!m_initialised)
        return;
    CBellChartMarks marks;
    marks.upperNumbers = IsDlgButtonChecked(IDC_UPPER_NUMBERS) != 0;
    marks.lowerNumbers = IsDlgButtonChecked(IDC_LOWER_NUMBERS) != 0;
    marks.corners = IsDlgButtonChecked(IDC_CORNERS) != 0;
    marks.markers = IsDlgButtonChecked(IDC_MARKERS) != 0;
    marks.markerStyle = m_data.markerStyle;
    marks.upperRow = GetSelectedRow(IDC_UPPER);
    marks.lowerRow = GetSelectedRow(IDC_LOWER);
    DrawBellWordChart(dc, m_design, drawRect, m_upper, m_lower, marks);
}

// Posted to the window itself, so that the changes to the controls and the redraw happen after the
// view has finished handling the mouse click.
void CLegendDlgBell::OnBeadRightClick(int beadIndex) {
    kMsgRClickBead_Bell.Post(this, static_cast<WPARAM>(beadIndex), 0);
}

// Looks the bead up in both descriptions, taking into account which numbers are shown, and sets
// the controls to the answer: the two number boxes, the list and the row in it. The start markers
// are switched off whether or not the bead is found.
void CLegendDlgBell::SelectRowOfBead(int beadIndex) {
    const CBellRightClick click =
        FindBellRowOfBead(m_upper, m_lower, beadIndex, IsDlgButtonChecked(IDC_UPPER_NUMBERS) != 0,
                          IsDlgButtonChecked(IDC_LOWER_NUMBERS) != 0);
    CheckDlgButton(IDC_MARKERS, BST_UNCHECKED);
    if (!click.found) {
        RedrawView();
        return;
    }
    CheckDlgButton(IDC_UPPER_NUMBERS, click.upperNumbers ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_LOWER_NUMBERS, click.lowerNumbers ? BST_CHECKED : BST_UNCHECKED);
    // The list that is about to be selected and given the focus is enabled first, since a disabled
    // control cannot take the focus.
    EnableDlgItem(click.upper ? IDC_UPPER : IDC_LOWER, TRUE);
    SelectListItem(click.upper ? IDC_UPPER : IDC_LOWER, click.row, true);
    kMsgRefreshGUI.Post(this);
}

void CLegendDlgBell::SaveChoices() {
    CWordChartDlgKeeping::SaveChoices();
    m_data.clockwise = IsDlgButtonChecked(IDC_CLOCKWISE) != 0 ? 1 : 0;
    m_data.showUpperNumbers = IsDlgButtonChecked(IDC_UPPER_NUMBERS) != 0 ? 1 : 0;
    m_data.showLowerNumbers = IsDlgButtonChecked(IDC_LOWER_NUMBERS) != 0 ? 1 : 0;
    m_data.markCorners = IsDlgButtonChecked(IDC_CORNERS) != 0 ? 1 : 0;
}

// ---- The pod

CLegendDlgPod::CLegendDlgPod(CTabView& view, wxWindow* parent)
    : CWordChartDlg(IDD, view, view.m_pLegendDlgPod, parent) {}

CLegendDlgPod::~CLegendDlgPod() = default;

void CLegendDlgPod::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_HELP), 0, wxBOTTOM, layout.DluY(4));
    // Side, direction and row each in the group the help text names.
    wxStaticBoxSizer* sides = layout.BeginGroup(IDC_SIDE_GROUP);
    sides->Add(layout.RadioGroup({IDC_SIDE1, IDC_SIDE2, IDC_SIDE3, IDC_SIDE4}, wxHORIZONTAL));
    layout.EndGroup();
    content->Add(sides, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* direction = layout.BeginGroup(IDC_DIRECTION_GROUP);
    direction->Add(layout.DropList(IDC_DIRECTION, 100));
    layout.EndGroup();
    content->Add(direction, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* rows = layout.BeginGroup(IDC_ROW_GROUP);
    rows->Add(MakeRowList(IDC_ROWS, 110, 120, rows), 1, wxEXPAND);
    layout.EndGroup();
    content->Add(rows, 1, wxEXPAND);
    layout.Finish(content);
    // Builds the rows once the direction list has a selection. The answer is 1 when they were
    // built and 0 when there was no direction to build them for.
    kMsgInitData_Pod.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        if (GetListCurSel(IDC_DIRECTION) < 0)
            return 0;
        BuildRows();
        return 1;
    });
    kMsgRClickBead_Pod.SetHandler(this, [this](WPARAM bead, LPARAM) -> LRESULT {
        SelectRowOfBead(static_cast<int>(bead));
        return 0;
    });
}

// Builds the rows of all sides for the chosen direction. It also opens the m_refresh gate: until
// the first build RefreshView does nothing, so events raised while the window is being filled
// cause no repaint.
void CLegendDlgPod::BuildRows() {
    m_sideRows = BuildPodSideRows(m_design, ChoiceData(*this, IDC_DIRECTION) > 0);
    m_refresh = true;
}

BOOL CLegendDlgPod::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckRadioButton(IDC_SIDE1, IDC_SIDE4, IDC_SIDE1);
    const int sides = m_design.m_podCellMap.GetSideCount();
    // Hides the buttons of sides the pod lacks. A count of 3 hides the fourth, 2 hides the third
    // and fourth, and 1 hides the second as well; with 4 sides all the buttons stay.
    if (sides <= 2)
        for (UINT id : {IDC_SIDE3, IDC_SIDE4})
            if (wxWindow* w = GetDlgItem(id))
                w->Hide();
    if (sides == 3)
        if (wxWindow* w = GetDlgItem(IDC_SIDE4))
            w->Hide();
    if (sides <= 1)
        if (wxWindow* w = GetDlgItem(IDC_SIDE2))
            w->Hide();
    FillChoice(*this, IDC_DIRECTION, {{IDS_CLOCKWISE, 0}, {IDS_COUNTERCLOCKWISE, 1}},
               m_design.m_pdfData.counterClockwise != 0 ? 1 : 0);
    const CPodSideWalker walker(m_design);
    // The walker's row count is held at 0 or above, as a negative count has no meaning for a list.
    FillNumberedList(IDC_ROWS, std::max(0, walker.GetRowCount()));
    FitToTexts();
    SetIcon(kIcon);
    m_initialised = true;
    // The rows are built when this message arrives. Until then m_sideRows is empty, unless the
    // direction was changed before, and DrawSelection finds nothing to number.
    kMsgInitData_Pod.Post(this);
    return TRUE;
}

// Maps the buttons to side indexes from 0 to 3. The default covers the fourth button and also the
// case where none is checked; DrawSelection falls back to side 0 if there are no rows for the
// result.
int CLegendDlgPod::SideOfRadios() const {
    switch (GetCheckedRadioButton(IDC_SIDE1, IDC_SIDE4)) {
    case IDC_SIDE1:
        return 0;
    case IDC_SIDE2:
        return 1;
    case IDC_SIDE3:
        return 2;
    default:
        return 3;
    }
}

// Update makes the view paint before the call returns, so whatever the drawing reads, the rows and
// the selected side, must be ready before this is called.
void CLegendDlgPod::RefreshView() {
    if (!m_refresh)
        return;
    m_view.Invalidate(false);
    m_view.Update();
}

BOOL CLegendDlgPod::OnCommand(UINT id, UINT code) {
    if (id == IDC_DIRECTION) {
        if (code == CBN_SELCHANGE) {
            // Sent, not posted: RefreshView paints straight away, so the rows for the new
            // direction have to exist before the next line.
            kMsgInitData_Pod.Send(this);
            RefreshView();
        }
        return TRUE;
    }
    // The test takes in each id from the first side button to the fourth, so no other control may
    // have an id between them.
    if (id >= IDC_SIDE1 && id <= IDC_SIDE4) {
        RefreshView();
        return TRUE;
    }
    if (id == 1037)
        return TRUE;
    return CWordChartDlg::OnCommand(id, code);
}

void CLegendDlgPod::OnListChanged(UINT) {
    RefreshView();
}

// Numbers the selected row of the selected side, taking row 0 when none is selected. A side
// without rows is replaced by side 0: with rows for 2 sides, side 3 becomes 0. If that is missing
// too, or the row lies past its end, nothing is drawn. The side is kept in m_side for
// SelectRowOfBead to compare with.
void CLegendDlgPod::DrawSelection(CDC* dc, const CRect& drawRect) {
    const int row = std::max(0, GetSelectedRow(IDC_ROWS));
    m_side = SideOfRadios();
    if (m_side >= static_cast<int>(m_sideRows.size()))
        m_side = 0;
    if (m_side >= static_cast<int>(m_sideRows.size()) || row >= static_cast<int>(m_sideRows[m_side].size()))
        return;
    NumberWordChartRow(dc, m_design, drawRect, PodRowBeads(m_sideRows[m_side][row]));
}

void CLegendDlgPod::OnBeadRightClick(int beadIndex) {
    kMsgRClickBead_Pod.Post(this, static_cast<WPARAM>(beadIndex), 0);
}

// Shows the side and row of a clicked bead with a single repaint. m_refresh is held false while
// the buttons and the list change, since a change of the row would otherwise repaint at once with
// half of the new choice. Its former value is then put back, so a gate that was closed stays
// closed.
void CLegendDlgPod::SelectRowOfBead(int beadIndex) {
    const bool refresh = m_refresh;
    m_refresh = false;
    int bead = beadIndex;
    int side = 0;
    int row = -1;
    // The bead and side are passed on as variables: MapPodRightClick can translate the clicked
    // bead, and the row search works with what it leaves in them.
    if (MapPodRightClick(m_design.m_podCellMap, bead, side) && FindPodRowOfBead(m_sideRows, bead, side, row)) {
        if (side != m_side) {
            m_side = side;
            const UINT radios[] = {IDC_SIDE1, IDC_SIDE2, IDC_SIDE3, IDC_SIDE4};
            // The index is clamped because there are four buttons, whatever side the search gives.
            CheckRadioButton(IDC_SIDE1, IDC_SIDE4, radios[std::clamp(side, 0, 3)]);
        }
        SelectListItem(IDC_ROWS, row, true);
    }
    m_refresh = refresh;
    RefreshView();
}

void CLegendDlgPod::SaveChoices() {
    const int direction = ChoiceData(*this, IDC_DIRECTION);
    // Stored in the same field of the design as the ring direction. A missing selection counts as
    // clockwise.
    m_design.m_pdfData.counterClockwise = direction == 1 ? 1 : 0;
}

// ---- Double stars

CLegendDlg2DropStar::CLegendDlg2DropStar(CTabView& view, wxWindow* parent)
    : CWordChartDlg(IDD, view, view.m_pLegendDlg2DropStar, parent), m_ring(view.GetPattern().m_doubleStarCellMap) {}

CLegendDlg2DropStar::~CLegendDlg2DropStar() = default;

void CLegendDlg2DropStar::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    AddHelpLine(layout, content, RGB(64, 32, 0));
    wxStaticText* count = layout.Label(IDC_COUNT);
    ColourHelpText(count, RGB(0, 0, 192));
    // The text changes with each row drawn, so the label gets a fixed minimum width instead of the
    // width of its first text.
    count->SetMinSize(wxSize(layout.DluX(200), -1));
    content->Add(count, 0, wxBOTTOM, layout.DluY(4));
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    lists->Add(MakeRowList(IDC_SQUARES, 70, 120), 1, wxEXPAND | wxRIGHT, layout.DluX(4));
    lists->Add(MakeRowList(IDC_ROWS, 70, 120), 1, wxEXPAND);
    content->Add(lists, 1, wxEXPAND);
    layout.Finish(content);
    kMsgRClickBead_LegendDlg2DropStar.SetHandler(this, [this](WPARAM bead, LPARAM) -> LRESULT {
        SelectRowOfBead(static_cast<int>(bead));
        return 0;
    });
}

BOOL CLegendDlg2DropStar::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(kIcon);
    SetListTitle(IDC_SQUARES, IDS_SQUARE_NUMBER_TITLE);
    SetListTitle(IDC_ROWS, IDS_ROW_NUMBER_TITLE);
    // The number of squares is the length of a ray and the number of rows is the count of rays, so
    // the two lists can differ in length. Neither gets a selection here; the view stays without
    // numbers until the user has chosen in both.
    FillNumberedList(IDC_SQUARES, m_ring.GetRayLength());
    FillNumberedList(IDC_ROWS, m_ring.GetRayCount());
    FitToTexts();
    PlaceBesideControlPane(false);
    m_initialised = true;
    return TRUE;
}

void CLegendDlg2DropStar::OnListChanged(UINT) {
    if (m_initialised)
        RedrawView();
}

// Needs a selection in both lists. The count text is a by-product of the drawing: it changes when
// DrawDoubleStarRow reports success and otherwise keeps what it showed before.
void CLegendDlg2DropStar::DrawSelection(CDC* dc, const CRect& drawRect) {
    const int square = GetSelectedRow(IDC_SQUARES);
    const int row = GetSelectedRow(IDC_ROWS);
    if (square < 0 || row < 0)
        return;
    m_lastSquare = square;
    CDoubleStarCounts counts;
    if (DrawDoubleStarRow(dc, m_design, drawRect, m_ring, square, row, counts))
        SetDlgItemText(IDC_COUNT, FormatDoubleStarCount(counts));
}

void CLegendDlg2DropStar::OnBeadRightClick(int beadIndex) {
    kMsgRClickBead_LegendDlg2DropStar.Post(this, static_cast<WPARAM>(beadIndex), 0);
}

void CLegendDlg2DropStar::SelectRowOfBead(int beadIndex) {
    int row = -1;
    int square = -1;
    if (!FindDoubleStarRowOfBead(m_ring, beadIndex, row, square))
        return;
    // Cleared so that the first of the two selections does not redraw the view with the new row
    // and the old square. The one redraw below sees both; DrawSelection does not test this flag.
    m_initialised = false;
    SelectListItem(IDC_ROWS, row, false);
    SelectListItem(IDC_SQUARES, square, false);
    RedrawView();
    m_initialised = true;
}

// ---- Stars

namespace {
constexpr UINT kStarCopyIcon = 783;
constexpr UINT kStarSaveIcon = 784;
} // namespace

// What the star window keeps about the square it shows. Two bead numberings meet here: `rows`
// counts beads of the small `square` pattern, while `numberedBeads` counts beads of the whole
// star, and `walker` translates between them.
struct CLegendDlgStar::Impl {
    explicit Impl(const CPattern& star) : walker(star) {}
    CStarSquareWalker walker;
    // Filled anew by the walker for each square shown. It is a pattern of its own, so changes to
    // the star's marks have to be copied into it.
    CPattern square;
    int rings = 0;
    CWordChartRowList rows;
    // Null when there is no picture to show; copying and saving both depend on it.
    std::unique_ptr<CBitmap> preview;
    CRect previewDesign; // where the renderer put the square in the preview picture
    std::vector<int> numberedBeads;
    wxPanel* panel = nullptr;
    CString caption; // the caption the window opened with
};

CLegendDlgStar::CLegendDlgStar(CTabView& view, wxWindow* parent)
    : CWordChartDlg(IDD, view, view.m_pLegendDlgStar, parent), m_impl(std::make_unique<Impl>(view.GetPattern())) {}

CLegendDlgStar::~CLegendDlgStar() = default;

bool CLegendDlgStar::HasPreview() const {
    return m_impl->preview != nullptr;
}

void CLegendDlgStar::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.DropList(IDC_MODE, 220), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    auto* body = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(MakeRowList(IDC_SQUARES, 50, 70), 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    left->Add(layout.DropList(IDC_DIRECTION, 50), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    left->Add(MakeRowList(IDC_ROWS, 50, 70), 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    left->Add(layout.Check(IDC_MARKERS), 0, wxBOTTOM, layout.DluY(4));
    // Soft buttons with their 16 x 16 pictures, copy and save.
    const wxSize pictureButton(layout.DluX(14) + 8, layout.DluY(14));
    auto* copy = new CSoftButton(this, static_cast<int>(IDC_COPY), CString(), wxDefaultPosition, pictureButton);
    auto* save = new CSoftButton(this, static_cast<int>(IDC_SAVE), CString(), wxDefaultPosition, pictureButton);
    copy->SetIcon(kStarCopyIcon, 16, 16, 4, 0);
    save->SetIcon(kStarSaveIcon, 16, 16, 4, 0);
    AddDlgItem(IDC_COPY, copy);
    AddDlgItem(IDC_SAVE, save);
    left->Add(layout.Line({static_cast<wxObject*>(copy), save}), 0);
    body->Add(left, 0, wxEXPAND | wxRIGHT, layout.DluX(4));
    m_impl->panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(layout.DluX(150), layout.DluY(150)));
    body->Add(m_impl->panel, 1, wxEXPAND);
    content->Add(body, 1, wxEXPAND);
    layout.Finish(content);
    for (auto [id, tip] : {std::pair{IDC_SQUARES, 2137u},
                           {IDC_DIRECTION, 2138u},
                           {IDC_MARKERS, 2139u},
                           {IDC_ROWS, 2140u},
                           {IDC_COPY, 32081u},
                           {IDC_SAVE, 32003u}}) {
        CString text = LoadResString(tip);
        // Keeps the text up to the first line break, for resource texts that hold more than one
        // part. Without a break, find gives npos and the whole text is kept.
        text = text.substr(0, text.find('\n'));
        if (wxWindow* w = GetDlgItem(id); w != nullptr && !text.empty())
            w->SetToolTip(platform::ToWx(text));
    }
    platform::WindowBacking::Of(m_impl->panel).SetPainter([this] {
        CPaintDC dc(m_impl->panel);
        PaintPreview(&dc);
    });
    m_impl->panel->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        ComputePreviewRect();
        // The picture was rendered for the old size, so it has to be made again. ShowBead rebuilds
        // only when the square differs from the selected one; resetting the selection forces that,
        // and the bead is copied first because m_lastBead is reset along with it.
        if (m_lastBead >= 0 && m_mode == 0) {
            const int bead = m_lastBead;
            m_selectedSquare = m_selectedRow = m_lastBead = -1;
            ShowBead(bead);
        }
        event.Skip();
    });
    kMsgRClickBead_LegendDlgStar.SetHandler(this, [this](WPARAM bead, LPARAM) -> LRESULT {
        ShowBead(static_cast<int>(bead));
        return 0;
    });
    kMsgDisplaySelectionStarLegendDlg.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        const int square = GetSelectedRow(IDC_SQUARES);
        // Applies to mode 1 only. The selection is read when the message arrives, so of several
        // quick changes the latest one counts.
        if (m_mode == 1 && square >= 0) {
            m_selectedSquare = square;
            BuildSquare(square);
            RedrawView();
        }
        return 0;
    });
}

// Finds the largest square that fits the panel, set against its right edge with a margin of one
// pixel. A panel of 300 by 200 gives a side of 198 and the rectangle 101, 1, 299, 199. Without
// room the side is 0, and BuildPreview refuses the empty rectangle.
void CLegendDlgStar::ComputePreviewRect() {
    const wxSize size = m_impl->panel != nullptr ? m_impl->panel->GetClientSize() : wxSize(0, 0);
    // Room for the frame one pixel outside the square.
    const int side = std::max(0, std::min(size.x, size.y) - 2);
    m_previewRect = CRect(size.x - 1 - side, 1, size.x - 1, 1 + side);
}

BOOL CLegendDlgStar::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(kIcon);
    int rays = 0;
    m_design.IsStar(&rays);
    // Makes the pattern of one square and gives the number of its rings, which becomes the length
    // of the row list below.
    m_design.MakeStarSquare(m_impl->square, m_impl->rings, 1.0, 1.0);
    m_impl->square.m_starMarks = m_design.m_starMarks;
    CheckDlgButton(IDC_MARKERS, ShowsStarMarkers(m_design) ? BST_CHECKED : BST_UNCHECKED);
    SetListTitle(IDC_SQUARES, IDS_SQUARE_NUMBER_TITLE);
    SetListTitle(IDC_ROWS, IDS_ROW_NUMBER_TITLE);
    FillNumberedList(IDC_SQUARES, rays);
    FillNumberedList(IDC_ROWS, m_impl->rings);
    FillChoice(*this, IDC_DIRECTION, {{IDS_CLOCKWISE, 0}, {IDS_COUNTERCLOCKWISE, 1}}, 0);
    FillChoice(*this, IDC_MODE, {{kStarModeTexts[0], 0}, {kStarModeTexts[1], 1}, {kStarModeTexts[2], 2}}, 0);
    FitToTexts();
    // The user right-clicks the star's beads with the chart open.
    KeepOffTheDesign(this);
    PlaceBesideControlPane(true);
    ComputePreviewRect();
    UpdateControls();
    // Kept so that each new title is put together from the original caption; adding to the current
    // title would string the square numbers together.
    m_impl->caption = GetWindowText();
    m_initialised = true;
    return TRUE;
}

// Mode 0 enables the square list, the direction and the row list. Mode 1 leaves only the square
// list, and mode 2 disables all three, as it shows every square.
void CLegendDlgStar::UpdateControls() {
    EnableDlgItem(IDC_SQUARES, m_mode <= 1);
    EnableDlgItem(IDC_DIRECTION, m_mode == 0);
    EnableDlgItem(IDC_ROWS, m_mode == 0);
}

// Drops the selection, the picture and the numbered beads of the old mode, since each mode gives
// the selection fields its own use. Choosing the present mode again keeps them.
void CLegendDlgStar::SetMode(int mode) {
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_selectedSquare = m_selectedRow = m_lastBead = -1;
    m_impl->preview.reset();
    m_impl->numberedBeads.clear();
    if (m_impl->panel != nullptr)
        platform::WindowBacking::Of(m_impl->panel).InvalidateAll();
    RedrawView();
    UpdateControls();
    if (m_mode == 1) {
        // Mode 1 starts with the square selected in the list, or with square 0 when there is none,
        // so that DrawSelection has something to number at once.
        int square = GetSelectedRow(IDC_SQUARES);
        if (square < 0) {
            square = 0;
            SelectListItem(IDC_SQUARES, 0, false);
        }
        m_selectedSquare = square;
        RedrawView();
    }
}

BOOL CLegendDlgStar::OnCommand(UINT id, UINT code) {
    switch (id) {
    case IDC_MODE:
        if (code == CBN_SELCHANGE)
            SetMode(std::max(0, ChoiceData(*this, IDC_MODE)));
        return TRUE;
    case IDC_MARKERS:
        // The command toggles, so it is given only when the box and the design disagree; an extra
        // call would turn the markers the wrong way.
        if ((IsDlgButtonChecked(IDC_MARKERS) != 0) != (ShowsStarMarkers(m_design))) {
            m_view.ToggleStarMarkers(false);
        }
        m_impl->square.m_starMarks = m_design.m_starMarks;
        // The letters and marks are part of the preview bitmap, so a change means building it
        // again. As on a resize, the selection is reset to make ShowBead do the full work for the
        // same bead.
        if (HasPreview() && m_lastBead >= 0) {
            const int bead = m_lastBead;
            m_selectedSquare = m_selectedRow = m_lastBead = -1;
            ShowBead(bead);
        }
        return TRUE;
    case IDC_COPY:
        if (!CopyPreview())
            wxBell();
        return TRUE;
    case IDC_SAVE: {
        CString path;
        if (!HasPreview()) {
            wxBell();
            return TRUE;
        }
        if (m_view.ChooseDesignFile(path, false, CString()))
            SaveSquareAs(path);
        return TRUE;
    }
    default:
        return CWordChartDlg::OnCommand(id, code);
    }
}

void CLegendDlgStar::OnListChanged(UINT id) {
    // The row list is left out, because rows are chosen by clicking beads. The test for a
    // selection drops the deselect event that can come before a new selection.
    if (id == IDC_SQUARES && m_initialised && GetSelectedRow(IDC_SQUARES) >= 0)
        kMsgDisplaySelectionStarLegendDlg.Post(this);
}

// Renders the current square at the size of the preview rectangle and, with the box checked, adds
// letters and marks. On false the preview may still hold a picture without letters; both callers
// then drop it.
bool CLegendDlgStar::BuildPreview(int square) {
    m_impl->preview.reset();
    if (m_previewRect.IsRectEmpty())
        return false;
    auto bitmap = std::make_unique<CBitmap>();
    CRenderRequest request;
    request.m_width = m_previewRect.Width();
    request.m_height = m_previewRect.Height();
    request.m_backColor = RGB(255, 255, 255);
    CSize bead(0, 0);
    if (!CreateBitmapForImage(nullptr, *bitmap, m_impl->square, request, 0, &bead))
        return false;
    m_impl->preview = std::move(bitmap);
    // The square need not fill the bitmap, so the area it takes is remembered for PaintPreview,
    // which places the bead numbers by it.
    m_impl->previewDesign = GetDesignRectInBitmap(m_impl->square, request.m_width, request.m_height);
    if (IsDlgButtonChecked(IDC_MARKERS) == 0)
        return true;
    // The square's letters and marks go on through a temporary picture file, as the PDF's squares get them.
    CString path;
    if (!MakeUuidFileName(".bmp", path))
        return false;
    const CRect pictureRect(0, 0, request.m_width, request.m_height);
    CStarMarkerLabels labels;
    labels.origin = CPoint(bead.cx, bead.cy);
    labels.size = CSize(request.m_width, request.m_height);
    labels.square = square;
    // The letters follow the square's index: square 0 gets A and B, square 2 gets C and D.
    // Neighbouring squares thus share a letter.
    labels.firstLetter = FormatString("%c", 'A' + square);
    labels.secondLetter = FormatString("%c", 'A' + square + 1);
    // Each step needs the one before it: the picture is marked only if it was saved, and read back
    // only if it was marked. The plain bitmap is replaced once the lettered one has been created.
    bool ok = CImage(m_impl->preview.get()).SaveAs(path) &&
              CPdfExport::MarkSectorPicture(path, labels, m_impl->square, pictureRect);
    if (ok) {
        bool loaded = false;
        const CImage lettered(path, &loaded);
        std::unique_ptr<CSafeBitmap> safe = loaded ? lettered.CreateSafeBitmap() : nullptr;
        ok = safe != nullptr;
        if (ok)
            m_impl->preview = std::move(safe);
    }
    // Reached on success and on failure alike, so the temporary file does not stay behind.
    ForceDeleteFile(path);
    return ok;
}

// Builds the pattern and picture of one square for mode 1. The design is switched to side 2 for
// the work and returned to its former side at the end. There must be no early return between the
// two switches, or the user's view would stay on the other side.
void CLegendDlgStar::BuildSquare(int square) {
    const int side = m_design.m_visibleSide;
    if (side != 2)
        m_design.SetVisibleStarSide(2);
    if (m_impl->walker.BuildSquare(square, m_impl->square)) {
        m_impl->square.m_starMarks = m_design.m_starMarks;
        if (!BuildPreview(square))
            m_impl->preview.reset();
        if (m_impl->panel != nullptr) {
            // The title counts squares from 1, as the list does, while the index starts at 0.
            SetWindowText(FormatString("%s %d", m_impl->caption.c_str(), square + 1));
            platform::WindowBacking::Of(m_impl->panel).InvalidateAll();
        }
    }
    if (side != 2)
        m_design.SetVisibleStarSide(side);
}

void CLegendDlgStar::OnBeadRightClick(int beadIndex) {
    kMsgRClickBead_LegendDlgStar.Post(this, static_cast<WPARAM>(beadIndex), 0);
}

// Shows the square that a star bead belongs to. Mode 2 ignores the click and mode 1 only changes
// the square. Mode 0 goes further: it builds the square and its rows if the square is new, finds
// the bead's row, translates that row back to star beads and has both the preview and the view
// number it.
void CLegendDlgStar::ShowBead(int bead) {
    if (m_mode == 2 || bead < 0)
        return;
    const int square = m_design.GetStarLegendRow(bead);
    if (square < 0)
        return;
    if (m_mode == 1) {
        if (square == m_selectedSquare)
            return;
        m_selectedSquare = square;
        SelectListItem(IDC_SQUARES, square, false);
        BuildSquare(square);
        RedrawView();
        return;
    }
    if (square != m_selectedSquare) {
        const int side = m_design.m_visibleSide;
        if (side != 2)
            m_design.SetVisibleStarSide(2);
        if (m_impl->walker.BuildSquare(square, m_impl->square)) {
            m_impl->square.m_starMarks = m_design.m_starMarks;
            if (BuildPreview(square)) {
                // The square shows even when the clicked bead starts no row of it.
                if (m_impl->panel != nullptr)
                    platform::WindowBacking::Of(m_impl->panel).InvalidateAll();
                m_impl->rows.clear();
                // m_selectedSquare takes the new value only when the pattern, the picture and the
                // rows were all made. After a failure it keeps the old one, and the test below
                // ends the call. The side of the design is put back in either case.
                if (m_impl->square.BuildRingWordChart(m_impl->rows, ChoiceData(*this, IDC_DIRECTION) == 1 ? 1 : 0))
                    m_selectedSquare = square;
            } else {
                m_impl->preview.reset();
            }
        }
        if (side != 2)
            m_design.SetVisibleStarSide(side);
    }
    if (square != m_selectedSquare)
        return;
    const bool wasInitialised = m_initialised;
    // Keeps OnListChanged from posting its message for a selection made by the code. The former
    // value is put back rather than true, so the flag is not raised early.
    m_initialised = false;
    SelectListItem(IDC_SQUARES, square, false);
    m_initialised = wasInitialised;
    // The rows hold bead numbers of the small square, so the star's number is translated first. A
    // negative result means the square lacks the bead, and the search is skipped.
    const int squareBead = m_impl->walker.StarToSquare(bead);
    const int row = squareBead >= 0 ? FindListContainingItem(squareBead, m_impl->rows) : -1;
    if (row < 0)
        return;
    m_selectedRow = row;
    m_lastBead = bead;
    // The beads of the row in the star, in the row's order, up to the first that the star lacks.
    std::vector<int>& numbered = m_impl->numberedBeads;
    numbered.clear();
    for (int b : m_impl->rows[row]) {
        const int d = m_impl->walker.SquareToStar(b);
        // If the square beads 4, 5 and 6 map to 40, 41 and -1, the list becomes 40, 41. Stopping,
        // instead of skipping the gap, keeps the drawn numbers equal to the positions in the row.
        if (d < 0)
            break;
        numbered.push_back(d);
    }
    SetWindowText(FormatString("%s %d", m_impl->caption.c_str(), square + 1));
    if (m_impl->panel != nullptr)
        platform::WindowBacking::Of(m_impl->panel).InvalidateAll();
    RedrawView();
    SelectListItem(IDC_ROWS, row, false);
}

// Draws the background, the frame just outside the preview rectangle, the picture and, in mode 0,
// the numbers of the selected row. The picture is copied without scaling because BuildPreview made
// it at exactly this size.
void CLegendDlgStar::PaintPreview(CDC* dc) {
    const wxSize size = m_impl->panel->GetClientSize();
    const CRect all(0, 0, size.x, size.y);
    dc->FillSolidRect(&all, GetSysColor(COLOR_BTNFACE));
    CRect frame = m_previewRect;
    frame.InflateRect(1, 1);
    dc->Draw3dRect(&frame, RGB(128, 128, 128), RGB(24, 24, 24));
    if (m_impl->preview == nullptr)
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    CBitmap* old = memory.SelectObject(m_impl->preview.get());
    dc->BitBlt(m_previewRect.left, m_previewRect.top, m_previewRect.Width(), m_previewRect.Height(), &memory, 0, 0,
               SRCCOPY);
    // The preview bitmap outlives this device context and will be selected into another at the
    // next paint, so it has to be released here.
    memory.SelectObject(old);
    if (m_mode == 0 && m_selectedRow >= 0 && m_selectedRow < static_cast<int>(m_impl->rows.size())) {
        const int clicked = m_impl->walker.StarToSquare(m_lastBead);
        CRect designRect = m_impl->previewDesign;
        // previewDesign is measured from the bitmap's corner, while the numbers are drawn in panel
        // coordinates. With the preview at 101, 1, a left edge of 4 in the bitmap becomes 105.
        designRect.OffsetRect(m_previewRect.left, m_previewRect.top);
        NumberBeadsCentred(dc, m_impl->square, designRect, m_impl->rows[m_selectedRow], clicked);
    }
}

// Copies the stored bitmap with its letters and marks. The row numbers are not in it, as
// PaintPreview draws them on the panel.
bool CLegendDlgStar::CopyPreview() {
    if (m_impl->preview == nullptr)
        return false;
    CImage image(m_impl->preview.get());
    return image.CopyToClipboard(nullptr, 96);
}

// Writes the shown square as a design file of its own. The flag is set on a local copy, so the
// pattern used by the preview is not altered. A failed write is reported to the user here, and the
// caller need not do it again.
bool CLegendDlgStar::SaveSquareAs(const CString& path) {
    if (m_impl->preview == nullptr)
        return false;
    // The square goes to its own file; the view's design, path and recent list stay as they are.
    CPattern square = m_impl->square;
    square.m_withoutOriginal = 1;
    CDesignSaveResult result;
    if (WriteDesignFile(square, path, nullptr, result))
        return true;
    MessageBoxText(DesignSaveFailureText(result), MB_ICONHAND);
    return false;
}

// Marks the star in the view according to the mode: all squares in mode 2, where -1 stands for no
// particular one, the selected square in mode 1, and the beads of the clicked bead's row in mode
// 0. Mode 0 draws nothing until ShowBead has set the square, the row and the bead.
void CLegendDlgStar::DrawSelection(CDC* dc, const CRect& drawRect) {
    if (m_mode == 2) {
        NumberStarSquares(dc, m_design, drawRect, -1);
    } else if (m_mode == 1) {
        if (m_selectedSquare >= 0)
            NumberStarSquares(dc, m_design, drawRect, m_selectedSquare);
    } else if (m_selectedSquare >= 0 && m_selectedRow >= 0 && m_lastBead >= 0) {
        NumberBeadsCentred(dc, m_design, drawRect, m_impl->numberedBeads, m_lastBead);
    }
}

void CLegendDlgStar::CloseDialog() {
    m_impl->preview.reset();
    if (m_view.m_pLegendDlgStar == this)
        m_view.m_pLegendDlgStar = nullptr;
    // Posted before the base call, because finding the frame takes the window's parent and the
    // base call destroys the window.
    PostToFrame(this, kRefreshDesignWindowCommand);
    CWordChartDlg::CloseDialog();
}

// ---- Command ID_WORD_CHART

bool ToggleWordChart(CTabView& view, wxWindow* frame) {
    const CPattern& design = view.GetPattern();
    CWordChartWindow** slot = nullptr;
    // The special shapes are tested before the general question of whether the design is round.
    // What is not round gets the flat design's window, and of the remaining round kinds only 21
    // and 22 have one. For others the slot stays null and the function returns false.
    if (design.IsStar())
        slot = &view.m_pLegendDlgStar;
    else if (design.IsDoubleStar())
        slot = &view.m_pLegendDlg2DropStar;
    else if (design.m_kind == KIND_POD)
        slot = &view.m_pLegendDlgPod;
    else if (design.m_kind == KIND_BELL)
        slot = &view.m_pLegendDlgBell;
    else if (!design.IsRound())
        slot = &view.m_pLegendDlgClassic;
    else if (design.m_kind == 21 || design.m_kind == 22)
        slot = &view.m_pLegendDlgCommon;
    if (slot == nullptr)
        return false;
    // A window in the slot means the chart is open, so the same command closes it. That also
    // counts as success.
    if (CWordChartWindow* open = *slot) {
        open->CloseToolWindow();
        return true;
    }
    CWordChartDlg* dialog = nullptr;
    // The slot's address tells which class to create, so this chain must match the one above: a
    // slot added there but not here would end in the last branch and open the ring window.
    if (slot == &view.m_pLegendDlgStar)
        dialog = new CLegendDlgStar(view, frame);
    else if (slot == &view.m_pLegendDlg2DropStar)
        dialog = new CLegendDlg2DropStar(view, frame);
    else if (slot == &view.m_pLegendDlgPod)
        dialog = new CLegendDlgPod(view, frame);
    else if (slot == &view.m_pLegendDlgBell)
        dialog = new CLegendDlgBell(view, frame);
    else if (slot == &view.m_pLegendDlgClassic)
        dialog = new CLegendDlgClassic(view, frame);
    else
        dialog = new CLegendDlgCommon(view, frame);
    // Open enters the window in its slot and, if creation fails, deletes it, so the pointer must
    // not be used after this call.
    return dialog->Open();
}
