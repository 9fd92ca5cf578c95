#pragma once
// Distances of points from lines and segments, for hit testing on the screen and in relative coordinates.

#include "foundation/DoublePoint.h"
#include "platform/WinTypes.h"

// A segment between two double points.
class CSegment2D {
public:
    CSegment2D(const CDoublePoint& first, const CDoublePoint& second);
    // The line a x + b y + c = 0 through two points; false for equal points.
    static bool LineFromPoints(double x1, double y1, double x2, double y2, double& a, double& b, double& c,
                               double& norm);
    static double DistanceXY(double x1, double y1, double x2, double y2);

    // From the line through the ends; for equal ends, from that point.
    double DistanceToLine(const CDoublePoint& p) const;
    bool IsFootInside(const CDoublePoint& p) const;
    // From the line when the foot lies between the ends, else from the nearer end.
    double DistanceTo(const CDoublePoint& p) const;

private:
    bool m_valid;
    CDoublePoint m_first;
    CDoublePoint m_second;
    double m_a = 0, m_b = 0, m_c = 0, m_norm = 0;
};
