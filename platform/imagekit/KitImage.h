#pragma once
// The image kit's picture: a 24-bit raster with rows stored bottom-up, each pixel blue, green, red, plus the
// resolution and JPEG quality that the kit's writers put into their files.

#include "platform/LargeBlocks.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <vector>

namespace platform {

// A picture's pixels in the kit's layout where they lie, with what the writers put into their files. The encoders
// read through this, so a raster that already has the layout is written without a copy.
struct KitPixels {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    const BYTE* bits = nullptr; // rows bottom-up, blue, green, red
    int xDpi = 96;
    int yDpi = 96;
    BYTE jpegQuality = 90;
    bool IsValid() const { return bits != nullptr && width > 0 && height > 0 && rowBytes >= width * 3; }
};

class KitImage {
public:
    static constexpr int kDefaultDpi = 96;
    static constexpr BYTE kDefaultJpegQuality = 90;

    // An empty image: no raster, 96 dpi, JPEG quality 90.
    KitImage() = default;

    // A black width x height raster at dpi (0 or less: 96). False, and empty, when the size is outside Limits or
    // memory runs out.
    bool Create(int width, int height, int dpi = kDefaultDpi);
    void Destroy();

    bool IsValid() const { return !m_bits.empty(); }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    // Bytes per row: 3 per pixel rounded up to 4.
    int GetRowBytes() const { return m_rowBytes; }
    static int RowBytesFor(int width) { return ((width * 24 + 31) >> 5) << 2; }
    BYTE* GetBits() { return m_bits.empty() ? nullptr : m_bits.data(); }
    const BYTE* GetBits() const { return m_bits.empty() ? nullptr : m_bits.data(); }
    size_t GetBitsSize() const { return m_bits.size(); }

    // (x, y) with y counted in storage order, row 0 the bottom line. Outside the raster: all zero.
    RGBQUAD GetPixelColor(int x, int y) const;
    // Outside the raster nothing happens.
    void SetPixelColor(int x, int y, COLORREF color);

    void SetXDPI(int dpi) { m_xDpi = dpi > 0 ? dpi : kDefaultDpi; }
    void SetYDPI(int dpi) { m_yDpi = dpi > 0 ? dpi : kDefaultDpi; }
    int GetXDPI() const { return m_xDpi; }
    int GetYDPI() const { return m_yDpi; }
    void SetJpegQuality(BYTE quality) { m_jpegQuality = quality; }
    KitPixels Pixels() const { return {m_width, m_height, m_rowBytes, GetBits(), m_xDpi, m_yDpi, m_jpegQuality}; }

private:
    bool IsInside(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    int m_width = 0;
    int m_height = 0;
    int m_rowBytes = 0;
    // A photo is tens of megabytes: on huge pages its first touch costs a fault per 2 MB, not per 4 KB.
    std::vector<BYTE, LargeBlockAllocator<BYTE>> m_bits;
    int m_xDpi = kDefaultDpi;
    int m_yDpi = kDefaultDpi;
    BYTE m_jpegQuality = kDefaultJpegQuality;
};

} // namespace platform
