#pragma once
// Shapes drawn with cairo into an 8-bit coverage mask, then written by the painter: wide pens, smoothing.

#include "platform/dc/Raster.h"

#include <cairo.h>
#include <vector>

namespace platform::detail {

class CairoMask {
public:
    CairoMask() = default;
    ~CairoMask();
    CairoMask(const CairoMask&) = delete;
    CairoMask& operator=(const CairoMask&) = delete;

    // A context over the device area (already limited to the surface), in device pixels where the pixel
    // (x, y) covers [x, x + 1) x [y, y + 1). Null when the area is empty or cairo fails.
    cairo_t* Begin(const CRect& area, bool smooth);
    // Writes the coverage: aliased it takes the ink, smoothed it blends the pixel colour.
    void End(Painter& painter, Ink ink, uint32_t pixel, bool blend);

private:
    void Close();
    CRect m_area;
    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cr = nullptr;
};

} // namespace platform::detail
