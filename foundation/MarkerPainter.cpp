/*
 * Draws a marker centred on a point, with an optional dot inside it. DrawAt first gets a colour
 * from MarkerColor, which in modes 0 and 1 averages the pixels already on the surface, then draws
 * the outer shape and the dot. The device context is the caller's and must outlive the painter.
 */
#include "foundation/MarkerPainter.h"

#include "foundation/ContrastColors.h"

// m_brush is declared before m_color and so is initialised first; it has to use the parameter, as
// m_color has no value yet.
CMarkerPainter::CMarkerPainter(CDC* dc, int halfSize, int innerHalfSize, int shape, COLORREF color, int colorMode)
    : m_dc(dc), m_halfSize(halfSize), m_innerHalfSize(innerHalfSize), m_brush(GetInvertedContrastColor(color)),
      m_shape(shape), m_color(color), m_colorMode(colorMode) {}

COLORREF CMarkerPainter::AverageColor(const CRect& rect) const {
    long long red = 0, green = 0, blue = 0, count = 0;
    // With both edges included, a half size of 2 samples 5 x 5 = 25 pixels.
    for (int y = rect.top; y <= rect.bottom; ++y) {
        for (int x = rect.left; x <= rect.right; ++x) {
            const COLORREF c = m_dc->GetPixel(x, y);
            if (c == CLR_INVALID)
                continue;
            red += GetRValue(c);
            green += GetGValue(c);
            blue += GetBValue(c);
            ++count;
        }
    }
    // No readable pixel counts as black, which also avoids a division by zero.
    if (count == 0)
        return RGB(0, 0, 0);
    return RGB(static_cast<int>(red / count), static_cast<int>(green / count), static_cast<int>(blue / count));
}

COLORREF CMarkerPainter::MarkerColor(const CRect& rect) const {
    switch (m_colorMode) {
    case 0:
        return GetBlackOrWhiteTextColor(AverageColor(rect));
    case 1:
        return GetThresholdContrastColor(AverageColor(rect));
    default:
        return m_color;
    }
}

// A circle with a solid pen and brush of the colour.
void CMarkerPainter::DrawCircle(const CRect& rect, COLORREF color) {
    CPen pen(PS_SOLID, 1, color);
    CBrush brush(color);
    CPen* oldPen = m_dc->SelectObject(&pen);
    CBrush* oldBrush = m_dc->SelectObject(&brush);
    m_dc->Ellipse(&rect);
    // The old objects go back before the local pen and brush are destroyed, since GDI objects must
    // not be deleted while selected.
    m_dc->SelectObject(oldBrush);
    m_dc->SelectObject(oldPen);
}

void CMarkerPainter::DrawAt(const CPoint& point) {
    const CRect rect(point.x - m_halfSize, point.y - m_halfSize, point.x + m_halfSize, point.y + m_halfSize);
    // Sampled before anything is drawn, or the average would include the marker itself.
    const COLORREF color = MarkerColor(rect);
    if (m_shape == 1) {
        CBrush brush(color);
        m_dc->FillRect(&rect, &brush);
    } else if (m_colorMode == 0) {
        DrawCircle(rect, color);
    } else {
        m_dc->Ellipse(&rect);
    }
    if (m_innerHalfSize == 0)
        return;
    const CPoint centre((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    const CRect inner(centre.x - m_innerHalfSize, centre.y - m_innerHalfSize, centre.x + m_innerHalfSize,
                      centre.y + m_innerHalfSize);
    if (m_colorMode == 0) {
        // The dot contrasts with the marker's own colour, not with the picture.
        DrawCircle(inner, GetBlackOrWhiteTextColor(color));
    } else {
        CBrush* oldBrush = m_dc->SelectObject(&m_brush);
        m_dc->Ellipse(&inner);
        m_dc->SelectObject(oldBrush);
    }
}
