#pragma once
// Colour reduction for the kit's GIF writer.

#include "platform/WinTypes.h"
#include "platform/imagekit/KitImage.h"

#include <vector>

namespace platform {

// At most 256 colours for the picture, and one index per pixel (rows bottom-up, width bytes each). A picture of
// up to 256 colours keeps them exactly. More are cut by median cut: the box whose widest channel spans most is
// split at the median of that channel, counting pixels, until there are 256 boxes; every pixel takes its box's
// mean colour, without dithering. False without raster or memory.
bool QuantizeMedianCut(const KitImage& image, std::vector<RGBQUAD>& palette, std::vector<BYTE>& indices);

} // namespace platform
