#pragma once
// The integer rasteriser: aliased spans written straight into a surface, within a clip, by a binary
// raster operation. Internal to platform/dc.

#include "platform/dc/Region.h"
#include "platform/dc/Surface.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::detail {

// dst = (dst & andMask) ^ xorMask: every binary raster operation with a fixed pen colour has this form.
struct Ink {
    uint32_t andMask;
    uint32_t xorMask;
};
Ink MakeInk(int rop2, COLORREF color);
constexpr Ink CopyInk(uint32_t pixel) {
    return Ink{0, pixel};
}
constexpr Ink kInvertInk{0xFFFFFF, 0xFFFFFF};

class Painter {
public:
    // clip: device pixels, or null for the whole surface. dirty grows by what is touched, when given.
    Painter(const Surface& surface, const Region* clip, CRect* dirty);

    void Span(int y, int x0, int x1, Ink ink); // x1 exclusive
    void Rect(const CRect& r, Ink ink);
    void Pixel(int x, int y, Ink ink) { Span(y, x, x + 1, ink); }
    // Coverage row of an 8-bit mask: aliased (>= 128 takes the ink) or blended in the colour.
    void CoverageRow(int y, int x0, const uint8_t* coverage, int count, Ink ink, uint32_t pixel, bool blend);
    // f(row pointer, x0, x1) for each visible piece of [x0, x1) on row y.
    template <class F> void ForVisible(int y, int x0, int x1, F&& f);
    // The box of the pixels a paint may reach: the surface within the clip's box.
    CRect VisibleBox() const {
        CRect box = m_surface.Bounds();
        if (m_clip != nullptr)
            box.IntersectRect(box, m_clip->Box());
        return box;
    }

private:
    void Touch(int y, int x0, int x1);

    const Surface& m_surface;
    const Region* m_clip;
    CRect* m_dirty;
    size_t m_band = 0;
};

template <class F> void Painter::ForVisible(int y, int x0, int x1, F&& f) {
    if (y < 0 || y >= m_surface.Height())
        return;
    if (x0 < 0)
        x0 = 0;
    if (x1 > m_surface.Width())
        x1 = m_surface.Width();
    if (x0 >= x1)
        return;
    uint32_t* row = m_surface.Row(y);
    if (m_clip == nullptr) {
        Touch(y, x0, x1);
        f(row, x0, x1);
        return;
    }
    const auto bands = m_clip->Bands();
    if (m_band >= bands.size() || bands[m_band].top > y || bands[m_band].bottom <= y) {
        m_band = m_clip->LowerBand(y);
        if (m_band >= bands.size() || bands[m_band].top > y)
            return;
    }
    for (const Region::Span& s : m_clip->SpansOf(bands[m_band])) {
        if (s.left >= x1)
            break;
        const int a = s.left > x0 ? s.left : x0;
        const int b = s.right < x1 ? s.right : x1;
        if (a < b) {
            Touch(y, a, b);
            f(row, a, b);
        }
    }
}

inline void ApplyInk(uint32_t* p, int n, Ink ink) {
    if (ink.andMask == 0) {
        for (int i = 0; i < n; ++i)
            p[i] = ink.xorMask;
    } else {
        for (int i = 0; i < n; ++i)
            p[i] = (p[i] & ink.andMask) ^ ink.xorMask;
    }
}

// Rows of an ellipse inscribed in a w x h pixel box: pixel (i, j) belongs to it when its centre lies inside.
// f(j, left, right) with right inclusive, for every row j of 0..h-1.
template <class F> void EllipseRows(int w, int h, F&& f) {
    if (w <= 0 || h <= 0)
        return;
    const int64_t w2 = int64_t(w) * w, h2 = int64_t(h) * h, wh = w2 * h2;
    for (int j = 0; j < h; ++j) {
        const int64_t dy = 2 * j + 1 - h;
        const int64_t rest = wh - dy * dy * w2; // dx^2 h^2 <= rest
        // Smallest i with (2i + 1 - w)^2 h^2 <= rest.
        const double half = std::sqrt(static_cast<double>(rest) / static_cast<double>(h2));
        int i = static_cast<int>(std::ceil((w - 1 - half) / 2.0));
        if (i < 0)
            i = 0;
        auto inside = [&](int k) {
            const int64_t dx = 2 * k + 1 - w;
            return dx * dx * h2 <= rest;
        };
        while (i > 0 && inside(i - 1))
            --i;
        while (i < (w - 1) / 2 && !inside(i))
            ++i;
        f(j, i, w - 1 - i);
    }
}

// The outline of an ellipse: per row the pixels with a 4-neighbour outside, and the inside between them.
// f(j, left, right, innerLeft, innerRight); the inside is empty when innerLeft > innerRight.
template <class F> void EllipseOutlineRows(int w, int h, F&& f) {
    if (w <= 0 || h <= 0)
        return;
    // Three rows at a time: previous, current, next.
    int l[3] = {1, 0, 0}, r[3] = {0, 0, 0};
    int filled = 0;
    auto emit = [&](int j) {
        const int pl = l[0], pr = r[0], cl = l[1], cr = r[1], nl = l[2], nr = r[2];
        int il = cl + 1, ir = cr - 1;
        if (pl > pr || nl > nr) {
            il = 1, ir = 0;
        } else {
            il = std::max(il, std::max(pl, nl));
            ir = std::min(ir, std::min(pr, nr));
        }
        f(j, cl, cr, il, ir);
    };
    EllipseRows(w, h, [&](int j, int left, int right) {
        l[0] = l[1], r[0] = r[1];
        l[1] = l[2], r[1] = r[2];
        l[2] = left, r[2] = right;
        if (++filled >= 2)
            emit(j - 1);
        if (filled == 1)
            l[1] = 1, r[1] = 0; // no row above the first
    });
    l[0] = l[1], r[0] = r[1];
    l[1] = l[2], r[1] = r[2];
    l[2] = 1, r[2] = 0;
    emit(h - 1);
}

// The rows of an ellipse and its outline, kept for the sizes drawn most recently (cells repeat their size).
struct EllipseShape {
    int w = -1, h = -1;
    std::vector<int> left, right, innerLeft, innerRight; // per row; inner empty when innerLeft > innerRight
};
const EllipseShape& CachedEllipse(int w, int h);

// The stroke of a wide pen, aliased: a pixel is inked when its centre lies closer than half the width to the
// path, which gives round ends and round joins. Each pixel once, so inverting inks stay reversible.
class StrokeScanner {
public:
    // Path points in pixel units, where the pixel (x, y) covers [x, x + 1) x [y, y + 1).
    void Reset(double width);
    void AddSegment(double ax, double ay, double bx, double by);
    // f(y, x0, x1) for every inked span (x1 exclusive), rows top to bottom, within the limit rows.
    template <class F> void Scan(const CRect& limit, F&& f);

private:
    // One segment with what its rows need, computed once.
    struct Segment {
        double ax, ay, bx, by;
        double dx, dy, len2, rlen;
        int top, bottom; // rows it may touch
        bool vertical, horizontal;
        // The pixels of row y whose centre lies within r of the segment; false when none.
        bool Row(int y, double r, double r2, const CRect& limit, int& x0, int& x1) const;
    };
    struct Piece {
        int y, x0, x1; // x1 exclusive
    };
    // A short path goes row by row; a long one segment by segment and sorts the pieces.
    static constexpr size_t kRowMajorSegments = 8;

    double m_radius = 0.5;
    std::vector<Segment> m_segments;
    std::vector<Piece> m_pieces;
};

template <class F> void StrokeScanner::Scan(const CRect& limit, F&& f) {
    const double r = m_radius, r2 = r * r;
    if (m_segments.size() <= kRowMajorSegments) {
        int top = INT32_MAX, bottom = INT32_MIN;
        for (const Segment& s : m_segments)
            top = std::min(top, s.top), bottom = std::max(bottom, s.bottom);
        top = std::max<int>(top, limit.top), bottom = std::min<int>(bottom, limit.bottom);
        Piece row[kRowMajorSegments];
        for (int y = top; y < bottom; ++y) {
            size_t n = 0;
            for (const Segment& s : m_segments) {
                int x0, x1;
                if (y < s.top || y >= s.bottom || !s.Row(y, r, r2, limit, x0, x1))
                    continue;
                size_t i = n++;
                for (; i > 0 && row[i - 1].x0 > x0; --i)
                    row[i] = row[i - 1];
                row[i] = {y, x0, x1};
            }
            if (n == 0)
                continue;
            int x0 = row[0].x0, x1 = row[0].x1;
            for (size_t i = 1; i < n; ++i) {
                if (row[i].x0 > x1) {
                    f(y, x0, x1);
                    x0 = row[i].x0;
                }
                x1 = std::max(x1, row[i].x1);
            }
            f(y, x0, x1);
        }
        return;
    }
    m_pieces.clear();
    for (const Segment& s : m_segments)
        for (int y = std::max<int>(s.top, limit.top); y < std::min<int>(s.bottom, limit.bottom); ++y) {
            int x0, x1;
            if (s.Row(y, r, r2, limit, x0, x1))
                m_pieces.push_back({y, x0, x1});
        }
    std::sort(m_pieces.begin(), m_pieces.end(),
              [](const Piece& a, const Piece& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; });
    for (size_t i = 0; i < m_pieces.size();) {
        const int y = m_pieces[i].y;
        int x0 = m_pieces[i].x0, x1 = m_pieces[i].x1;
        for (++i; i < m_pieces.size() && m_pieces[i].y == y; ++i) {
            if (m_pieces[i].x0 > x1) {
                f(y, x0, x1);
                x0 = m_pieces[i].x0;
            }
            x1 = std::max(x1, m_pieces[i].x1);
        }
        f(y, x0, x1);
    }
}

// Scan conversion of polygons with vertices in 1/256 pixel. Pixel (x, y) is the point (x, y); spans keep
// the left and top edges and leave the right and bottom ones, as rectangles do.
class PolygonScanner {
public:
    static constexpr int kShift = 8;
    static constexpr int64_t kOne = 1 << kShift;

    void Reset();
    void AddPoint(int64_t x, int64_t y); // 1/256 pixel
    void ClosePath();
    // f(y, x0, x1) for every filled span (x1 exclusive), rows top to bottom.
    template <class F> void Scan(bool winding, const CRect& limit, F&& f);

private:
    struct Edge {
        int64_t x0, y0, x1, y1;
        int dir;
    };
    struct Crossing {
        int start;
        int dir;
    };
    struct Active {
        int64_t start, rest, d, qs, rs, y1;
        int dir;
    };
    std::vector<Edge> m_edges;
    std::vector<Active> m_active;
    std::vector<Crossing> m_cross;
    int64_t m_firstX = 0, m_firstY = 0, m_lastX = 0, m_lastY = 0;
    bool m_open = false;
    int64_t m_minY = 0, m_maxY = 0, m_minX = 0, m_maxX = 0;
};

inline int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

template <class F> void PolygonScanner::Scan(bool winding, const CRect& limit, F&& f) {
    ClosePath();
    if (m_edges.empty())
        return;
    // Pixel centres sit on integer points; an edge through one keeps it on its left or top side only.
    int yTop = static_cast<int>(CeilDiv(m_minY, kOne));
    int yBottom = static_cast<int>(CeilDiv(m_maxY, kOne));
    if (yTop < limit.top)
        yTop = limit.top;
    if (yBottom > limit.bottom)
        yBottom = limit.bottom;
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    m_active.clear();
    size_t next = 0;
    for (int y = yTop; y < yBottom; ++y) {
        const int64_t ys = int64_t(y) * kOne;
        m_active.erase(std::remove_if(m_active.begin(), m_active.end(), [&](const Active& a) { return ys >= a.y1; }),
                       m_active.end());
        for (; next < m_edges.size() && m_edges[next].y0 <= ys; ++next) {
            const Edge& e = m_edges[next];
            if (ys >= e.y1)
                continue;
            // The crossing x = num / D, kept as ceil(x) and a remainder, stepped row by row without dividing.
            const int64_t dy = e.y1 - e.y0, d = kOne * dy;
            const int64_t num = e.x0 * dy + (ys - e.y0) * (e.x1 - e.x0);
            const int64_t start = CeilDiv(num, d), step = kOne * (e.x1 - e.x0);
            const int64_t qs = FloorDiv(step, d);
            m_active.push_back(Active{start, start * d - num, d, qs, step - qs * d, e.y1, e.dir});
        }
        m_cross.clear();
        for (const Active& a : m_active)
            m_cross.push_back(Crossing{static_cast<int>(a.start), a.dir});
        for (size_t i = 1; i < m_cross.size(); ++i)
            for (size_t j = i; j > 0 && m_cross[j].start < m_cross[j - 1].start; --j)
                std::swap(m_cross[j], m_cross[j - 1]);
        if (!winding) {
            for (size_t i = 0; i + 1 < m_cross.size(); i += 2)
                if (m_cross[i].start < m_cross[i + 1].start)
                    f(y, m_cross[i].start, m_cross[i + 1].start);
        } else {
            int w = 0, start = 0;
            for (const Crossing& c : m_cross) {
                const int before = w;
                w += c.dir;
                if (before == 0 && w != 0)
                    start = c.start;
                if (before != 0 && w == 0 && start < c.start)
                    f(y, start, c.start);
            }
        }
        for (Active& a : m_active) {
            a.start += a.qs;
            a.rest -= a.rs;
            if (a.rest < 0) {
                a.rest += a.d;
                ++a.start;
            }
        }
    }
}

// Pixels of a 1-pixel line from (x0, y0) towards (x1, y1): one per step of the longer axis, the end
// point left out. f(x, y, step).
template <class F> void LinePixels(int x0, int y0, int x1, int y1, F&& f) {
    const int dx = x1 - x0, dy = y1 - y0;
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    // Minor step k: floor((2 k minor + major) / (2 major)), kept as a running remainder.
    const int major = ax >= ay ? ax : ay, minorLen = ax >= ay ? ay : ax;
    int64_t err = major; // 2 k minor + major, minus 2 major per minor step taken
    const int64_t twoMajor = 2 * int64_t(major), twoMinor = 2 * int64_t(minorLen);
    int mx = x0, my = y0;
    for (int k = 0; k < major; ++k) {
        f(mx, my, k);
        err += twoMinor;
        if (ax >= ay) {
            mx += sx;
            while (err >= twoMajor)
                err -= twoMajor, my += sy;
        } else {
            my += sy;
            while (err >= twoMajor)
                err -= twoMajor, mx += sx;
        }
    }
}

// The steps k of that line whose pixels fall inside `box` (right and bottom exclusive), as [first, last]; false
// when none does. The pixels are those LinePixels gives, so a line clipped first draws the same.
inline bool LineStepsWithin(int x0, int y0, int x1, int y1, const CRect& box, int& first, int& last) {
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const int64_t major = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    const int64_t minorLen = xMajor ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
    if (major == 0)
        return false;
    const int64_t a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const int64_t sa = (xMajor ? dx : dy) < 0 ? -1 : 1, sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int64_t aLo = xMajor ? box.left : box.top, aHi = (xMajor ? box.right : box.bottom) - 1;
    const int64_t bLo = xMajor ? box.top : box.left, bHi = (xMajor ? box.bottom : box.right) - 1;
    if (aLo > aHi || bLo > bHi)
        return false;
    // Major axis: a0 + sa k within [aLo, aHi].
    int64_t lo = sa > 0 ? aLo - a0 : a0 - aHi;
    int64_t hi = sa > 0 ? aHi - a0 : a0 - aLo;
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, major - 1);
    // Minor axis: b0 + sb m(k) within [bLo, bHi], m(k) = floor((2 k minor + major) / (2 major)), not decreasing.
    const int64_t mLo = sb > 0 ? bLo - b0 : b0 - bHi;
    const int64_t mHi = sb > 0 ? bHi - b0 : b0 - bLo;
    if (minorLen == 0) {
        if (mLo > 0 || mHi < 0)
            return false;
    } else {
        // m(k) >= mLo  <=>  2 k minor >= 2 major mLo - major
        lo = std::max(lo, CeilDiv(2 * major * mLo - major, 2 * minorLen));
        // m(k) <= mHi  <=>  2 k minor < 2 major (mHi + 1) - major
        hi = std::min(hi, CeilDiv(2 * major * (mHi + 1) - major, 2 * minorLen) - 1);
    }
    if (lo > hi)
        return false;
    first = static_cast<int>(lo);
    last = static_cast<int>(hi);
    return true;
}

// LinePixels for the steps [first, last] only, in the same order. f(x, y, step).
template <class F> void LinePixelsBetween(int x0, int y0, int x1, int y1, int first, int last, F&& f) {
    const int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    const bool xMajor = ax >= ay;
    const int64_t major = xMajor ? ax : ay, minorLen = xMajor ? ay : ax;
    const int64_t twoMajor = 2 * major, twoMinor = 2 * minorLen;
    const int64_t start = 2 * int64_t(first) * minorLen + major;
    const int64_t minorSteps = FloorDiv(start, twoMajor);
    int64_t err = start - minorSteps * twoMajor;
    int mx = xMajor ? x0 + sx * first : x0 + sx * static_cast<int>(minorSteps);
    int my = xMajor ? y0 + sy * static_cast<int>(minorSteps) : y0 + sy * first;
    for (int k = first; k <= last; ++k) {
        f(mx, my, k);
        err += twoMinor;
        if (xMajor) {
            mx += sx;
            while (err >= twoMajor)
                err -= twoMajor, my += sy;
        } else {
            my += sy;
            while (err >= twoMajor)
                err -= twoMajor, mx += sx;
        }
    }
}

} // namespace platform::detail
