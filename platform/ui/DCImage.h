#pragma once
// Between the drawing layer's bitmaps and icons and wx's pictures.

#include "platform/Resources.h"
#include "platform/dc/DC.h"
#include "platform/dc/Icon.h"
#include "platform/dc/System.h"

#include <wx/bitmap.h>
#include <wx/image.h>

namespace platform {

// The pixels of a bitmap (or a DC's surface), or a part of them; an invalid image without pixels.
wxImage ToWxImage(const Surface& pixels, const CRect* part = nullptr);
wxImage ToWxImage(const CBitmap& bitmap);
wxBitmap ToWxBitmap(const CBitmap& bitmap);
wxImage IconToWxImage(HICON icon);
// A picture of the resource library (icon, bitmap or cursor) with its alpha.
wxImage ToWxImage(const ResourceImage& image);

// Under a display: the screen's size and work area answer GetSystemMetrics while the guard lives.
ScopedHook<MetricsProvider> InstallDisplayMetrics();

} // namespace platform
