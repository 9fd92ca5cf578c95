#pragma once
// CColorSwatchCache: solid colour swatches in an image list, one image per colour value, made on first use.

#include "platform/WinTypes.h"

#include <map>

class CImageList;

class CColorSwatchCache {
public:
    // The swatches go into `images` (not owned) at width x height.
    CColorSwatchCache(CImageList* images, int width, int height);

    // The image of the colour, added on first use; -1 for the colour -1 and when no image could be made.
    // A colour equal to the list's mask colour 0x010101 makes a transparent swatch.
    int GetImageIndex(int color);

private:
    std::map<int, int> m_indices;
    CImageList* m_images;
    int m_width;
    int m_height;
};
