// The kept layer put back eight pixels at a time (this file alone is built for AVX2): each cell's pixel taken
// from the first eight numbers' pixels by a permute (marks are black or white), blended over the pixel under it
// where the cell holds a number; 32 cells of none leave their pixels unread. More numbers are put a cell at a time.
#include "view/MarkLayerPut.h"

#if defined(__AVX2__)
#include <immintrin.h>

void PutMarkLayerAvx2(const uint8_t* cells, size_t cellStride, uint32_t* target, size_t pixelStride, int width,
                      int height, const uint32_t* pixels, int most) {
    if (most >= 8) {
        PutMarkLayerPlain(cells, cellStride, target, pixelStride, width, height, pixels, most);
        return;
    }
    const __m256i table = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    const auto put = [&](const uint8_t* from, uint32_t* to) {
        const __m256i numbers = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(from)));
        const __m256i laid = _mm256_cmpgt_epi32(numbers, _mm256_setzero_si256());
        const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to));
        const __m256i put = _mm256_permutevar8x32_epi32(table, numbers);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_blendv_epi8(under, put, laid));
    };
    for (int y = 0; y < height; ++y) {
        const uint8_t* const row = cells + static_cast<size_t>(y) * cellStride;
        uint32_t* const line = target + static_cast<size_t>(y) * pixelStride;
        int x = 0;
        for (; x + 32 <= width; x += 32) {
            const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + x));
            if (_mm256_testz_si256(block, block))
                continue;
            for (int k = 0; k < 32; k += 8)
                put(row + x + k, line + x + k);
        }
        for (; x + 8 <= width; x += 8)
            put(row + x, line + x);
        for (; x < width; ++x)
            if (row[x] != 0)
                line[x] = pixels[row[x]];
    }
}
#endif
