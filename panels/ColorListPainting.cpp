/*
 * Computes colours, rectangles and click results for a colour list and draws its contour, colour
 * and symbol cells into a caller's CDC. The geometry and colour helpers hold no state, so the
 * caller passes widths, scroll offset and selection each time. Row drags and usage clicks change
 * the CColorListModel handed in and report the result through the return value or the out
 * parameters. The column chooser at the end keeps two lists of its own and moves entries between
 * them until the caller reads the chosen columns back.
 */
#include "panels/ColorListPainting.h"

#include "palette/PaletteColor.h"
#include "panels/ColorListModel.h"
#include "platform/dc/DC.h"

#include <algorithm>

// Equal numbers are no shortage: 10 counted with 10 assigned gives false. `back` is not written on
// that path, so the caller must have set it beforehand.
bool GetDeficitColors(const CPaletteColor& row, COLORREF& text, COLORREF& back) {
    if (row.m_count > row.m_assignedQty) {
        text = kDeficitTextColor;
        back = kDeficitBackColor;
        return true;
    }
    text = RGB(0, 0, 0);
    return false;
}

// Both sides must exceed twice the inset so that at least one pixel of colour remains: 5 x 5 takes
// 2 and leaves 1 x 1, 4 x 10 takes 1 and leaves 2 x 8.
int GetContourInset(const CRect& cell) {
    if (cell.Width() > 4 && cell.Height() > 4)
        return 2;
    if (cell.Width() > 2 && cell.Height() > 2)
        return 1;
    return 0;
}

void PaintContourCell(CDC* dc, const CRect& cell, COLORREF contour, COLORREF color) {
    dc->FillSolidRect(&cell, contour);
    const int inset = GetContourInset(cell);
    // A cell too small for an inset stays entirely in the contour colour.
    if (inset == 0)
        return;
    CRect inner = cell;
    inner.DeflateRect(inset, inset);
    dc->FillSolidRect(&inner, color);
}

void PaintColorCell(CDC* dc, const CRect& cell, COLORREF color) {
    dc->FillSolidRect(&cell, color);
}

COLORREF GetSymbolCellBack(bool focused, bool firstSelected, COLORREF highlight, COLORREF backColor) {
    // Focus wins over selection when an item has both.
    return focused ? highlight : firstSelected ? kSelectedSymbolBack : backColor;
}

COLORREF GetSymbolTextColor(COLORREF back) {
    // The plain channel sum runs from 0 to 765 and is cut near its middle: grey 127 gives 381 and
    // white text, grey 128 gives 384 and black.
    const int sum = GetRValue(back) + GetGValue(back) + GetBValue(back);
    return sum > 381 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

void PaintSymbolCell(CDC* dc, const CRect& cell, const CString& symbol, COLORREF textBack, COLORREF backColor,
                     CFont* font) {
    dc->FillSolidRect(&cell, backColor);
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    const COLORREF oldText = dc->SetTextColor(GetSymbolTextColor(textBack));
    const COLORREF oldBack = dc->SetBkColor(textBack);
    // ETO_OPAQUE floods the whole cell rectangle with the background colour just set, and
    // ETO_CLIPPED keeps a wide symbol from running into the next column.
    dc->ExtTextOut(cell.left + 2, cell.top, ETO_OPAQUE | ETO_CLIPPED, &cell, symbol);
    dc->SetBkColor(oldBack);
    dc->SetTextColor(oldText);
    if (old)
        dc->SelectObject(old);
}

// Widths 50, 30, 40 scrolled by 20 put position 1 at 30 to 60. For a position outside the widths,
// left and right stay unset.
bool GetColumnExtent(const std::vector<int>& widths, int position, int scrollX, int& left, int& right) {
    if (position < 0 || position >= static_cast<int>(widths.size()))
        return false;
    left = -scrollX;
    for (int i = 0; i < position; ++i)
        left += widths[static_cast<size_t>(i)];
    right = left + widths[static_cast<size_t>(position)];
    return true;
}

int DropDraggedItem(CColorListModel& model, int dragItem, int hitItem) {
    const int count = model.GetItemCount();
    // In an empty list count - 1 is -1, but the check of dragItem against count then refuses the
    // drag before the target is used.
    int target = hitItem < 0 ? 0 : std::min(hitItem, count - 1);
    if (target == dragItem || dragItem < 0 || dragItem >= count)
        return -1;
    return model.MoveItem(target, dragItem);
}

UINT GetBeadEffectIconId(int effect) {
    static constexpr UINT kIcons[kBeadEffectIconCount] = {
        737, 738, 739, 740, 688, 692, 693, 695, 696, 741, 742, 744, 743, 746, 745, 747, 748, 749, 750,
        751, 752, 753, 754, 755, 756, 757, 758, 717, 718, 720, 721, 724, 730, 731, 732, 733, 734};
    return effect >= 0 && effect < kBeadEffectIconCount ? kIcons[effect] : 0;
}

CRect GetBeadIconRect(const CRect& item, int firstColumnWidth) {
    const int left = item.left + firstColumnWidth - item.Height();
    return CRect(left, item.top, left + item.Height(), item.bottom);
}

CRect GetCornerButtonRect(const CRect& control) {
    // A control from x 0 to 100 with its top at 0 gives the rectangle 81, 1, 97, 16.
    const int right = control.right - 3;
    const int top = control.top + 1;
    return CRect(right - 16, top, right, top + 15);
}

bool ClickUsageColumn(CColorListModel& model, const CColorListData& params, const std::vector<int>& widths, int scrollX,
                      int x, bool onItem, int selectedItem, int& entry, int& enabled) {
    const int position = params.FindColumn(COLUMN_USAGE);
    if (!params.m_usageEditable || position < 0 || !onItem)
        return false;
    int left = 0, right = 0;
    if (!GetColumnExtent(widths, position, scrollX, left, right) || x < left || x >= right)
        return false;
    // The toggle goes to the selected item; x only decides whether the usage column was hit. A row
    // without a manufacturer code is refused.
    CPaletteColor* row = model.GetItemEntry(selectedItem);
    if (!row || row->m_mfgCode.empty())
        return false;
    row->m_enabled = row->m_enabled ? 0 : 1;
    // The parent gets the row index, not the list position, because the two differ once the items
    // are sorted or moved.
    entry = model.GetItemData(selectedItem);
    enabled = row->m_enabled;
    return true;
}

CColumnChooserModel::CColumnChooserModel(const std::vector<CColumnInfo>& columns) : m_used(columns) {
    // The probe carries width 0, so finding a shown column depends on CColumnInfo comparing by id
    // and not by width.
    for (int id = 0; id < kColumnIdCount; ++id)
        if (std::find(m_used.begin(), m_used.end(), CColumnInfo(id, 0)) == m_used.end())
            m_other.emplace_back(id, kDefaultColumnWidth);
}

// Between the lists an entry goes in before `position`, and a position equal to the count appends
// it. Reordering inside the other list is refused.
bool CColumnChooserModel::Drop(int source, int index, int target, int position) {
    std::vector<CColumnInfo>& from = source == USED ? m_used : m_other;
    if ((source != USED && source != OTHER) || index < 0 || index >= static_cast<int>(from.size()))
        return false;
    if (target == USED && source == OTHER) {
        if (position < 0 || position > static_cast<int>(m_used.size()))
            return false;
        m_used.insert(m_used.begin() + position, m_other[static_cast<size_t>(index)]);
        m_other.erase(m_other.begin() + index);
        return true;
    }
    if (target == OTHER && source == USED) {
        if (position < 0 || position > static_cast<int>(m_other.size()))
            return false;
        m_other.insert(m_other.begin() + position, m_used[static_cast<size_t>(index)]);
        m_used.erase(m_used.begin() + index);
        return true;
    }
    if (target != USED || source != USED || position == index || position < 0 ||
        position > static_cast<int>(m_used.size()))
        return false;
    const int count = static_cast<int>(m_used.size());
    // Inserting before the next entry would leave the order as it was, so neighbours are swapped
    // instead.
    if (position == index + 1 || position == index - 1) {
        // Neighbours change places; the last entry dropped below the end has none to change with.
        if (position >= count)
            return false;
        std::swap(m_used[static_cast<size_t>(index)], m_used[static_cast<size_t>(position)]);
        return true;
    }
    const CColumnInfo moved = m_used[static_cast<size_t>(index)];
    m_used.insert(m_used.begin() + position, moved);
    // The insertion shifts the old copy by one when it lands before it. With A B C D, moving 0 to
    // 2 erases index 0 and gives B A C D; moving 3 to 1 erases index 4 and gives A D B C.
    m_used.erase(m_used.begin() + (position > index ? index : index + 1));
    return true;
}

std::vector<CColumnInfo> CColumnChooserModel::GetColumns() const {
    std::vector<CColumnInfo> columns;
    for (const CColumnInfo& c : m_used)
        columns.emplace_back(c.m_id, kDefaultColumnWidth);
    return columns;
}
