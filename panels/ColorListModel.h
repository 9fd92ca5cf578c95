#pragma once
// What a colour list shows, apart from its window: its own copy of the rows and, item by item from the top,
// the row each item shows (the item data). Fills, sorts, look-ups and rearrangements work here; the list
// windows mirror the items.

#include "palette/ColorListData.h"
#include "palette/PaletteColor.h"
#include "palette/PaletteDesign.h"
#include "platform/WinTypes.h"

#include <functional>
#include <utility>
#include <vector>

class CColorSet;
class CPattern;

// A design as a list counts the beads of the sides of a star one edits or sees, each bead a weaver threads once
// (not the hole, not the second record of a bead two sides share): the side in view, as the control pane, the
// status bar and the palette's own counts do, or both sides. Other designs count their shown beads. Read in place.
class CEditedSidesDesign final : public IPaletteDesign {
public:
    CEditedSidesDesign(const CPattern& design, bool bothSides);
    virtual ~CEditedSidesDesign() = default;
    const CPattern& GetPattern() const { return m_design; }

    bool IsAnyStar() const override { return m_bySide; }
    bool IsStar() const override { return m_bySide; }
    int GetPartCount() const override;
    int GetCellCount(int part) const override;
    BYTE GetCellSide(int part, int cell) const override;
    int GetSubCellCount(int part, int cell) const override;
    int GetSubCellColorIndex(int part, int cell, int subCell) const override;
    BYTE GetSubCellShown(int part, int cell, int subCell) const override;
    bool IsCellWoven(int part, int cell) const override;
    void AssignSymbolsInOrder(int, const std::vector<int>&) override {}

private:
    const CPattern& m_design;
    bool m_bySide;
    BYTE m_sides;
};

// The design a list draws its swatches for: the design itself, or the one an edited-sides count reads.
const CPattern* GetSwatchDesign(const IPaletteDesign* design);

// Which rows a fill shows.
enum EN_LIST_MODE : int {
    LIST_MODE_USED = 0,
    LIST_MODE_STORED_ORDER = 1,
    LIST_MODE_PICKED = 2,
    LIST_MODE_NOT_PICKED = 3,
    LIST_MODE_ENABLED = 4,
};

// The rows `FillList` shows for a list mode, in order. Mode 0 recounts the palette against the design and
// brings its used-colour order up to date; mode 1 resets a stored order of the wrong length. Entries that are
// no row are skipped.
void GetFillListOrder(int listMode, CColorSet& set, const IPaletteDesign* design, std::vector<int>& order);
// The rows of the picked-colour list (used) or of every other colour (not used); an empty picked list stands
// for the colours whose count is not 0.
void GetUsedOrOtherOrder(const CColorSet& set, bool used, std::vector<int>& order);

// The column's sort: true when sortDescending 1 gives the smallest value first.
bool IsAscendingSortColumn(int id);
// -1, 0 or 1 as the key of a is below, equal to or above the key of b.
int CompareColorRowKeys(int id, const CPaletteColor& a, const CPaletteColor& b);
// "a before b" as a list sorted by the column and its direction shows them.
std::function<bool(const CPaletteColor&, const CPaletteColor&)> ColorRowLess(int id, bool sortDescending);

// The plain titles of a list's columns and which one carries the sort mark.
class CColumnSortMarks {
public:
    void Reset(std::vector<CString> titles);
    // Moves the mark to the column (clamped into the columns, written back) and answers the header texts that
    // change: position and new text.
    std::vector<std::pair<int, CString>> Mark(int32_t& sortColumn, bool descending);

private:
    std::vector<CString> m_titles;
    int m_markedColumn = -1;
};

class CColorListModel {
public:
    const std::vector<CPaletteColor>& Rows() const { return m_rows; }
    int GetItemCount() const { return static_cast<int>(m_items.size()); }

    void SetRows(std::vector<CPaletteColor> rows);
    void DeleteAllItems() { m_items.clear(); }
    // Appends or inserts an item for the row; the row's list-index field takes its index.
    void InsertItem(int position, int rowIndex);
    void AppendItem(int rowIndex) { InsertItem(GetItemCount(), rowIndex); }

    // The row of an item; null for an item outside the list or item data outside the rows.
    const CPaletteColor* GetItemEntry(int item) const;
    CPaletteColor* GetItemEntry(int item);
    int GetItemData(int item) const;

    int FindItemByMfgCode(const CString& code) const;
    // Entry index of the item nearest to the colour (weighted RGB, cut to an integer, first of equals); 0 and
    // nothing copied for an empty list.
    int FindNearestColor(COLORREF color, CPaletteColor* out) const;
    // The row (shown or not) nearest by the integer weighted distance; -1 when there are no rows.
    int FindNearestRow(COLORREF color) const;

    // Stable sort of the items by the column's key; equal keys keep their list order.
    void SortItems(int id, bool sortDescending);

    bool SwapItems(int a, int b);
    // The position of the moved item, or -1 when refused.
    int MoveItem(int to, int from);

    // Up to n items nearest to item s, nearest first, by the metric.
    void FindNearestItems(int s, int n, std::vector<int>& found, int metric) const;

private:
    bool IsRow(int index) const { return index >= 0 && index < static_cast<int>(m_rows.size()); }

    std::vector<CPaletteColor> m_rows;
    std::vector<int> m_items;
};

// The swaps (target position, the found item's position at that step), applied in order, that bring the found
// items next to item s: below and above in turn, one side only once the other runs out; position 0 is never a
// target.
std::vector<std::pair<int, int>> PlanNearestSwaps(int s, const std::vector<int>& found, int count);
