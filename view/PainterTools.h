#pragma once
// Pens and brushes that a painter selects for a while: made and selected together, the caller's object selected
// back and the own one released when they go out of scope.

#include "platform/dc/DC.h"

#include <utility>

// A drawing object of the caller's DC replaced by a new one while this lives.
template <class T> class CScopedObject {
public:
    template <class... Args> CScopedObject(CDC* dc, Args&&... args) : m_dc(dc), m_object(std::forward<Args>(args)...) {
        m_old = dc->SelectObject(&m_object);
    }
    ~CScopedObject() { m_dc->SelectObject(m_old); }
    CScopedObject(const CScopedObject&) = delete;
    CScopedObject& operator=(const CScopedObject&) = delete;

private:
    CDC* m_dc;
    T m_object;
    T* m_old;
};

class CScopedPen : public CScopedObject<CPen> {
public:
    CScopedPen(CDC* dc, int width, COLORREF color, int style = PS_SOLID) : CScopedObject(dc, style, width, color) {}
};

class CScopedBrush : public CScopedObject<CBrush> {
public:
    CScopedBrush(CDC* dc, COLORREF color) : CScopedObject(dc, color) {}
};

// Colours stepping from one colour towards another in n steps: per channel from + trunc(k x (to - from) / n),
// the ratio in single precision.
class CColorSteps {
public:
    CColorSteps(COLORREF from, COLORREF to, int n)
        : m_from(from), m_r(Ratio(GetRValue(from), GetRValue(to), n)), m_g(Ratio(GetGValue(from), GetGValue(to), n)),
          m_b(Ratio(GetBValue(from), GetBValue(to), n)) {}
    COLORREF At(int k) const {
        const float f = static_cast<float>(k);
        return RGB(GetRValue(m_from) + static_cast<int>(f * m_r), GetGValue(m_from) + static_cast<int>(f * m_g),
                   GetBValue(m_from) + static_cast<int>(f * m_b));
    }

private:
    static float Ratio(int from, int to, int n) { return static_cast<float>(to - from) / static_cast<float>(n); }
    COLORREF m_from;
    float m_r, m_g, m_b;
};

constexpr COLORREF kPaintWhite = RGB(255, 255, 255);
constexpr COLORREF kPaintBlack = RGB(0, 0, 0);

// A separate segment: move, then line (its end pixel left out, as for every line of the DC).
inline void DrawSegment(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}
inline void DrawSegment(CDC* dc, POINT a, POINT b) {
    DrawSegment(dc, a.x, a.y, b.x, b.y);
}
