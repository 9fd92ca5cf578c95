/*
 * Gives a surface its pixels from calloc, from a page mapping, or from a caller's buffer, and both
 * allocators start with Reset, so a failure leaves the surface empty rather than holding its old
 * picture.
 */
#include "platform/dc/Surface.h"

#include "platform/LargeBlocks.h"

namespace platform {

bool Surface::Allocate(int width, int height) {
    Reset();
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide)
        return false;
    // The casts come before the product because the largest surface, 32767 x 32767 x 4 =
    // 4,294,705,156 bytes, overflows an int.
    auto* p = static_cast<uint32_t*>(std::calloc(static_cast<size_t>(width) * static_cast<size_t>(height), 4));
    if (p == nullptr)
        return false;
    // A large picture is written whole right away: fresh pages by the 2 MB rather than the 4 KB.
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (bytes >= kLargeBlockBytes)
        AskForHugePages(p, bytes);
    m_storage.reset(p);
    SetView(p, width, height, width);
    return true;
}

bool Surface::AllocatePages(int width, int height) {
    Reset();
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
        !m_pages.Allocate(static_cast<size_t>(width) * static_cast<size_t>(height) * 4))
        return false;
    SetView(static_cast<uint32_t*>(m_pages.Data()), width, height, width);
    return true;
}

// Frees the surface's own pixels before taking the view, so topRow must not point into them; the
// attached buffer is never freed here.
void Surface::Attach(uint32_t* topRow, int width, int height, ptrdiff_t stride) {
    m_storage.reset();
    m_pages.Release();
    SetView(topRow, width, height, stride);
}

void Surface::SetView(uint32_t* topRow, int width, int height, ptrdiff_t stride) {
    m_top = topRow;
    m_width = width;
    m_height = height;
    m_stride = stride;
}

void Surface::Reset() {
    m_storage.reset();
    m_pages.Release();
    m_top = nullptr;
    m_width = m_height = 0;
    m_stride = 0;
}

} // namespace platform
