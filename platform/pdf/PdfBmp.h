#pragma once
// Uncompressed BMP files (8, 24 and 32 bits) for the PDF writer's pictures; every length is checked.

#include "platform/imagekit/KitImage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::pdf {

bool DecodeBmp(std::span<const BYTE> bytes, KitImage& image);
// A bottom-up 24-bit BMP file of width x height pixels of 0x00RRGGBB words, rows from the top `stride` words
// apart; its header gives `dpi` (none for 0 or less).
std::string EncodeBmp24(const uint32_t* topRow, int width, int height, ptrdiff_t stride, int dpi);

} // namespace platform::pdf
