#pragma once
// Points of two doubles, as a rule relative to a rectangle (0..1 across its width and height).

#include "platform/WinTypes.h"

#include <cstdint>

class CDoublePoint {
public:
    CDoublePoint() = default;
    CDoublePoint(double x_, double y_) : x(x_), y(y_) {}

    // The distance with x differences scaled, for cells that are not square.
    double DistanceTo(const CDoublePoint& other, double xScale) const;

    double x = 0;
    double y = 0;
};

// Two corners: a relative rectangle or a relative segment.
struct CDoubleRect {
    CDoublePoint first;
    CDoublePoint second;
};
