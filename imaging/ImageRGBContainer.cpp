/*
 * Copies a picture's colours into one tightly packed buffer at construction, so later reads no
 * longer touch the picture. Three bytes per pixel without row padding let GetPixel compute an
 * offset directly.
 */
#include "imaging/ImageRGBContainer.h"

#include "imaging/Image.h"

#include <algorithm>
#include <new>

CImageRGBContainer::CImageRGBContainer(const CImage& image) {
    CopyFrom(image);
}

void CImageRGBContainer::CopyFrom(const CImage& image) {
    const int width = image.GetWidth(), height = image.GetHeight();
    try {
        m_rgb.assign(static_cast<size_t>(width) * height * 3, 0);
    } catch (const std::bad_alloc&) {
        // Width and height are still 0 here, so a failed allocation leaves an empty container that
        // reads as black.
        return;
    }
    m_width = width;
    m_height = height;
    BYTE* p = m_rgb.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 3) {
            image.GetPixelRGB(x, y, p[0], p[1], p[2]);
        }
    }
}

void CImageRGBContainer::ClampPoint(int& x, int& y) const {
    // The inner max keeps the upper bound from falling to -1 at width 0, which std::clamp does not
    // allow. At width 5, x = 9 becomes 4.
    x = std::clamp(x, 0, std::max(m_width - 1, 0));
    y = std::clamp(y, 0, std::max(m_height - 1, 0));
}

void CImageRGBContainer::GetPixel(int x, int y, BYTE& red, BYTE& green, BYTE& blue) const {
    if (m_rgb.empty()) {
        red = green = blue = 0;
        return;
    }
    ClampPoint(x, y);
    const BYTE* p = m_rgb.data() + (static_cast<size_t>(y) * m_width + x) * 3;
    red = p[0];
    green = p[1];
    blue = p[2];
}
