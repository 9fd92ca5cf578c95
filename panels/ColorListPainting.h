#pragma once
// What the colour list paints over its rows, as functions of a CDC, a rectangle and a state: the deficit
// highlight, the contour, colour and symbol cells, the corner button's place, and where a usage click lands.

#include "palette/ColorListData.h"
#include "platform/WinTypes.h"

#include <vector>

class CDC;
class CFont;
class CPaletteColor;
class CColorListModel;

inline constexpr COLORREF kDeficitTextColor = RGB(164, 0, 0);
inline constexpr COLORREF kDeficitBackColor = 0x0091F7FF;
inline constexpr COLORREF kSelectedSymbolBack = 0x00C8D0D4;

// True when the row is short of beads (count above the assigned number): dark red text on light yellow.
// Otherwise black text and the background left alone.
bool GetDeficitColors(const CPaletteColor& row, COLORREF& text, COLORREF& back);

// How far the colour fill stands in from the contour cell's edges: 2, 1 or none (0) by the cell's size.
int GetContourInset(const CRect& cell);
void PaintContourCell(CDC* dc, const CRect& cell, COLORREF contour, COLORREF color);
void PaintColorCell(CDC* dc, const CRect& cell, COLORREF color);

// The symbol's text background: the highlight for the focused item, a light grey for the first selected one,
// else the list's background; black text on light backgrounds, white on dark.
COLORREF GetSymbolCellBack(bool focused, bool firstSelected, COLORREF highlight, COLORREF backColor);
COLORREF GetSymbolTextColor(COLORREF back);
// Fills the cell with the list's background and draws the symbol 2 pixels in, opaque and clipped to the cell.
void PaintSymbolCell(CDC* dc, const CRect& cell, const CString& symbol, COLORREF textBack, COLORREF backColor,
                     CFont* font);

// The x extent [left, right) of the column at a position, in the rows' scrolled coordinates.
bool GetColumnExtent(const std::vector<int>& widths, int position, int scrollX, int& left, int& right);

// The corner button's rectangle for a list control's rectangle: 16 x 15 at its top-right corner.
CRect GetCornerButtonRect(const CRect& control);

// A click at x on a row toggles the selected item's usage when the usage column is editable and shown and x
// falls inside it. Answers the entry and its new enabled value for the parent's notice.
bool ClickUsageColumn(CColorListModel& model, const CColorListData& params, const std::vector<int>& widths, int scrollX,
                      int x, bool onItem, int selectedItem, int& entry, int& enabled);

// A row dragged from `dragItem` and dropped over `hitItem` (-1 where no row is): a drop where no row is goes to
// the first place, past the last row to the last. Moves the item and answers its new position; -1 when it
// stays (dropped on its own place).
int DropDraggedItem(CColorListModel& model, int dragItem, int hitItem);

// The icon of a bead effect in the lists' bead-shape pickers; 0 for an effect without one (37 and above).
UINT GetBeadEffectIconId(int effect);
inline constexpr int kBeadEffectIconCount = 37;
// Where a row's bead-shape icon goes: a square of the row's height at the right end of the first column.
CRect GetBeadIconRect(const CRect& item, int firstColumnWidth);

// The column chooser's two lists: the shown columns in order and every other id in id order.
class CColumnChooserModel {
public:
    explicit CColumnChooserModel(const std::vector<CColumnInfo>& columns);

    enum { USED = 0, OTHER = 1, NONE = -1 };
    // A drop of the entry at `index` of the source list onto `position` of the target (an entry, or the count
    // for below the last one). True when the lists changed.
    bool Drop(int source, int index, int target, int position);
    bool IsOkEnabled() const { return !m_used.empty(); }
    // The chosen columns, every width the default one.
    std::vector<CColumnInfo> GetColumns() const;

    const std::vector<CColumnInfo>& Used() const { return m_used; }
    const std::vector<CColumnInfo>& Other() const { return m_other; }

private:
    std::vector<CColumnInfo> m_used;
    std::vector<CColumnInfo> m_other;
};
