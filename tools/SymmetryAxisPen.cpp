#include "tools/SymmetryAxisPen.h"

#include "design/SymPaintData.h"
#include "platform/dc/DC.h"

#include <algorithm>

CAxisStyle AxisStyleOf(const CSymPaintData& settings) {
    return CAxisStyle{settings.m_axisColorType, settings.m_axisColor, settings.m_axisWidth};
}

// A width read from the settings outside the combo's choices is drawn at the nearest one.
CAxisPen::CAxisPen(CDC* dc, const CAxisStyle& style)
    : m_dc(dc), m_pen(PS_SOLID, std::clamp(style.width, 1, 3), style.color) {
    m_oldPen = m_dc->SelectObject(&m_pen);
    if (style.colorType == 0)
        m_oldRop = m_dc->SetROP2(R2_NOT);
}

CAxisPen::~CAxisPen() {
    if (m_oldRop != 0)
        m_dc->SetROP2(m_oldRop);
    m_dc->SelectObject(m_oldPen);
}

void CAxisPen::Line(const CPoint& from, const CPoint& to) {
    m_dc->MoveTo(from);
    m_dc->LineTo(to);
}
