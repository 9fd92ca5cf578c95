/*
 * Measures the distance between two points with the x difference scaled.
 */
#include "foundation/DoublePoint.h"

#include <cmath>

double CDoublePoint::DistanceTo(const CDoublePoint& other, double xScale) const {
    // With xScale 2, differences of 3 and 8 count as 6 and 8 and give 10.
    const double dx = (x - other.x) * xScale;
    const double dy = y - other.y;
    return std::sqrt(dx * dx + dy * dy);
}
