// The places of a block's marks, four beads at a time (this file alone is built for AVX2). The places are the
// same to the bit as those worked out a bead at a time: a product and a sum apart (never fused), the same tests,
// and an edge rounded half away from zero as the cut towards zero of the edge plus the half less an ulp of its
// sign, which is exact for edges below 2^52 (those of marks that are laid lie below 2^29).
#include "view/FreeBeadMarkPlaces.h"

#if defined(__AVX2__)
#include <immintrin.h>

namespace {

inline __m128i RoundEdges(__m256d value) {
    const __m256d sign = _mm256_and_pd(value, _mm256_set1_pd(-0.0));
    const __m256d belowHalf = _mm256_or_pd(sign, _mm256_set1_pd(0.49999999999999994));
    return _mm256_cvttpd_epi32(_mm256_add_pd(value, belowHalf));
}

// Half a sum, cut towards zero as an int division is.
inline __m128i Half(__m128i sum) {
    return _mm_srai_epi32(_mm_add_epi32(sum, _mm_srli_epi32(sum, 31)), 1);
}

// The four lanes of a mask of doubles as lanes of ints.
inline __m128i Lanes(__m256d mask) {
    return _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(_mm256_castpd_si256(mask), _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
}

// The cells of a line from one past an edge to one before the other, the end left out: its first cell and how
// many (two edges a cell apart or less draw two cells or one, from the far edge), with kEdge cut to [low, high)
// and none where it is not `shown`.
template <bool kEdge>
inline void Line(__m128i low, __m128i high, __m128i lowEdge, __m128i highEdge, __m128i shown, __m128i& first,
                 __m128i& cells) {
    first = _mm_min_epi32(_mm_add_epi32(lowEdge, _mm_set1_epi32(1)), highEdge);
    cells = _mm_abs_epi32(_mm_sub_epi32(_mm_sub_epi32(highEdge, lowEdge), _mm_set1_epi32(2)));
    if constexpr (kEdge) {
        const __m128i last = _mm_add_epi32(first, cells);
        first = _mm_max_epi32(first, low);
        cells =
            _mm_and_si128(_mm_max_epi32(_mm_sub_epi32(_mm_min_epi32(last, high), first), _mm_setzero_si128()), shown);
    }
}

// Whether each lane lies in [low, high).
inline __m128i Within(__m128i value, __m128i low, __m128i high) {
    return _mm_andnot_si128(_mm_cmplt_epi32(value, low), _mm_cmplt_epi32(value, high));
}

// A block's centres, four at a time, as fractions (x, y) and in window pixels (cx, cy): a product and a sum apart.
struct Centres {
    explicit Centres(const CFreeMarkPlacing& placing)
        : originX(_mm256_set1_pd(placing.originX)), originY(_mm256_set1_pd(placing.originY)),
          width(_mm256_set1_pd(placing.width)), height(_mm256_set1_pd(placing.height)) {}
    // The last few beads of a block read only what they have.
    void Read(const double* xs, const double* ys, int lanes, __m256d& x, __m256d& y, __m256d& cx, __m256d& cy) const {
        if (lanes == 4) {
            x = _mm256_loadu_pd(xs), y = _mm256_loadu_pd(ys);
        } else {
            const __m256i mask = _mm256_cmpgt_epi64(_mm256_set1_epi64x(lanes), _mm256_setr_epi64x(0, 1, 2, 3));
            x = _mm256_maskload_pd(xs, mask), y = _mm256_maskload_pd(ys, mask);
        }
        cx = _mm256_add_pd(originX, _mm256_mul_pd(width, x));
        cy = _mm256_add_pd(originY, _mm256_mul_pd(height, y));
    }
    __m256d originX, originY, width, height;
};

template <bool kEdge>
int Place(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing, CFreeMarkPlaces& places) {
    const Centres centres(placing);
    const __m256d halfWidth = _mm256_set1_pd(placing.halfWidth), halfHeight = _mm256_set1_pd(placing.halfHeight);
    const __m128i left = _mm_set1_epi32(placing.left), top = _mm_set1_epi32(placing.top);
    const __m128i right = _mm_set1_epi32(placing.right), bottom = _mm_set1_epi32(placing.bottom);
    const __m128i lastRow = _mm_set1_epi32(placing.bottom - 1), lastColumn = _mm_set1_epi32(placing.right - 1);
    const __m128i stride = _mm_set1_epi32(placing.stride), one = _mm_set1_epi32(1);
    const __m256d spanLeft = _mm256_set1_pd(placing.spanLeft), spanTop = _mm256_set1_pd(placing.spanTop);
    const __m256d spanRight = _mm256_set1_pd(placing.spanRight), spanBottom = _mm256_set1_pd(placing.spanBottom);
    const __m256d reachX = _mm256_set1_pd(placing.reachX), reachY = _mm256_set1_pd(placing.reachY);
    const __m256d shownLeft = _mm256_set1_pd(placing.shownLeft), shownTop = _mm256_set1_pd(placing.shownTop);
    const __m256d shownRight = _mm256_set1_pd(placing.shownRight);
    const __m256d shownBottom = _mm256_set1_pd(placing.shownBottom);
    const __m256d plainRange = _mm256_set1_pd(1 << 29),
                  magnitude = _mm256_castsi256_pd(_mm256_set1_epi64x(~(1LL << 63)));
    __m128i most = _mm_setzero_si128();
    for (int i = 0; i < count; i += 4) {
        const int lanes = count - i < 4 ? count - i : 4;
        __m256d x, y, cx, cy;
        centres.Read(xs + i, ys + i, lanes, x, y, cx, cy);
        __m128i state = _mm_setzero_si128(), laid = _mm_set1_epi32(-1);
        if constexpr (kEdge) {
            __m256d passed = _mm256_or_pd(
                _mm256_or_pd(_mm256_cmp_pd(y, spanTop, _CMP_LT_OQ), _mm256_cmp_pd(y, spanBottom, _CMP_GT_OQ)),
                _mm256_or_pd(_mm256_cmp_pd(x, spanLeft, _CMP_LT_OQ), _mm256_cmp_pd(x, spanRight, _CMP_GT_OQ)));
            if (placing.culled) {
                const __m256d outside =
                    _mm256_or_pd(_mm256_or_pd(_mm256_cmp_pd(_mm256_add_pd(cx, reachX), shownLeft, _CMP_LT_OQ),
                                              _mm256_cmp_pd(_mm256_sub_pd(cx, reachX), shownRight, _CMP_GT_OQ)),
                                 _mm256_or_pd(_mm256_cmp_pd(_mm256_add_pd(cy, reachY), shownTop, _CMP_LT_OQ),
                                              _mm256_cmp_pd(_mm256_sub_pd(cy, reachY), shownBottom, _CMP_GT_OQ)));
                passed = _mm256_or_pd(passed, outside);
            }
            const __m256d plain = _mm256_and_pd(_mm256_cmp_pd(_mm256_and_pd(cx, magnitude), plainRange, _CMP_LT_OQ),
                                                _mm256_cmp_pd(_mm256_and_pd(cy, magnitude), plainRange, _CMP_LT_OQ));
            const __m128i passedLanes = Lanes(passed),
                          askedLanes = _mm_andnot_si128(passedLanes, _mm_xor_si128(Lanes(plain), laid));
            state = _mm_or_si128(_mm_and_si128(passedLanes, one), _mm_and_si128(askedLanes, _mm_set1_epi32(2)));
            laid = _mm_cmpeq_epi32(state, _mm_setzero_si128());
        }
        const __m128i l = RoundEdges(_mm256_sub_pd(cx, halfWidth)), r = RoundEdges(_mm256_add_pd(cx, halfWidth));
        const __m128i t = RoundEdges(_mm256_sub_pd(cy, halfHeight)), b = RoundEdges(_mm256_add_pd(cy, halfHeight));
        const __m128i mx = Half(_mm_add_epi32(l, r)), my = Half(_mm_add_epi32(t, b));
        __m128i rowFirst, rowCells, columnFirst, columnCells;
        Line<kEdge>(left, right, l, r, Within(my, top, bottom), rowFirst, rowCells);
        Line<kEdge>(top, bottom, t, b, Within(mx, left, right), columnFirst, columnCells);
        __m128i rowAt = my, columnAt = mx;
        if constexpr (kEdge) {
            rowAt = _mm_min_epi32(_mm_max_epi32(my, top), lastRow);
            columnAt = _mm_min_epi32(_mm_max_epi32(mx, left), lastColumn);
            rowCells = _mm_and_si128(rowCells, laid), columnCells = _mm_and_si128(columnCells, laid);
        }
        const __m128i row =
            _mm_add_epi32(_mm_mullo_epi32(_mm_sub_epi32(rowAt, top), stride), _mm_sub_epi32(rowFirst, left));
        const __m128i column =
            _mm_add_epi32(_mm_mullo_epi32(_mm_sub_epi32(columnFirst, top), stride), _mm_sub_epi32(columnAt, left));
        if (lanes == 4) {
            most = _mm_max_epi32(most, _mm_max_epi32(rowCells, columnCells));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.row + i), row);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.rowCells + i), rowCells);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.column + i), column);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.columnCells + i), columnCells);
            if constexpr (kEdge)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(places.state + i), state);
            continue;
        }
        alignas(16) int32_t lane[5][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lane[0]), row);
        _mm_store_si128(reinterpret_cast<__m128i*>(lane[1]), rowCells);
        _mm_store_si128(reinterpret_cast<__m128i*>(lane[2]), column);
        _mm_store_si128(reinterpret_cast<__m128i*>(lane[3]), columnCells);
        _mm_store_si128(reinterpret_cast<__m128i*>(lane[4]), state);
        for (int j = 0; j < lanes; ++j) {
            places.row[i + j] = lane[0][j], places.rowCells[i + j] = lane[1][j];
            places.column[i + j] = lane[2][j], places.columnCells[i + j] = lane[3][j];
            if constexpr (kEdge)
                places.state[i + j] = lane[4][j];
            most = _mm_max_epi32(most, _mm_set1_epi32(lane[1][j] > lane[3][j] ? lane[1][j] : lane[3][j]));
        }
    }
    most = _mm_max_epi32(most, _mm_shuffle_epi32(most, _MM_SHUFFLE(1, 0, 3, 2)));
    most = _mm_max_epi32(most, _mm_shuffle_epi32(most, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(most);
}

// Place<false> with the level and upright lines worked out side by side, eight lanes of ints: the row's numbers in
// the low four, the column's in the high four.
int PlaceInside(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing,
                CFreeMarkPlaces& places) {
    const Centres centres(placing);
    const __m256d halfWidth = _mm256_set1_pd(placing.halfWidth), halfHeight = _mm256_set1_pd(placing.halfHeight);
    const __m256i stride = _mm256_set1_epi32(placing.stride), one = _mm256_set1_epi32(1);
    const __m256i two = _mm256_set1_epi32(2);
    // (y - top) * stride + (x - left) as y * stride + x less the area's corner, the same in wrapping ints.
    const uint32_t corner32 = static_cast<uint32_t>(placing.top) * static_cast<uint32_t>(placing.stride) +
                              static_cast<uint32_t>(placing.left);
    const __m256i corner = _mm256_set1_epi32(static_cast<int32_t>(corner32));
    __m256i most = _mm256_setzero_si256();
    for (int i = 0; i < count; i += 4) {
        const int lanes = count - i < 4 ? count - i : 4;
        __m256d x, y, cx, cy;
        centres.Read(xs + i, ys + i, lanes, x, y, cx, cy);
        // The low edges (left | top) and the high ones (right | bottom).
        const __m256i low =
            _mm256_set_m128i(RoundEdges(_mm256_sub_pd(cy, halfHeight)), RoundEdges(_mm256_sub_pd(cx, halfWidth)));
        const __m256i high =
            _mm256_set_m128i(RoundEdges(_mm256_add_pd(cy, halfHeight)), RoundEdges(_mm256_add_pd(cx, halfWidth)));
        // Middles (mx | my), each cut towards zero as an int division is.
        const __m256i sum = _mm256_add_epi32(low, high);
        const __m256i middle = _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_srli_epi32(sum, 31)), 1);
        // The lines' first cells (row's first column | column's first row) and how many.
        const __m256i first = _mm256_min_epi32(_mm256_add_epi32(low, one), high);
        const __m256i cells = _mm256_abs_epi32(_mm256_sub_epi32(_mm256_sub_epi32(high, low), two));
        // The row's first cell at (rowFirst, my), the column's at (mx, columnFirst).
        const __m256i at = _mm256_permute2x128_si256(middle, first, 0x31);     // my | columnFirst
        const __m256i across = _mm256_permute2x128_si256(first, middle, 0x20); // rowFirst | mx
        const __m256i place = _mm256_sub_epi32(_mm256_add_epi32(_mm256_mullo_epi32(at, stride), across), corner);
        if (lanes == 4) {
            most = _mm256_max_epi32(most, cells);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.row + i), _mm256_castsi256_si128(place));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.column + i), _mm256_extracti128_si256(place, 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.rowCells + i), _mm256_castsi256_si128(cells));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.columnCells + i), _mm256_extracti128_si256(cells, 1));
            continue;
        }
        alignas(32) int32_t lane[2][8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lane[0]), place);
        _mm256_store_si256(reinterpret_cast<__m256i*>(lane[1]), cells);
        for (int j = 0; j < lanes; ++j) {
            places.row[i + j] = lane[0][j], places.column[i + j] = lane[0][4 + j];
            places.rowCells[i + j] = lane[1][j], places.columnCells[i + j] = lane[1][4 + j];
            most = _mm256_max_epi32(most, _mm256_set1_epi32(lane[1][j] > lane[1][4 + j] ? lane[1][j] : lane[1][4 + j]));
        }
    }
    __m128i m = _mm_max_epi32(_mm256_castsi256_si128(most), _mm256_extracti128_si256(most, 1));
    m = _mm_max_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_max_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(m);
}

} // namespace

int PlaceFreeMarksAvx2(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing, bool edge,
                       CFreeMarkPlaces& places) {
    return edge ? Place<true>(xs, ys, count, placing, places) : PlaceInside(xs, ys, count, placing, places);
}
#endif
