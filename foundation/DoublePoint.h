#pragma once
// Points of two doubles, as a rule relative to a rectangle (0..1 across its width and height).

#include "platform/WinTypes.h"

#include <cstdint>

class CMemoryStream;

class CDoublePoint {
public:
    CDoublePoint() = default;
    CDoublePoint(double x_, double y_) : x(x_), y(y_) {}
    explicit CDoublePoint(const POINT& p) : x(p.x), y(p.y) {}

    bool IsEqual(const CDoublePoint& other) const { return x == other.x && y == other.y; }
    double GetX() const { return x; }
    double GetY() const { return y; }
    // The distance with x differences scaled, for cells that are not square.
    double DistanceTo(const CDoublePoint& other, double xScale) const;

    static constexpr uint32_t SizeOf() { return 16; }
    // x then y; false when either is missing.
    bool Read(CMemoryStream& stream);

    double x = 0;
    double y = 0;
};

class CDoubleXY {
public:
    CDoubleXY(double x_, double y_) : x(x_), y(y_) {}
    CDoubleXY& Set(double x_, double y_) {
        x = x_;
        y = y_;
        return *this;
    }
    double DistanceTo(double otherX, double otherY) const;

    double x;
    double y;
};

// Two corners: a relative rectangle or a relative segment.
struct CDoubleRect {
    CDoublePoint first;
    CDoublePoint second;
};
