#pragma once
// What the palette list box shows, apart from its window: a row per tile with its item data, the fills and
// the selection rules.

#include "palette/PaletteColor.h"
#include "platform/WinTypes.h"

#include <vector>

class CColorSet;
class CColorListModel;
class CColorListBoxParam;
class IPaletteDesign;

class CColorListBoxModel {
public:
    int GetCount() const { return static_cast<int>(m_rows.size()); }
    const std::vector<CPaletteColor>& Rows() const { return m_rows; }
    const std::vector<int>& ItemData() const { return m_itemData; }
    void Clear() {
        m_rows.clear();
        m_itemData.clear();
        m_selected = -1;
        m_marked.clear();
    }
    // The caret tile: the one selected last, -1 for none.
    int GetSelection() const { return m_selected; }
    // Selects only this tile (-1: none).
    void SetSelection(int tile) {
        m_marked.clear();
        m_selected = tile >= 0 && tile < GetCount() ? tile : -1;
    }

    // Multiple selection: a Ctrl + click adds or takes away a tile, a Shift + click selects the run from the
    // caret (with Ctrl added to the others), a plain click selects one tile.
    void SetMultiSelect(bool multi) {
        m_multi = multi;
        m_marked.clear();
    }
    bool IsMultiSelect() const { return m_multi; }
    void ClickTile(int tile, bool ctrl, bool shift);
    bool IsSelected(int tile) const;
    // Every selected tile in order.
    std::vector<int> GetSelectedPositions() const;

    // Every colour in the palette's stored order (reset to 0..n-1 when it does not hold one entry per colour).
    void FillStoredOrder(CColorSet& set);
    // The colours the design uses, in the used-colour order brought up to date; false and empty without design.
    bool FillUsedColors(CColorSet& set, const IPaletteDesign* design);
    // The colours the picked-colour list names, in that order; empty for an empty list.
    void FillPickedColors(const CColorSet& set);
    // The rows of a colour list in its order, with its item data; the tile of its selected code is selected.
    void FillFromListCtrl(const CColorListModel& list, int selectedItem);
    int GetItemData(int tile) const;
    // The row of a tile; null outside the tiles.
    const CPaletteColor* GetItemEntry(int tile) const;
    // Position of the row nearest to the colour (weighted RGB, first of equals); 0 without rows.
    int FindNearestColor(COLORREF color, CPaletteColor* out) const;
    int SelectByMfgText(const CString& code);

private:
    // After a fill: the last tile of the colour selected before, else the same position, else tile 0.
    void Fill(const CColorSet& set, const std::vector<int>& order);
    void Reselect(bool hadSelection, COLORREF color, int position);

    std::vector<CPaletteColor> m_rows;
    std::vector<int> m_itemData;
    int m_selected = -1;
    bool m_multi = false;
    // With multiple selection, the selected tiles besides the caret, in order.
    std::vector<int> m_marked;
};

// The outcome of the tile look dialog's Apply: the refusal's message id (0 when taken) and whether to say that
// a new height takes effect after a restart.
struct CTileApplyResult {
    UINT refusal = 0;
    bool heightNotice = false;
};
CTileApplyResult ApplyTileSizes(CColorListBoxParam& params, const CString& widthText, const CString& heightText,
                                int largestWidth, int openingHeight);
