#pragma once
// Enhanced metafiles (".emf"): libemf2svg turns the records into an SVG drawing, which librsvg draws into a 24-bit
// raster on a white ground at the drawing's own size in pixels.

#include "platform/WinTypes.h"
#include "platform/imagekit/KitImage.h"

#include <span>

// False, kit unchanged, for bytes that are not an enhanced metafile either library can read, or a picture larger
// than the Limits allow.
bool DecodeEmf(std::span<const BYTE> bytes, platform::KitImage& kit);
