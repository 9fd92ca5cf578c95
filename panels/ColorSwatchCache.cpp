/*
 * Looks a colour up in a map of image indices and, on a miss, renders a solid swatch, adds it to
 * the shared image list and remembers its index.
 */
#include "panels/ColorSwatchCache.h"

#include "imaging/Image.h"
#include "platform/dc/Icon.h"

namespace {

constexpr COLORREF kSwatchMask = 0x010101;

} // namespace

CColorSwatchCache::CColorSwatchCache(CImageList* images, int width, int height)
    : m_images(images), m_width(width), m_height(height) {}

int CColorSwatchCache::GetImageIndex(int color) {
    if (const auto found = m_indices.find(color); found != m_indices.end())
        return found->second;
    if (color == -1 || m_images == nullptr)
        return -1;
    bool ok = false;
    const CImage swatch(m_width, m_height, &ok, static_cast<COLORREF>(color));
    if (!ok)
        return -1;
    const std::unique_ptr<CSafeBitmap> bitmap = swatch.CreateSafeBitmap();
    if (!bitmap)
        return -1;
    const int index = m_images->Add(bitmap.get(), kSwatchMask);
    // Failures are not remembered, so the next call tries again. Stored indices hold only while
    // the list's images are not removed or reordered.
    if (index >= 0)
        m_indices[color] = index;
    return index;
}
