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
        argb[i] = (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    return CreateIconFromArgb(image->width, image->height, argb.data());
}

bool HasIconResource(UINT id) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    return library != nullptr && !library->IconSizes(id).empty();
}
