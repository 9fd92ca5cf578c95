/*
 * Measures how far a point lies from a segment, using line coefficients worked out once in the
 * constructor. DistanceTo asks IsFootInside whether the perpendicular from the point meets the
 * segment, then takes the distance to the line or to the nearer end. Equal ends leave m_valid
 * false, and DistanceToLine then measures from that single point.
 */
#include "foundation/Line2D.h"

#include <algorithm>
#include <cmath>

namespace {
// The distance from one end to the foot of a point at distance d from the line; rounding cannot make the
// difference negative.
double FootDistance(double squaredDistanceToEnd, double d) {
    return std::sqrt(std::max(0.0, squaredDistanceToEnd - d * d));
}
double Squared(double dx, double dy) {
    return dx * dx + dy * dy;
}
} // namespace

CSegment2D::CSegment2D(const CDoublePoint& first, const CDoublePoint& second) : m_first(first), m_second(second) {
    m_valid = LineFromPoints(first.x, first.y, second.x, second.y, m_a, m_b, m_c, m_norm);
}

bool CSegment2D::LineFromPoints(double x1, double y1, double x2, double y2, double& a, double& b, double& c,
                                double& norm) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (dx != 0 && dy != 0) {
        a = dy;
        b = -dx;
        c = y1 * dx - x1 * dy;
    } else if (dx == 0 && dy != 0) {
        a = 1;
        b = 0;
        c = -x1;
    } else if (dy == 0 && dx != 0) {
        a = 0;
        b = 1;
        c = -y1;
    } else {
        return false;
    }
    norm = std::sqrt(a * a + b * b);
    return true;
}

double CSegment2D::DistanceXY(double x1, double y1, double x2, double y2) {
    return std::sqrt(Squared(x2 - x1, y2 - y1));
}

double CSegment2D::DistanceToLine(const CDoublePoint& p) const {
    if (!m_valid)
        return DistanceXY(p.x, p.y, m_first.x, m_first.y);
    // Ends (0,0) and (3,4) give a = 4, b = -3, c = 0 and norm = 5, so the point (3,0) is 12 / 5 =
    // 2.4 away.
    return std::fabs(m_a * p.x + m_b * p.y + m_c) / m_norm;
}

bool CSegment2D::IsFootInside(const CDoublePoint& p) const {
    const double d = DistanceToLine(p);
    const double length = DistanceXY(m_first.x, m_first.y, m_second.x, m_second.y);
    // A foot beyond one end is farther than the segment's length from the other. For (0,0), (3,4)
    // and the point (3,0) the foot distances are 1.8 and 3.2, both within 5.
    return FootDistance(Squared(p.x - m_first.x, p.y - m_first.y), d) <= length &&
           FootDistance(Squared(p.x - m_second.x, p.y - m_second.y), d) <= length;
}

double CSegment2D::DistanceTo(const CDoublePoint& p) const {
    if (IsFootInside(p))
        return DistanceToLine(p);
    return std::min(DistanceXY(p.x, p.y, m_first.x, m_first.y), DistanceXY(p.x, p.y, m_second.x, m_second.y));
}
