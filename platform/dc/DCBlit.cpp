// Device context: blits between surfaces and from DIBs.
#include "platform/dc/DC.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace platform;
using namespace platform::detail;

namespace {

constexpr uint32_t kMask = 0xFFFFFF;

bool UsesSource(DWORD rop) {
    return (((rop >> 2) ^ rop) & 0x330000) != 0;
}

// Any ternary operation, bit-sliced over its truth table (bit P * 4 + S * 2 + D).
uint32_t Rop3(unsigned code, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((code >> i) & 1))
            continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & kMask;
}

// One row: d[i] = op(pattern, s[i], d[i]); s may be null for operations without a source.
void RopRow(DWORD rop, uint32_t* d, const uint32_t* s, int n, uint32_t pat) {
    switch (rop) {
    case SRCCOPY:
        std::memmove(d, s, size_t(n) * 4);
        return;
    case SRCAND:
        for (int i = 0; i < n; ++i)
            d[i] &= s[i];
        return;
    case SRCPAINT:
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] | s[i]) & kMask;
        return;
    case SRCINVERT:
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] ^ s[i]) & kMask;
        return;
    case NOTSRCCOPY:
        for (int i = 0; i < n; ++i)
            d[i] = ~s[i] & kMask;
        return;
    case DSTINVERT:
        for (int i = 0; i < n; ++i)
            d[i] = ~d[i] & kMask;
        return;
    case BLACKNESS:
        for (int i = 0; i < n; ++i)
            d[i] = 0;
        return;
    case WHITENESS:
        for (int i = 0; i < n; ++i)
            d[i] = kMask;
        return;
    case PATCOPY:
        for (int i = 0; i < n; ++i)
            d[i] = pat;
        return;
    case PATINVERT:
        for (int i = 0; i < n; ++i)
            d[i] = (d[i] ^ pat) & kMask;
        return;
    default: {
        const unsigned code = (rop >> 16) & 0xFF;
        for (int i = 0; i < n; ++i)
            d[i] = Rop3(code, pat, s ? s[i] : 0, d[i]);
    }
    }
}

// A shrink that averages every source pixel each destination pixel covers (the halftone mode), so a line
// narrower than the shrink fades instead of vanishing between the sampled columns. `from` lies in the source.
void HalftoneShrink(Painter& painter, const Surface& source, const CRect& from, int dx0, int dy0, int dw, int dh) {
    const int sw = from.Width(), sh = from.Height();
    thread_local std::vector<int> columnStart;
    thread_local std::vector<uint32_t> sums;
    thread_local std::vector<uint32_t> averaged;
    columnStart.resize(size_t(dw) + 1);
    for (int i = 0; i <= dw; ++i)
        columnStart[size_t(i)] = static_cast<int>(int64_t(i) * sw / dw);
    averaged.resize(size_t(dw));
    for (int j = 0; j < dh; ++j) {
        const int y0 = from.top + static_cast<int>(int64_t(j) * sh / dh);
        const int y1 = std::max(y0 + 1, from.top + static_cast<int>(int64_t(j + 1) * sh / dh));
        // Each source column's channel sums over the rows this destination row covers.
        sums.assign(size_t(sw) * 3, 0);
        for (int y = y0; y < y1; ++y) {
            const uint32_t* srow = source.Row(y) + from.left;
            for (int x = 0; x < sw; ++x) {
                const uint32_t p = srow[x];
                sums[size_t(x) * 3] += p & 0xFF;
                sums[size_t(x) * 3 + 1] += (p >> 8) & 0xFF;
                sums[size_t(x) * 3 + 2] += (p >> 16) & 0xFF;
            }
        }
        for (int i = 0; i < dw; ++i) {
            const int x0 = columnStart[size_t(i)];
            const int x1 = std::max(x0 + 1, columnStart[size_t(i) + 1]);
            uint32_t c0 = 0, c1 = 0, c2 = 0;
            for (int x = x0; x < x1; ++x) {
                c0 += sums[size_t(x) * 3];
                c1 += sums[size_t(x) * 3 + 1];
                c2 += sums[size_t(x) * 3 + 2];
            }
            const uint32_t n = uint32_t(x1 - x0) * uint32_t(y1 - y0);
            averaged[size_t(i)] = ((c0 + n / 2) / n) | (((c1 + n / 2) / n) << 8) | (((c2 + n / 2) / n) << 16);
        }
        painter.ForVisible(dy0 + j, dx0, dx0 + dw, [&](uint32_t* d, int a, int b) {
            std::memcpy(d + a, averaged.data() + (a - dx0), size_t(b - a) * 4);
        });
    }
}

} // namespace

bool CDC::StretchSurface(int x, int y, int width, int height, const Surface* source, int xs, int ys, int ws, int hs,
                         DWORD rop) {
    if (!Ready() || width == 0 || height == 0)
        return false;
    const bool needSource = UsesSource(rop);
    if (needSource && (source == nullptr || !source->IsValid() || ws == 0 || hs == 0))
        return false;
    if (!needSource)
        ws = width, hs = height;
    const uint32_t pat = m_s.brush->style == BS_NULL ? 0 : ToPixel(m_s.brush->color);
    // Source rectangle, left-to-right and top-to-bottom, read backwards for a negative source size; the
    // destination's own sign (and the device's flips) decide where each column lands.
    const bool mirrorX = ws < 0, mirrorY = hs < 0;
    const int sLeft = ws < 0 ? xs + ws : xs, sTop = hs < 0 ? ys + hs : ys;
    const int sw = std::abs(ws), sh = std::abs(hs);
    auto sourceX = [&](int64_t i, int64_t dw) {
        int64_t k = i * sw / dw;
        if (mirrorX)
            k = sw - 1 - k;
        return sLeft + static_cast<int>(k);
    };
    auto sourceY = [&](int64_t j, int64_t dh) {
        int64_t k = j * sh / dh;
        if (mirrorY)
            k = sh - 1 - k;
        return sTop + static_cast<int>(k);
    };
    Painter painter = MakePainter();
    thread_local std::vector<uint32_t> row;

    const bool axisAligned = m_xf.b == 0 && m_xf.c == 0;
    if (axisAligned) {
        double x0, y0, x1, y1;
        ToDevice(x, y, x0, y0);
        ToDevice(x + width, y + height, x1, y1);
        const int dx0 = int(std::lround(std::min(x0, x1))), dx1 = int(std::lround(std::max(x0, x1)));
        const int dy0 = int(std::lround(std::min(y0, y1))), dy1 = int(std::lround(std::max(y0, y1)));
        const int dw = dx1 - dx0, dh = dy1 - dy0;
        if (dw <= 0 || dh <= 0)
            return true;
        // The device flips add to the mirroring of the signs.
        const bool flipX = x1 < x0, flipY = y1 < y0;
        const bool plain = needSource && dw == sw && dh == sh && !mirrorX && !flipX && !mirrorY && !flipY;
        const bool sameSurface = needSource && source == m_surface;
        if (m_s.stretchMode == HALFTONE && rop == SRCCOPY && needSource && !sameSurface && (dw < sw || dh < sh) &&
            !mirrorX && !flipX && !mirrorY && !flipY && sLeft >= 0 && sTop >= 0 && sLeft + sw <= source->Width() &&
            sTop + sh <= source->Height()) {
            HalftoneShrink(painter, *source, CRect(sLeft, sTop, sLeft + sw, sTop + sh), dx0, dy0, dw, dh);
            return true;
        }
        // The source column of every destination column, -1 off the source.
        thread_local std::vector<int> columns;
        bool allColumns = true;
        if (needSource && !plain) {
            columns.resize(size_t(dw));
            for (int i = 0; i < dw; ++i) {
                int sx = sourceX(flipX ? dw - 1 - i : i, dw);
                if (sx < 0 || sx >= source->Width())
                    sx = -1, allColumns = false;
                columns[size_t(i)] = sx;
            }
        }
        const uint32_t* previous = nullptr;
        int previousY = 0;
        for (int jj = 0; jj < dh; ++jj) {
            // Copying within one surface downwards goes from the bottom row up.
            const int j = (sameSurface && sTop < dy0) ? dh - 1 - jj : jj;
            const int dy = dy0 + j;
            const uint32_t* srow = nullptr;
            if (needSource) {
                const int sy = sourceY(flipY ? dh - 1 - j : j, dh);
                if (sy < 0 || sy >= source->Height())
                    continue;
                srow = source->Row(sy);
            }
            if (plain) {
                // Same size: whole pieces, the source clipped to its own surface.
                const int from = std::max(dx0, dx0 - sLeft), to = std::min(dx0 + dw, dx0 + source->Width() - sLeft);
                painter.ForVisible(dy, from, to, [&](uint32_t* d, int a, int b) {
                    RopRow(rop, d + a, srow + sLeft + (a - dx0), b - a, pat);
                });
                continue;
            }
            // Rows that repeat the row above copy it whole.
            const bool repeat = rop == SRCCOPY && !m_s.hasClip && !sameSurface && needSource && srow == previous;
            const uint32_t* above = repeat ? m_surface->Row(previousY) : nullptr;
            painter.ForVisible(dy, dx0, dx0 + dw, [&](uint32_t* d, int a, int b) {
                if (!needSource) {
                    RopRow(rop, d + a, nullptr, b - a, pat);
                    return;
                }
                if (above) {
                    std::memcpy(d + a, above + a, size_t(b - a) * 4);
                    return;
                }
                const int* idx = columns.data() + (a - dx0);
                if (allColumns && rop == SRCCOPY) {
                    for (int px = a; px < b; ++px)
                        d[px] = srow[*idx++];
                    return;
                }
                row.resize(size_t(b - a));
                int runStart = -1;
                for (int px = a; px <= b; ++px, ++idx) {
                    const int sx = px < b ? *idx : -1;
                    if (sx >= 0) {
                        row[size_t(px - a)] = srow[sx];
                        if (runStart < 0)
                            runStart = px;
                    } else if (runStart >= 0) {
                        RopRow(rop, d + runStart, row.data() + (runStart - a), px - runStart, pat);
                        runStart = -1;
                    }
                }
            });
            previous = srow;
            previousY = dy;
        }
        return true;
    }
    // Rotated: every device pixel looks its logical point up in the destination rectangle.
    Matrix inv;
    if (!m_xf.Invert(inv))
        return false;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double cx[4] = {double(x), double(x + width), double(x), double(x + width)};
    const double cy[4] = {double(y), double(y), double(y + height), double(y + height)};
    for (int i = 0; i < 4; ++i) {
        double dx, dy;
        ToDevice(cx[i], cy[i], dx, dy);
        minX = std::min(minX, dx), maxX = std::max(maxX, dx), minY = std::min(minY, dy), maxY = std::max(maxY, dy);
    }
    CRect area(int(std::floor(minX)), int(std::floor(minY)), int(std::ceil(maxX)) + 1, int(std::ceil(maxY)) + 1);
    if (!area.IntersectRect(area, m_surface->Bounds()))
        return true;
    const int left = std::min(x, x + width), top = std::min(y, y + height);
    const int aw = std::abs(width), ah = std::abs(height);
    for (int py = area.top; py < area.bottom; ++py)
        for (int px = area.left; px < area.right; ++px) {
            double lx, ly;
            inv.Apply(px + 0.5, py + 0.5, lx, ly);
            const int i = int(std::floor(lx)) - left, j = int(std::floor(ly)) - top;
            if (i < 0 || i >= aw || j < 0 || j >= ah)
                continue;
            uint32_t s = 0;
            if (needSource) {
                const int sx = sourceX(width < 0 ? aw - 1 - i : i, aw), sy = sourceY(height < 0 ? ah - 1 - j : j, ah);
                if (sx < 0 || sy < 0 || sx >= source->Width() || sy >= source->Height())
                    continue;
                s = source->Row(sy)[sx];
            }
            painter.ForVisible(py, px, px + 1, [&](uint32_t* d, int a, int) { RopRow(rop, d + a, &s, 1, pat); });
        }
    return true;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop) {
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, int widthSource,
                     int heightSource, DWORD rop) {
    if (!UsesSource(rop))
        return StretchSurface(x, y, width, height, nullptr, 0, 0, 0, 0, rop);
    if (source == nullptr || !source->Ready())
        return FALSE;
    // The source rectangle in its own device pixels.
    double x0, y0, x1, y1;
    source->ToDevice(xSource, ySource, x0, y0);
    source->ToDevice(xSource + widthSource, ySource + heightSource, x1, y1);
    const int sx = int(std::lround(x0)), sy = int(std::lround(y0));
    const int sw = int(std::lround(x1)) - sx, sh = int(std::lround(y1)) - sy;
    return StretchSurface(x, y, width, height, source->m_surface, sx, sy, sw, sh, rop);
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
    if (UsesSource(rop))
        return FALSE;
    return StretchSurface(x, y, width, height, nullptr, 0, 0, 0, 0, rop);
}

bool CDC::DibToDevice(int x, int y, int width, int height, int xs, int ys, int ws, int hs, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DibFormat fmt;
    if (!Ready() || bits == nullptr || !fmt.Parse(info, usage))
        return false;
    // The source rectangle from the image's top; a bottom-up DIB counts y from its bottom row.
    const int sl = std::min(xs, xs + ws), st0 = std::min(ys, ys + hs);
    const int sw = std::abs(ws), sh = std::abs(hs);
    if (sw == 0 || sh == 0)
        return false;
    const int st = fmt.topDown ? st0 : fmt.height - st0 - sh;
    thread_local std::vector<uint32_t> pixels;
    pixels.assign(size_t(sw) * size_t(sh), 0);
    const auto* base = static_cast<const uint8_t*>(bits);
    for (int j = 0; j < sh; ++j) {
        const int t = st + j;
        if (t < 0 || t >= fmt.height)
            continue;
        const int stored = fmt.StoredRow(t);
        if (stored < static_cast<int>(startScan) || stored >= static_cast<int>(startScan + scanLines))
            continue;
        const uint8_t* src = base + fmt.stride * static_cast<size_t>(stored - static_cast<int>(startScan));
        const int from = std::max(0, sl), to = std::min(fmt.width, sl + sw);
        if (from < to)
            fmt.ReadRow(src, pixels.data() + size_t(j) * sw + (from - sl), from, to - from);
    }
    Surface view;
    view.Attach(pixels.data(), sw, sh, sw);
    // The signs mirror as in StretchBlt.
    return StretchSurface(x, y, width, height, &view, ws < 0 ? sw : 0, hs < 0 ? sh : 0, ws < 0 ? -sw : sw,
                          hs < 0 ? -sh : sh, rop);
}

int CDC::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSource, int ySource, UINT startScan,
                           UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage) {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    if (w <= 0 || h <= 0)
        return 0;
    return DibToDevice(x, y, w, h, xSource, ySource, w, h, startScan, scanLines, bits, info, usage, SRCCOPY)
               ? static_cast<int>(scanLines)
               : 0;
}

int CDC::StretchDIBits(int x, int y, int width, int height, int xSource, int ySource, int widthSource, int heightSource,
                       const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    DibFormat fmt;
    if (!fmt.Parse(info, usage))
        return 0;
    return DibToDevice(x, y, width, height, xSource, ySource, widthSource, heightSource, 0,
                       static_cast<UINT>(fmt.height), bits, info, usage, rop)
               ? std::abs(height)
               : 0;
}
