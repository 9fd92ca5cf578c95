#include "platform/dc/Raster.h"

#include "platform/dc/Gdi.h"

namespace platform::detail {

Ink MakeInk(int rop2, COLORREF color) {
    // The operation's truth table: bit (2 * pen + dst) of (code - 1).
    const unsigned t = static_cast<unsigned>(rop2 - 1) & 0xF;
    const uint32_t pen = ToPixel(color) & 0xFFFFFF, notPen = ~pen & 0xFFFFFF;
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
    for (int y = top; y < bottom; ++y)
        Span(y, r.left, r.right, ink);
}

bool Painter::Visible(int x, int y) {
    bool seen = false;
    const auto saved = m_dirty;
    m_dirty = nullptr;
    ForVisible(y, x, x + 1, [&](uint32_t*, int, int) { seen = true; });
    m_dirty = saved;
    return seen;
}

void Painter::CoverageRow(int y, int x0, const uint8_t* coverage, int count, Ink ink, uint32_t pixel, bool blend) {
    ForVisible(y, x0, x0 + count, [&](uint32_t* row, int a, int b) {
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
        if (m_edges.empty())
            m_minX = m_maxX = x, m_minY = m_maxY = y;
    } else {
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
    AddPoint(m_firstX, m_firstY);
    m_open = false;
}

CRect PolygonScanner::Bounds() const {
    if (m_edges.empty() && !m_open)
        return CRect();
    return CRect(static_cast<int>(FloorDiv(m_minX, kOne)), static_cast<int>(FloorDiv(m_minY, kOne)),
                 static_cast<int>(CeilDiv(m_maxX, kOne)) + 1, static_cast<int>(CeilDiv(m_maxY, kOne)) + 1);
}

// ---- wide strokes

void StrokeScanner::Reset(double width) {
    m_radius = width / 2;
    m_segments.clear();
}

void StrokeScanner::AddSegment(double ax, double ay, double bx, double by) {
    m_segments.insert(m_segments.end(), {ax, ay, bx, by});
}

namespace {
// Where the row's centre line crosses the disc of radius r around (cx, cy); false when it misses.
bool DiscRow(double cx, double cy, double r2, double yc, double& lo, double& hi) {
    const double dy = yc - cy, q = r2 - dy * dy;
    if (q <= 0)
        return false;
    const double half = std::sqrt(q);
    lo = cx - half;
    hi = cx + half;
    return true;
}

// The band of points within r of a segment's line whose projection falls on the segment, row by row.
class SegmentBody {
public:
    SegmentBody(double ax, double ay, double bx, double by, double r) : m_ax(ax), m_ay(ay) {
        m_dx = bx - ax, m_dy = by - ay;
        m_len2 = m_dx * m_dx + m_dy * m_dy;
        m_rlen = r * std::sqrt(m_len2);
        m_r = r;
    }
    bool Row(double yc, double& lo, double& hi) const {
        if (m_len2 == 0)
            return false;
        const double ty = yc - m_ay;
        // Perpendicular distance: |dx ty - dy (x - ax)| < r len.
        if (m_dy == 0) {
            if (std::fabs(ty) >= m_r)
                return false;
            lo = -HUGE_VAL, hi = HUGE_VAL;
        } else {
            const double u = (m_dx * ty - m_rlen) / m_dy + m_ax, v = (m_dx * ty + m_rlen) / m_dy + m_ax;
            lo = std::min(u, v), hi = std::max(u, v);
        }
        // Projection: 0 <= (x - ax) dx + ty dy <= len2.
        if (m_dx == 0) {
            const double t = ty * m_dy;
            if (t < 0 || t > m_len2)
                return false;
        } else {
            const double u = m_ax - ty * m_dy / m_dx, v = m_ax + (m_len2 - ty * m_dy) / m_dx;
            lo = std::max(lo, std::min(u, v));
            hi = std::min(hi, std::max(u, v));
        }
        return lo < hi;
    }

private:
    double m_ax, m_ay, m_dx, m_dy, m_len2, m_rlen, m_r;
};
} // namespace

void StrokeScanner::AddRows(double ax, double ay, double bx, double by, const CRect& limit) {
    const double r = m_radius, r2 = r * r;
    int top = static_cast<int>(std::floor(std::min(ay, by) - r));
    int bottom = static_cast<int>(std::ceil(std::max(ay, by) + r)) + 1;
    top = std::max<int>(top, limit.top);
    bottom = std::min<int>(bottom, limit.bottom);
    const SegmentBody body(ax, ay, bx, by, r);
    const bool vertical = ax == bx && ay != by;
    const double yMin = std::min(ay, by), yMax = std::max(ay, by);
    for (int y = top; y < bottom; ++y) {
        const double yc = y + 0.5;
        double lo = HUGE_VAL, hi = -HUGE_VAL, a, b;
        if (vertical && yc >= yMin && yc <= yMax) {
            // Beside a vertical segment the row crosses the band at its full width.
            lo = ax - r, hi = ax + r;
        } else {
            if (DiscRow(ax, ay, r2, yc, a, b))
                lo = std::min(lo, a), hi = std::max(hi, b);
            if (ay == by) {
                // Along a horizontal one the two end discs span the body.
                if (lo < hi && bx != ax)
                    lo = std::min(lo, lo + (bx - ax)), hi = std::max(hi, hi + (bx - ax));
            } else {
                if (DiscRow(bx, by, r2, yc, a, b))
                    lo = std::min(lo, a), hi = std::max(hi, b);
                if (body.Row(yc, a, b))
                    lo = std::min(lo, a), hi = std::max(hi, b);
            }
        }
        if (!(lo < hi))
            continue;
        // Pixels whose centre lies strictly inside.
        const double first = std::floor(lo - 0.5) + 1, last = std::ceil(hi - 0.5) - 1;
        if (first > last || last < limit.left || first >= limit.right)
            continue;
        const int x0 = static_cast<int>(std::max<double>(first, limit.left));
        const int x1 = static_cast<int>(std::min<double>(last + 1, limit.right));
        m_pieces.push_back({y, x0, x1});
    }
}

} // namespace platform::detail
