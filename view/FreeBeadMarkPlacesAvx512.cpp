// The places of the marks of a block inside the area, eight beads at a time (this file alone is built for
// AVX-512). The same arithmetic as the AVX2 build's, lane for lane (a product and a sum apart, never fused; an
// edge rounded half away from zero as the cut towards zero of the edge plus the half less an ulp of its sign), so
// the places are the same to the bit as those worked out a bead at a time.
#include "view/FreeBeadMarkPlaces.h"

#if defined(__AVX512F__)
#include <immintrin.h>

namespace {

inline __m256i RoundEdges(__m512d value) {
    const __m512i sign = _mm512_and_si512(_mm512_castpd_si512(value), _mm512_set1_epi64(INT64_MIN));
    const __m512d belowHalf =
        _mm512_castsi512_pd(_mm512_or_si512(sign, _mm512_castpd_si512(_mm512_set1_pd(0.49999999999999994))));
    return _mm512_cvttpd_epi32(_mm512_add_pd(value, belowHalf));
}

} // namespace

int PlaceFreeMarksInsideAvx512(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing,
                               CFreeMarkPlaces& places) {
    const __m512d originX = _mm512_set1_pd(placing.originX), originY = _mm512_set1_pd(placing.originY);
    const __m512d width = _mm512_set1_pd(placing.width), height = _mm512_set1_pd(placing.height);
    const __m512d halfWidth = _mm512_set1_pd(placing.halfWidth), halfHeight = _mm512_set1_pd(placing.halfHeight);
    const __m512i stride = _mm512_set1_epi32(placing.stride), one = _mm512_set1_epi32(1);
    const __m512i two = _mm512_set1_epi32(2);
    // (y - top) * stride + (x - left) as y * stride + x less the area's corner, the same in wrapping ints.
    const uint32_t corner32 = static_cast<uint32_t>(placing.top) * static_cast<uint32_t>(placing.stride) +
                              static_cast<uint32_t>(placing.left);
    const __m512i corner = _mm512_set1_epi32(static_cast<int32_t>(corner32));
    // Lanes of the row's numbers (the low eight) and the column's (the high eight) of the last eight beads.
    __m512i most = _mm512_setzero_si512();
    for (int i = 0; i < count; i += 8) {
        const int lanes = count - i < 8 ? count - i : 8;
        const __mmask8 mask = static_cast<__mmask8>((1u << lanes) - 1);
        const __m512d x = _mm512_maskz_loadu_pd(mask, xs + i), y = _mm512_maskz_loadu_pd(mask, ys + i);
        const __m512d cx = _mm512_add_pd(originX, _mm512_mul_pd(width, x));
        const __m512d cy = _mm512_add_pd(originY, _mm512_mul_pd(height, y));
        // The low edges (left | top) and the high ones (right | bottom).
        const __m512i low = _mm512_inserti64x4(_mm512_castsi256_si512(RoundEdges(_mm512_sub_pd(cx, halfWidth))),
                                               RoundEdges(_mm512_sub_pd(cy, halfHeight)), 1);
        const __m512i high = _mm512_inserti64x4(_mm512_castsi256_si512(RoundEdges(_mm512_add_pd(cx, halfWidth))),
                                                RoundEdges(_mm512_add_pd(cy, halfHeight)), 1);
        // Middles (mx | my), each cut towards zero as an int division is.
        const __m512i sum = _mm512_add_epi32(low, high);
        const __m512i middle = _mm512_srai_epi32(_mm512_add_epi32(sum, _mm512_srli_epi32(sum, 31)), 1);
        // The lines' first cells (row's first column | column's first row) and how many.
        const __m512i first = _mm512_min_epi32(_mm512_add_epi32(low, one), high);
        const __m512i cells = _mm512_abs_epi32(_mm512_sub_epi32(_mm512_sub_epi32(high, low), two));
        // The row's first cell at (rowFirst, my), the column's at (mx, columnFirst).
        const __m512i at = _mm512_shuffle_i64x2(middle, first, _MM_SHUFFLE(3, 2, 3, 2));     // my | columnFirst
        const __m512i across = _mm512_shuffle_i64x2(first, middle, _MM_SHUFFLE(1, 0, 1, 0)); // rowFirst | mx
        const __m512i place = _mm512_sub_epi32(_mm512_add_epi32(_mm512_mullo_epi32(at, stride), across), corner);
        // The places of a block have room for whole eights; lanes past the beads count for nothing.
        const __mmask16 laneCells = static_cast<__mmask16>(mask | (mask << 8));
        most = _mm512_mask_max_epi32(most, laneCells, most, cells);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(places.row + i), _mm512_castsi512_si256(place));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(places.column + i), _mm512_extracti64x4_epi64(place, 1));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(places.rowCells + i), _mm512_castsi512_si256(cells));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(places.columnCells + i), _mm512_extracti64x4_epi64(cells, 1));
    }
    return _mm512_reduce_max_epi32(most);
}
#endif
