/*
 * Shades a rectangle from left to right with vertical lines, each in a colour worked out from its
 * distance to the left edge.
 */
#include "controls/GradientFill.h"

#include "platform/dc/DC.h"

#include <algorithm>

namespace {
int Channel(int from, int to, int x, int width) {
    // From 200 to 100 over 50 columns, column 10 gives 200 - 20 = 180.
    const float moved = static_cast<float>(x) * static_cast<float>(from - to) / static_cast<float>(width);
    return from - static_cast<int>(moved);
}
} // namespace

void FillGradientRect(CDC* dc, const CRect& r, COLORREF from, COLORREF to, int step) {
    const int width = r.Width();
    if (width <= 0)
        return;
    // A step of 0 or less would never advance, so it counts as 1.
    for (int x = 0; x < width; x += std::max(step, 1)) {
        const COLORREF c =
            RGB(Channel(GetRValue(from), GetRValue(to), x, width), Channel(GetGValue(from), GetGValue(to), x, width),
                Channel(GetBValue(from), GetBValue(to), x, width));
        CPen pen(PS_SOLID, 2, c);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(r.left + x, r.top);
        dc->LineTo(r.left + x, r.bottom);
        dc->SelectObject(old);
    }
}
