/*
 * Keeps a list and a tile view on the same rectangle and directs row, selection and search calls
 * to the one being shown. The mode is stored in the list's view parameters, so GetViewMode asks
 * m_list and gives 0 when there is no list. m_set holds the colours last given, and SetViewMode
 * rebuilds the list from it when the tiles are left. The parent owns both windows and may destroy
 * them first, so their pointers can turn null during this object's life. Create has to run before
 * there is anything to show.
 */
#include "panels/ui/PaletteCtrl.h"

#include "controls/ui/StyleButtonWindows.h"
#include "panels/ColorListPainting.h"
#include "panels/ui/ColorListBox.h"
#include "panels/ui/ColorListBoxParDlg.h"
#include "panels/ui/ColorListCtrlDrag.h"
#include "view/ui/FindBeadDlg.h"

#include <algorithm>
#include <utility>

CPaletteCtrl::CPaletteCtrl(const CString& valueName, bool keepSelection, int listKind, bool multiSelect)
    : m_valueName(valueName), m_keepSelection(keepSelection), m_listKind(listKind), m_multiSelect(multiSelect) {}

CPaletteCtrl::~CPaletteCtrl() {
    // The windows are the parent's; they may outlive this object and must not call back into it.
    *m_self = nullptr;
    // Undoes the link made in Create. The destroy handlers need no unbinding, because their shared
    // copy of m_self now reads null.
    if (m_list != nullptr)
        m_list->SetPaletteCtrl(nullptr);
}

// The list is made first: the tile view takes its swatch style from the list's parameters, and
// ShowShownWindow needs the list's mode.
bool CPaletteCtrl::Create(wxWindow* parent, UINT listId, const CRect& rect) {
    const wxPoint pos(rect.left, rect.top);
    // An empty or inverted rectangle still gives a size of at least 1: left 10 and right 4 make a
    // width of -6, which becomes 1. In wxWidgets a size of -1 would mean the default size.
    const wxSize size(std::max(1, static_cast<int>(rect.Width())), std::max(1, static_cast<int>(rect.Height())));
    m_list = new CColorListCtrlDrag(parent, listId, pos, size, m_valueName, m_keepSelection, m_listKind);
    m_list->ApplyViewParameters();
    m_list->SetPaletteCtrl(this);
    // The handler holds the shared m_self and not `this`, so it can run after this object has
    // gone. Destroy events also travel up from child windows, hence the check that the list itself
    // is the one going.
    m_list->Bind(wxEVT_DESTROY, [self = m_self](wxWindowDestroyEvent& event) {
        event.Skip();
        if (*self != nullptr && event.GetEventObject() == (*self)->m_list)
            (*self)->m_list = nullptr;
    });
    m_box = new CColorListBox(parent, kTileViewId, pos, size, m_valueName);
    m_box->SetSwatchStyle(&m_list->GetViewParams().m_swatchStyle);
    m_box->GetModel().SetMultiSelect(m_multiSelect);
    m_box->Bind(wxEVT_DESTROY, [self = m_self](wxWindowDestroyEvent& event) {
        event.Skip();
        if (*self != nullptr && event.GetEventObject() == (*self)->m_box)
            (*self)->m_box = nullptr;
    });
    ShowShownWindow();
    return true;
}

// The hidden window is moved as well, so that a change of mode shows it in the right place.
void CPaletteCtrl::MoveWindow(const CRect& rect) {
    const wxRect r(rect.left, rect.top, std::max(1, static_cast<int>(rect.Width())),
                   std::max(1, static_cast<int>(rect.Height())));
    if (m_list != nullptr)
        m_list->SetSize(r);
    if (m_box != nullptr)
        m_box->SetSize(r);
    // Once TakeCornerButton has handed the button over, its new owner places it and this step is
    // skipped.
    if (m_list != nullptr && m_list->GetCornerButton() != nullptr && !m_cornerPlacedByOwner) {
        const CRect button = GetCornerButtonRect(rect);
        m_list->GetCornerButton()->SetSize(button.left, button.top, button.Width(), button.Height());
    }
}

int CPaletteCtrl::GetViewMode() const {
    return m_list != nullptr ? m_list->GetViewParams().m_viewMode : 0;
}

// The list has to exist when this is called, since a reference cannot stand for a missing one.
IListCtrlCalls& CPaletteCtrl::GetListCtrl() {
    return *m_list;
}

// This method and the two after it address the tile view whatever the mode is.
int CPaletteCtrl::GetListBoxCurSel() const {
    return m_box != nullptr ? m_box->GetSelection() : -1;
}

void CPaletteCtrl::SetListBoxCurSel(int row) {
    if (m_box != nullptr)
        m_box->SetSelection(row);
}

CString CPaletteCtrl::GetListBoxText(int row) const {
    const CPaletteColor* entry = m_box != nullptr ? m_box->GetModel().GetItemEntry(row) : nullptr;
    return entry != nullptr ? entry->m_mfgCode : CString();
}

CColorListCtrl* CPaletteCtrl::GetListCtrlIfShown() const {
    return GetViewMode() == 2 ? nullptr : m_list;
}

// The casts bring both branches to one type, as the conditional operator needs.
wxWindow* CPaletteCtrl::GetShownWindow() const {
    return GetViewMode() == 2 ? static_cast<wxWindow*>(m_box) : static_cast<wxWindow*>(m_list);
}

void CPaletteCtrl::ShowShownWindow() {
    const bool tiles = GetViewMode() == 2;
    if (m_box != nullptr)
        m_box->Show(tiles);
    if (m_list != nullptr) {
        m_list->Show(!tiles);
        // Raised after the list is shown, so that the list does not cover it.
        if (m_list->GetCornerButton() != nullptr)
            m_list->GetCornerButton()->Raise();
    }
}

// Takes modes 0 to 2. The current mode, a mode outside that range or a missing window leaves
// everything as it is.
void CPaletteCtrl::SetViewMode(int mode) {
    if (m_list == nullptr || m_box == nullptr || mode < 0 || mode > 2 || mode == GetViewMode())
        return;
    // Read before the next line overwrites the mode, because GetViewMode looks at that same field.
    const bool wasTiles = GetViewMode() == 2;
    m_list->GetViewParams().m_viewMode = mode;
    if (mode == 2) {
        // The tiles take the list's rows, item data and selected colour.
        m_box->GetModel().FillFromListCtrl(m_list->GetModel(), m_list->GetNextItem(-1, LVNI_SELECTED));
        m_box->Refill();
    } else if (wasTiles) {
        // Coming back from the tiles, the list is rebuilt from m_set, with the tiles' item data as
        // indices into it and their selection carried over. Between modes 0 and 1 the list keeps
        // its rows, so the branch below only changes the style.
        m_list->FillFromItems(m_set.m_colors, m_box->GetModel().ItemData(), m_box->GetSelection());
    } else {
        m_list->ApplyViewStyle();
    }
    ShowShownWindow();
    // The shown window keeps the enabled state the other had.
    Enable(m_enabled);
}

// The set is used for the fill first and moved into m_set afterwards; moved earlier, the fill
// would read an emptied set. With tiles, a mode other than the two handled returns early and
// leaves both the tiles and m_set unchanged.
void CPaletteCtrl::SetColorSet(CColorSet set, int listMode, const IPaletteDesign* design) {
    if (m_list == nullptr || m_box == nullptr)
        return;
    if (GetViewMode() != 2) {
        m_list->SetListMode(listMode);
        m_list->FillList(set, design);
        // The set given is kept with the list's rows, written over its own colours.
        m_set = std::move(set);
        m_set.m_colors = m_list->GetModel().Rows();
        return;
    }
    if (listMode == LIST_MODE_USED)
        m_box->GetModel().FillUsedColors(set, design);
    else if (listMode == LIST_MODE_STORED_ORDER)
        m_box->GetModel().FillStoredOrder(set);
    else
        return;
    m_set = std::move(set);
    m_box->Refill();
}

// Unlike SetColorSet, this keeps the given set as it came and does not write the list's rows back
// over its colours.
void CPaletteCtrl::ShowPickedOrOther(const CColorSet& set, bool used) {
    if (m_list == nullptr || m_box == nullptr)
        return;
    m_set = set;
    if (GetViewMode() != 2) {
        m_list->FillUsedOrOther(set, used);
        return;
    }
    m_box->GetModel().FillPickedColors(set);
    m_box->Refill();
}

// Empties both windows, the hidden one too, while m_set keeps its colours.
void CPaletteCtrl::Clear() {
    if (m_list != nullptr)
        m_list->ClearItems();
    if (m_box != nullptr) {
        m_box->GetModel().Clear();
        m_box->Refill();
    }
}

int CPaletteCtrl::GetCount() const {
    if (GetViewMode() == 2)
        return m_box != nullptr ? m_box->GetCount() : 0;
    return m_list != nullptr ? m_list->GetItemCount() : 0;
}

const CPaletteColor* CPaletteCtrl::GetRow(int position) const {
    if (GetViewMode() == 2)
        return m_box != nullptr ? m_box->GetModel().GetItemEntry(position) : nullptr;
    return m_list != nullptr ? m_list->GetModel().GetItemEntry(position) : nullptr;
}

// A position counts shown rows, and the result is the item's palette index: if the rows carry 4, 9
// and 2, position 1 gives 9. A row found by GetRow also proves that the shown window exists, so
// the last line can use it without a test.
int CPaletteCtrl::GetRowIndex(int position) const {
    if (GetRow(position) == nullptr)
        return -1;
    return GetViewMode() == 2 ? m_box->GetModel().GetItemData(position) : m_list->GetModel().GetItemData(position);
}

// With no selection or no window the position is -1, GetRow gives null, and both outputs stay
// untouched.
bool CPaletteCtrl::CopySelectedEntry(CPaletteColor& entry, int* position) const {
    const int selected = GetViewMode() == 2 ? (m_box != nullptr ? m_box->GetSelection() : -1)
                                            : (m_list != nullptr ? m_list->GetNextItem(-1, LVNI_SELECTED) : -1);
    const CPaletteColor* row = GetRow(selected);
    if (row == nullptr)
        return false;
    entry = *row;
    if (position != nullptr)
        *position = selected;
    return true;
}

void CPaletteCtrl::GetSelectedPositions(std::vector<int>& positions) const {
    positions.clear();
    if (GetViewMode() == 2) {
        if (m_box != nullptr)
            positions = m_box->GetModel().GetSelectedPositions();
        return;
    }
    if (m_list == nullptr)
        return;
    // Each search starts after the last item found, and a negative result ends the loop. With rows
    // 2 and 5 selected, the calls start from -1, 2 and 5, and positions becomes 2, 5.
    for (int item = m_list->GetNextItem(-1, LVNI_SELECTED); item >= 0; item = m_list->GetNextItem(item, LVNI_SELECTED))
        positions.push_back(item);
}

void CPaletteCtrl::GetSelectedIndices(std::vector<int>& indices) const {
    std::vector<int> positions;
    GetSelectedPositions(positions);
    indices.clear();
    for (int position : positions)
        if (GetRow(position) != nullptr)
            indices.push_back(GetRowIndex(position));
}

void CPaletteCtrl::SelectPosition(int position) {
    if (GetViewMode() == 2) {
        if (m_box != nullptr)
            m_box->SetSelection(position);
        return;
    }
    if (m_list == nullptr)
        return;
    // In the list, a position outside the rows clears the selection, so -1 can be passed to select
    // nothing.
    if (position < 0 || position >= m_list->GetItemCount()) {
        ClearSelection();
        return;
    }
    m_list->SelectItem(position);
    m_list->EnsureVisible(position, false);
}

bool CPaletteCtrl::SelectMfg(const CString& code) {
    if (GetViewMode() == 2) {
        if (m_box == nullptr)
            return false;
        m_box->GetModel().SelectByMfgText(code);
        m_box->Refill();
        return true;
    }
    return m_list != nullptr && m_list->SelectItemByMfgCode(code);
}

void CPaletteCtrl::ClearSelection() {
    if (GetViewMode() == 2) {
        if (m_box != nullptr)
            m_box->SetSelection(-1);
    } else if (m_list != nullptr) {
        m_list->DeselectAll();
    }
}

int CPaletteCtrl::FindNearestColor(COLORREF color, CPaletteColor* out) const {
    if (GetViewMode() == 2)
        return m_box != nullptr ? m_box->GetModel().FindNearestColor(color, out) : 0;
    return m_list != nullptr ? m_list->GetModel().FindNearestColor(color, out) : 0;
}

void CPaletteCtrl::ChooseColumns(wxWindow* parent) {
    if (CColorListCtrl* list = GetListCtrlIfShown()) {
        list->ChooseColumns();
        return;
    }
    if (m_box == nullptr)
        return;
    // Measured before ApplyViewParams runs, so the dialog gets the width from before that call.
    const int clientWidth = m_box->GetClientSize().x;
    m_box->ApplyViewParams(); // cuts the tile width to the client first
    CColorListBoxParDlg dialog(*m_box, clientWidth, parent);
    dialog.DoModal();
}

// Greys both windows and remembers the state, which SetViewMode applies again after a switch.
void CPaletteCtrl::Enable(bool enable) {
    m_enabled = enable;
    if (m_list != nullptr)
        m_list->SetGreyed(!enable);
    if (m_box != nullptr)
        m_box->SetGreyed(!enable);
}

void CPaletteCtrl::SetNotifyWindow(wxWindow* window) {
    if (m_list != nullptr)
        m_list->SetNotifyWindow(window);
}

void CPaletteCtrl::SetMessageWindow(wxWindow* window) {
    if (m_list != nullptr)
        m_list->SetMessageWindow(window);
    if (m_box != nullptr)
        m_box->SetMessageWindow(window);
}

CStyleButton* CPaletteCtrl::CreateCornerButtonAt(const CRect& control) {
    if (m_list == nullptr)
        return nullptr;
    CStyleButton* button = m_list->CreateCornerButtonAt(control);
    button->Raise();
    return button;
}

wxWindow* CPaletteCtrl::TakeCornerButton(wxWindow* parent) {
    CStyleButton* old = m_list != nullptr ? m_list->GetCornerButton() : nullptr;
    if (old == nullptr || parent == nullptr)
        return nullptr;
    // Made anew on its new parent: a window moved to another parent is shown only at the next idle time, which
    // lays out and paints that parent a second time.
    const wxRect was = old->GetRect();
    CStyleButton* button = m_list->CreateCornerButtonAt(CRect(0, 0, 0, 0), parent);
    button->SetSize(was);
    button->Raise();
    // From here on MoveWindow leaves the button where its owner puts it.
    m_cornerPlacedByOwner = true;
    return button;
}

void CPaletteCtrl::SetBackgroundShade(int shade) {
    if (m_list != nullptr)
        m_list->SetBackgroundShade(shade);
}

