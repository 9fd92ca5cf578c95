#pragma once
// Uncompressed BMP files (8, 24 and 32 bits) read for the PDF writer's pictures; every length is checked.

#include "platform/imagekit/KitImage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace platform::pdf {

bool DecodeBmp(std::span<const BYTE> bytes, KitImage& image);

} // namespace platform::pdf
