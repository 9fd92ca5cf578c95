#pragma once
// Windows metafiles (".wmf", with or without the placeable header) played by libwmf into a 24-bit raster on a
// white ground: as large as the placeable header's inches make it at 96 dots per inch, or as the drawing's own
// extent when there is no such header.

#include "platform/WinTypes.h"
#include "platform/imagekit/KitImage.h"

#include <span>

// False, kit unchanged, for bytes libwmf cannot play or a picture larger than the Limits allow.
bool DecodeWmf(std::span<const BYTE> bytes, platform::KitImage& kit);
