#pragma once
// Pens and brushes that a painter selects for a while: made and selected together, the caller's object selected
// back and the own one released when they go out of scope.

#include "platform/dc/DC.h"

class CScopedPen {
public:
    CScopedPen(CDC* dc, int width, COLORREF color, int style = PS_SOLID) : m_dc(dc), m_pen(style, width, color) {
        m_old = dc->SelectObject(&m_pen);
    }
    ~CScopedPen() { m_dc->SelectObject(m_old); }
    CScopedPen(const CScopedPen&) = delete;
    CScopedPen& operator=(const CScopedPen&) = delete;

private:
    CDC* m_dc;
    CPen m_pen;
    CPen* m_old;
};

class CScopedBrush {
public:
    CScopedBrush(CDC* dc, COLORREF color) : m_dc(dc), m_brush(color) { m_old = dc->SelectObject(&m_brush); }
    ~CScopedBrush() { m_dc->SelectObject(m_old); }
    CScopedBrush(const CScopedBrush&) = delete;
    CScopedBrush& operator=(const CScopedBrush&) = delete;

private:
    CDC* m_dc;
    CBrush m_brush;
    CBrush* m_old;
};

// A separate segment: move, then line (its end pixel left out, as for every line of the DC).
inline void DrawSegment(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}
inline void DrawSegment(CDC* dc, POINT a, POINT b) {
    DrawSegment(dc, a.x, a.y, b.x, b.y);
}
