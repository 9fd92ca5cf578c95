/*
 * Hands out the installed clipboard through a process-wide hook, falling back to an object that
 * refuses each call, so callers get a reference and need no null test. Separately converts
 * pictures between top-down RGB triples and packed DIBs. The two converters are inverses and share
 * the same size limits, row stride and flipping copy; neither touches the clipboard itself.
 */
#include "platform/Clipboard.h"

#include <cstring>

namespace platform {
namespace {

class CNoClipboard : public IClipboard {
public:
    bool SetText(const CString&) override { return false; }
    bool GetText(CString&) override { return false; }
    bool SetPicture(std::span<const BYTE>) override { return false; }
    bool GetPicture(std::vector<BYTE>&) override { return false; }
    bool HasText() override { return false; }
    bool HasPicture() override { return false; }
};

Hook<IClipboard*>& Installed() {
    static Hook<IClipboard*> clipboard;
    return clipboard;
}

// Pictures beyond these are refused, before anything is allocated for them.
constexpr size_t kMaxPixelBytes = size_t(1) << 30;

// Rounds a row up to a multiple of 4 bytes: width 5 gives 15 + 3 = 18, masked down to 16.
size_t Stride(int width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
}

// The sign and edge tests must come first: they keep negative values out of the cast in Stride and
// bound the product. A negative height, which marks a top-down DIB, is refused here too.
bool SizeFits(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxDibEdge && height <= kMaxDibEdge &&
           Stride(width) * static_cast<size_t>(height) <= kMaxPixelBytes;
}

// Row y of one picture becomes row height - 1 - y of the other, red and blue swapped: RGB top-down to
// BGR bottom-up and back.
void CopyFlipped(const BYTE* from, size_t fromStride, BYTE* to, size_t toStride, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const BYTE* s = from + static_cast<size_t>(y) * fromStride;
        BYTE* d = to + static_cast<size_t>(height - 1 - y) * toStride;
        for (int x = 0; x < width; ++x, s += 3, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
}

} // namespace

ScopedHook<IClipboard*> InstallClipboard(IClipboard* clipboard) {
    return {Installed(), clipboard};
}

IClipboard& Clipboard() {
    static CNoClipboard none;
    // Read once, so the pointer tested is the one dereferenced.
    IClipboard* const installed = Installed().Get();
    return installed != nullptr ? *installed : none;
}

std::vector<BYTE> MakePackedDib(int width, int height, std::span<const BYTE> rgbTopDown) {
    // CopyFlipped checks no bounds, so the input must have exactly the expected length.
    if (!SizeFits(width, height) || rgbTopDown.size() != static_cast<size_t>(width) * height * 3)
        return {};
    const size_t stride = Stride(width);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(stride * height);
    // Zero-filled because CopyFlipped writes pixels only and leaves the row padding alone.
    std::vector<BYTE> dib(sizeof header + stride * height, 0);
    std::memcpy(dib.data(), &header, sizeof header);
    CopyFlipped(rgbTopDown.data(), static_cast<size_t>(width) * 3, dib.data() + sizeof header, stride, width, height);
    return dib;
}

bool ReadPackedDib(std::span<const BYTE> dib, int& width, int& height, std::vector<BYTE>& rgbTopDown) {
    BITMAPINFOHEADER header;
    if (dib.size() < sizeof header)
        return false;
    // Copied out rather than cast, since the bytes need not be aligned for the struct.
    std::memcpy(&header, dib.data(), sizeof header);
    if (header.biSize != sizeof header || header.biPlanes != 1 || header.biBitCount != 24 ||
        header.biCompression != BI_RGB || header.biClrUsed != 0 || !SizeFits(header.biWidth, header.biHeight)) {
        return false;
    }
    const size_t stride = Stride(header.biWidth);
    // The earlier length test keeps this subtraction from wrapping. Extra bytes after the pixels
    // are accepted and ignored. The output arguments are written only once this last test has
    // passed.
    if (dib.size() - sizeof header < stride * header.biHeight)
        return false;
    width = header.biWidth;
    height = header.biHeight;
    rgbTopDown.resize(static_cast<size_t>(width) * height * 3);
    CopyFlipped(dib.data() + sizeof header, stride, rgbTopDown.data(), static_cast<size_t>(width) * 3, width, height);
    return true;
}

} // namespace platform
