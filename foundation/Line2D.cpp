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

CLine2D::CLine2D(const POINT& first, const POINT& second)
    : m_x1(first.x), m_y1(-static_cast<double>(first.y)), m_x2(second.x), m_y2(-static_cast<double>(second.y)) {
    const double det = m_x1 * m_y2 - m_x2 * m_y1;
    if (det != 0) {
        m_a = (m_y1 - m_y2) / det;
        m_b = (m_x1 - m_x2) / det;
        m_c = 1;
        m_valid = true;
    }
    m_length = PointDistance(first, second);
}

double CLine2D::DistanceTo(const POINT& p) const {
    if (m_valid)
        return std::fabs(m_a * p.x + m_b * p.y + m_c) / std::sqrt(m_a * m_a + m_b * m_b);
    // The line passes through the origin, or the points coincide: measure without coefficients.
    const double px = p.x, py = -static_cast<double>(p.y);
    if (m_length == 0)
        return std::sqrt(Squared(px - m_x1, py - m_y1));
    const double cross = (m_x2 - m_x1) * (py - m_y1) - (m_y2 - m_y1) * (px - m_x1);
    return std::fabs(cross) / m_length;
}

bool CLine2D::GetSegmentParam(const POINT& p, double& t) const {
    if (m_length == 0)
        return false;
    const double d = DistanceTo(p);
    const double px = p.x, py = -static_cast<double>(p.y);
    const double t1 = FootDistance(Squared(px - m_x1, py - m_y1), d);
    const double t2 = FootDistance(Squared(px - m_x2, py - m_y2), d);
    if (std::fabs(m_length - (t1 + t2)) >= 0.1)
        return false;
    t = t1 / m_length;
    return true;
}

double PointDistance(const POINT& a, const POINT& b) {
    return std::sqrt(Squared(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y));
}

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
    return std::fabs(m_a * p.x + m_b * p.y + m_c) / m_norm;
}

bool CSegment2D::IsFootInside(const CDoublePoint& p) const {
    const double d = DistanceToLine(p);
    const double length = DistanceXY(m_first.x, m_first.y, m_second.x, m_second.y);
    return FootDistance(Squared(p.x - m_first.x, p.y - m_first.y), d) <= length &&
           FootDistance(Squared(p.x - m_second.x, p.y - m_second.y), d) <= length;
}

double CSegment2D::DistanceTo(const CDoublePoint& p) const {
    if (IsFootInside(p))
        return DistanceToLine(p);
    return std::min(DistanceXY(p.x, p.y, m_first.x, m_first.y), DistanceXY(p.x, p.y, m_second.x, m_second.y));
}
