/*
 * Paints the arrow picture for a cursor into a pixel array filled beforehand with the background
 * colour. The upper rows follow a rule and the lower ones come from a table of columns.
 */
#include "view/ColorCursor.h"

#include "foundation/ContrastColors.h"

namespace {

struct CGlyphRow {
    int y;
    std::vector<int> outline;
    std::vector<int> fill;
};

// The arrow below the rows 2..9 that follow the rule "outline at 0 and y, fill between".
const std::vector<CGlyphRow>& ArrowTail() {
    static const std::vector<CGlyphRow> rows = {
        {10, {0, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5}},
        {11, {0, 3, 6}, {1, 2, 4, 5}},
        {12, {0, 2, 4, 7}, {1, 5, 6}},
        {13, {0, 1, 4, 7}, {5, 6}},
        {14, {0, 5, 8}, {6, 7}},
        {15, {5, 8}, {6, 7}},
        {16, {6, 9}, {7, 8}},
        {17, {6, 9}, {7, 8}},
        {18, {7, 8}, {}},
    };
    return rows;
}

} // namespace

void BuildColorCursorPicture(COLORREF color, std::vector<COLORREF>& pixels, COLORREF& back) {
    // Clears the top byte, so that the pixels hold nothing but the three colour channels.
    color &= 0xFFFFFF;
    const COLORREF contrast = GetBlackOrWhiteTextColor(color);
    // A channel of 200 against a contrast of 0 gives 100, halfway between fill and outline.
    back = RGB((GetRValue(color) + GetRValue(contrast)) >> 1, (GetGValue(color) + GetGValue(contrast)) >> 1,
               (GetBValue(color) + GetBValue(contrast)) >> 1);
    pixels.assign(kColorCursorSide * kColorCursorSide, back);
    // There is no bounds check; the glyph stays within column 10 and row 18 of the 32-pixel
    // square.
    const auto set = [&pixels](int x, int y, COLORREF c) { pixels[static_cast<size_t>(y) * kColorCursorSide + x] = c; };
    set(0, 0, contrast);
    set(0, 1, contrast);
    set(1, 1, contrast);
    // Row 5, for example, has its outline at columns 0 and 5 and its fill at 1 to 4.
    for (int y = 2; y <= 9; ++y) {
        set(0, y, contrast);
        set(y, y, contrast);
        for (int x = 1; x < y; ++x)
            set(x, y, color);
    }
    for (const CGlyphRow& row : ArrowTail()) {
        for (const int x : row.outline)
            set(x, row.y, contrast);
        for (const int x : row.fill)
            set(x, row.y, color);
    }
}
