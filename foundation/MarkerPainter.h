#pragma once
// Small point markers whose colour stands out from the picture under them.

#include "platform/WinTypes.h"
#include "platform/dc/DC.h"

class CMarkerPainter {
public:
    // Shape 1 is a filled square, any other a filled circle. Colour mode 0: black or white by the picture under
    // the marker; 1: the per-channel contrast of that picture; other: the given colour. A non-zero inner half
    // size adds a dot in the middle.
    CMarkerPainter(CDC* dc, int halfSize, int innerHalfSize, int shape, COLORREF color, int colorMode);
    CMarkerPainter(const CMarkerPainter&) = delete;
    CMarkerPainter& operator=(const CMarkerPainter&) = delete;

    void DrawAt(const CPoint& point);

private:
    // The average colour of the pixels in the rectangle, edges included; pixels off the surface do not count.
    COLORREF AverageColor(const CRect& rect) const;
    COLORREF MarkerColor(const CRect& rect) const;
    void DrawCircle(const CRect& rect, COLORREF color);

    CDC* m_dc;
    int m_halfSize;
    int m_innerHalfSize;
    CBrush m_brush; // the inverted contrast of the given colour, for the inner dot outside colour mode 0
    int m_shape;
    COLORREF m_color;
    int m_colorMode;
};
