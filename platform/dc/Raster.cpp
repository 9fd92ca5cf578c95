/*
 * Turns spans, coverage masks, ellipses, polygon paths and wide strokes into pixel changes on a
 * surface. Painter sends its spans through ForVisible, which clips them to the surface and region
 * and reports each visible piece to Touch before the callback writes it. The polygon and stroke
 * scanners gather geometry first, after a Reset, and yield spans when their Scan templates run.
 * Ellipse rows are cached per thread by size.
 */
#include "platform/dc/Raster.h"

#include "platform/dc/Gdi.h"

namespace platform::detail {

Ink MakeInk(int rop2, COLORREF color) {
    // The operation's truth table: bit (2 * pen + dst) of (code - 1).
    const unsigned t = static_cast<unsigned>(rop2 - 1) & 0xF;
    const uint32_t pen = ToPixel(color) & 0xFFFFFF, notPen = ~pen & 0xFFFFFF;
    // For each value of a pen bit, the xor bit is the result for a destination bit of 0, and the
    // and bit says whether a destination of 1 gives something else. With R2_XORPEN, code 7, t is
    // 6: a0 and a1 are all ones, x0 is 0 and x1 all ones, so the ink is {0xFFFFFF, pen}.
    const uint32_t x0 = (t & 1) ? 0xFFFFFF : 0, a0 = ((t ^ (t >> 1)) & 1) ? 0xFFFFFF : 0;
    const uint32_t x1 = ((t >> 2) & 1) ? 0xFFFFFF : 0, a1 = (((t >> 2) ^ (t >> 3)) & 1) ? 0xFFFFFF : 0;
    return Ink{(a0 & notPen) | (a1 & pen), (x0 & notPen) | (x1 & pen)};
}

Painter::Painter(const Surface& surface, const Region* clip, CRect* dirty)
    : m_surface(surface), m_clip(clip), m_dirty(dirty) {}

void Painter::Touch(int y, int x0, int x1) {
    if (m_dirty == nullptr)
        return;
    CRect& d = *m_dirty;
    // An empty box is replaced, not extended, or its old coordinates would stay inside the result.
    if (d.IsRectEmpty()) {
        d = CRect(x0, y, x1, y + 1);
        return;
    }
    if (x0 < d.left)
        d.left = x0;
    if (x1 > d.right)
        d.right = x1;
    if (y < d.top)
        d.top = y;
    if (y + 1 > d.bottom)
        d.bottom = y + 1;
}

void Painter::Span(int y, int x0, int x1, Ink ink) {
    ForVisible(y, x0, x1, [&](uint32_t* row, int a, int b) { ApplyInk(row + a, b - a, ink); });
}

void Painter::Rect(const CRect& r, Ink ink) {
    const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, m_surface.Height());
    // Going down row by row lets ForVisible reuse the clip band it found for the row before.
    for (int y = top; y < bottom; ++y)
        Span(y, r.left, r.right, ink);
}

void Painter::CoverageRow(int y, int x0, const uint8_t* coverage, int count, Ink ink, uint32_t pixel, bool blend) {
    ForVisible(y, x0, x0 + count, [&](uint32_t* row, int a, int b) {
        // Clipping may start the piece right of x0, so the same number of coverage bytes is
        // skipped.
        const uint8_t* c = coverage + (a - x0);
        if (!blend) {
            for (int x = a; x < b; ++x, ++c)
                if (*c >= 128)
                    row[x] = (row[x] & ink.andMask) ^ ink.xorMask;
            return;
        }
        const uint32_t pr = (pixel >> 16) & 0xFF, pg = (pixel >> 8) & 0xFF, pb = pixel & 0xFF;
        for (int x = a; x < b; ++x, ++c) {
            const uint32_t k = *c;
            if (k == 0)
                continue;
            if (k == 255) {
                row[x] = pixel;
                continue;
            }
            const uint32_t d = row[x], inv = 255 - k;
            // Adding 127 rounds to the nearest value: colour 200 at coverage 130 over 100 gives
            // 38500 / 255, just under 151, which truncation alone would make 150.
            const uint32_t r = (pr * k + ((d >> 16) & 0xFF) * inv + 127) / 255;
            const uint32_t g = (pg * k + ((d >> 8) & 0xFF) * inv + 127) / 255;
            const uint32_t bl = (pb * k + (d & 0xFF) * inv + 127) / 255;
            row[x] = (r << 16) | (g << 8) | bl;
        }
    });
}

const EllipseShape& CachedEllipse(int w, int h) {
    thread_local EllipseShape slots[64];
    // The top bits of a multiplicative hash: circles (w == h) and the shrinking rings of a ball spread over the
    // slots instead of meeting in a few.
    const uint32_t key = static_cast<uint32_t>(w) * 0x9E3779B1u + static_cast<uint32_t>(h) * 0x85EBCA77u;
    // The top six bits pick one of 64 slots, and each slot holds one size. A later call on this
    // thread that lands in the same slot overwrites the shape, so the returned reference should
    // not be kept across calls.
    EllipseShape& e = slots[key >> 26];
    if (e.w == w && e.h == h)
        return e;
    e.w = w;
    e.h = h;
    const size_t n = h > 0 ? static_cast<size_t>(h) : 0;
    e.left.resize(n), e.right.resize(n), e.innerLeft.resize(n), e.innerRight.resize(n);
    EllipseOutlineRows(w, h, [&](int j, int cl, int cr, int il, int ir) {
        e.left[size_t(j)] = cl, e.right[size_t(j)] = cr, e.innerLeft[size_t(j)] = il, e.innerRight[size_t(j)] = ir;
    });
    return e;
}

void PolygonScanner::Reset() {
    m_edges.clear();
    m_open = false;
}

void PolygonScanner::AddPoint(int64_t x, int64_t y) {
    if (!m_open) {
        m_firstX = m_lastX = x;
        m_firstY = m_lastY = y;
        m_open = true;
        // The bounds restart with the first point while no edge exists; further subpaths extend
        // them, as one Scan covers all.
        if (m_edges.empty())
            m_minX = m_maxX = x, m_minY = m_maxY = y;
    } else {
        // Level edges cross no row and are dropped. The others are stored top end first, with dir
        // keeping the original direction for the winding rule: (0, 512) to (256, 0) becomes (256,
        // 0) to (0, 512) with dir -1.
        if (y != m_lastY) {
            if (y > m_lastY)
                m_edges.push_back(Edge{m_lastX, m_lastY, x, y, 1});
            else
                m_edges.push_back(Edge{x, y, m_lastX, m_lastY, -1});
        }
        m_lastX = x;
        m_lastY = y;
    }
    m_minX = std::min(m_minX, x), m_maxX = std::max(m_maxX, x);
    m_minY = std::min(m_minY, y), m_maxY = std::max(m_maxY, y);
}

void PolygonScanner::ClosePath() {
    if (!m_open)
        return;
    // Returning to the first point adds the closing edge, or none if the path already ended at
    // that height.
    AddPoint(m_firstX, m_firstY);
    m_open = false;
}

// ---- wide strokes

void StrokeScanner::Reset(double width) {
    m_radius = width / 2;
    m_segments.clear();
}

void StrokeScanner::AddSegment(double ax, double ay, double bx, double by) {
    Segment s{ax, ay, bx, by, bx - ax, by - ay, 0, 0, 0, 0, false, false};
    s.len2 = s.dx * s.dx + s.dy * s.dy;
    // The radius is baked into rlen and the row range here, so Reset must set the width before
    // segments are added.
    s.rlen = m_radius * std::sqrt(s.len2);
    s.top = static_cast<int>(std::floor(std::min(ay, by) - m_radius));
    s.bottom = static_cast<int>(std::ceil(std::max(ay, by) + m_radius)) + 1;
    s.vertical = ax == bx && ay != by;
    s.horizontal = ay == by;
    m_segments.push_back(s);
}

namespace {
// Where the row's centre line crosses the disc of radius r around (cx, cy); false when it misses.
bool DiscRow(double cx, double cy, double r2, double yc, double& lo, double& hi) {
    const double dy = yc - cy, q = r2 - dy * dy;
    // A row that just touches the disc counts as a miss, as the edge itself is not inked.
    if (q <= 0)
        return false;
    const double half = std::sqrt(q);
    lo = cx - half;
    hi = cx + half;
    return true;
}
} // namespace

bool StrokeScanner::Segment::Row(int y, double r, double r2, const CRect& limit, int& x0, int& x1) const {
    const double yc = y + 0.5;
    double lo = HUGE_VAL, hi = -HUGE_VAL, a, b;
    if (vertical && yc >= std::min(ay, by) && yc <= std::max(ay, by)) {
        // Beside a vertical segment the row crosses the band at its full width.
        lo = ax - r, hi = ax + r;
    } else {
        if (DiscRow(ax, ay, r2, yc, a, b))
            lo = std::min(lo, a), hi = std::max(hi, b);
        if (horizontal) {
            // Along a horizontal one the two end discs span the body.
            if (lo < hi && bx != ax)
                lo = std::min(lo, lo + dx), hi = std::max(hi, hi + dx);
        } else {
            if (DiscRow(bx, by, r2, yc, a, b))
                lo = std::min(lo, a), hi = std::max(hi, b);
            // The band within r of the line whose projection falls on the segment:
            // |dx ty - dy (x - ax)| < r len and 0 <= (x - ax) dx + ty dy <= len2.
            const double ty = yc - ay;
            if (len2 != 0) {
                // Dividing by dy is possible because level segments took the branch above.
                const double u = (dx * ty - rlen) / dy + ax, v = (dx * ty + rlen) / dy + ax;
                double blo = std::min(u, v), bhi = std::max(u, v);
                bool inside = true;
                // With dx zero the projection no longer depends on x, so the row is in or out as a
                // whole.
                if (dx == 0) {
                    const double t = ty * dy;
                    inside = t >= 0 && t <= len2;
                } else {
                    const double p = ax - ty * dy / dx, q = ax + (len2 - ty * dy) / dx;
                    blo = std::max(blo, std::min(p, q));
                    bhi = std::min(bhi, std::max(p, q));
                }
                if (inside && blo < bhi)
                    lo = std::min(lo, blo), hi = std::max(hi, bhi);
            }
        }
    }
    if (!(lo < hi))
        return false;
    // Pixels whose centre lies strictly inside.
    const double first = std::floor(lo - 0.5) + 1, last = std::ceil(hi - 0.5) - 1;
    if (first > last || last < limit.left || first >= limit.right)
        return false;
    // Clamping happens in double, before the cast, so far-off coordinates fit an int.
    x0 = static_cast<int>(std::max<double>(first, limit.left));
    x1 = static_cast<int>(std::min<double>(last + 1, limit.right));
    return true;
}

} // namespace platform::detail
