/*
 * Runs a tool window that applies one target colour, selected in the lower list, to the group of
 * colours selected in the upper list. Both lists are filled from one palette counted by m_model,
 * so applying, undo, redo and a change of the edited sides are each followed by FillLists. A
 * selection in the upper list colours the swatch and, with automatic sorting on, orders the lower
 * list by distance from that colour. While the selected colours are to be shown, a timer passes
 * the upper selection to the model to be marked. m_ready holds back the timer and the selection
 * handler until set-up is done and again after closing, and m_closing keeps Close from running
 * twice.
 */
#include "panels/ui/EditColorGroupDlg.h"

#include "controls/ui/ColorStatic.h"
#include "controls/ui/PaletteViewModeCombo.h"
#include "controls/ui/StyleButtonWindows.h"
#include "foundation/ui/DialogTexts.h"
#include "foundation/StringResources.h"
#include "foundation/ui/RegisteredMessages.h"
#include "foundation/ui/WindowPlacement.h"
#include "panels/ColorListModel.h"
#include "panels/MetricCombo.h"
#include "panels/ui/ColorSwatchWindows.h"
#include "panels/ui/MultiColorList.h"
#include "panels/ui/PaletteCtrl.h"
#include "panels/ui/PanePaletteList.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "view/ui/FindBeadDlg.h"
#include "foundation/MainFrameInterfaces.h"
#include "platform/ui/WxWindowHandle.h"

#include <wx/bmpcbox.h>
#include <wx/checkbox.h>
#include <wx/font.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/utils.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/choice.h>
#include <wx/button.h>

#include <algorithm>

namespace {

constexpr UINT kColorGroupIcon = 631;
constexpr UINT kApplyIcon = 839;
constexpr UINT kGroupUndoBitmap = 267;
constexpr UINT kRedoBitmap = 268;
constexpr int kMarkPeriod = 300;
constexpr int kGroupListWidth = 300;
constexpr int kGroupListHeight = 150;
const CString kUpperValueName = "EditColorGroupUpList_18_May_2021";
const CString kLowerValueName = "EditColorGroupDownList_18_May_2021";

} // namespace

// The lower palette object exists from the start, while its windows are made later in
// CreateControls. The parent is null here because Open supplies it.
CEditColorGroup::CEditColorGroup(IPanelsHost& host, CToolWindow** slot)
    : CDialog(IDD, nullptr), m_host(host), m_model(host), m_slot(this, slot),
      m_lower(std::make_unique<CPaletteCtrl>(kLowerValueName, true, 0, false)) {}

CEditColorGroup::~CEditColorGroup() = default;

bool CEditColorGroup::Open(wxWindow* parent, bool small) {
    // Either template goes through the same CreateControls, so a control added there appears in
    // both sizes of the window.
    return CToolWindowSlot::Open(this, m_slot, [&] { return Create(small ? IDD_SMALL : IDD, parent) != FALSE; });
}

long CEditColorGroup::GetDialogStyle() const {
    return wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU | wxSTAY_ON_TOP;
}

void CEditColorGroup::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);

    // Controls placed in the group are made children of its static box and not of the dialog, as
    // wxWidgets advises for static box sizers. EndGroup has to close the group before the next one
    // begins.
    wxStaticBoxSizer* upperGroup = layout.BeginGroup(IDC_UPPER_GROUP);
    m_upper = new CMultiColorList(upperGroup->GetStaticBox(), IDC_UPPER, wxSize(kGroupListWidth, kGroupListHeight),
                                  kUpperValueName, true, 0);
    m_upper->ApplyViewParameters();
    AddDlgItem(IDC_UPPER, m_upper);
    m_swatch = new CStAsColor(upperGroup->GetStaticBox(), IDC_SWATCH, wxSize(layout.DluX(24), layout.DluY(12)));
    AddDlgItem(IDC_SWATCH, m_swatch);
    upperGroup->Add(m_upper, 1, wxEXPAND | wxBOTTOM, layout.DluY(2));
    upperGroup->Add(layout.Line({layout.Button(IDC_UPPER_COLUMNS, 50), layout.Button(IDC_UPPER_FIND, 50)}), 0, wxBOTTOM,
                    layout.DluY(2));
    // Kept off the group's frame line, which GTK draws at the edge of the room it gives the line.
    upperGroup->Add(layout.Line({m_swatch, layout.Label(IDC_HINT_MULTI)}), 0, wxBOTTOM | wxRIGHT, layout.DluX(2));
    upperGroup->Add(layout.Check(IDC_SHOW_SELECTED));
    upperGroup->Add(layout.Check(IDC_BOTH_SIDES));
    layout.EndGroup();
    content->Add(upperGroup, 1, wxEXPAND | wxBOTTOM, layout.DluY(3));

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (UINT id : {IDC_APPLY, IDC_UNDO, IDC_REDO}) {
        // Undo and Redo get their captions with the dialog's texts.
        const CString caption = id == IDC_APPLY ? GetDialogText(id).value_or(CString()) : CString();
        auto* button = new CIButton(this, static_cast<int>(id), caption, wxDefaultPosition,
                                    wxSize(layout.DluX(id == IDC_APPLY ? 70 : 50), layout.DluY(14)));
        AddDlgItem(id, button);
        buttons->Add(button, 0, wxRIGHT, layout.DluX(4));
    }
    content->Add(buttons, 0, wxBOTTOM, layout.DluY(3));

    wxStaticBoxSizer* lowerGroup = layout.BeginGroup(IDC_LOWER_GROUP);
    // The lower palette can show a list or tiles, so the sizer is given the holder around them,
    // and the minimum size is set on the holder to apply to whichever is shown.
    wxWindow* lowerHolder =
        CreatePaletteHolder(lowerGroup->GetStaticBox(), *m_lower, IDC_LOWER, wxSize(kGroupListWidth, kGroupListHeight));
    lowerHolder->SetMinSize(wxSize(kGroupListWidth, kGroupListHeight));
    if (CColorListCtrl* list = m_lower->GetColorListCtrl())
        AddDlgItem(IDC_LOWER, list);
    wxBitmapComboBox* viewMode = CreatePaletteViewModeCombo(lowerGroup->GetStaticBox(), layout.DluX(100));
    AddDlgItem(IDC_VIEW_MODE, viewMode);
    lowerGroup->Add(layout.Line({viewMode, layout.Button(IDC_LOWER_COLUMNS, 50),
                                 layout.Button(IDC_LOWER_FIND, 50)}),
                    0, wxBOTTOM, layout.DluY(2));
    lowerGroup->Add(lowerHolder, 1, wxEXPAND | wxBOTTOM, layout.DluY(2));
    lowerGroup->Add(layout.Check(IDC_AUTO_SORT), 0, wxBOTTOM, layout.DluY(2));
    lowerGroup->Add(layout.DropList(IDC_METRIC, 60));
    layout.EndGroup();
    content->Add(lowerGroup, 1, wxEXPAND | wxBOTTOM, layout.DluY(3));
    content->Add(layout.Label(IDC_HINT_SORT), 0, wxBOTTOM, layout.DluY(1));
    content->Add(layout.Label(IDC_HINT_RCLICK), 0, wxBOTTOM, layout.DluY(3));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);

    // Connected once all controls exist, since the handler reaches for the swatch and the lower
    // list.
    m_upper->SetSelectionHandler([this](int item) { OnUpperItemChanged(item); });
}

BOOL CEditColorGroup::OnInitDialog() {
    CDialog::OnInitDialog();
    CheckDlgButton(IDC_BOTH_SIDES, m_model.m_bothSides ? 1 : 0);
    m_bothFont = std::make_unique<wxFont>(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                                          wxASCII_STR("Tahoma"));
    if (wxWindow* both = GetDlgItem(IDC_BOTH_SIDES)) {
        // GTK takes the bold font only when it next draws: the room is measured in the font itself, beside the
        // box that the plain text had.
        const wxSize plainText = both->GetTextExtent(both->GetLabel());
        const wxSize plain = both->GetBestSize();
        both->SetFont(*m_bothFont);
        const wxSize bold = both->GetTextExtent(both->GetLabel());
        // The room for the box itself is the plain size less the plain text: 120 - 100 = 20, say.
        // With a bold text of 112 the minimum width becomes 132. The height is the larger of the
        // two.
        both->SetMinSize(wxSize(plain.x - plainText.x + bold.x, std::max(plain.y, bold.y)));
    }
    EnableDlgItem(IDC_BOTH_SIDES, m_model.IsStar());
    // The picked colours are offered when the first part's palette has any; the control pane's mode is chosen.
    const CPattern& design = m_host.GetDesign();
    // The part count is tested first, as a design without parts has no part 0 to ask.
    const bool picked = design.GetPartCount() > 0 && !design.GetPart(0).m_palette.m_listOrderA.empty();
    FillPaletteViewModeCombo(dynamic_cast<wxBitmapComboBox*>(GetDlgItem(IDC_VIEW_MODE)), picked ? 3 : 2,
                             static_cast<int>(design.m_viewMode));
    // Has to follow the filling of the view mode combo, because FillLists reads that combo to
    // decide what the lower list shows.
    FillLists();
    CheckDlgButton(IDC_SHOW_SELECTED, m_model.m_showSelected ? 1 : 0);
    SetUndoRedoTexts(this, IDC_UNDO, IDC_REDO);
    if (auto* undo = dynamic_cast<CIButton*>(GetDlgItem(IDC_UNDO)))
        undo->SetBitmap(kGroupUndoBitmap, 16, 15, RGB(192, 192, 192));
    if (auto* redo = dynamic_cast<CIButton*>(GetDlgItem(IDC_REDO)))
        redo->SetBitmap(kRedoBitmap, 16, 15, RGB(192, 192, 192));
    if (auto* apply = dynamic_cast<CIButton*>(GetDlgItem(IDC_APPLY)))
        apply->SetIcon(kApplyIcon, CSize(16, 16));
    UpdateUndoButtons();
    const std::pair<UINT, COLORREF> hints[] = {
        {IDC_HINT_SORT, RGB(96, 64, 0)}, {IDC_HINT_RCLICK, RGB(96, 64, 0)}, {IDC_HINT_MULTI, RGB(0, 96, 0)}};
    // Row i of the table goes to slot i of m_hints, so a hint added to the table needs a further
    // slot in the member as well.
    for (size_t i = 0; i < std::size(hints); ++i) {
        m_hints[i] = std::make_unique<CColorStatic>(hints[i].second, "Tahoma", 13, false, false);
        m_hints[i]->SubclassDlgItem(hints[i].first, *this);
    }
    SetIcon(kColorGroupIcon);
    CheckDlgButton(IDC_AUTO_SORT, m_model.m_autoSort ? 1 : 0);
    // Until a colour is selected the swatch has the colour of the dialog's face and so looks
    // empty.
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    m_swatch->SetColor(RGB(face.Red(), face.Green(), face.Blue()));
    FillMetricCombo(*this, IDC_METRIC, GetColorGroupMetric());
    // The corner buttons and the window's place are worked out from the final sizes, so the layout
    // is settled before either.
    Layout();
    Fit();
    // Each list's corner button at the top-right corner of the list.
    const wxRect upper = m_upper->GetRect();
    if (CStyleButton* corner = m_upper->CreateCornerButtonAt(
            CRect(upper.GetLeft(), upper.GetTop(), upper.GetRight() + 1, upper.GetBottom() + 1)))
        corner->Raise();
    // The lower button is placed in the holder's own coordinates, which start at 0, 0, whereas the
    // upper one uses the list's rectangle within its parent. Without a shown window there is no
    // holder and no button.
    if (wxWindow* holder = m_lower->GetShownWindow() != nullptr ? m_lower->GetShownWindow()->GetParent() : nullptr)
        m_lower->CreateCornerButtonAt(CRect(0, 0, holder->GetClientSize().x, holder->GetClientSize().y));
    // Beside the control pane, clear of the design.
    IMainFrame* frame = GetMainFrameInterface();
    wxWindow* reference = frame != nullptr ? platform::ToWxWindow(frame->GetControlPane()) : nullptr;
    // Without a main frame or a control pane the dialog's parent serves as the reference for the
    // placing.
    if (reference == nullptr)
        reference = GetParent();
    // Fitted to the room below the menus before it is placed there, whenever it is placed.
    if (reference != nullptr)
        PositionWindowBeside(this, reference, true, 2, [this, reference] { FitBelowMenus(reference); });
    // The frame passes on a change of the star's shown side.
    kMsgStarVisibleSideChanged.SetHandler(this, [this](WPARAM, LPARAM) -> LRESULT {
        OnVisibleSideChanged();
        return 1;
    });
    m_ready = true;
    // Marking is polled and not done on each selection change, so several changes within one
    // period of 300 milliseconds cost a single marking.
    SetTimer(kMarkTimer, kMarkPeriod);
    return TRUE;
}

// On a short screen the two lists give up rows: a window taller than the room below the main window's menus
// would be put over them, at the screen's corner, by the window manager.
void CEditColorGroup::FitBelowMenus(wxWindow* reference) {
    constexpr int kTitleBar = 32;
    constexpr int kFewestRows = 60;
    const wxSize outer = GetSize();
    // When the outer height is no larger than the client height, the title bar isn't counted in
    // it, and an assumed height is added instead.
    const int decoration = outer.y > GetClientSize().y ? 0 : kTitleBar;
    // An outer height of 700 with a title bar of 32 to add and a room of 650 gives an excess of
    // 82. Zero or less means that the window fits and the lists keep their size.
    const int excess = outer.y + decoration - GetRoomBelowMenus(reference);
    if (excess <= 0)
        return;
    wxWindow* lowerHolder = m_lower->GetShownWindow() != nullptr ? m_lower->GetShownWindow()->GetParent() : nullptr;
    for (wxWindow* list : {static_cast<wxWindow*>(m_upper), lowerHolder}) {
        if (list == nullptr)
            continue;
        wxSize min = list->GetMinSize();
        // A list without a minimum height of its own starts from its present height.
        if (min.y <= 0)
            min.y = list->GetSize().y;
        // Each list gives up half of the excess, rounded up so that an odd pixel is covered: 82
        // takes 41 from each, 83 takes 42. A list of 150 thus shrinks to 109, but none goes below
        // 60, so on a very short screen the window may stay taller than the room.
        min.y = std::max(kFewestRows, min.y - (excess + 1) / 2);
        list->SetMinSize(min);
    }
    // Shrinks the window to the new minimum sizes; Layout alone would only share out the old
    // height again.
    GetSizer()->SetSizeHints(this);
    Layout();
}

// Refills both lists from the same counted palette, so that their counts agree. It is called after
// each change of the design, the edited sides or the view mode.
void CEditColorGroup::FillLists() {
    const CColorSet counted = m_model.GetCountedPalette();
    // The lists recount what they list: from the beads of the edited sides, as the palette was counted.
    const CEditedSidesDesign design = m_model.GetCountedDesign();
    const int sel = GetListCurSel(IDC_VIEW_MODE);
    // With item data 0, or with nothing selected in the combo, the lower list shows the whole
    // palette in its stored order; any other entry limits it to the used colours. The upper list
    // shows the used ones in either case.
    const bool all = sel < 0 || GetListItemData(IDC_VIEW_MODE, sel) == 0;
    // The lower list keeps its selected colour across a refill, as the upper one keeps its selection.
    const int target = GetTargetIndex();
    m_lower->SetColorSet(counted, all ? LIST_MODE_STORED_ORDER : LIST_MODE_USED, &design);
    // A target that the refilled list no longer holds is not found, and the lower list is then
    // left without a renewed selection.
    if (target >= 0)
        SelectTarget(target);
    m_upper->Fill(counted, LIST_MODE_USED, &design);
}

// Gives a palette index and not a row position, so the result still names the same colour after
// the lower list is sorted. It is -1 with nothing selected, and the first one counts if there are
// several.
int CEditColorGroup::GetTargetIndex() const {
    std::vector<int> indices;
    m_lower->GetSelectedIndices(indices);
    return indices.empty() ? -1 : indices.front();
}

bool CEditColorGroup::SelectTarget(int index) {
    // Searched by position through the palette control, so it works for the list and for the tiles
    // alike. False means that the colour isn't shown.
    for (int position = 0; position < m_lower->GetCount(); ++position)
        if (m_lower->GetRowIndex(position) == index) {
            m_lower->SelectPosition(position);
            return true;
        }
    return false;
}

void CEditColorGroup::UpdateUndoButtons() {
    EnableDlgItem(IDC_UNDO, m_model.CanUndo());
    EnableDlgItem(IDC_REDO, m_model.CanRedo());
}

void CEditColorGroup::OnUpperItemChanged(int item) {
    // A negative item means that no row is current; the swatch then keeps the last colour.
    if (!m_ready || item < 0)
        return;
    if (const CPaletteColor* color = m_upper->GetColorOfItem(item)) {
        m_swatch->SetColor(color->GetColorRef());
        m_swatch->Refresh();
    }
    if (m_model.m_autoSort)
        SortLowerList();
}

void CEditColorGroup::SortLowerList() {
    // The tiles keep their order.
    CColorListCtrl* list = m_lower->GetListCtrlIfShown();
    const CPaletteColor* reference =
        m_upper->GetColorOfItem(m_upper->FindItemOfIndex(m_upper->GetFirstSelectedIndex()));
    // Nothing is sorted while the tiles are shown or while the upper list has no selected colour
    // to measure from.
    if (list == nullptr || reference == nullptr)
        return;
    const CColorListModel& model = list->GetModel();
    // The item data serve as indices into model.Rows() and are compared with the target's palette
    // index as well, so both numberings have to be the same.
    std::vector<int> items;
    for (int item = 0; item < model.GetItemCount(); ++item)
        items.push_back(model.GetItemData(item));
    const int target = GetTargetIndex();
    const CPaletteColor ref = *reference;
    SortItemsByDistance(items, model.Rows(), ref, GetColorGroupMetric());
    // A copy, because model belongs to the very list that FillFromItems is about to fill anew.
    const std::vector<CPaletteColor> rows = model.Rows();
    // Finds where the selected colour has moved to: if the sorted items are 4, 0, 2 and the target
    // is 0, position 1 is selected. -1 leaves nothing selected when the target isn't among them.
    const auto selected = std::find(items.begin(), items.end(), target);
    list->FillFromItems(rows, items, selected == items.end() ? -1 : static_cast<int>(selected - items.begin()));
    // Back to the top, where the new order begins.
    if (list->GetItemCount() > 0)
        list->EnsureVisible(0, false);
}

void CEditColorGroup::MarkSelected() {
    const std::vector<int> selection = m_upper->GetSelectedIndices();
    // The timer calls this several times a second, so a selection that is already marked ends
    // here, before the busy cursor shows. An empty selection leaves the earlier marks as they are.
    if (selection.empty() || selection == m_model.GetMarkedSelection())
        return;
    wxBusyCursor wait;
    m_model.MarkSelected(selection);
}

void CEditColorGroup::OnTimer(UINT id) {
    if (id == kMarkTimer && m_ready && m_model.m_showSelected)
        MarkSelected();
}

void CEditColorGroup::OnBeadRightClick(const CBeadHit& hit) {
    // Only a place for GetClickedColor to write to; its first value is never used, as a false
    // result leaves the method.
    CPaletteColor color(CRgbColor(0), CString());
    if (!m_model.GetClickedColor(hit, color))
        return;
    // The old selection goes before the clicked colour is looked up, so a colour missing from the
    // first part's palette leaves the upper list with nothing selected.
    m_upper->DeselectAll();
    const CPattern& design = m_host.GetDesign();
    const int index = design.HasParts() ? design.GetPart(0).m_palette.FindColorIndexByMfg(color.m_mfgCode) : -1;
    if (index >= 0 && m_upper->SelectIndex(index, false))
        m_upper->SetFocus();
    // Marks the clicked colour at once instead of waiting for the next timer tick.
    if (m_model.m_showSelected && m_ready)
        MarkSelected();
}

void CEditColorGroup::OnDesignChanged() {
    if (m_ready)
        FillLists();
}

void CEditColorGroup::OnVisibleSideChanged() {
    // With both sides edited the counts don't depend on the side shown, so only the one-sided mode
    // needs a refill.
    if (!m_model.m_bothSides)
        FillLists();
}

BOOL CEditColorGroup::OnCommand(UINT id, UINT code) {
    if (id == IDC_VIEW_MODE && code == CBN_SELCHANGE) {
        FillLists();
        return TRUE;
    }
    if (id == IDC_METRIC && code == CBN_SELCHANGE) {
        // Stored even while automatic sorting is off, so that the next sort uses the new metric.
        SetColorGroupMetric(GetMetricComboValue(*this, IDC_METRIC));
        if (m_model.m_autoSort)
            SortLowerList();
        return TRUE;
    }
    // The combos' own notifications are dealt with above, because this test passes all codes but a
    // click to the base class.
    if (code != BN_CLICKED)
        return CDialog::OnCommand(id, code);
    switch (id) {
    case IDC_APPLY: {
        // Noted before FillLists rebuilds the lists, then selected again in both. With no target
        // selected it is -1, and the model's answer decides whether anything is refreshed.
        const int target = GetTargetIndex();
        if (m_model.Apply(m_upper->GetSelectedIndices(), target)) {
            UpdateUndoButtons();
            FillLists();
            m_upper->SelectIndex(target, false);
            SelectTarget(target);
        }
        return TRUE;
    }
    case IDC_UPPER_COLUMNS:
        m_upper->ChooseColumns();
        return TRUE;
    case IDC_LOWER_COLUMNS:
        // Only the list has columns to choose; while the tiles are shown the pointer is null and
        // the button does nothing.
        if (CColorListCtrl* list = m_lower->GetListCtrlIfShown())
            list->ChooseColumns();
        return TRUE;
    case IDC_UPPER_FIND:
        ShowFindBeadDialog(GetColorListFinder(m_upper));
        return TRUE;
    case IDC_LOWER_FIND:
        ShowFindBeadDialog(GetColorListFinder(m_lower->GetListCtrlIfShown()));
        return TRUE;
    case IDC_UNDO:
    case IDC_REDO:
        // The lists and buttons are refreshed only if the chosen step reports that it was carried
        // out.
        if (id == IDC_UNDO ? m_model.Undo() : m_model.Redo()) {
            UpdateUndoButtons();
            FillLists();
        }
        return TRUE;
    case IDC_SHOW_SELECTED:
        m_model.SetShowSelected(IsDlgButtonChecked(IDC_SHOW_SELECTED) != 0, m_upper->GetSelectedIndices());
        return TRUE;
    case IDC_AUTO_SORT:
        // Ticking the box doesn't sort by itself; the lower list is ordered at the next upper
        // selection or change of metric.
        m_model.m_autoSort = IsDlgButtonChecked(IDC_AUTO_SORT) != 0;
        return TRUE;
    case IDC_BOTH_SIDES:
        m_model.m_bothSides = IsDlgButtonChecked(IDC_BOTH_SIDES) != 0;
        // The counts come from the edited sides, so a change of sides changes both lists.
        FillLists();
        return TRUE;
    default:
        return CDialog::OnCommand(id, code);
    }
}

void CEditColorGroup::OnOK() {
    // Done before Close, while the list controls still exist.
    StoreColumnWidths();
    m_model.OnOK();
    Close(IDOK);
}

void CEditColorGroup::OnCancel() {
    // A second call during closing must not reach the model, where it would cancel after the
    // window's outcome is settled.
    if (m_closing)
        return;
    StoreColumnWidths();
    m_model.OnCancel();
    Close(IDCANCEL);
}

void CEditColorGroup::StoreColumnWidths() {
    m_upper->StoreColumnWidths();
    // Asks for the list control itself and not for the list if shown, so the lower widths aren't
    // skipped because the tiles are in view.
    if (CColorListCtrl* list = m_lower->GetColorListCtrl())
        list->StoreColumnWidths();
}

void CEditColorGroup::Close(int result) {
    if (m_closing)
        return;
    // The flags are set, the timer stopped and the slot cleared before the window goes, so that no
    // tick or late call works on a window being destroyed. Nothing of the object is used after
    // DestroyWindow, and only a modal run passes the result on.
    m_closing = true;
    m_ready = false;
    KillTimer(kMarkTimer);
    m_slot.Clear();
    if (IsModeless())
        DestroyWindow();
    else
        EndDialog(result);
}
