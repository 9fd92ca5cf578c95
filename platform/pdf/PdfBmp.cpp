/*
 * Turns an uncompressed BMP held in memory into a KitImage, taking 8-bit palette, 24-bit and
 * 32-bit pixels. The header fields are read first and checked against the buffer's size, so the
 * pixel loop can index without further bounds checks. The image is created after those checks
 * pass, then filled pixel by pixel.
 */
#include "platform/pdf/PdfBmp.h"

#include <cstdint>
#include <cstdlib>

namespace platform::pdf {

namespace {

// The top byte is widened before its shift, since a value of 128 or more would overflow a signed
// int.
uint32_t U32(std::span<const BYTE> b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(std::span<const BYTE> b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

} // namespace

bool DecodeBmp(std::span<const BYTE> bytes, KitImage& image) {
    // 54 bytes are the 14-byte file header plus a 40-byte info header, which covers every fixed
    // field read below.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const uint32_t offset = U32(bytes, 10);
    const uint32_t headerSize = U32(bytes, 14);
    if (headerSize < 40 || 14ull + headerSize > bytes.size())
        return false;
    const int32_t width = static_cast<int32_t>(U32(bytes, 18));
    const int32_t rawHeight = static_cast<int32_t>(U32(bytes, 22));
    const uint16_t bits = U16(bytes, 28);
    const uint32_t compression = U32(bytes, 30);
    uint32_t colours = U32(bytes, 46);
    const int32_t xPpm = static_cast<int32_t>(U32(bytes, 38));
    // INT32_MIN has no positive counterpart, so std::abs below could not negate it.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || compression != 0 ||
        (bits != 8 && bits != 24 && bits != 32))
        return false;
    const bool topDown = rawHeight < 0;
    const int height = std::abs(rawHeight);
    // Rows are padded to four bytes: 3 pixels at 24 bits give (72 + 31) / 32 * 4 = 12.
    const uint64_t rowBytes = ((static_cast<uint64_t>(width) * bits + 31) / 32) * 4;
    if (offset > bytes.size() || rowBytes * static_cast<uint64_t>(height) > bytes.size() - offset)
        return false;
    const size_t paletteAt = 14 + headerSize;
    if (bits == 8) {
        // Zero means a full palette.
        if (colours == 0 || colours > 256)
            colours = 256;
        if (paletteAt + 4ull * colours > offset)
            return false;
    }
    // Pixels per metre to dpi, rounded: 2835 gives 72; 0 stands for unknown.
    const int dpi = xPpm > 0 ? static_cast<int>(xPpm * 0.0254 + 0.5) : 0;
    if (!image.Create(width, height, dpi))
        return false;
    for (int y = 0; y < height; ++y) {
        const size_t row = offset + static_cast<size_t>(rowBytes) * static_cast<size_t>(y);
        // Storage row 0 is the bottom row, as in a bottom-up file, so top-down files are flipped.
        const int storageY = topDown ? height - 1 - y : y;
        for (int x = 0; x < width; ++x) {
            BYTE b, g, r;
            if (bits == 8) {
                const BYTE index = bytes[row + static_cast<size_t>(x)];
                if (index >= colours) {
                    b = g = r = 0;
                } else {
                    const size_t p = paletteAt + 4u * index;
                    b = bytes[p], g = bytes[p + 1], r = bytes[p + 2];
                }
            } else {
                const size_t p = row + static_cast<size_t>(x) * (bits / 8);
                b = bytes[p], g = bytes[p + 1], r = bytes[p + 2];
            }
            image.SetPixelColor(x, storageY, RGB(r, g, b));
        }
    }
    return true;
}

} // namespace platform::pdf
