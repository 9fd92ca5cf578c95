/*
 * Turns pictures of the resource library into icons. Both loaders fetch RGBA bytes, check that the
 * buffer has exactly width x height x 4 of them, repack each pixel as ARGB and pass the result to
 * CreateIconFromArgb. The check comes first because the loops index the buffer without further
 * tests.
 */
#include "controls/ResourceIcons.h"

#include "platform/Resources.h"

#include <vector>

HICON LoadIconResource(UINT id, int size) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    if (library == nullptr)
        return nullptr;
    const auto image = library->Icon(id, size);
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        return nullptr;
    std::vector<uint32_t> argb(image->rgba.size() / 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        const BYTE* p = &image->rgba[i * 4];
        // The bytes 10 20 30 FF (hex) become 0xFF102030.
        argb[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return CreateIconFromArgb(image->width, image->height, argb.data());
}

bool HasIconResource(UINT id) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    return library != nullptr && !library->IconSizes(id).empty();
}

HICON LoadStripIcon(UINT bitmapId, int index, int size, COLORREF transparent) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto strip = library != nullptr ? library->Bitmap(bitmapId) : std::nullopt;
    // (index + 1) * size is the picture's right edge: in a strip 64 wide with size 16, index 3
    // ends at 64 and passes, index 4 ends at 80 and is refused.
    if (!strip || size <= 0 || index < 0 || strip->height < size || (index + 1) * size > strip->width ||
        strip->rgba.size() != static_cast<size_t>(strip->width) * static_cast<size_t>(strip->height) * 4)
        return nullptr;
    std::vector<uint32_t> argb(static_cast<size_t>(size) * static_cast<size_t>(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const BYTE* p = &strip->rgba[(static_cast<size_t>(y) * strip->width + index * size + x) * 4];
            // A pixel is either clear or fully opaque; partial alpha is not carried over.
            const bool clear = p[3] == 0 || RGB(p[0], p[1], p[2]) == transparent;
            argb[static_cast<size_t>(y) * size + x] =
                clear ? 0u : (0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]);
        }
    return CreateIconFromArgb(size, size, argb.data());
}
