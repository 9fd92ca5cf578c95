/*
 * Prepares and paints a tilted capsule: two half-ellipse caps joined by straight sides.
 * PrepareOutline draws the caps into a scratch bitmap, scans the pixels for the ends of the sides,
 * then reads the closed outline row by row into spans or coloured points relative to the cell.
 * Paint shifts that stored result to the bead's position and draws the caps afresh from GetArcs.
 * InitKey comes before PrepareOutline, because the shading reads the depth that only InitKey sets.
 */
#include "view/OvalBeadPainters.h"

#include "palette/HslColor.h"
#include "platform/dc/DC.h"
#include "view/PainterTools.h"

#include <algorithm>
#include <cmath>

namespace {

// The scratch bitmap in which an outline is drawn and scanned.
class CScratch {
public:
    CScratch(int width, int height) : m_width(width), m_height(height) {
        CScreenDC screen;
        if (width <= 0 || height <= 0 || !m_dc.CreateCompatibleDC(&screen) ||
            !m_bitmap.CreateCompatibleBitmap(&screen, width, height))
            return;
        m_oldBitmap = m_dc.SelectObject(&m_bitmap);
        // Set only once both the device context and the bitmap exist, so a size of zero or a
        // failed creation leaves the object unusable and the destructor with nothing to undo.
        m_ok = true;
    }
    // Members are destroyed in reverse order, the bitmap before its device context, so the bitmap
    // must be deselected here first.
    ~CScratch() {
        if (m_ok)
            m_dc.SelectObject(m_oldBitmap);
    }
    bool IsOk() const { return m_ok; }
    CDC* DC() { return &m_dc; }
    void Clear() { m_dc.FillSolidRect(0, 0, m_width, m_height, kPaintWhite); }
    bool IsBlack(int x, int y) const { return m_dc.GetPixel(x, y) == kPaintBlack; }

private:
    int m_width, m_height;
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    bool m_ok = false;
};

void DrawArc(CDC* dc, const COvalBeadPainter::Arc& a) {
    dc->Arc(&a.box, a.start, a.end);
}

// First black pixel of a scan: outer loop over one coordinate, inner over the other.
template <class Outer, class Inner>
bool FindFirst(const CScratch& s, Outer outer, Inner inner, bool rowsOuter, CPoint& p) {
    // The outer run decides which extreme is found and the inner one breaks ties: rows upward with
    // columns upward give the leftmost pixel of the topmost row. Without a hit, p keeps its value.
    for (int o = outer.from; outer.Continue(o); o += outer.step)
        for (int i = inner.from; inner.Continue(i); i += inner.step) {
            const int x = rowsOuter ? i : o, y = rowsOuter ? o : i;
            if (s.IsBlack(x, y)) {
                p = CPoint(x, y);
                return true;
            }
        }
    return false;
}

// An inclusive run of coordinates, stepping up or down.
struct Run {
    int from, to, step;
    bool Continue(int v) const { return step > 0 ? v <= to : v >= to; }
};
Run Up(int from, int to) {
    return {from, to, 1};
}
Run Down(int from, int to) {
    return {from, to, -1};
}
} // namespace

int ShadeDistance(CPoint a, CPoint b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    const int s = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    // The product 3 * s / 4 is an integer division. Offsets of 6 and 8 give s = 10, then 3.16 + 7,
    // truncated to 10.
    return static_cast<int>(std::sqrt(static_cast<double>(s)) + 3 * s / 4);
}

COLORREF BlendColorsByPercent(COLORREF a, COLORREF b, float f) {
    // The fraction must lie in 0..1, or a channel could leave 0..255 and spill into its neighbour
    // when the three are packed.
    const int k = static_cast<int>(f * 100);
    auto mix = [k](int ca, int cb) { return (ca * k + cb * (100 - k)) / 100; };
    const int red = mix(GetRValue(a), GetRValue(b)), green = mix(GetGValue(a), GetGValue(b)),
              blue = mix(GetBValue(a), GetBValue(b));
    return static_cast<COLORREF>(red | (green << 8) | (blue << 16));
}

void GetLightDarkPair(COLORREF color, int depth, COLORREF& light, COLORREF& dark) {
    const float delta = static_cast<float>(depth) / 100.0f;
    CHslColor base(color);
    const float l = base.GetLightness();
    CHslColor up(color), down(color);
    // An overshooting side is left unchanged, not cut to the limit: lightness 0.9 with depth 16
    // keeps 0.9 for the light colour and gives 0.74 for the dark one.
    up.SetLightness(l + delta > 1.0f ? l : l + delta);
    down.SetLightness(l - delta < 0.0f ? l : l - delta);
    light = RGB(up.GetRed(), up.GetGreen(), up.GetBlue());
    dark = RGB(down.GetRed(), down.GetGreen(), down.GetBlue());
}

namespace {
// The middle of the cell gets the pure light colour, and the dark share grows with distance. In a
// 20 x 20 cell the corner has d1 = 13 against d2 = 19, so f is 0.59 and the light colour counts 59
// percent.
COLORREF ShadeWithPair(const CRect& cell, CPoint p, COLORREF light, COLORREF dark) {
    const CPoint m((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    const int d1 = ShadeDistance(m, p);
    const int d2 = ShadeDistance(CPoint(cell.left, cell.top), CPoint(cell.right, cell.top));
    // Only a cell of width 0 has no distance at all; its one point is the middle.
    const float f = d1 + d2 == 0 ? 1.0f : static_cast<float>(d2) / static_cast<float>(d1 + d2);
    return BlendColorsByPercent(light, dark, f);
}
} // namespace

// ---- the painter

void COvalBeadPainter::GetArcs(bool tiltedRight, const CRect& r, int percent, Arc arcs[2]) {
    const int L = r.left, T = r.top, R = r.right, B = r.bottom;
    const int aw = percent * r.Width() / 100, ah = percent * r.Height() / 100;
    if (tiltedRight) {
        // Start and end are opposite corners of the box, so the arc is half an ellipse. Their
        // order selects the half that faces the cell's corner; swapped, the cap would face inward.
        arcs[0] = {CRect(L, B - ah, L + aw, B), CPoint(L, B - ah), CPoint(L + aw, B)};
        arcs[1] = {CRect(R - aw, T, R, T + ah), CPoint(R, T + ah), CPoint(R - aw, T)};
    } else {
        arcs[0] = {CRect(L, T, L + aw, T + ah), CPoint(L + aw, T), CPoint(L, T + ah)};
        arcs[1] = {CRect(R - aw, B - ah, R, B), CPoint(R - aw, B), CPoint(R, B - ah)};
    }
}

size_t COvalBeadPainter::GetMemorySize() const {
    return sizeof(*this) + m_spans.capacity() * sizeof(Span) + m_shadedPoints.capacity() * sizeof(POINT) +
           m_shadedColors.capacity() * sizeof(COLORREF);
}

void COvalBeadPainter::InitKey(int percent, const CRect& r, COLORREF color, int depth) {
    m_percent = percent;
    m_size = CSize(r.Width(), r.Height());
    m_color = color;
    // Clamped before the cache reads the depth back for its key, so depths of 16 and 20 share one
    // painter.
    m_depth = std::clamp(depth, 0, 16);
}

void COvalBeadPainter::PrepareOutline(const CRect& r, int percent, COLORREF color) {
    m_percent = percent;
    m_size = CSize(r.Width(), r.Height());
    m_color = color;
    m_spans.clear();
    m_shadedPoints.clear();
    m_shadedColors.clear();
    std::fill(std::begin(m_found), std::end(m_found), false);
    std::fill(std::begin(m_points), std::end(m_points), CPoint(0, 0));

    const int W = m_size.cx, H = m_size.cy;
    CScratch s(W, H);
    // Without a scratch bitmap there are no spans, points or sides, and Paint is left with the two
    // caps alone.
    if (!s.IsOk())
        return;
    CDC* dc = s.DC();
    Arc arcs[2];
    GetArcs(m_tiltedRight, CRect(0, 0, W, H), percent, arcs);
    s.Clear();
    {
        CScopedPen pen(dc, 1, kPaintBlack);
        CPoint* p = m_points;
        bool* found = m_found;
        DrawArc(dc, arcs[0]);
        if (m_tiltedRight) {
            found[0] = FindFirst(s, Up(0, H), Up(0, W), true, p[0]);
            // Starting below p[0] keeps this scan off the row where the cap's other end was found.
            // Points 0 and 2 belong to the first cap, 1 and 3 to the second.
            found[2] = FindFirst(s, Down(W, 0), Up(p[0].y + 1, H), false, p[2]);
            s.Clear();
            DrawArc(dc, arcs[1]);
            found[1] = FindFirst(s, Up(0, W), Up(0, H), false, p[1]);
            found[3] = FindFirst(s, Down(H, p[1].y + 2), Down(W, 0), true, p[3]);
        } else {
            found[0] = FindFirst(s, Down(W, 0), Up(0, H), false, p[0]);
            found[2] = FindFirst(s, Down(H, 0), Down(W, 0), true, p[2]);
            s.Clear();
            DrawArc(dc, arcs[1]);
            found[1] = FindFirst(s, Up(0, H), Up(0, W), true, p[1]);
            found[3] = FindFirst(s, Up(0, W), Down(H, 0), false, p[3]);
        }
        // The first cap was wiped so that the second could be scanned alone; it is drawn again to
        // close the outline for the row scan below.
        DrawArc(dc, arcs[0]);
        if (found[0] && found[1])
            DrawSegment(dc, p[0], p[1]);
        if (found[2] && found[3])
            DrawSegment(dc, p[2], p[3]);
    }

    COLORREF light = 0, dark = 0;
    if (m_shaded)
        GetLightDarkPair(color, m_depth, light, dark);
    const CRect cell(0, 0, W, H);
    for (int y = 0; y <= H; ++y) {
        // The first and last black pixels of a row bound the capsule there, and everything between
        // them is filled, outline included.
        int lo = -1, hi = -1;
        for (int x = 0; x <= W; ++x)
            if (s.IsBlack(x, y)) {
                if (lo < 0)
                    lo = x;
                hi = x;
            }
        if (lo < 0)
            continue;
        if (!m_shaded) {
            m_spans.push_back({CPoint(lo, y), CPoint(hi, y)});
            continue;
        }
        for (int x = lo; x <= hi; ++x) {
            m_shadedPoints.push_back(POINT{x, y});
            m_shadedColors.push_back(ShadeWithPair(cell, CPoint(x, y), light, dark));
        }
    }
    // GetMemorySize counts capacity, so spare room would be charged to the cache's budget.
    m_spans.shrink_to_fit();
    m_shadedPoints.shrink_to_fit();
    m_shadedColors.shrink_to_fit();
    s.Clear();
}

void COvalBeadPainter::Paint(CDC* dc, const CRect& r, COLORREF fill, COLORREF outline, int outlineWidth) const {
    const int L = r.left, T = r.top;
    if (fill != CLR_INVALID) {
        if (m_shaded) {
            dc->SetPixelsV(m_shadedPoints.data(), m_shadedColors.data(), m_shadedPoints.size(), L, T);
        } else {
            // Rows lie one pixel apart, so lines two pixels thick overlap their neighbours.
            CScopedPen pen(dc, 2, fill);
            for (const Span& s : m_spans)
                DrawSegment(dc, s.from.x + L, s.from.y + T, s.to.x + L, s.to.y + T);
        }
    }
    if (outline == CLR_INVALID)
        return;
    // The outline follows the fill, which covers the outline's pixels too. The caps are computed
    // from r but the sides come from stored points, so they meet only when r has the prepared
    // size.
    CScopedPen pen(dc, outlineWidth, outline);
    Arc arcs[2];
    GetArcs(m_tiltedRight, r, m_percent, arcs);
    DrawArc(dc, arcs[0]);
    DrawArc(dc, arcs[1]);
    const CPoint offset(L, T);
    if (m_found[0] && m_found[1])
        DrawSegment(dc, m_points[0] + offset, m_points[1] + offset);
    if (m_found[2] && m_found[3])
        DrawSegment(dc, m_points[2] + offset, m_points[3] + offset);
}
