#pragma once
// A 32-bit pixel buffer: one 0x00RRGGBB word per pixel (bytes B, G, R, 0 in memory, as a 32-bit DIB).

#include "platform/LargeBlocks.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace platform {

constexpr int kMaxSurfaceSide = 32767;

// COLORREF keeps red in its low byte, the pixel keeps blue there.
constexpr uint32_t ToPixel(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF ToColorRef(uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

class Surface {
public:
    Surface() = default;
    Surface(Surface&&) noexcept = default;
    Surface& operator=(Surface&&) noexcept = default;

    // Zero-filled pixels of its own; false (and empty) for a side outside 1..32767 or without memory.
    bool Allocate(int width, int height);
    // The same on a mapping of its own, whole huge pages from PageBlock::kHugeBlockFrom on: for a large picture
    // kept long, whose fresh pages malloc would fault by the 4 KB around its 2 MB-aligned inside. (A short-lived
    // one is better off with Allocate: malloc gives a freed one's pages again.)
    bool AllocatePages(int width, int height);
    // Pixels owned elsewhere; stride in pixels, negative for rows stored bottom-up.
    void Attach(uint32_t* topRow, int width, int height, ptrdiff_t stride);
    void Reset();

    bool IsValid() const { return m_top != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    ptrdiff_t Stride() const { return m_stride; }
    uint32_t* Row(int y) const { return m_top + static_cast<ptrdiff_t>(y) * m_stride; }
    uint32_t* Bits() const { return m_top; }
    CRect Bounds() const { return CRect(0, 0, m_width, m_height); }

private:
    void SetView(uint32_t* topRow, int width, int height, ptrdiff_t stride);

    struct FreeDeleter {
        void operator()(uint32_t* p) const { std::free(p); }
    };
    std::unique_ptr<uint32_t, FreeDeleter> m_storage;
    PageBlock m_pages; // the pixels when AllocatePages made them
    uint32_t* m_top = nullptr;
    int m_width = 0;
    int m_height = 0;
    ptrdiff_t m_stride = 0;
};

} // namespace platform
