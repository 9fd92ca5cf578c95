/*
 * Paints one polygonal bead per call into its cell rectangle, taking the corner points from a
 * CCellGeometry built for that call. The body goes down first and the edges over it, as the fill
 * would otherwise cover them. The raised rhombus shades its body in rings from dark to light; the
 * others split their edges into a light and a dark group, which a shown contour replaces with its
 * own look. Every painter dereferences params without a test, so it must not be null.
 */
#include "view/PolygonBeadPainters.h"

#include "view/CellGeometry.h"
#include "view/PainterTools.h"

#include <algorithm>
#include <initializer_list>

namespace {
// The edge pens: the contour's colour and width when it is shown, else the colour pair at width 1.
struct EdgePens {
    // With a contour shown both colours are equal, so painters can draw their light and dark edges
    // alike and need no second branch.
    EdgePens(COLORREF color, const CBeadShadeParams& p) {
        if (p.IsShown()) {
            light = dark = p.m_contourColor;
            width = p.m_contourWidth;
        } else {
            GetShadePair(color, p, light, dark);
            width = 1;
        }
    }
    COLORREF light, dark;
    int width;
};

// Inset of the triangles' and pentagon's inner edge.
int EdgeInset(const CBeadShadeParams& p) {
    // A contour 5 wide gives 2, half the pen; a width of 1 would give 0, so the result is held at
    // 1 or more.
    return p.IsShown() ? std::max(1, p.m_contourWidth / 2) : 1;
}

// The shape filled in the bead colour, alternate fill mode, edge in the same colour.
void FillShape(CDC* dc, COLORREF color, const POINT* points, int count) {
    // Polygon strokes the outline with the selected pen, so the pen takes the bead colour too;
    // otherwise whatever pen the DC held would show round the edge.
    CScopedPen pen(dc, 1, color);
    CScopedBrush brush(dc, color);
    const int oldMode = dc->SetPolyFillMode(ALTERNATE);
    dc->Polygon(points, count);
    dc->SetPolyFillMode(oldMode);
}
void FillShape(CDC* dc, COLORREF color, std::initializer_list<POINT> points) {
    FillShape(dc, color, points.begin(), static_cast<int>(points.size()));
}

// Consecutive points joined by separate segments.
void DrawChain(CDC* dc, std::initializer_list<POINT> points) {
    const POINT* p = points.begin();
    for (size_t i = 1; i < points.size(); ++i)
        DrawSegment(dc, p[i - 1], p[i]);
}

void DrawChain(CDC* dc, int width, COLORREF color, std::initializer_list<POINT> points) {
    CScopedPen pen(dc, width, color);
    DrawChain(dc, points);
}

// The four lines of ring i of the rhombus fill.
void DrawRhombusRing(CDC* dc, const CCellGeometry& g, int i) {
    DrawSegment(dc, g.L + i, g.yLo, g.xLo, g.T + i);
    DrawSegment(dc, g.xHi, g.T + i, g.R - i, g.yLo);
    DrawSegment(dc, g.R - i, g.yHi, g.xHi, g.B - i);
    DrawSegment(dc, g.xLo, g.B - i, g.L + i, g.yHi);
}
} // namespace

void DrawRhombusBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    const CCellGeometry g(r);
    {
        CScopedPen pen(dc, 2, color);
        // With g.w = 9 and g.h = 7 there are 3 rings, i = 0 to 2. Each lies one pixel further in
        // than the last, so strokes two wide overlap.
        const int n = std::min(g.w, g.h) / 2;
        for (int i = 0; i < n; ++i)
            DrawRhombusRing(dc, g, i);
        // Two last lines cover the middle. Where there are two middle rows, say yLo = 4 and yHi =
        // 5, yc is 4 and d is 1, so the line slants from row 5 to row 4 and touches both.
        const int yc = (g.yLo + g.yHi) / 2, d = g.yLo != g.yHi ? 1 : 0;
        const int xc = (g.xLo + g.xHi) / 2, e = g.xLo != g.xHi ? 1 : 0;
        DrawSegment(dc, g.L, yc + d, g.R, yc);
        DrawSegment(dc, xc, g.T, xc + e, g.B);
    }
    POINT p[8];
    g.RhombusPoints(p);
    if (params->IsShown()) {
        params->DrawRhombusContour(dc, p);
        return;
    }
    COLORREF light, dark;
    GetShadePair(color, *params, light, dark);
    DrawChain(dc, 1, light, {p[0], p[4]});
    {
        CScopedPen pen(dc, 1, dark);
        DrawSegment(dc, p[5], p[2]);
        DrawSegment(dc, p[3], p[7]);
    }
    DrawChain(dc, 1, light, {p[6], p[1]});
}

void DrawRaisedRhombusBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    const CCellGeometry g(r);
    POINT p[8];
    g.RhombusPoints(p);
    {
        // Follows the perimeter by linking the four sides 0-4, 5-2, 3-7 and 6-1; the array's own
        // order would not trace the outline. If the region cannot be made, the flat fill is
        // skipped and the rings are still drawn.
        const POINT outline[8] = {p[1], p[0], p[4], p[5], p[2], p[3], p[7], p[6]};
        CRgn shape;
        if (shape.CreatePolygonRgn(outline, 8, ALTERNATE)) {
            CBrush brush(color);
            dc->FillRgn(&shape, &brush);
        }
    }
    const int n = std::min(g.w, g.h) / 2;
    if (n > 0) {
        COLORREF light, dark;
        GetShadePair(color, *params, light, dark);
        const CColorSteps steps(dark, light, n);
        for (int i = 0; i < n; ++i) {
            CScopedPen pen(dc, 2, steps.At(i));
            DrawRhombusRing(dc, g, i);
        }
    }
    params->DrawRhombusContour(dc, p);
}

void DrawTriangleLeftBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    const CCellGeometry g(r);
    FillShape(dc, color, {{g.L, g.yHi}, {g.L, g.yLo}, {g.R, g.T}, {g.R, g.B}});
    const EdgePens e(color, *params);
    DrawChain(dc, e.width, e.light, {{g.L, g.yLo}, {g.R, g.T}});
    DrawChain(dc, e.width, e.dark, {{g.R - 1, g.T}, {g.R - 1, g.B}, {g.L, g.yHi}});
}

void DrawTriangleRightBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    const CCellGeometry g(r);
    FillShape(dc, color, {{g.R, g.yLo}, {g.R, g.yHi}, {g.L, g.B}, {g.L, g.T}});
    const EdgePens e(color, *params);
    DrawChain(dc, e.width, e.light, {{g.L, g.B}, {g.L, g.T}});
    CScopedPen pen(dc, e.width, e.dark);
    // Two separate segments rather than a chain, as the short blunt tip between yLo and yHi gets
    // no stroke.
    DrawSegment(dc, g.L, g.T, g.R, g.yLo);
    DrawSegment(dc, g.R, g.yHi, g.L, g.B);
}

void DrawTriangleUpBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    const CCellGeometry g(r);
    FillShape(dc, color, {{g.xLo, g.T}, {g.xHi, g.T}, {g.R, g.B}, {g.L, g.B}});
    const EdgePens e(color, *params);
    const int k = EdgeInset(*params);
    DrawChain(dc, e.width, e.light, {{g.L, g.B}, {g.xLo, g.T}});
    CScopedPen pen(dc, e.width, e.dark);
    DrawSegment(dc, g.xHi, g.T, g.R, g.B);
    // The base is drawn k rows up, so that a thick pen centred on it reaches less far below the
    // shape.
    DrawSegment(dc, g.R, g.B - k, g.L, g.B - k);
}

void DrawTriangleDownBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    const CCellGeometry g(r);
    FillShape(dc, color, {{g.xLo, g.B}, {g.xHi, g.B}, {g.R, g.T}, {g.L, g.T}});
    const EdgePens e(color, *params);
    const int k = EdgeInset(*params);
    {
        CScopedPen pen(dc, e.width, e.light);
        DrawSegment(dc, g.xLo, g.B, g.L, g.T);
        DrawSegment(dc, g.L, g.T + k, g.R, g.T + k);
    }
    DrawChain(dc, e.width, e.dark, {{g.R, g.T + k}, {g.xHi, g.B}});
}

void DrawPentagonBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    const CCellGeometry g(r);
    const int m = g.T + g.h / 2;
    FillShape(dc, color, {{g.L + g.a, g.B}, {g.R - g.a, g.B}, {g.R, m}, {g.xHi, g.T}, {g.xLo, g.T}, {g.L, m}});
    const EdgePens e(color, *params);
    const int k = EdgeInset(*params);
    DrawChain(dc, e.width, e.light, {{g.L + g.a, g.B}, {g.L, m}, {g.xLo, g.T}});
    CScopedPen pen(dc, e.width, e.dark);
    DrawChain(dc, {{g.xHi, g.T}, {g.R, m}, {g.R - g.a, g.B}});
    DrawSegment(dc, g.R - g.a, g.B - k, g.L + g.a, g.B - k);
}

void DrawHexagonBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    const CCellGeometry g(r);
    const int m = g.T + g.h / 2;
    POINT p[6];
    g.HexagonPoints(p);
    FillShape(dc, color, p, 6);
    const EdgePens e(color, *params);
    // The top and bottom edges sit one pixel inside the shape's own lines whatever the pen width.
    // The light and dark chains meet at both ends and close the outline.
    DrawChain(dc, e.width, e.light, {{g.L + g.a, g.B - 1}, {g.L, m}, {g.L + g.a, g.T + 1}, {g.R - g.a, g.T + 1}});
    DrawChain(dc, e.width, e.dark, {{g.R - g.a, g.T + 1}, {g.R, m}, {g.R - g.a, g.B - 1}, {g.L + g.a, g.B - 1}});
}

void DrawOctagonBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params) {
    const CCellGeometry g(r);
    POINT p[8];
    g.OctagonPoints(p);
    FillShape(dc, color, p, 8);
    const EdgePens e(color, *params);
    DrawChain(dc, e.width, e.light, {{g.L, g.B - g.c}, {g.L, g.T + g.c}, {g.L + g.a, g.T}, {g.R - g.a, g.T}});
    // The right and bottom edges move in by one pixel, while the left and top stay on the
    // geometry's own lines. This chain starts where the light one ends and finishes where it
    // began.
    DrawChain(dc, e.width, e.dark,
              {{g.R - g.a, g.T},
               {g.R - 1, g.T + g.c},
               {g.R - 1, g.B - g.c},
               {g.R - g.a, g.B - 1},
               {g.L + g.a, g.B - 1},
               {g.L, g.B - g.c}});
}
