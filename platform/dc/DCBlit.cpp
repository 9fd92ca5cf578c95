// Device context: blits between surfaces and from DIBs.
#include "platform/dc/DC.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The rounded quotient (x + n / 2) / n of a channel sum x of at most n pixels, n up to kMostDividedPixels, by a
// multiply and a shift: a divide for each channel of each pixel was much of a large shrink's work. With
// s = 21 + ceil(log2 n) and m = ceil(2^s / n) the quotient is exact for every x + n / 2 below 2^21.
constexpr uint32_t kMostDividedPixels = 8192;

struct RoundedDivisor {
    uint64_t half = 0, multiplier = 1;
    int shift = 0;
    explicit RoundedDivisor(uint32_t n) : half(n / 2) {
        int bits = 0;
        while ((uint64_t(1) << bits) < n)
            ++bits;
        shift = 21 + bits;
        multiplier = ((uint64_t(1) << shift) + n - 1) / n;
    }
    uint32_t operator()(uint32_t x) const { return static_cast<uint32_t>(((x + half) * multiplier) >> shift); }
};

// Adds (or, first, sets) one source row into the column sums: blue and red in the 16-bit halves of `blueRed`,
// green in `green`. A half holds the sums of up to 257 rows.
void AddRowSums(const uint32_t* row, int n, uint32_t* blueRed, uint32_t* green, bool first) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i mask = _mm_set1_epi32(0x00FF00FF), low = _mm_set1_epi32(0xFF);
    for (; x + 4 <= n; x += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        __m128i br = _mm_and_si128(p, mask), g = _mm_and_si128(_mm_srli_epi32(p, 8), low);
        if (!first) {
            br = _mm_add_epi32(br, _mm_loadu_si128(reinterpret_cast<const __m128i*>(blueRed + x)));
            g = _mm_add_epi32(g, _mm_loadu_si128(reinterpret_cast<const __m128i*>(green + x)));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blueRed + x), br);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(green + x), g);
    }
#endif
    for (; x < n; ++x) {
        const uint32_t br = row[x] & 0x00FF00FF, g = (row[x] >> 8) & 0xFF;
        blueRed[x] = first ? br : blueRed[x] + br;
        green[x] = first ? g : green[x] + g;
    }
}

// The quick shrink's division: a cover's channel sum x of n pixels (n * 255 below 2^16) to its rounded mean
// (x + n / 2) / n, as x / n + (n / 2) / n plus a little, in floats, four pixels at a time. The float error stays
// under 1e-4 while a mean that is not whole lies at least 1 / n below the next whole one, so 1 / 1024 more
// gives the exact quotient for every n below 900; covers of up to 257 pixels take this way.
constexpr int kQuickCoverPixels = 257;
constexpr float kQuickRoundUp = 1.0f / 1024;

// The reciprocal and rounding term of each destination column's cover of `rows` rows.
void QuickDivisors(const std::vector<int>& columnStart, int dw, int rows, float* recip, float* round) {
    for (int i = 0; i < dw; ++i) {
        const int n = (columnStart[size_t(i) + 1] - columnStart[size_t(i)]) * rows;
        recip[i] = 1.0f / float(n);
        round[i] = float(n / 2) / float(n) + kQuickRoundUp;
    }
}

// One destination row of the quick shrink: every cover's sums from the running sums of the column sums at the
// covers' edges, then the rounded means. Each cover spans at least one column.
void QuickColumns(const uint32_t* blueRed, const uint32_t* green, const std::vector<int>& columnStart, int iFirst,
                  int iLast, const float* recip, const float* round, uint32_t* edgeBlueRed, uint32_t* edgeGreen,
                  uint32_t* averaged) {
    // Sums of halves that never carry into each other, so differences of the running sums give each cover's.
    uint32_t runBlueRed = 0, runGreen = 0;
    for (int i = iFirst, x = columnStart[size_t(iFirst)]; i < iLast; ++i) {
        edgeBlueRed[i] = runBlueRed, edgeGreen[i] = runGreen;
        for (const int to = columnStart[size_t(i) + 1]; x < to; ++x) {
            runBlueRed += blueRed[x];
            runGreen += green[x];
        }
    }
    edgeBlueRed[iLast] = runBlueRed, edgeGreen[iLast] = runGreen;
    int i = iFirst;
#if defined(__SSE2__)
    const __m128i lowHalf = _mm_set1_epi32(0xFFFF);
    const auto mean = [](__m128i sum, __m128 r, __m128 h) {
        return _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_cvtepi32_ps(sum), r), h));
    };
    for (; i + 4 <= iLast; i += 4) {
        const auto at = [](const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
        const __m128i br = _mm_sub_epi32(at(edgeBlueRed + i + 1), at(edgeBlueRed + i));
        const __m128i g = _mm_sub_epi32(at(edgeGreen + i + 1), at(edgeGreen + i));
        const __m128 r = _mm_loadu_ps(recip + i), h = _mm_loadu_ps(round + i);
        const __m128i b = mean(_mm_and_si128(br, lowHalf), r, h), red = mean(_mm_srli_epi32(br, 16), r, h);
        const __m128i pixels = _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(mean(g, r, h), 8)), _mm_slli_epi32(red, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(averaged + i), pixels);
    }
#endif
    for (; i < iLast; ++i) {
        const uint32_t br = edgeBlueRed[i + 1] - edgeBlueRed[i], g = edgeGreen[i + 1] - edgeGreen[i];
        const auto quotient = [&](uint32_t x) { return static_cast<uint32_t>(float(x) * recip[i] + round[i]); };
        averaged[i] = quotient(br & 0xFFFF) | (quotient(g) << 8) | (quotient(br >> 16) << 16);
    }
}

// A shrink that averages every source pixel each destination pixel covers (the halftone mode), so a line
// narrower than the shrink fades instead of vanishing between the sampled columns. `from` lies in the source.
// Only the destination pixels within the clip's box and the shrink's rows [rowFrom, rowTo) are worked out, each as
// the whole shrink gives it.
void HalftoneShrink(Painter& painter, const Surface& source, const CRect& from, int dx0, int dy0, int dw, int dh,
                    int rowFrom = 0, int rowTo = INT32_MAX) {
    const int sw = from.Width(), sh = from.Height();
    const CRect box = painter.VisibleBox();
    const int iFirst = std::max(0, box.left - dx0), iLast = std::min(dw, box.right - dx0);
    const int jFirst = std::max({0, box.top - dy0, rowFrom}), jLast = std::min({dh, box.bottom - dy0, rowTo});
    if (iFirst >= iLast || jFirst >= jLast)
        return;
    thread_local std::vector<int> columnStart;
    thread_local std::vector<uint32_t> sums;
    thread_local std::vector<uint32_t> blueRed, green;
    thread_local std::vector<uint32_t> averaged;
    thread_local std::vector<RoundedDivisor> divisors;
    columnStart.resize(size_t(dw) + 1);
    int widest = 1;
    for (int i = 0; i <= dw; ++i) {
        columnStart[size_t(i)] = static_cast<int>(int64_t(i) * sw / dw);
        if (i > 0)
            widest = std::max(widest, columnStart[size_t(i)] - columnStart[size_t(i) - 1]);
    }
    // The source columns the destination columns [iFirst, iLast) cover.
    const int xa = columnStart[size_t(iFirst)];
    const int xb = std::max(columnStart[size_t(iLast) - 1] + 1, columnStart[size_t(iLast)]);
    const int tallest = std::max(1, (sh + dh - 1) / dh);
    // Most shrinks sum a few rows into halves of a word and divide by multiplying; a very deep one as plainly.
    const bool packed = tallest <= 257 && uint64_t(widest) * uint64_t(tallest) <= kMostDividedPixels;
    // A shrink of both sides into covers of few pixels (every cover at least a column wide) divides in floats.
    const bool quick = packed && sw >= dw && widest * tallest <= kQuickCoverPixels;
    if (packed) {
        blueRed.resize(size_t(sw));
        green.resize(size_t(sw));
    }
    averaged.resize(size_t(dw) + 4);
    thread_local std::vector<uint32_t> edgeBlueRed, edgeGreen;
    thread_local std::vector<float> recip[2], round[2];
    int rowsOf[2] = {0, 0};
    if (quick) {
        edgeBlueRed.resize(size_t(dw) + 1);
        edgeGreen.resize(size_t(dw) + 1);
        for (int set = 0; set < 2; ++set)
            recip[set].resize(size_t(dw)), round[set].resize(size_t(dw));
    }
    int divisorRows = 0;
    for (int j = jFirst; j < jLast; ++j) {
        const int y0 = from.top + static_cast<int>(int64_t(j) * sh / dh);
        const int y1 = std::max(y0 + 1, from.top + static_cast<int>(int64_t(j + 1) * sh / dh));
        if (quick) {
            // The rows' covers are of at most two heights: the divisors of each are made once.
            const int rows = y1 - y0;
            int set = rows == rowsOf[0] ? 0 : rows == rowsOf[1] ? 1 : -1;
            if (set < 0) {
                set = rowsOf[0] == 0 ? 0 : 1;
                rowsOf[set] = rows;
                QuickDivisors(columnStart, dw, rows, recip[set].data(), round[set].data());
            }
            for (int y = y0; y < y1; ++y)
                AddRowSums(source.Row(y) + from.left + xa, xb - xa, blueRed.data() + xa, green.data() + xa, y == y0);
            QuickColumns(blueRed.data(), green.data(), columnStart, iFirst, iLast, recip[set].data(), round[set].data(),
                         edgeBlueRed.data(), edgeGreen.data(), averaged.data());
        } else if (packed) {
            // A destination pixel of c columns covers c x rows source pixels.
            if (y1 - y0 != divisorRows) {
                divisorRows = y1 - y0;
                divisors.clear();
                for (int c = 1; c <= widest; ++c)
                    divisors.emplace_back(uint32_t(c) * uint32_t(divisorRows));
            }
            for (int y = y0; y < y1; ++y)
                AddRowSums(source.Row(y) + from.left + xa, xb - xa, blueRed.data() + xa, green.data() + xa, y == y0);
            for (int i = iFirst; i < iLast; ++i) {
                const int x0 = columnStart[size_t(i)];
                const int x1 = std::max(x0 + 1, columnStart[size_t(i) + 1]);
                uint32_t c0 = 0, c1 = 0, c2 = 0;
                for (int x = x0; x < x1; ++x) {
                    c0 += blueRed[size_t(x)] & 0xFFFF;
                    c1 += green[size_t(x)];
                    c2 += blueRed[size_t(x)] >> 16;
                }
                const RoundedDivisor& divide = divisors[size_t(x1 - x0 - 1)];
                averaged[size_t(i)] = divide(c0) | (divide(c1) << 8) | (divide(c2) << 16);
            }
        } else {
            // Each source column's channel sums over the rows this destination row covers.
            sums.assign(size_t(sw) * 3, 0);
            for (int y = y0; y < y1; ++y) {
                const uint32_t* srow = source.Row(y) + from.left;
                for (int x = xa; x < xb; ++x) {
                    const uint32_t p = srow[x];
                    sums[size_t(x) * 3] += p & 0xFF;
                    sums[size_t(x) * 3 + 1] += (p >> 8) & 0xFF;
                    sums[size_t(x) * 3 + 2] += (p >> 16) & 0xFF;
                }
            }
            for (int i = iFirst; i < iLast; ++i) {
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
        }
        painter.ForVisible(dy0 + j, dx0 + iFirst, dx0 + iLast, [&](uint32_t* d, int a, int b) {
            std::memcpy(d + a, averaged.data() + (a - dx0), size_t(b - a) * 4);
        });
    }
}

// The source rectangle of a stretch, left-to-right and top-to-bottom, read backwards for a negative source size;
// the destination's own sign (and the device's flips) decide where each column lands.
struct StretchSource {
    const Surface* surface;
    int left, top, width, height;
    bool mirrorX, mirrorY;
    StretchSource(const Surface* source, int xs, int ys, int ws, int hs)
        : surface(source), left(ws < 0 ? xs + ws : xs), top(hs < 0 ? ys + hs : ys), width(std::abs(ws)),
          height(std::abs(hs)), mirrorX(ws < 0), mirrorY(hs < 0) {}
    // The source column of destination column i of dw, and the row of row j of dh.
    int X(int64_t i, int64_t dw) const {
        int64_t k = i * width / dw;
        if (mirrorX)
            k = width - 1 - k;
        return left + static_cast<int>(k);
    }
    int Y(int64_t j, int64_t dh) const {
        int64_t k = j * height / dh;
        if (mirrorY)
            k = height - 1 - k;
        return top + static_cast<int>(k);
    }
};

// A stretch onto device rows and columns: the destination rectangle in device pixels and how it is laid.
struct StretchTarget {
    Surface* surface;
    int dx0, dy0, dw, dh;
    bool flipX, flipY;
    DWORD rop;
    uint32_t pat;
    bool needSource, hasClip;
};

// The source column of every destination column, -1 off the source; whether every one lies on it.
bool MapStretchColumns(const StretchSource& from, const StretchTarget& to, std::vector<int>& columns) {
    bool allColumns = true;
    columns.resize(size_t(to.dw));
    for (int i = 0; i < to.dw; ++i) {
        int sx = from.X(to.flipX ? to.dw - 1 - i : i, to.dw);
        if (sx < 0 || sx >= from.surface->Width())
            sx = -1, allColumns = false;
        columns[size_t(i)] = sx;
    }
    return allColumns;
}

// One visible piece [a, b) of a destination row d from the source row srow through the column map; the columns
// off the source are left alone.
void StretchPiece(const StretchTarget& to, uint32_t* d, int a, int b, const uint32_t* srow, const int* columns,
                  bool allColumns) {
    if (!to.needSource) {
        RopRow(to.rop, d + a, nullptr, b - a, to.pat);
        return;
    }
    const int* idx = columns + (a - to.dx0);
    if (allColumns && to.rop == SRCCOPY) {
        for (int px = a; px < b; ++px)
            d[px] = srow[*idx++];
        return;
    }
    thread_local std::vector<uint32_t> row;
    row.resize(size_t(b - a));
    int runStart = -1;
    for (int px = a; px <= b; ++px, ++idx) {
        const int sx = px < b ? *idx : -1;
        if (sx >= 0) {
            row[size_t(px - a)] = srow[sx];
            if (runStart < 0)
                runStart = px;
        } else if (runStart >= 0) {
            RopRow(to.rop, d + runStart, row.data() + (runStart - a), px - runStart, to.pat);
            runStart = -1;
        }
    }
}

// A stretch with no rotation, row by row: same-size rows as whole pieces, rows that repeat the row above as a copy
// of it.
void StretchAligned(Painter& painter, const StretchSource& from, const StretchTarget& to) {
    const bool plain = to.needSource && to.dw == from.width && to.dh == from.height && !from.mirrorX && !to.flipX &&
                       !from.mirrorY && !to.flipY;
    const bool sameSurface = to.needSource && from.surface == to.surface;
    thread_local std::vector<int> columns;
    const bool allColumns = !to.needSource || plain || MapStretchColumns(from, to, columns);
    const uint32_t* previous = nullptr;
    int previousY = 0;
    for (int jj = 0; jj < to.dh; ++jj) {
        // Copying within one surface downwards goes from the bottom row up.
        const int j = (sameSurface && from.top < to.dy0) ? to.dh - 1 - jj : jj;
        const int dy = to.dy0 + j;
        const uint32_t* srow = nullptr;
        if (to.needSource) {
            const int sy = from.Y(to.flipY ? to.dh - 1 - j : j, to.dh);
            if (sy < 0 || sy >= from.surface->Height())
                continue;
            srow = from.surface->Row(sy);
        }
        if (plain) {
            // Same size: whole pieces, the source clipped to its own surface.
            const int first = std::max(to.dx0, to.dx0 - from.left);
            const int last = std::min(to.dx0 + to.dw, to.dx0 + from.surface->Width() - from.left);
            painter.ForVisible(dy, first, last, [&](uint32_t* d, int a, int b) {
                RopRow(to.rop, d + a, srow + from.left + (a - to.dx0), b - a, to.pat);
            });
            continue;
        }
        // Rows that repeat the row above copy it whole.
        const bool repeat = to.rop == SRCCOPY && !to.hasClip && !sameSurface && to.needSource && srow == previous;
        const uint32_t* above = repeat ? to.surface->Row(previousY) : nullptr;
        painter.ForVisible(dy, to.dx0, to.dx0 + to.dw, [&](uint32_t* d, int a, int b) {
            if (above)
                std::memcpy(d + a, above + a, size_t(b - a) * 4);
            else
                StretchPiece(to, d, a, b, srow, columns.data(), allColumns);
        });
        previous = srow;
        previousY = dy;
    }
}

// A rotated stretch: every device pixel of `area` looks its logical point up (through the inverse transform
// `inverse`) in the destination rectangle (left, top, width, height), whose signs mirror the source.
template <class Inverse>
void StretchRotated(Painter& painter, const Inverse& inverse, const CRect& area, int left, int top, int width,
                    int height, const StretchSource& from, DWORD rop, uint32_t pat, bool needSource) {
    const int aw = std::abs(width), ah = std::abs(height);
    for (int py = area.top; py < area.bottom; ++py)
        for (int px = area.left; px < area.right; ++px) {
            double lx, ly;
            inverse.Apply(px + 0.5, py + 0.5, lx, ly);
            const int i = int(std::floor(lx)) - left, j = int(std::floor(ly)) - top;
            if (i < 0 || i >= aw || j < 0 || j >= ah)
                continue;
            uint32_t s = 0;
            if (needSource) {
                const int sx = from.X(width < 0 ? aw - 1 - i : i, aw), sy = from.Y(height < 0 ? ah - 1 - j : j, ah);
                if (sx < 0 || sy < 0 || sx >= from.surface->Width() || sy >= from.surface->Height())
                    continue;
                s = from.surface->Row(sy)[sx];
            }
            painter.ForVisible(py, px, px + 1, [&](uint32_t* d, int a, int) { RopRow(rop, d + a, &s, 1, pat); });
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
    const StretchSource from(source, xs, ys, ws, hs);
    Painter painter = MakePainter();
    if (m_xf.b == 0 && m_xf.c == 0) {
        double x0, y0, x1, y1;
        ToDevice(x, y, x0, y0);
        ToDevice(x + width, y + height, x1, y1);
        const int dx0 = int(std::lround(std::min(x0, x1))), dx1 = int(std::lround(std::max(x0, x1)));
        const int dy0 = int(std::lround(std::min(y0, y1))), dy1 = int(std::lround(std::max(y0, y1)));
        const int dw = dx1 - dx0, dh = dy1 - dy0;
        if (dw <= 0 || dh <= 0)
            return true;
        // The device flips add to the mirroring of the signs.
        const StretchTarget to{m_surface, dx0, dy0, dw, dh, x1 < x0, y1 < y0, rop, pat, needSource, m_s.hasClip};
        if (m_s.stretchMode == HALFTONE && rop == SRCCOPY && needSource && source != m_surface &&
            (dw < from.width || dh < from.height) && !from.mirrorX && !to.flipX && !from.mirrorY && !to.flipY &&
            from.left >= 0 && from.top >= 0 && from.left + from.width <= source->Width() &&
            from.top + from.height <= source->Height()) {
            const CRect area(from.left, from.top, from.left + from.width, from.top + from.height);
            if (!ShrinkInBands(*source, area, dx0, dy0, dw, dh))
                HalftoneShrink(painter, *source, area, dx0, dy0, dw, dh);
            return true;
        }
        StretchAligned(painter, from, to);
        return true;
    }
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
    StretchRotated(painter, inv, area, std::min(x, x + width), std::min(y, y + height), width, height, from, rop, pat,
                   needSource);
    return true;
}

bool CDC::ShrinkInBands(const Surface& source, const CRect& from, int dx0, int dy0, int dw, int dh) {
    // A band is worth a thread where it sums some ten thousands of source pixels (some tens of microseconds).
    constexpr int64_t kLeastBandPixels = 1 << 16;
    constexpr int kMostBands = 16;
    if (!m_bandRunner)
        return false;
    CRect box = m_surface->Bounds();
    if (const Region* clip = Clip())
        box.IntersectRect(box, clip->Box());
    const int jFirst = std::max(0, box.top - dy0), jLast = std::min(dh, box.bottom - dy0);
    if (jFirst >= jLast || box.left >= box.right)
        return false;
    const int64_t pixels = int64_t(from.Width()) * from.Height() * (jLast - jFirst) / dh;
    const int bands = static_cast<int>(std::min<int64_t>({kMostBands, pixels / kLeastBandPixels, jLast - jFirst}));
    if (bands < 2)
        return false;
    // Each band with a painter of its own (a painter keeps where it is in the clip), its drawn pixels its own.
    std::vector<CRect> drawn(static_cast<size_t>(bands));
    std::vector<char> done(size_t(bands), 0);
    const auto bandRows = [&](int band) { return jFirst + int(int64_t(jLast - jFirst) * band / bands); };
    const auto shrinkBand = [&](int band) {
        Painter painter(*m_surface, Clip(), &drawn[size_t(band)]);
        HalftoneShrink(painter, source, from, dx0, dy0, dw, dh, bandRows(band), bandRows(band + 1));
        done[size_t(band)] = 1;
    };
    try {
        m_bandRunner(bands, [&](int band) {
            try {
                shrinkBand(band);
            } catch (...) {
            }
        });
    } catch (...) {
    }
    // A band the runner did not finish (memory ran out on its thread) is shrunk here.
    for (int band = 0; band < bands; ++band)
        if (!done[size_t(band)])
            shrinkBand(band);
    for (const CRect& rect : drawn)
        if (!rect.IsRectEmpty())
            m_dirty = m_dirty.IsRectEmpty() ? rect : (m_dirty | rect);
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
