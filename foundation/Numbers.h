#pragma once
// Rounding, rectangle shaping, millimetres and two small container services.

#include "platform/WinTypes.h"

#include <algorithm>
#include <vector>

// The whole rule of RoundToInt, for any value.
int RoundToIntAnyValue(double value);
// Nearest int, halves away from zero: the one rule by which geometry becomes pixels. Values beyond the int
// range give INT_MAX or INT_MIN, NaN gives 0. Inline, as renderers round four times a bead.
inline int RoundToInt(double value) {
    // Within the int range the truncating conversion is trunc(); anything else, NaN too, takes the whole rule.
    if (value > -2147483648.5 && value < 2147483647.5) {
        const int t = static_cast<int>(value);
        const double fraction = value - t;
        return fraction >= 0.5 ? t + 1 : fraction <= -0.5 ? t - 1 : t;
    }
    return RoundToIntAnyValue(value);
}
// The same, computed in float.
int RoundFloatToInt(float value);

// The largest rectangle of aspect width : height inside the box, touching two opposite sides and centred on
// the other axis. An aspect side that is not positive, or an empty box, answers the box.
CRect FitRectKeepingAspect(const CRect& box, double aspectWidth, double aspectHeight);
// Turns the rectangle into the square of its larger side with the same centre.
void ExpandToSquare(CRect& rect);

// The index of the first group that holds the value; -1 when none does.
int FindListContainingItem(int value, const std::vector<std::vector<int>>& groups);
