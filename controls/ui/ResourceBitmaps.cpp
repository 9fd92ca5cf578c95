/*
 * Turns resource library icons and cursors into wx objects, with a fallback for each when the
 * library or the image is absent. Both functions fill a wxImage first, where scaling, alpha and
 * the hot spot are set, and convert it last.
 */
#include "controls/ui/ResourceBitmaps.h"

#include "platform/Resources.h"
#include "platform/ui/DCImage.h"

#include <wx/bitmap.h>
#include <wx/image.h>

#include <algorithm>

wxBitmap LoadResourceIconBitmap(UINT id, int size) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto icon = library != nullptr ? library->Icon(id, size) : std::nullopt;
    wxImage picture;
    if (icon) {
        picture = platform::ToWxImage(*icon);
        if (picture.GetWidth() != size || picture.GetHeight() != size)
            picture.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    } else {
        picture.Create(size, size);
        // InitAlpha allocates the channel that GetAlpha returns, but opaque, so the zero fill must
        // follow it.
        picture.InitAlpha();
        std::fill_n(picture.GetAlpha(), size * size, 0);
    }
    return wxBitmap(picture);
}

std::unique_ptr<wxCursor> LoadResourceCursor(UINT id, wxStockCursor fallback) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto image = library != nullptr ? library->Cursor(id) : std::nullopt;
    // The byte count must match exactly, as the loop below reads four bytes per pixel unchecked:
    // 32 x 32 needs 4096.
    if (!image || image->width <= 0 || image->height <= 0 ||
        image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        return std::make_unique<wxCursor>(fallback);
    wxImage picture(image->width, image->height);
    picture.InitAlpha();
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const BYTE* p = &image->rgba[(static_cast<size_t>(y) * image->width + x) * 4];
            picture.SetRGB(x, y, p[0], p[1], p[2]);
            picture.SetAlpha(x, y, p[3]);
        }
    // wxCursor takes the hot spot from these options while it is constructed, so they are set
    // first.
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, image->hotSpot.x);
    picture.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, image->hotSpot.y);
    return std::make_unique<wxCursor>(picture);
}
