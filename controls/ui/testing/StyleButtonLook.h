#pragma once
// The pictogram a view-style button shows, read from its pixels.

#include "controls/StyleButtons.h"
#include "controls/ui/testing/PaintedPixels.h"
#include "platform/ui/testing/WindowDrivers.h"

namespace controls_uitest {

// Whether the button paints the pictogram of the style, raised and enabled: the face of that style drawn at the
// button's size, pixel for pixel.
inline bool ShowsStyle(wxWindow* button, int style) {
    const wxSize size = button->GetClientSize();
    CMemoryPicture drawn(size.x, size.y);
    CStyleButtonFace face;
    face.m_style = style;
    face.DrawItem(&drawn.dc, CRect(0, 0, size.x, size.y), 0, CString(), false);
    return SamePixels(platform::uitest::WindowPixels(button), drawn);
}

} // namespace controls_uitest
