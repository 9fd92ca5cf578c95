/*
 * Draws white beads with black outlines into a cell rectangle. The shapes other than the rhombus
 * draw under CPlainTools, which holds pen, brush and fill mode for one draw call and puts the old
 * mode back afterwards. The rhombus is built from pen strokes alone. Corners come from
 * CCellGeometry, except for the ellipse and the rectangle, which take the cell as it is.
 */
#include "view/PlainBeadPainters.h"

#include "view/CellGeometry.h"
#include "view/PainterTools.h"

#include <algorithm>
#include <initializer_list>

namespace {

// White brush, black pen and the alternate fill mode while a plain shape draws.
class CPlainTools {
public:
    explicit CPlainTools(CDC* dc) : m_dc(dc), m_pen(dc, 1, kPaintBlack), m_brush(dc, kPaintWhite) {
        m_oldMode = dc->SetPolyFillMode(ALTERNATE);
    }
    ~CPlainTools() { m_dc->SetPolyFillMode(m_oldMode); }

private:
    CDC* m_dc;
    CScopedPen m_pen;
    CScopedBrush m_brush;
    int m_oldMode;
};

void DrawPlainPolygon(CDC* dc, std::initializer_list<POINT> points) {
    CPlainTools tools(dc);
    dc->Polygon(points.begin(), static_cast<int>(points.size()));
}
} // namespace

void DrawPlainEllipseBead(CDC* dc, const CRect& r) {
    CPlainTools tools(dc);
    dc->Ellipse(&r);
}

void DrawPlainRectBead(CDC* dc, const CRect& r) {
    CPlainTools tools(dc);
    dc->Rectangle(&r);
}

void DrawPlainRhombusBead(CDC* dc, const CRect& r) {
    const CCellGeometry g(r);
    {
        CScopedPen white(dc, 1, kPaintWhite);
        const int n = std::min(g.w, g.h) / 2;
        // Each pass draws the four slanted edges one pixel further in, filling the shape without a
        // brush: with g.w 9 and g.h 7, n is 3 and i runs from 0 to 2.
        for (int i = 0; i < n; ++i) {
            DrawSegment(dc, g.L + i, g.yLo, g.xLo, g.T + i);
            DrawSegment(dc, g.xHi, g.T + i, g.R - i, g.yLo);
            DrawSegment(dc, g.R - i, g.yHi, g.xHi, g.B - i);
            DrawSegment(dc, g.xLo, g.B - i, g.L + i, g.yHi);
        }
        // One stroke each covers the middle row and column. Where yLo and yHi differ it slants to
        // touch both: 4 and 5 give yc 4 and d 1, so it runs from row 5 to row 4.
        const int yc = (g.yLo + g.yHi) / 2, d = g.yLo != g.yHi ? 1 : 0;
        const int xc = (g.xLo + g.xHi) / 2, e = g.xLo != g.xHi ? 1 : 0;
        DrawSegment(dc, g.L, yc + d, g.R, yc);
        DrawSegment(dc, xc, g.T, xc + e, g.B);
    }
    // These edges retrace the white strokes of pass 0, so they have to come last.
    CScopedPen black(dc, 1, kPaintBlack);
    DrawSegment(dc, g.L, g.yLo, g.xLo, g.T);
    DrawSegment(dc, g.xHi, g.T, g.R, g.yLo);
    DrawSegment(dc, g.R, g.yHi, g.xHi, g.B);
    DrawSegment(dc, g.xLo, g.B, g.L, g.yHi);
}

void DrawPlainTriangleLeftBead(CDC* dc, const CRect& r) {
    const CCellGeometry g(r);
    DrawPlainPolygon(dc, {{g.L, g.yHi}, {g.L, g.yLo}, {g.R - 1, g.T}, {g.R - 1, g.B}});
}

void DrawPlainTriangleRightBead(CDC* dc, const CRect& r) {
    const CCellGeometry g(r);
    DrawPlainPolygon(dc, {{g.R, g.yLo}, {g.R, g.yHi}, {g.L, g.B}, {g.L, g.T}});
}

void DrawPlainTriangleUpBead(CDC* dc, const CRect& r) {
    const CCellGeometry g(r);
    const int b1 = g.B - 1;
    // Where xLo equals xHi the two top points coincide and the trapezoid becomes a triangle.
    DrawPlainPolygon(dc, {{g.xLo, g.T}, {g.xHi, g.T}, {g.R, b1}, {g.L, b1}});
}

void DrawPlainTriangleDownBead(CDC* dc, const CRect& r) {
    const CCellGeometry g(r);
    DrawPlainPolygon(dc, {{g.xLo, g.B}, {g.xHi, g.B}, {g.R, g.T}, {g.L, g.T}});
}

void DrawPlainPentagonBead(CDC* dc, const CRect& r) {
    const CCellGeometry g(r);
    // The side corners sit halfway down, rounded towards the top: T 0 and B 10 give b1 9 and m 4.
    const int b1 = g.B - 1, m = g.T + (b1 - g.T) / 2;
    DrawPlainPolygon(dc, {{g.L + g.a, b1}, {g.R - g.a, b1}, {g.R, m}, {g.xHi, g.T}, {g.xLo, g.T}, {g.L, m}});
}

void DrawPlainHexagonBead(CDC* dc, const CRect& r) {
    POINT p[6];
    CCellGeometry(r).HexagonPoints(p);
    CPlainTools tools(dc);
    dc->Polygon(p, 6);
}

void DrawPlainOctagonBead(CDC* dc, const CRect& r) {
    POINT p[8];
    CCellGeometry(r).OctagonPoints(p);
    CPlainTools tools(dc);
    dc->Polygon(p, 8);
}
