/*
 * Converts points given as fractions of a rectangle, either to whole pixels or to fractions of a
 * second rectangle by way of unrounded pixels.
 */
#include "foundation/RectMapper.h"

#include "foundation/Numbers.h"

CPoint CRectMapper::RelToPoint(const CDoublePoint& rel) const {
    return CPoint(RoundToInt(rel.x * m_width + m_left), RoundToInt(rel.y * m_height + m_top));
}

bool CRectPairMap::MapRelPoint(const CDoublePoint& rel, CDoublePoint& out) const {
    const double px = rel.x * m_outer.Width() + m_outer.left;
    const double py = rel.y * m_outer.Height() + m_outer.top;
    if (m_inner.Width() == 0 || m_inner.Height() == 0)
        return false;
    // Negating the whole range test also refuses a NaN coordinate, for which every comparison is
    // false.
    if (!(px >= m_inner.left && px <= m_inner.right && py >= m_inner.top && py <= m_inner.bottom))
        return false;
    out = CDoublePoint((px - m_inner.left) / m_inner.Width(), (py - m_inner.top) / m_inner.Height());
    return true;
}
