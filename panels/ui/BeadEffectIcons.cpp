/*
 * Loads effect pictures from the resources and appends them to an image list.
 */
#include "panels/ui/BeadEffectIcons.h"

#include "controls/ui/ResourceBitmaps.h"
#include "platform/Resources.h"
#include "platform/ui/DCImage.h"

#include <wx/bitmap.h>
#include <wx/imaglist.h>

#include <algorithm>

wxBitmap LoadIconBitmap(UINT id, int size) {
    return LoadResourceIconBitmap(id, size);
}

void AddBeadEffectIcons(wxImageList& images, int count) {
    // A count above kBeadEffectIconCount is cut to it; zero or less adds nothing.
    for (int effect = 0; effect < std::min(count, kBeadEffectIconCount); ++effect)
        images.Add(LoadIconBitmap(GetBeadEffectIconId(effect), 16));
}
