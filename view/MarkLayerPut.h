#pragma once
// Putting the kept layer of dense marks back into a picture's pixels: each cell of the layer that holds a colour
// number (not 0) sets the pixel under it to that number's pixel, the others leave theirs. The pixels are written
// eight at a time where the processor has AVX2 and the numbers are below eight (as black and white marks'), without
// a branch on each cell (a fitted ring's marks change from cell to cell); the same pixels as a cell at a time.

#include <cstddef>
#include <cstdint>

// `height` rows of `width` cells, `cellStride` apart, into rows of pixels `pixelStride` apart; pixels[n] is the
// pixel of number n (256 of them), no cell holding a number above `most`.
void PutMarkLayer(const uint8_t* cells, size_t cellStride, uint32_t* target, size_t pixelStride, int width,
                  int height, const uint32_t* pixels, int most);
void PutMarkLayerPlain(const uint8_t* cells, size_t cellStride, uint32_t* target, size_t pixelStride, int width,
                       int height, const uint32_t* pixels, int most);
void PutMarkLayerAvx2(const uint8_t* cells, size_t cellStride, uint32_t* target, size_t pixelStride, int width,
                      int height, const uint32_t* pixels, int most);
