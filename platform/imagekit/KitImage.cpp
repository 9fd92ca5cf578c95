/*
 * Allocates and frees the raster and reads or writes single pixels in it. Create sets the sizes
 * only once the memory is there, so after a failure they stay zero and the pixel accessors, which
 * check against them, touch nothing.
 */
#include "platform/imagekit/KitImage.h"

#include "platform/imagekit/Limits.h"

#include <new>

namespace platform {

bool KitImage::Create(int width, int height, int dpi) {
    // Freed first, so the old and new rasters never need memory together; the old picture is gone
    // even if this call fails.
    Destroy();
    if (!Limits::Current().Allows(width, height)) {
        return false;
    }
    const int rowBytes = RowBytesFor(width);
    try {
        m_bits.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(height), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_width = width;
    m_height = height;
    m_rowBytes = rowBytes;
    SetXDPI(dpi);
    SetYDPI(dpi);
    return true;
}

void KitImage::Destroy() {
    m_bits.clear();
    m_bits.shrink_to_fit();
    m_width = m_height = m_rowBytes = 0;
}

RGBQUAD KitImage::GetPixelColor(int x, int y) const {
    if (!IsInside(x, y)) {
        return RGBQUAD{0, 0, 0, 0};
    }
    const BYTE* p = m_bits.data() + static_cast<size_t>(y) * m_rowBytes + static_cast<size_t>(x) * 3;
    return RGBQUAD{p[0], p[1], p[2], 0};
}

void KitImage::SetPixelColor(int x, int y, COLORREF color) {
    if (!IsInside(x, y)) {
        return;
    }
    BYTE* p = m_bits.data() + static_cast<size_t>(y) * m_rowBytes + static_cast<size_t>(x) * 3;
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
}

} // namespace platform
