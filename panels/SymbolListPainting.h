#pragma once
// What the symbol sheet's small lists paint, as functions of a CDC, a rectangle and a state: the items of the
// all-symbols, free-symbols and set-order list boxes, the texts over a used-symbols row, and the insertion
// marker of a drag. Also the multi-column list boxes' geometry and the rule of a dropped symbol.

#include "platform/WinTypes.h"

class CDC;
class CFont;
class CPaletteColor;

inline constexpr int kSymbolItemHeight = 18;
inline constexpr int kSymbolItemWidth = 30;
inline constexpr COLORREF kSymbolSelectedBack = 0xC00000;
inline constexpr COLORREF kSymbolUsedBack = 0x0000C0;
inline constexpr COLORREF kSymbolFreeBack = 0x008000;
// Where a used-symbols row draws its symbol, right of the row's swatch.
inline constexpr int kUsedSymbolIndent = 22;

// The character of a code as one byte; empty for code 0, which draws nothing.
CString GetSymbolCharText(int code);

// The all-symbols list: item data is the code, plus 256 when a colour uses it. Selected blue, used red, free
// green, the symbol white at the top-left corner. Nothing without a font.
void DrawAllSymbolItem(CDC* dc, const CRect& rect, ULONG_PTR data, bool selected, CFont* font);
// The free-symbols list: the symbol's own cell only, white on blue when selected, black on white otherwise.
void DrawFreeSymbolItem(CDC* dc, const CRect& rect, int code, bool selected, CFont* font);
// The set-order list: the whole item in the background colour, the symbol 2 pixels in.
void DrawSymbolListItem(CDC* dc, const CRect& rect, int code, bool selected, CFont* font);
// The room a used-symbols cell keeps around its code or count: a pixel before the text, the grid line after it and
// a gap.
inline constexpr int kUsedTextMargin = 6;
// Over a used-symbols row: the symbol in the symbol font right of the swatch, then the mfg code and the bead
// count in the row's text font at the starts of columns 1 and 2, each cut to its cell. White on a selected row of a
// focused list.
void DrawUsedSymbolTexts(CDC* dc, const CRect& row, const CPaletteColor& color, bool selectedFocused, CFont* symbolFont,
                         CFont* textFont, int width0, int width1);
// The drag's insertion marker: a two-pixel bar along the top of the item it would land on, drawn inverted so
// that drawing it again takes it away.
void DrawInsertionMarker(CDC* dc, const CRect& item);

// A list box whose items run down a column, then on into the next column to the right.
struct CMultiColumnLayout {
    int itemHeight = kSymbolItemHeight;
    int columnWidth = kSymbolItemWidth;
    int clientWidth = 0;
    int clientHeight = 0;
    int firstColumn = 0; // scrolled by whole columns

    int GetRowsPerColumn() const;
    int GetColumnCount(int items) const;
    int GetVisibleColumns() const;
    CRect GetItemRect(int item) const;
    // The item under a client point; -1 outside the client area or past the last item.
    int ItemFromPoint(const CPoint& point, int items) const;
    // The first column that shows the item.
    int ScrollToShow(int item, int items) const;
};

// A symbol dragged from `source` and dropped on `target` of a list of `count` items: whether the two change
// places. Not on itself, not on the item right below it (it is there already), not outside the list.
bool IsSymbolDropSwap(int source, int target, int count);
