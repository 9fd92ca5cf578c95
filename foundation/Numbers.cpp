/*
 * Turns real values into ints without undefined conversions, shapes rectangles in whole pixels and
 * finds which group holds a value. Both public rounding functions go through one template, so
 * float and double follow the same rule.
 */
#include "foundation/Numbers.h"

#include <climits>
#include <cmath>

namespace {
template <class F> int RoundHalfAwayFromZero(F value) {
    if (std::isnan(value))
        return 0;
    // The fraction is compared instead of adding 0.5 first, as that sum can itself round up to the
    // next integer. 2.5 gives t = 2 and then 3; -2.5 gives -3.
    const F t = std::trunc(value);
    F result = t;
    if (value > 0) {
        if (value - t >= F(0.5))
            result = t + 1;
    } else if (value - t <= F(-0.5)) {
        result = t - 1;
    }
    // 2^31 is exact in float and double; anything from there on does not fit.
    if (result >= F(2147483648.0))
        return INT_MAX;
    if (result <= F(-2147483648.0))
        return INT_MIN;
    return static_cast<int>(result);
}
} // namespace

int RoundToIntAnyValue(double value) {
    return RoundHalfAwayFromZero(value);
}

int RoundFloatToInt(float value) {
    return RoundHalfAwayFromZero(value);
}

CRect FitRectKeepingAspect(const CRect& box, double aspectWidth, double aspectHeight) {
    const int boxWidth = box.Width();
    const int boxHeight = box.Height();
    // Negated comparisons, so that a NaN aspect answers the box too.
    if (!(aspectWidth > 0) || !(aspectHeight > 0) || boxWidth <= 0 || boxHeight <= 0)
        return box;
    // Starts from the full width and shrinks both sides if the height is too large: a 200 x 100
    // box with aspect 1:1 gives h = 200, r = 2, so 100 x 100, then moved right by 50.
    double w = boxWidth;
    double h = boxWidth * aspectHeight / aspectWidth;
    const double r = h / boxHeight;
    if (!std::isfinite(r)) {
        // A ratio beyond double's range: a line of the box's height.
        w = 0;
        h = boxHeight;
    } else if (r > 1) {
        w /= r;
        h /= r;
    }
    CRect result(box.left, box.top, box.left + static_cast<int>(w), box.top + static_cast<int>(h));
    const int dx = (boxWidth - result.Width()) / 2;
    if (dx > 0)
        result.OffsetRect(dx, 0);
    const int dy = (boxHeight - result.Height()) / 2;
    if (dy > 0)
        result.OffsetRect(0, dy);
    return result;
}

void ExpandToSquare(CRect& rect) {
    const int side = std::max(rect.Width(), rect.Height());
    const int cx = (rect.left + rect.right) / 2;
    const int cy = (rect.top + rect.bottom) / 2;
    // Both centres are taken before any edge changes, and the far edges follow from the near ones,
    // so an odd side stays exact: 5 x 2 at the origin becomes -1 to 4 vertically.
    rect.left = cx - side / 2;
    rect.right = rect.left + side;
    rect.top = cy - side / 2;
    rect.bottom = rect.top + side;
}

int FindListContainingItem(int value, const std::vector<std::vector<int>>& groups) {
    for (size_t i = 0; i < groups.size(); ++i) {
        if (std::find(groups[i].begin(), groups[i].end(), value) != groups[i].end())
            return static_cast<int>(i);
    }
    return -1;
}
