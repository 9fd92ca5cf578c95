// The places of a block's marks, four beads at a time (this file alone is built for AVX2). The places are the
// same to the bit as those worked out a bead at a time: a product and a sum apart (never fused), and an edge
// rounded half away from zero as the cut towards zero of the edge and the half below one half, of its sign,
// which is exact for edges below 2^52.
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

// A line's cells from `from` towards `until`, the end left out: its first cell and how many.
inline void Line(__m128i from, __m128i until, __m128i& first, __m128i& cells) {
    const __m128i one = _mm_set1_epi32(1);
    first = _mm_min_epi32(from, _mm_add_epi32(until, one));
    const __m128i last = _mm_max_epi32(until, _mm_add_epi32(from, one));
    cells = _mm_andnot_si128(_mm_cmpeq_epi32(from, until), _mm_sub_epi32(last, first));
}

} // namespace

int PlaceFreeMarksAvx2(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing,
                       CFreeMarkPlaces& places) {
    const __m256d originX = _mm256_set1_pd(placing.originX), originY = _mm256_set1_pd(placing.originY);
    const __m256d width = _mm256_set1_pd(placing.width), height = _mm256_set1_pd(placing.height);
    const __m256d halfWidth = _mm256_set1_pd(placing.halfWidth), halfHeight = _mm256_set1_pd(placing.halfHeight);
    const __m128i left = _mm_set1_epi32(placing.left), top = _mm_set1_epi32(placing.top);
    const __m128i stride = _mm_set1_epi32(placing.stride), one = _mm_set1_epi32(1);
    __m128i most = _mm_setzero_si128();
    for (int i = 0; i < count; i += 4) {
        // The last few beads of a block read only what they have.
        const int lanes = count - i < 4 ? count - i : 4;
        __m256d x, y;
        if (lanes == 4) {
            x = _mm256_loadu_pd(xs + i), y = _mm256_loadu_pd(ys + i);
        } else {
            const __m256i mask = _mm256_cmpgt_epi64(_mm256_set1_epi64x(lanes), _mm256_setr_epi64x(0, 1, 2, 3));
            x = _mm256_maskload_pd(xs + i, mask), y = _mm256_maskload_pd(ys + i, mask);
        }
        const __m256d cx = _mm256_add_pd(originX, _mm256_mul_pd(width, x));
        const __m256d cy = _mm256_add_pd(originY, _mm256_mul_pd(height, y));
        const __m128i l = RoundEdges(_mm256_sub_pd(cx, halfWidth)), r = RoundEdges(_mm256_add_pd(cx, halfWidth));
        const __m128i t = RoundEdges(_mm256_sub_pd(cy, halfHeight)), b = RoundEdges(_mm256_add_pd(cy, halfHeight));
        const __m128i mx = Half(_mm_add_epi32(l, r)), my = Half(_mm_add_epi32(t, b));
        __m128i rowFirst, rowCells, columnFirst, columnCells;
        Line(_mm_add_epi32(l, one), _mm_sub_epi32(r, one), rowFirst, rowCells);
        Line(_mm_add_epi32(t, one), _mm_sub_epi32(b, one), columnFirst, columnCells);
        const __m128i row =
            _mm_add_epi32(_mm_mullo_epi32(_mm_sub_epi32(my, top), stride), _mm_sub_epi32(rowFirst, left));
        const __m128i column =
            _mm_add_epi32(_mm_mullo_epi32(_mm_sub_epi32(columnFirst, top), stride), _mm_sub_epi32(mx, left));
        if (lanes == 4) {
            most = _mm_max_epi32(most, _mm_max_epi32(rowCells, columnCells));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.row + i), row);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.rowCells + i), rowCells);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.column + i), column);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(places.columnCells + i), columnCells);
            continue;
        }
        alignas(16) int32_t lane[4][4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lane[0]), row);
        _mm_store_si128(reinterpret_cast<__m128i*>(lane[1]), rowCells);
        _mm_store_si128(reinterpret_cast<__m128i*>(lane[2]), column);
        _mm_store_si128(reinterpret_cast<__m128i*>(lane[3]), columnCells);
        for (int j = 0; j < lanes; ++j) {
            places.row[i + j] = lane[0][j], places.rowCells[i + j] = lane[1][j];
            places.column[i + j] = lane[2][j], places.columnCells[i + j] = lane[3][j];
            most = _mm_max_epi32(most, _mm_set1_epi32(lane[1][j] > lane[3][j] ? lane[1][j] : lane[3][j]));
        }
    }
    most = _mm_max_epi32(most, _mm_shuffle_epi32(most, _MM_SHUFFLE(1, 0, 3, 2)));
    most = _mm_max_epi32(most, _mm_shuffle_epi32(most, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(most);
}
#endif
