#pragma once
// Mapping between relative coordinates (0..1 of a rectangle) and pixels.

#include "foundation/DoublePoint.h"
#include "platform/WinTypes.h"

class CRectMapper {
public:
    explicit CRectMapper(const CRect& rect)
        : m_left(rect.left), m_top(rect.top), m_width(rect.Width()), m_height(rect.Height()) {}
    // The pixel of a relative point, rounded halves away from zero.
    CPoint RelToPoint(const CDoublePoint& rel) const;

private:
    double m_left;
    double m_top;
    double m_width;
    double m_height;
};

// Relative points of an outer rectangle re-expressed relative to an inner one (same pixels).
class CRectPairMap {
public:
    CRectPairMap(const CRect& outer, const CRect& inner) : m_outer(outer), m_inner(inner) {}
    // False, leaving `out` as it was, when the point falls outside the inner rectangle (edges belong to it) or
    // the inner rectangle has no width or height.
    bool MapRelPoint(const CDoublePoint& rel, CDoublePoint& out) const;

private:
    CRect m_outer;
    CRect m_inner;
};
