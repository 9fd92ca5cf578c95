#include "panels/ui/BeadEffectIcons.h"

#include "platform/Resources.h"
#include "platform/ui/DCImage.h"

#include <wx/bitmap.h>
#include <wx/imaglist.h>

#include <algorithm>

wxBitmap LoadIconBitmap(UINT id, int size) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto icon = library != nullptr ? library->Icon(id, size) : std::nullopt;
    wxImage picture;
    if (icon) {
        picture = platform::ToWxImage(*icon);
        if (picture.GetWidth() != size || picture.GetHeight() != size)
            picture.Rescale(size, size, wxIMAGE_QUALITY_HIGH);
    } else {
        // A missing picture keeps the later ones at their codes.
        picture.Create(size, size);
        picture.InitAlpha();
        std::fill_n(picture.GetAlpha(), size * size, 0);
    }
    return wxBitmap(picture);
}

void AddBeadEffectIcons(wxImageList& images, int count) {
    for (int effect = 0; effect < std::min(count, kBeadEffectIconCount); ++effect)
        images.Add(LoadIconBitmap(GetBeadEffectIconId(effect), 16));
}
