#pragma once
// Screen pixels: a rectangle of the screen read from the X11 root window. Pixels outside the screen come back as
// CLR_INVALID. Under XWayland other programs' windows may read black.

#include "platform/WinTypes.h"

#include <vector>

namespace platform {

// Row by row from the top-left corner; false when the screen cannot be read at all.
bool GrabScreenRect(const CRect& rect, std::vector<COLORREF>& pixels);

} // namespace platform
