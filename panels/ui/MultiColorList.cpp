/*
 * Extends the colour list in two ways, with several selected rows or with a check box per row, and
 * adapts either kind for the bead finder. Both lists keep their marks as sets of palette indices
 * beside the base list, which itself has a single selected row, and translate between rows and
 * indices when drawing, clicking or reporting. In the multiple list a mouse press first records
 * the keys held, then OnRowClick hands them to ClickItem; keyboard moves arrive as a list box
 * event instead. Fill must rebuild the rows before it drops the marks whose colours are no longer
 * shown.
 */
#include "panels/ui/MultiColorList.h"

#include "palette/ColorCellText.h"
#include "palette/ColorSet.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "view/ui/ColorPanels.h"

#include <wx/clntdata.h>
#include <wx/utils.h>

#include <algorithm>

CMultiColorList::CMultiColorList(wxWindow* parent, UINT controlId, const wxSize& size, const CString& valueName,
                                 bool keepSelection, int listKind)
    : CColorListCtrl(parent, controlId, wxDefaultPosition, size, valueName, keepSelection, listKind) {
    // The rows' selection is kept here by palette index; the painted list under it follows one row.
    SetMultipleSelection(false);
    // These run before the list's own handlers: a click on the rows is taken by OnRowClick with the keys held
    // now, a key that moves the row leaves that row alone selected.
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        // Presses on the header or on a greyed list do not count as row clicks. With a header 20
        // pixels high, y = 15 is refused and y = 20 accepted.
        m_inClick = !IsGreyed() && !(HasHeader() && event.GetY() < GetHeaderHeight());
        m_clickCtrl = event.ControlDown();
        m_clickShift = event.ShiftDown();
        event.Skip();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        // Lowers the flag in case a press never reached OnRowClick; left up, it would make the
        // handler below ignore keyboard moves.
        m_inClick = false;
        event.Skip();
    });
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
        // During a click this event is ignored, because ClickItem updates the set with Ctrl and
        // Shift taken into account and a plain assignment here would lose the other rows.
        if (!m_inClick && event.GetInt() >= 0) {
            m_selected = {GetIndexOfItem(event.GetInt())};
            m_anchor = event.GetInt();
            Changed(event.GetInt());
        }
        event.Skip();
    });
}

void CMultiColorList::Fill(const CColorSet& set, int listMode, const IPaletteDesign* design) {
    SetListMode(listMode);
    FillList(set, design);
    std::set<int> kept;
    for (int index : m_selected)
        if (FindItemOfIndex(index) >= 0)
            kept.insert(index);
    // A selected colour without a row after the refill is forgotten and does not come back with a
    // later one. The anchor is a row number, which may now stand for another colour, so it is
    // reset.
    m_selected.swap(kept);
    m_anchor = -1;
    Invalidate();
}

// A row without a palette entry gives -1, which callers treat as no colour.
int CMultiColorList::GetIndexOfItem(int item) const {
    return GetModel().GetItemEntry(item) != nullptr ? GetModel().GetItemData(item) : -1;
}

// A linear search from the top, so its cost grows with the number of rows.
int CMultiColorList::FindItemOfIndex(int index) const {
    for (int item = 0; item < GetItemCount(); ++item)
        if (GetIndexOfItem(item) == index)
            return item;
    return -1;
}

const CPaletteColor* CMultiColorList::GetColorOfItem(int item) const {
    return GetModel().GetItemEntry(item);
}

// Walks the rows, not the set, so the result follows the display order: rows showing 7, 2, 5 with
// 2 and 7 selected give 7, 2, where the set would give 2, 7.
std::vector<int> CMultiColorList::GetSelectedIndices() const {
    std::vector<int> indices;
    for (int item = 0; item < GetItemCount(); ++item)
        if (m_selected.count(GetIndexOfItem(item)) != 0)
            indices.push_back(GetIndexOfItem(item));
    return indices;
}

int CMultiColorList::GetFirstSelectedIndex() const {
    const std::vector<int> indices = GetSelectedIndices();
    return indices.empty() ? -1 : indices.front();
}

// An index with no row returns false before anything is touched. Otherwise the row also becomes
// the anchor for the next Shift click.
bool CMultiColorList::SelectIndex(int index, bool keepOthers) {
    const int item = FindItemOfIndex(index);
    if (item < 0)
        return false;
    if (!keepOthers)
        m_selected.clear();
    m_selected.insert(index);
    m_anchor = item;
    SelectItem(item);
    EnsureVisible(item, false);
    Changed(item);
    return true;
}

// Replaces the selection, leaving out indices that have no row. The handler gets the row of the
// last index found: for 4, 9, 6 with 9 not shown, that is the row of 6, and -1 if none is found.
void CMultiColorList::SelectIndices(const std::vector<int>& indices) {
    m_selected.clear();
    int last = -1;
    for (int index : indices) {
        const int item = FindItemOfIndex(index);
        if (item >= 0) {
            m_selected.insert(index);
            last = item;
        }
    }
    Changed(last);
}

// An empty selection returns early, so the handler is not called for nothing. With the anchor
// gone, the next Shift click acts as a plain one.
void CMultiColorList::DeselectAll() {
    if (m_selected.empty())
        return;
    m_selected.clear();
    m_anchor = -1;
    Changed(-1);
}

void CMultiColorList::ClickItem(int item, bool ctrl, bool shift) {
    const int index = GetIndexOfItem(item);
    if (index < 0)
        return;
    // The run includes both ends and may go upwards, hence min and max. The anchor stays put, so
    // further Shift clicks measure from the same row: with anchor 2, a click on 5 selects 2 to 5,
    // and then one on 1 selects 1 to 2. Ctrl with Shift adds the run to what is already selected.
    if (shift && m_anchor >= 0 && m_anchor < GetItemCount()) {
        if (!ctrl)
            m_selected.clear();
        for (int row = std::min(m_anchor, item); row <= std::max(m_anchor, item); ++row)
            m_selected.insert(GetIndexOfItem(row));
    } else if (ctrl) {
        // erase returns 0 when the index was not in the set, so this one test toggles it.
        if (!m_selected.erase(index))
            m_selected.insert(index);
        m_anchor = item;
    } else {
        m_selected = {index};
        m_anchor = item;
    }
    SelectItem(item);
    Changed(item);
}

// The flag is lowered only after ClickItem, so a list box event raised while it selects the row
// cannot collapse the selection to one row. It is also lowered for a click below the rows, where
// item is negative.
void CMultiColorList::OnRowClick(const CPoint& point, int item) {
    CColorListCtrl::OnRowClick(point, item);
    if (m_inClick && item >= 0)
        ClickItem(item, m_clickCtrl, m_clickShift);
    m_inClick = false;
}

// The base list's selected bit is replaced by membership in m_selected, and the other state bits
// pass through. If the base has row 3 selected but the set holds rows 1 and 2, only those two are
// drawn as selected.
void CMultiColorList::DrawItem(CDC* dc, const CRect& rect, int item, UINT state) {
    const UINT selected = m_selected.count(GetIndexOfItem(item)) != 0 ? LVIS_SELECTED : 0;
    CColorListCtrl::DrawItem(dc, rect, item, (state & ~LVIS_SELECTED) | selected);
}

// Repaints the whole list, since one click can change many rows. The handler is optional.
void CMultiColorList::Changed(int item) {
    Invalidate();
    if (m_selectionChanged)
        m_selectionChanged(item);
}

CCheckColorList::CCheckColorList(wxWindow* parent, UINT controlId, const wxSize& size, const CString& valueName,
                                 bool keepSelection, int listKind)
    : CColorListCtrl(parent, controlId, wxDefaultPosition, size, valueName, keepSelection, listKind) {
    // One row is selected; the checks mark the chosen colours.
    SetMultipleSelection(false);
    // Space checks the selected row, as a check-box list does.
    Bind(wxEVT_CHAR, [this](wxKeyEvent& event) {
        // GetNextItem gives -1 when no row is selected; Space is then passed on like other keys.
        const int item = GetNextItem(-1, LVNI_SELECTED);
        if (event.GetKeyCode() == WXK_SPACE && item >= 0)
            SetItemChecked(item, !IsItemChecked(item));
        else
            event.Skip();
    });
}

// Only checks whose colours have a row after the refill are kept; the rest are forgotten, even if
// a later fill shows those colours again.
void CCheckColorList::Fill(const CColorSet& set, int listMode, const IPaletteDesign* design) {
    SetListMode(listMode);
    FillList(set, design);
    std::set<int> kept;
    for (int item = 0; item < GetItemCount(); ++item)
        if (m_checked.count(GetIndexOfItem(item)) != 0)
            kept.insert(GetIndexOfItem(item));
    m_checked.swap(kept);
    Invalidate();
}

int CCheckColorList::GetIndexOfItem(int item) const {
    return GetModel().GetItemEntry(item) != nullptr ? GetModel().GetItemData(item) : -1;
}

bool CCheckColorList::IsItemChecked(int item) const {
    return m_checked.count(GetIndexOfItem(item)) != 0;
}

// A row without a palette entry cannot be checked, so -1 never enters the set from here.
void CCheckColorList::SetItemChecked(int item, bool checked) {
    const int index = GetIndexOfItem(item);
    if (index < 0)
        return;
    if (checked)
        m_checked.insert(index);
    else
        m_checked.erase(index);
    Invalidate();
}

void CCheckColorList::SetAllChecked(bool checked) {
    m_checked.clear();
    // The loop condition includes checked, so a call with false stops after clearing the set.
    for (int item = 0; checked && item < GetItemCount(); ++item)
        m_checked.insert(GetIndexOfItem(item));
    Invalidate();
}

std::vector<int> CCheckColorList::GetCheckedIndices() const {
    std::vector<int> indices;
    for (int item = 0; item < GetItemCount(); ++item)
        if (IsItemChecked(item))
            indices.push_back(GetIndexOfItem(item));
    return indices;
}

// For a row from (0, 40) to (200, 58) and a swatch 30 wide, left is 34 and top is 40 + (18 - 13) /
// 2 = 42, so the box spans 34 to 47 by 42 to 55. Drawing and hit testing both use this rectangle,
// so they cannot drift apart.
CRect CCheckColorList::GetCheckBoxRect(const CRect& row) const {
    // Right of the first column's swatch, where the right-aligned text leaves room.
    constexpr int kBox = 13;
    const int left = row.left + GetSwatchWidth() + 4;
    const int top = row.top + (row.Height() - kBox) / 2;
    return CRect(left, top, left + kBox, top + kBox);
}

// The first value is the width taken after the swatch: 4 pixels of gap plus the 13 of the box, 17
// for any row.
CColorListCtrl::CFirstColumnMarks CCheckColorList::GetFirstColumnMarks(const CRect& row) const {
    return {GetCheckBoxRect(row).right - (row.left + GetSwatchWidth()), 0};
}

// The base draws the row first, since its painting would otherwise cover the box.
void CCheckColorList::DrawItem(CDC* dc, const CRect& rect, int item, UINT state) {
    CColorListCtrl::DrawItem(dc, rect, item, state);
    const CRect box = GetCheckBoxRect(rect);
    dc->FillSolidRect(&box, RGB(255, 255, 255));
    CPen frame(PS_SOLID, 1, RGB(96, 96, 96));
    CPen* old = dc->SelectObject(&frame);
    // The rectangle's right and bottom edges are exclusive, so the frame runs at right - 1 and
    // bottom - 1.
    dc->MoveTo(box.left, box.top);
    dc->LineTo(box.right - 1, box.top);
    dc->LineTo(box.right - 1, box.bottom - 1);
    dc->LineTo(box.left, box.bottom - 1);
    dc->LineTo(box.left, box.top);
    if (IsItemChecked(item)) {
        CPen tick(PS_SOLID, 2, RGB(0, 0, 0));
        dc->SelectObject(&tick);
        dc->MoveTo(box.left + 3, box.top + 6);
        dc->LineTo(box.left + 5, box.top + 9);
        dc->LineTo(box.left + 10, box.top + 3);
    }
    dc->SelectObject(old);
}

// The base call comes first, so the row gets its normal click handling; the check changes only if
// the point lies in the box.
void CCheckColorList::OnRowClick(const CPoint& point, int item) {
    CColorListCtrl::OnRowClick(point, item);
    CRect row;
    if (item >= 0 && GetItemRect(item, &row) && GetCheckBoxRect(row).PtInRect(point))
        SetItemChecked(item, !IsItemChecked(item));
}

namespace {

// Answers the bead finder's questions from the list on each call and stores nothing but the list
// pointer, so sorting or refilling cannot leave it out of date.
class CColorListFinder : public IFindBeadList, public wxClientData {
public:
    explicit CColorListFinder(CColorListCtrl* list) : m_list(list) {}

    int GetRowCount() const override { return m_list->GetItemCount(); }
    int GetSelectedRow() const override {
        if (const auto* multi = dynamic_cast<const CMultiColorList*>(m_list))
            return multi->FindItemOfIndex(multi->GetFirstSelectedIndex());
        return m_list->GetNextItem(-1, LVNI_SELECTED);
    }
    // A multiple list goes through SelectIndex, which drops the other rows and tells the selection
    // handler; SelectItem alone would leave m_selected behind.
    void SelectShowFocus(int row) override {
        if (auto* multi = dynamic_cast<CMultiColorList*>(m_list))
            multi->SelectIndex(multi->GetIndexOfItem(row), false);
        else
            m_list->SelectItem(row);
        m_list->EnsureVisible(row, false);
        m_list->SetFocus();
    }
    std::vector<int> GetShownColumns() const override {
        std::vector<int> ids;
        for (const CColumnInfo& column : m_list->GetViewParams().m_columns)
            ids.push_back(column.m_id);
        return ids;
    }
    // columnPosition counts the shown columns, so it is mapped to a column id first: with ids 4,
    // 1, 6 shown, position 2 means column 6. A row without an entry or a position out of range
    // returns false and leaves text untouched.
    bool GetRowText(int row, int columnPosition, CString& text) const override {
        const CPaletteColor* entry = m_list->GetModel().GetItemEntry(row);
        const std::vector<int> ids = GetShownColumns();
        if (entry == nullptr || columnPosition < 0 || columnPosition >= static_cast<int>(ids.size()))
            return false;
        text = FormatColorCell(*entry, ids[static_cast<size_t>(columnPosition)]);
        return true;
    }
    wxWindow* GetListWindow() override { return m_list; }
    // Only the corner is converted; the size is the same on screen. A row with no rectangle gives
    // an empty one.
    CRect GetRowScreenRect(int row) override {
        CRect rect;
        if (!m_list->GetItemRect(row, &rect))
            return CRect();
        const wxPoint origin = m_list->ClientToScreen(wxPoint(rect.left, rect.top));
        return CRect(origin.x, origin.y, origin.x + rect.Width(), origin.y + rect.Height());
    }

private:
    CColorListCtrl* m_list;
};

} // namespace

// The first call creates the finder and later calls return the same one. SetClientObject passes
// ownership to the list window, so callers must not delete it or keep it longer than the window. A
// null list gives null.
IFindBeadList* GetColorListFinder(CColorListCtrl* list) {
    if (list == nullptr)
        return nullptr;
    // The window's client object goes after its child windows, the finder among them, which still ask for it.
    if (auto* finder = dynamic_cast<CColorListFinder*>(list->wxEvtHandler::GetClientObject()))
        return finder;
    auto* finder = new CColorListFinder(list);
    list->wxEvtHandler::SetClientObject(finder);
    return finder;
}
