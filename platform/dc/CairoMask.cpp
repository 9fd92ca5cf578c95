/*
 * Lets cairo draw a shape into a temporary 8-bit mask and passes the mask row by row to the
 * painter. Begin makes the mask and its context, the caller draws, and End writes it and frees
 * both; a new Begin discards an unfinished mask.
 */
#include "platform/dc/CairoMask.h"

namespace platform::detail {

CairoMask::~CairoMask() {
    Close();
}

void CairoMask::Close() {
    if (m_cr)
        cairo_destroy(m_cr);
    if (m_surface)
        cairo_surface_destroy(m_surface);
    m_cr = nullptr;
    m_surface = nullptr;
}

cairo_t* CairoMask::Begin(const CRect& area, bool smooth) {
    Close();
    if (area.IsRectEmpty())
        return nullptr;
    m_area = area;
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_A8, area.Width(), area.Height());
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        Close();
        return nullptr;
    }
    m_cr = cairo_create(m_surface);
    // Shifts device coordinates so that the area's top left corner lands on mask pixel (0, 0).
    cairo_translate(m_cr, -area.left, -area.top);
    cairo_set_antialias(m_cr, smooth ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_source_rgba(m_cr, 0, 0, 0, 1);
    return m_cr;
}

void CairoMask::End(Painter& painter, Ink ink, uint32_t pixel, bool blend) {
    if (m_surface == nullptr)
        return;
    // Cairo may hold back drawing; the flush completes it before the bytes are read directly.
    cairo_surface_flush(m_surface);
    const unsigned char* data = cairo_image_surface_get_data(m_surface);
    const int stride = cairo_image_surface_get_stride(m_surface);
    for (int y = 0; y < m_area.Height(); ++y)
        painter.CoverageRow(m_area.top + y, m_area.left, data + static_cast<ptrdiff_t>(y) * stride, m_area.Width(), ink,
                            pixel, blend);
    Close();
}

} // namespace platform::detail
