// Device context: lines, rectangles, ellipses, arcs, polygons and regions.
#include "platform/dc/DC.h"

#include <cmath>
#include <cstdint>
#include <numbers>

using namespace platform;
using namespace platform::detail;

namespace {
// Draws lines, outlines, arcs, fills and regions onto the surface by turning them into pixels and
// row spans, with an ink that joins the current raster mode to a colour. Each shape picks between
// two routes: when the transform is a plain offset and the pen is thin, integer runs go out
// directly; otherwise points are mapped to device space and handed to the polygon fill and the
// stroke. Fills come before outlines, so the pen lies on top. The direct pixel writers must grow
// m_dirty themselves. Scanners and point buffers are kept per thread and reset or resized before
// each use.
constexpr double kTwoPi = 2 * std::numbers::pi;

// fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn: -π/2
// becomes 3π/2. Arc relies on this to measure counter-clockwise from one ray to another.
double NormalAngle(double a) {
    a = std::fmod(a, kTwoPi);
    return a < 0 ? a + kTwoPi : a;
}
} // namespace

Ink CDC::PenInk() const {
    return MakeInk(m_s.rop2, m_s.pen->color);
}
Ink CDC::BrushInk(const BrushRecord* brush) const {
    return MakeInk(m_s.rop2, brush->color);
}
bool CDC::HasPen() const {
    return m_s.pen->style != PS_NULL;
}
bool CDC::HasBrush() const {
    return m_s.brush->style != BS_NULL;
}
// Widths of 0 and below count as 1, so callers can test for 1 to choose the thin-pen routes.
int CDC::PenWidth() const {
    return m_s.pen->width <= 1 ? 1 : m_s.pen->width;
}

// The result bounds what can be seen but is not the clip itself: with a clip of several rectangles
// it also covers the holes between them, so pixels inside it still need the painter's test. It is
// empty when clip and surface don't meet.
CRect CDC::DrawableBox() const {
    CRect box = m_surface->Bounds();
    if (const Region* clip = Clip(); clip != nullptr && !box.IntersectRect(box, clip->Box()))
        box.SetRectEmpty();
    return box;
}

// The line takes steps 0 to steps - 1, so the end point is left to the next line.
// m_s.lineStyleStep carries the dash pattern from one line to the next, which lets it run on round
// the corners of a polyline.
void CDC::DrawDeviceLine(int x0, int y0, int x1, int y1) {
    const int style = m_s.pen->style;
    if (style == PS_SOLID) {
        DrawSolidDeviceLine(x0, y0, x1, y1, PenInk());
        return;
    }
    // Styled cosmetic pens: dots 3 on 3 off, dashes 18 on 6 off; gaps take the background when opaque. The
    // pattern runs on over the steps left out.
    const CRect box = DrawableBox();
    // The longer axis sets the number of steps, since the walk moves one pixel along it each time:
    // (0,0) to (10,4) takes 10.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    int first = 0, last = -1;
    const bool any = LineStepsWithin(x0, y0, x1, y1, box, first, last);
    const Ink ink = PenInk();
    // Each style that is neither solid nor dotted gets the dash pattern. At step 20 a dashed pen
    // is in a gap, as 20 % 24 is not below 18.
    const int period = style == PS_DOT ? 6 : 24, on = style == PS_DOT ? 3 : 18;
    if (!any) {
        // A line wholly out of sight still uses up its part of the pattern, so later lines look
        // the same whatever is scrolled out of view.
        m_s.lineStyleStep += steps;
        return;
    }
    Painter p = MakePainter();
    const bool opaque = m_s.bkMode == OPAQUE;
    const Ink gap = MakeInk(m_s.rop2, m_s.bkColor);
    // The pattern skips the hidden steps before the first visible one, so that pixel gets the dash
    // or gap it would have had in a full walk.
    m_s.lineStyleStep += first;
    LinePixelsBetween(x0, y0, x1, y1, first, last, [&](int x, int y, int) {
        const int step = m_s.lineStyleStep++ % period;
        if (step < on)
            p.Pixel(x, y, ink);
        else if (opaque)
            p.Pixel(x, y, gap);
    });
    // Adds the hidden steps after the last visible one, making the total advance exactly steps.
    // With 10 steps of which 2 to 6 are visible: 2 before, 5 in the walk and 10 - 1 - 6 = 3 here.
    m_s.lineStyleStep += steps - 1 - last;
}

// Takes the ink as an argument rather than from the pen, so DrawColorLines can use it with its own
// colours. The three routes differ in how much must be tested per pixel: nothing, the range of
// steps, or the clip as well.
void CDC::DrawSolidDeviceLine(int x0, int y0, int x1, int y1, const Ink& ink) {
    // A line stays within the box of its two ends, so testing the ends is enough to index rows and
    // columns without a check per pixel.
    if (!m_s.hasClip && std::min(x0, x1) >= 0 && std::min(y0, y1) >= 0 && std::max(x0, x1) < m_surface->Width() &&
        std::max(y0, y1) < m_surface->Height()) {
        // Wholly on the surface without a clip: straight into the rows.
        Surface& s = *m_surface;
        LinePixels(x0, y0, x1, y1, [&](int x, int y, int) {
            // Ink works as a mask pair: the AND keeps or clears the old bits, then the XOR sets or
            // flips them. The same two operations serve every raster mode.
            uint32_t& d = s.Row(y)[x];
            d = (d & ink.andMask) ^ ink.xorMask;
        });
        // Right and bottom are exclusive, hence the + 1. The box takes in both end points, which
        // may be slightly more than was painted but never less.
        const CRect box(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1);
        m_dirty = m_dirty.IsRectEmpty() ? box : (m_dirty | box);
        return;
    }
    // Otherwise only the steps whose pixels land on the surface (and in the clip's box) are walked: a long line mostly
    // off the surface, as at a high zoom, costs what it shows.
    const CRect box = DrawableBox();
    int first = 0, last = -1;
    if (!LineStepsWithin(x0, y0, x1, y1, box, first, last))
        return;
    if (!m_s.hasClip) {
        // Every walked pixel is on the surface: straight into the rows.
        Surface& s = *m_surface;
        CPoint start, end;
        LinePixelsBetween(x0, y0, x1, y1, first, last, [&](int x, int y, int k) {
            uint32_t& d = s.Row(y)[x];
            d = (d & ink.andMask) ^ ink.xorMask;
            // k is the step number, so the first visited pixel is caught once while end is
            // overwritten until the last.
            if (k == first)
                start = CPoint(x, y);
            end = CPoint(x, y);
        });
        // The walk runs one way along each axis, so its ends bound it.
        const CRect touched(std::min(start.x, end.x), std::min(start.y, end.y), std::max(start.x, end.x) + 1,
                            std::max(start.y, end.y) + 1);
        m_dirty = m_dirty.IsRectEmpty() ? touched : (m_dirty | touched);
        return;
    }
    // With a clip the step range only keeps the walk inside the clip's box; the painter decides
    // for each pixel whether it is in the clip.
    Painter p = MakePainter();
    LinePixelsBetween(x0, y0, x1, y1, first, last, [&](int x, int y, int) { p.Pixel(x, y, ink); });
}

// Draws a batch of one-pixel solid lines, each in its own colour, whatever pen is selected. The
// pen, the current position and the dash step are the same afterwards as before.
void CDC::DrawColorLines(const CColorLine* lines, size_t count) {
    if (!Ready() || lines == nullptr || count == 0)
        return;
    if (!m_offsetOnly) {
        // Scaled or turned: each line as LineTo draws it.
        CPen pen;
        // Doubles as the sign that no pen of this loop has been selected yet; it then holds the
        // caller's pen for the end.
        CPen* old = nullptr;
        const CPoint position = m_s.position;
        const int step = m_s.lineStyleStep;
        COLORREF penColor = 0;
        for (size_t i = 0; i < count; ++i) {
            const CColorLine& l = lines[i];
            // A new pen is made only when the colour changes, so runs of lines in one colour share
            // it.
            if (old == nullptr || penColor != l.color) {
                pen.DeleteObject();
                pen.CreatePen(PS_SOLID, 1, l.color);
                CPen* previous = SelectObject(&pen);
                if (old == nullptr)
                    old = previous;
                penColor = l.color;
            }
            MoveTo(l.x0, l.y0);
            LineTo(l.x1, l.y1);
        }
        // The caller's pen goes back before the local one is destroyed. MoveTo and LineTo have
        // moved the position, so it is put back too.
        SelectObject(old);
        m_s.position = position;
        m_s.lineStyleStep = step;
        return;
    }
    // Untransformed: rows and columns are cut to the surface and the clip's box first and written in place; only
    // a clip of several rectangles goes through the painter, and slanted lines through the line walk.
    const CRect box = DrawableBox();
    if (box.IsRectEmpty())
        return;
    const Region* clip = Clip();
    // With no clip or a single rectangle, the box is exactly the visible area, so whatever is cut
    // to it can be written without asking the painter.
    const bool plainClip = clip == nullptr || clip->Type() == SIMPLEREGION;
    Surface& s = *m_surface;
    Painter painter = MakePainter();
    Ink ink = MakeInk(m_s.rop2, lines[0].color);
    COLORREF inkColor = lines[0].color;
    // The bounds start inside out, so left < right holds only once a row or column has been
    // written directly.
    int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
    for (size_t i = 0; i < count; ++i) {
        const CColorLine& l = lines[i];
        if (l.color != inkColor) {
            ink = MakeInk(m_s.rop2, l.color);
            inkColor = l.color;
        }
        const int x0 = l.x0 + m_offX, y0 = l.y0 + m_offY, x1 = l.x1 + m_offX, y1 = l.y1 + m_offY;
        // Both directions leave out the end pixel. From 2 to 6 gives a = 2, b = 6, pixels 2 to 5;
        // from 6 to 2 gives a = 3, b = 7, pixels 3 to 6.
        if (y0 == y1 && x0 != x1) {
            // The pixels from x0 towards x1, x1 left out.
            int a = x0 < x1 ? x0 : x1 + 1, b = x0 < x1 ? x1 : x0 + 1;
            if (y0 < box.top || y0 >= box.bottom)
                continue;
            a = std::max(a, static_cast<int>(box.left));
            b = std::min(b, static_cast<int>(box.right));
            if (a >= b)
                continue;
            if (!plainClip) {
                painter.Span(y0, a, b, ink);
                continue;
            }
            // a is inside the box and b - a is positive here, so the run stays within the row.
            ApplyInk(s.Row(y0) + a, b - a, ink);
            left = std::min(left, a), right = std::max(right, b);
            top = std::min(top, y0), bottom = std::max(bottom, y0 + 1);
        } else if (x0 == x1 && y0 != y1) {
            // Columns follow the same rule as rows: from y 5 up to 1 gives a = 2, b = 6, rows 2 to
            // 5, with row 1 left out.
            int a = y0 < y1 ? y0 : y1 + 1, b = y0 < y1 ? y1 : y0 + 1;
            if (x0 < box.left || x0 >= box.right)
                continue;
            a = std::max(a, static_cast<int>(box.top));
            b = std::min(b, static_cast<int>(box.bottom));
            if (a >= b)
                continue;
            if (!plainClip) {
                for (int y = a; y < b; ++y)
                    painter.Pixel(x0, y, ink);
                continue;
            }
            for (int y = a; y < b; ++y) {
                uint32_t& d = s.Row(y)[x0];
                d = (d & ink.andMask) ^ ink.xorMask;
            }
            left = std::min(left, x0), right = std::max(right, x0 + 1);
            top = std::min(top, a), bottom = std::max(bottom, b);
        } else if (x0 != x1 || y0 != y1) {
            // Slanted lines only: a line whose two ends are equal matches no branch and paints
            // nothing. These pixels are not added to the local bounds, as the called method looks
            // after the dirty area itself.
            DrawSolidDeviceLine(x0, y0, x1, y1, ink);
        }
    }
    // One update for the whole batch instead of one per line. The box may cover untouched pixels
    // between lines, which costs some redrawing but misses nothing.
    if (left < right) {
        const CRect touched(left, top, right, bottom);
        m_dirty = m_dirty.IsRectEmpty() ? touched : (m_dirty | touched);
    }
}

// Rounds to the nearest pixel with halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
void CDC::DrawLine1(double x0, double y0, double x1, double y1) {
    DrawDeviceLine(static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                   static_cast<int>(std::lround(x1)), static_cast<int>(std::lround(y1)));
}

// Takes points already in device space and draws them as a solid band; the pen's style is not
// looked at, only its width and colour.
void CDC::StrokePath(const double* xy, int count, bool closed) {
    if (!Ready() || count < 1)
        return;
    // The square root of the determinant is the mean scale of the transform, and a rotation leaves
    // it at 1. Doubling both axes gives a determinant of 4 and a scale of 2, so a pen of 3 becomes
    // 6 wide.
    const double scale = std::sqrt(std::fabs(m_xf.a * m_xf.d - m_xf.b * m_xf.c));
    // A pen of 4 at a scale of 0.1 would be 0.4 wide; the floor of 1 keeps it visible.
    const double width = m_s.pen->width <= 1 ? 1.0 : std::max(1.0, m_s.pen->width * scale);
    // Odd widths run through pixel centres, even ones between pixels, so both cover whole rows.
    const double off = (std::lround(width) % 2 == 1) ? 0.5 : 0.0;
    thread_local StrokeScanner stroke;
    stroke.Reset(width);
    // One point gives a single segment of no length, from the point to itself. Four points give 4
    // segments when closed and 3 when open.
    const int segments = count == 1 ? 1 : (closed ? count : count - 1);
    for (int i = 0; i < segments; ++i) {
        const int j = count == 1 ? 0 : (i + 1) % count;
        stroke.AddSegment(xy[2 * i] + off, xy[2 * i + 1] + off, xy[2 * j] + off, xy[2 * j + 1] + off);
    }
    Painter p = MakePainter();
    const Ink ink = PenInk();
    stroke.Scan(m_surface->Bounds(), [&](int y, int x0, int x1) { p.Span(y, x0, x1, ink); });
}

// Fewer than three points enclose nothing and are ignored. Coordinates become fixed-point numbers
// in units of kOne, so fractions of a pixel left by the transform still count in the scan.
void CDC::FillPolygonDevice(const double* xy, int count, bool winding, const Ink& ink) {
    if (!Ready() || count < 3)
        return;
    thread_local PolygonScanner scanner;
    scanner.Reset();
    for (int i = 0; i < count; ++i)
        scanner.AddPoint(std::llround(xy[2 * i] * PolygonScanner::kOne),
                         std::llround(xy[2 * i + 1] * PolygonScanner::kOne));
    Painter p = MakePainter();
    scanner.Scan(winding, m_surface->Bounds(), [&](int y, int x0, int x1) { p.Span(y, x0, x1, ink); });
}

// The common route for figures under a scaled or turned transform and for wide pens: maps the
// points to device space, fills, then outlines.
void CDC::FigurePolygon(const double* logicalXY, int count, bool closed, bool fill) {
    if (!Ready() || count < 1)
        return;
    // m_scratch is a member shared between calls and dev points into it, so nothing called below
    // may resize it while dev is in use.
    m_scratch.resize(static_cast<size_t>(count) * 2);
    double* dev = m_scratch.data();
    for (int i = 0; i < count; ++i)
        ToDevice(logicalXY[2 * i], logicalXY[2 * i + 1], dev[2 * i], dev[2 * i + 1]);
    if (fill && HasBrush())
        FillPolygonDevice(dev, count, m_s.polyFillMode == WINDING, BrushInk(m_s.brush.Get()));
    if (!HasPen())
        return;
    if (PenWidth() > 1) {
        StrokePath(dev, count, closed);
        return;
    }
    // A thin pen stays one pixel wide at any scale. The closing edge back to point 0 exists only
    // for closed figures.
    const int segments = closed ? count : count - 1;
    for (int i = 0; i < segments; ++i) {
        const int j = (i + 1) % count;
        DrawLine1(dev[2 * i], dev[2 * i + 1], dev[2 * j], dev[2 * j + 1]);
    }
}

void CDC::EllipsePoints(const CRect& box, std::vector<double>& xy) const {
    // The path through the centres of the outline pixels: box right and bottom are the last pixels.
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double a = (box.right - box.left) / 2.0, b = (box.bottom - box.top) / 2.0;
    const double scale = std::sqrt(std::fabs(m_xf.a * m_xf.d - m_xf.b * m_xf.c));
    // The number of points grows with the size on screen, so chords stay short: half-axes of 50
    // and 30 at scale 1 give 160. The floor keeps tiny ellipses round, the ceiling bounds the cost
    // of huge ones.
    const int n = std::clamp(static_cast<int>((a + b) * scale * 2), 16, 1440);
    xy.resize(static_cast<size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        const double t = kTwoPi * i / n;
        xy[2 * i] = cx + a * std::cos(t);
        // The sine is subtracted because y grows downwards, so rising t runs counter-clockwise on
        // the screen.
        xy[2 * i + 1] = cy - b * std::sin(t);
    }
}

// The current position moves even when nothing can be drawn, so a later LineTo starts from the
// right place. Wide pens go to StrokePath, where no dash pattern applies.
BOOL CDC::LineTo(int x, int y) {
    if (Ready() && HasPen()) {
        if (PenWidth() == 1) {
            const CPoint a = ToDevicePoint(m_s.position.x, m_s.position.y), b = ToDevicePoint(x, y);
            DrawDeviceLine(a.x, a.y, b.x, b.y);
        } else {
            double dev[4];
            ToDevice(m_s.position.x, m_s.position.y, dev[0], dev[1]);
            ToDevice(x, y, dev[2], dev[3]);
            StrokePath(dev, 2, false);
        }
    }
    // Must follow the drawing, which reads the old position as the line's start.
    m_s.position = CPoint(x, y);
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (points == nullptr || count < 2)
        return FALSE;
    // Wide pens and real transforms need fractions, so they take FigurePolygon below.
    if (Ready() && m_offsetOnly && PenWidth() == 1) {
        // Integer points: no rounding on the way.
        if (HasBrush() && count > 2) {
            thread_local PolygonScanner scanner;
            scanner.Reset();
            for (int i = 0; i < count; ++i)
                scanner.AddPoint(int64_t(points[i].x + m_offX) * PolygonScanner::kOne,
                                 int64_t(points[i].y + m_offY) * PolygonScanner::kOne);
            Painter p = MakePainter();
            const Ink fill = BrushInk(m_s.brush.Get());
            scanner.Scan(m_s.polyFillMode == WINDING, m_surface->Bounds(),
                         [&](int y, int x0, int x1) { p.Span(y, x0, x1, fill); });
        }
        if (HasPen())
            for (int i = 0; i < count; ++i) {
                const POINT& a = points[i];
                // The modulo closes the figure. Each edge leaves out its end pixel and the next
                // begins there, so a corner is not painted twice.
                const POINT& b = points[(i + 1) % count];
                DrawDeviceLine(a.x + m_offX, a.y + m_offY, b.x + m_offX, b.y + m_offY);
            }
        return TRUE;
    }
    thread_local std::vector<double> xy;
    xy.resize(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i)
        xy[2 * i] = points[i].x, xy[2 * i + 1] = points[i].y;
    FigurePolygon(xy.data(), count, true, true);
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    if (!Ready())
        return FALSE;
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    const bool pen = HasPen(), brush = HasBrush();
    // Styled pens are excluded because the spans below would draw them solid; FigurePolygon sends
    // them through DrawDeviceLine instead.
    if (m_offsetOnly && (!pen || (PenWidth() == 1 && m_s.pen->style == PS_SOLID))) {
        r.OffsetRect(m_offX, m_offY);
        Painter p = MakePainter();
        // Without an outline the last column and row are left out: (0, 0, 10, 10) fills 9 by 9
        // pixels.
        if (!pen) {
            if (brush)
                p.Rect(CRect(r.left, r.top, r.right - 1, r.bottom - 1), BrushInk(m_s.brush.Get()));
            return TRUE;
        }
        // Each outline pixel once, so inverting pens stay reversible.
        const Ink ink = PenInk();
        if (r.IsRectEmpty())
            return TRUE;
        p.Span(r.top, r.left, r.right, ink);
        // In a rectangle one pixel high the top row is the bottom row too, and an inverting pen
        // drawn twice would cancel itself. The width test for the right side serves the same end.
        if (r.Height() > 1)
            p.Span(r.bottom - 1, r.left, r.right, ink);
        for (int y = r.top + 1; y < r.bottom - 1; ++y) {
            p.Span(y, r.left, r.left + 1, ink);
            if (r.Width() > 1)
                p.Span(y, r.right - 1, r.right, ink);
        }
        // The outline takes one pixel on each side, so an inside exists only from 3 by 3 upwards.
        if (brush && r.Width() > 2 && r.Height() > 2)
            p.Rect(CRect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1), BrushInk(m_s.brush.Get()));
        return TRUE;
    }
    // Corners sit on the last pixels, hence the - 1. These stay logical, since FigurePolygon maps
    // them; the direct fill below must add the offset by hand.
    const double xy[8] = {double(r.left),      double(r.top),        double(r.right - 1), double(r.top),
                          double(r.right - 1), double(r.bottom - 1), double(r.left),      double(r.bottom - 1)};
    if (m_offsetOnly && pen && PenWidth() > 1) {
        // A wide outline: the inside as the polygon fill takes it (left and top edges kept), then the stroke.
        if (brush) {
            Painter p = MakePainter();
            p.Rect(CRect(r.left + m_offX, r.top + m_offY, r.right - 1 + m_offX, r.bottom - 1 + m_offY),
                   BrushInk(m_s.brush.Get()));
        }
        FigurePolygon(xy, 4, true, false);
        return TRUE;
    }
    FigurePolygon(xy, 4, true, true);
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    if (!Ready())
        return FALSE;
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    const bool pen = HasPen(), brush = HasBrush();
    if (m_offsetOnly && (!pen || PenWidth() == 1)) {
        r.OffsetRect(m_offX, m_offY);
        Painter p = MakePainter();
        if (!pen) {
            // The shape below is one pixel smaller each way, so a width or height of 1 would leave
            // nothing.
            if (!brush || r.Width() < 2 || r.Height() < 2)
                return TRUE;
            const Ink fill = BrushInk(m_s.brush.Get());
            const EllipseShape& e = CachedEllipse(r.Width() - 1, r.Height() - 1);
            for (int j = 0; j < e.h; ++j)
                p.Span(r.top + j, r.left + e.left[size_t(j)], r.left + e.right[size_t(j)] + 1, fill);
            return TRUE;
        }
        const Ink ink = PenInk();
        const Ink fill = brush ? BrushInk(m_s.brush.Get()) : Ink{};
        const EllipseShape& e = CachedEllipse(r.Width(), r.Height());
        for (int j = 0; j < e.h; ++j) {
            const int y = r.top + j, x = r.left;
            const int cl = e.left[size_t(j)], cr = e.right[size_t(j)];
            const int il = e.innerLeft[size_t(j)], ir = e.innerRight[size_t(j)];
            // Rows near the top and bottom may have no inside; the pen then covers the whole run.
            if (il > ir) {
                p.Span(y, x + cl, x + cr + 1, ink);
                continue;
            }
            // The edges are inclusive. With cl = 2, il = 4, ir = 15, cr = 17 the pen paints 2-3
            // and 16-17 and the brush 4-15, so no pixel is painted twice.
            p.Span(y, x + cl, x + il, ink);
            p.Span(y, x + ir + 1, x + cr + 1, ink);
            if (brush)
                p.Span(y, x + il, x + ir + 1, fill);
        }
        return TRUE;
    }
    if (r.IsRectEmpty())
        return TRUE;
    thread_local std::vector<double> xy;
    // EllipsePoints wants the last pixels rather than exclusive edges, so one is taken off.
    EllipsePoints(CRect(r.left, r.top, r.right - 1, r.bottom - 1), xy);
    FigurePolygon(xy.data(), static_cast<int>(xy.size() / 2), true, true);
    return TRUE;
}

// Draws counter-clockwise from the ray through the start point to the ray through the end point.
// The two points give directions only and need not lie on the ellipse; the brush plays no part.
BOOL CDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) {
    if (!Ready())
        return FALSE;
    if (!HasPen())
        return TRUE;
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    if (r.IsRectEmpty())
        return TRUE;
    // Centre of the outline in pixel units; rays from it through the two points.
    const double cx = r.left + (r.Width() - 1) / 2.0, cy = r.top + (r.Height() - 1) / 2.0;
    const double start = std::atan2(-(yStart - cy), xStart - cx), end = std::atan2(-(yEnd - cy), xEnd - cx);
    // Both points on one ray mean the full ellipse, not an empty arc. Otherwise a start at 90° and
    // an end at 0° give a sweep of 270°.
    const bool whole = NormalAngle(end - start) < 1e-12;
    const double sweep = whole ? kTwoPi : NormalAngle(end - start);
    if (m_offsetOnly && PenWidth() == 1) {
        Painter p = MakePainter();
        const Ink ink = PenInk();
        if (whole) {
            // The whole outline: the runs an Ellipse's pen draws.
            const EllipseShape& e = CachedEllipse(r.Width(), r.Height());
            const int x = r.left + m_offX;
            for (int j = 0; j < e.h; ++j) {
                const int y = r.top + j + m_offY;
                const int cl = e.left[size_t(j)], cr = e.right[size_t(j)];
                const int il = e.innerLeft[size_t(j)], ir = e.innerRight[size_t(j)];
                if (il > ir) {
                    p.Span(y, x + cl, x + cr + 1, ink);
                } else {
                    p.Span(y, x + cl, x + il, ink);
                    p.Span(y, x + ir + 1, x + cr + 1, ink);
                }
            }
            return TRUE;
        }
        // Which side of the start and end rays a point lies on decides most pixels without an arc tangent;
        // only points close to either ray's line take the angle itself.
        const double sx = std::cos(start), sy = std::sin(start), ex = std::cos(end), ey = std::sin(end);
        // Works in logical coordinates, as cx and cy are; the offset is added only when the pixel
        // is painted.
        auto plot = [&](int x, int y) {
            const double px = x - cx, py = -(y - cy);
            // Cross products with the ray directions: positive means the point lies
            // counter-clockwise of that ray, within half a turn.
            const double fromStart = sx * py - sy * px, fromEnd = ex * py - ey * px;
            // The cross product grows with the distance from the centre, so the margin does too
            // and stands for about the same angle everywhere.
            const double margin = 1e-6 * (std::fabs(px) + std::fabs(py));
            bool in;
            // Up to half a turn the point must be past the start and before the end. From 0° to
            // 90°, the point (1, 1) gives 1 and -1 and is in. For longer sweeps the leftover gap
            // is under half a turn, so the test asks whether the point lies in the gap and negates
            // that.
            if (std::fabs(fromStart) <= margin || std::fabs(fromEnd) <= margin)
                in = NormalAngle(std::atan2(py, px) - start) <= sweep + 1e-9;
            else if (sweep <= std::numbers::pi)
                in = fromStart > 0 && fromEnd < 0;
            else
                in = !(fromEnd > 0 && fromStart < 0);
            if (in)
                p.Pixel(x + m_offX, y + m_offY, ink);
        };
        const EllipseShape& e = CachedEllipse(r.Width(), r.Height());
        for (int j = 0; j < e.h; ++j) {
            const int y = r.top + j;
            const int cl = e.left[size_t(j)], cr = e.right[size_t(j)];
            const int il = e.innerLeft[size_t(j)], ir = e.innerRight[size_t(j)];
            if (il > ir) {
                for (int x = cl; x <= cr; ++x)
                    plot(r.left + x, y);
                continue;
            }
            for (int x = cl; x < il; ++x)
                plot(r.left + x, y);
            for (int x = ir + 1; x <= cr; ++x)
                plot(r.left + x, y);
        }
        return TRUE;
    }
    // Walk the ellipse's parameter from the start ray to the end ray, counter-clockwise on the screen.
    const double a = (r.Width() - 1) / 2.0, b = (r.Height() - 1) / 2.0;
    // A ray's angle is not the ellipse's parameter unless the axes are equal. With a = 20, b = 10
    // a ray at 45° needs t = atan2(2, 1), about 63.4°, which lands on (8.94, 8.94).
    auto param = [&](double ray) { return std::atan2(a * std::sin(ray), b * std::cos(ray)); };
    const double t0 = param(start);
    // Measured forward from t0, so t1 is never below it and the walk keeps one direction.
    const double t1 = t0 + (whole ? kTwoPi : NormalAngle(param(end) - t0));
    const int n = std::clamp(static_cast<int>((a + b) * (t1 - t0)), 8, 1440);
    thread_local std::vector<double> xy;
    // n segments need n + 1 points, as an open arc keeps both its ends.
    xy.resize(static_cast<size_t>(n + 1) * 2);
    for (int i = 0; i <= n; ++i) {
        const double t = t0 + (t1 - t0) * i / n;
        xy[2 * i] = cx + a * std::cos(t);
        xy[2 * i + 1] = cy - b * std::sin(t);
    }
    FigurePolygon(xy.data(), n + 1, false, false);
    return TRUE;
}

// Paints a logical region row by row. With a plain offset the region is used in place and shifted
// as it is drawn; otherwise it is first mapped to device space.
void CDC::PaintRegion(const Region& logical, const Ink& ink) {
    if (!Ready())
        return;
    const Region* device = &logical;
    int dx = m_offX, dy = m_offY;
    thread_local Region mapped;
    if (!m_offsetOnly) {
        RegionToDevice(logical, mapped);
        device = &mapped;
        // The mapped region is already in device space, so shifting it again would move it twice.
        dx = dy = 0;
    }
    Painter p = MakePainter();
    for (const Region::Band& band : device->Bands())
        for (int y = band.top; y < band.bottom; ++y)
            for (const Region::Span& s : device->SpansOf(band))
                p.Span(y + dy, s.left + dx, s.right + dx, ink);
}

// An empty brush style counts as success with nothing painted; only a missing region or brush
// gives FALSE.
BOOL CDC::FillRgn(CRgn* region, CBrush* brush) {
    if (region == nullptr || region->GetRegion() == nullptr || brush == nullptr || brush->m_hObject == nullptr)
        return FALSE;
    auto* b = static_cast<HBRUSH>(*brush);
    if (b->style != BS_NULL)
        PaintRegion(*region->GetRegion(), BrushInk(b));
    return TRUE;
}

BOOL CDC::InvertRgn(CRgn* region) {
    if (region == nullptr || region->GetRegion() == nullptr)
        return FALSE;
    PaintRegion(*region->GetRegion(), kInvertInk);
    return TRUE;
}
