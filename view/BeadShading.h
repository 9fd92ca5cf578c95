#pragma once
// The small drawing primitives every bead look is built from: light and dark variants of a colour, the
// angle-shaded elliptic rim, contrast colours, gradient fills, contour outlines and the centre split of a span.
// Each routine that draws makes its own pens and brushes and selects the caller's back before it returns.

#include "controls/GradientFill.h"
#include "platform/WinTypes.h"

class CDC;
class CRgbColor;

// The contour and shading of one bead as a painter receives it.
class CBeadShadeParams {
public:
    CBeadShadeParams() = default;
    CBeadShadeParams(COLORREF color, int width, int shown, int depth) { Set(color, width, shown, depth); }

    void Set(COLORREF color, int width, int shown, int depth) {
        m_contourColor = color;
        m_contourWidth = width;
        m_shown = shown;
        m_depth = depth;
    }
    // Only the low byte of the flag counts.
    bool IsShown() const { return (m_shown & 0xFF) != 0; }
    bool HasDepth() const { return m_depth >= 0; }

    // Each draws only when the contour is shown, with a solid pen of the contour width and colour.
    void DrawEllipseContour(CDC* dc, const CRect& r) const;
    void DrawRectContour(CDC* dc, const CRect& r) const;
    void DrawHexagonContour(CDC* dc, const CRect& r) const;
    // Points in the order left-middle upper and lower, right-middle upper and lower, top-centre left and right,
    // bottom-centre left and right.
    void DrawRhombusContour(CDC* dc, const POINT points[8]) const;

    COLORREF m_contourColor = 0;
    int m_contourWidth = 0;
    int m_shown = 0;
    int m_depth = -1; // negative: no depth set
};

// Per channel c: dark c div 2; light 2c capped at 255, plus 10 when below 10.
void GetBeadShadeColors(COLORREF color, COLORREF& light, COLORREF& dark);
// Per channel: light c + depth capped at 255, dark c - depth floored at 0.
void GetBeadShadeColorsByDepth(COLORREF color, int depth, COLORREF& light, COLORREF& dark);
// The colour pair most painters use: by the record's depth when it has one, else the plain pair.
void GetShadePair(COLORREF color, const CBeadShadeParams& params, COLORREF& light, COLORREF& dark);
// A one-pixel elliptic rim around (cx, cy), every pixel shaded by its own angle; both ends of each axis included.
void DrawShadedEllipseRim(CDC* dc, CPoint centre, int xRadius, int yRadius, COLORREF light, COLORREF dark);

// Black or white by the foundation's rules, for a three-byte colour: black when red + green + blue is 384 or more, else
// white.
COLORREF GetBlackOrWhiteRgb(const CRgbColor& color);

// Lines of a 2-pixel pen every step rows, blending from the first colour to the second (the columns' form is
// the controls' FillGradientRect).
void FillVerticalGradientRect(CDC* dc, const CRect& r, COLORREF top, COLORREF bottom, int step);
// The system button face shaded by depth over a window's client rectangle: light to dark from the left when
// horizontal, else dark to light from the top.
void DrawFaceGradient(CDC* dc, const CRect& client, int depth, bool horizontal, int step);

// The centre of a span: lo = hi = (a + b) / 2 for an even sum, else the two pixels either side.
void SplitCenter(int a, int b, int& lo, int& hi);
