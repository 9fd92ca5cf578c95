/*
 * Holds the tiles of the palette list box as copied palette entries, with a parallel list of item
 * data, a caret and the other selected tiles. The palette fills turn a list of colour indices into
 * rows and then find the earlier selection again by colour, while the fill from a colour list
 * takes over that list's rows and selected code. Selection is kept as tile positions, so a fill
 * must drop the old marks. Pointers to rows last only until the next fill.
 */
#include "panels/ColorListBoxModel.h"

#include "palette/ColorSet.h"
#include "panels/ColorListBoxParam.h"
#include "panels/ColorListModel.h"

#include <algorithm>

void CColorListBoxModel::Fill(const CColorSet& set, const std::vector<int>& order) {
    const bool had = m_selected >= 0 && m_selected < GetCount();
    // The colour is read before the rows go, because it is what identifies the old selection among
    // the new rows.
    const COLORREF color = had ? m_rows[static_cast<size_t>(m_selected)].GetColorRef() : 0;
    const int position = m_selected;
    m_marked.clear();
    m_rows.clear();
    m_itemData.clear();
    for (int index : order) {
        // Indices outside the palette are skipped, so tile and colour index can differ: the order
        // 2, 9, 0 on five colours gives tiles 0 and 1 with item data 2 and 0.
        if (index < 0 || index >= set.GetColorCount())
            continue;
        m_rows.push_back(set.m_colors[static_cast<size_t>(index)]);
        m_itemData.push_back(index);
    }
    Reselect(had, color, position);
}

void CColorListBoxModel::Reselect(bool hadSelection, COLORREF color, int position) {
    m_selected = -1;
    if (m_rows.empty())
        return;
    if (!hadSelection) {
        m_selected = 0;
        return;
    }
    // Searching backwards makes the last of several equal colours win.
    for (int i = GetCount() - 1; i >= 0; --i)
        if (m_rows[static_cast<size_t>(i)].GetColorRef() == color) {
            m_selected = i;
            return;
        }
    // The colour is gone, so the position decides: old position 4 stays 4 with six rows but
    // becomes 0 with three.
    m_selected = position < GetCount() ? position : 0;
}

void CColorListBoxModel::FillStoredOrder(CColorSet& set) {
    std::vector<int> order;
    GetFillListOrder(LIST_MODE_STORED_ORDER, set, nullptr, order);
    Fill(set, order);
}

bool CColorListBoxModel::FillUsedColors(CColorSet& set, const IPaletteDesign* design) {
    if (!design) {
        Clear();
        return false;
    }
    std::vector<int> order;
    // This updates the palette's own used-colour order, so the palette cannot be const here.
    GetFillListOrder(LIST_MODE_USED, set, design, order);
    Fill(set, order);
    return true;
}

void CColorListBoxModel::FillPickedColors(const CColorSet& set) {
    std::vector<int> order(set.m_listOrderA.begin(), set.m_listOrderA.end());
    Fill(set, order);
}

void CColorListBoxModel::FillFromListCtrl(const CColorListModel& list, int selectedItem) {
    Clear();
    const CPaletteColor* selected = list.GetItemEntry(selectedItem);
    for (int item = 0; item < list.GetItemCount(); ++item) {
        const CPaletteColor* row = list.GetItemEntry(item);
        if (!row)
            continue;
        m_rows.push_back(*row);
        m_itemData.push_back(list.GetItemData(item));
        // Clear left the selection at -1, so the first row with the code is taken and later
        // duplicates are not. Without a match nothing is selected, unlike after Fill.
        if (selected && m_selected < 0 && row->m_mfgCode == selected->m_mfgCode)
            m_selected = GetCount() - 1;
    }
}

void CColorListBoxModel::ClickTile(int tile, bool ctrl, bool shift) {
    if (tile < 0 || tile >= GetCount())
        return;
    if (!m_multi || (!ctrl && !shift)) {
        SetSelection(tile);
        return;
    }
    std::vector<int> selected = GetSelectedPositions();
    if (shift) {
        // The run starts at the caret, which then moves to the clicked tile: with the caret on 2,
        // Shift on 5 selects 2 to 5, and Shift on 3 next selects 3 to 5.
        const int anchor = m_selected >= 0 ? m_selected : tile;
        if (!ctrl)
            selected.clear();
        for (int i = std::min(anchor, tile); i <= std::max(anchor, tile); ++i)
            selected.push_back(i);
        m_selected = tile;
    } else if (IsSelected(tile)) {
        selected.erase(std::remove(selected.begin(), selected.end(), tile), selected.end());
        // The list is still sorted here, so the caret passes to the highest tile left.
        m_selected = selected.empty() ? -1 : selected.back();
    } else {
        selected.push_back(tile);
        m_selected = tile;
    }
    // Brings back the rule for m_marked: sorted, without duplicates and without the caret.
    // IsSelected searches it by halves, and GetSelectedPositions inserts the caret itself.
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    selected.erase(std::remove(selected.begin(), selected.end(), m_selected), selected.end());
    m_marked = std::move(selected);
}

bool CColorListBoxModel::IsSelected(int tile) const {
    return tile >= 0 && (tile == m_selected || std::binary_search(m_marked.begin(), m_marked.end(), tile));
}

std::vector<int> CColorListBoxModel::GetSelectedPositions() const {
    std::vector<int> positions = m_marked;
    if (m_selected >= 0)
        positions.insert(std::lower_bound(positions.begin(), positions.end(), m_selected), m_selected);
    return positions;
}

int CColorListBoxModel::GetItemData(int tile) const {
    return tile >= 0 && tile < GetCount() ? m_itemData[static_cast<size_t>(tile)] : -1;
}

const CPaletteColor* CColorListBoxModel::GetItemEntry(int tile) const {
    return tile >= 0 && tile < GetCount() ? &m_rows[static_cast<size_t>(tile)] : nullptr;
}

int CColorListBoxModel::FindNearestColor(COLORREF color, CPaletteColor* out) const {
    int best = 65535;
    int answer = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const int d = static_cast<int>(
            m_rows[static_cast<size_t>(i)].m_color.GetDistance(GetRValue(color), GetGValue(color), GetBValue(color)));
        if (d < best) {
            best = d;
            answer = i;
        }
    }
    // Without rows the answer 0 names no tile and the output stays as it was, so callers check the
    // count first.
    if (out && GetCount() > 0)
        *out = m_rows[static_cast<size_t>(answer)];
    return answer;
}

int CColorListBoxModel::SelectByMfgText(const CString& code) {
    for (int i = 0; i < GetCount(); ++i)
        if (m_rows[static_cast<size_t>(i)].m_mfgCode == code) {
            SetSelection(i);
            return i;
        }
    return -1;
}

CTileApplyResult ApplyTileSizes(CColorListBoxParam& params, const CString& widthText, const CString& heightText,
                                int largestWidth, int openingHeight) {
    CTileApplyResult result;
    int width = 0, height = 0;
    // Both texts are checked before either size is stored, so a refused height leaves the old
    // width in place too.
    if ((result.refusal = CheckTileWidth(widthText, largestWidth, width)) != 0)
        return result;
    if ((result.refusal = CheckTileHeight(heightText, height)) != 0)
        return result;
    params.m_tileWidth = width;
    params.m_tileHeight = height;
    result.heightNotice = height != openingHeight;
    return result;
}
