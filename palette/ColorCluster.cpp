/*
 * Sums the squared channel differences of two colours: 0 for equal ones, at most 3 * 255 * 255 =
 * 195075.
 */
#include "palette/ColorCluster.h"

int ColorDistanceSquared(COLORREF a, COLORREF b) {
    const int dr = GetRValue(a) - GetRValue(b);
    const int dg = GetGValue(a) - GetGValue(b);
    const int db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}
