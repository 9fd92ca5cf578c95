/*
 * Copies a rectangle of the X11 root window into the caller's COLORREF buffer: the buffer is sized
 * and filled with CLR_INVALID first, then the part on the screen is written over it from one
 * pixbuf.
 */
#include "platform/ui/ScreenGrab.h"

#include "platform/dc/Gdi.h"

#include <gdk/gdk.h>

#include <algorithm>

namespace platform {

bool GrabScreenRect(const CRect& rect, std::vector<COLORREF>& pixels) {
    const int w = std::max(0, rect.Width()), h = std::max(0, rect.Height());
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), CLR_INVALID);
    GdkWindow* root = gdk_get_default_root_window();
    if (root == nullptr)
        return false;
    const int screenW = gdk_window_get_width(root), screenH = gdk_window_get_height(root);
    // Only the part on the screen is read; the rest stays invalid.
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min(rect.right, screenW), bottom = std::min(rect.bottom, screenH);
    // An empty rectangle, or one wholly off the screen, still succeeds, with no pixel read.
    if (right <= left || bottom <= top)
        return true;
    GdkPixbuf* grab = gdk_pixbuf_get_from_window(root, left, top, right - left, bottom - top);
    if (grab == nullptr)
        return false;
    const int stride = gdk_pixbuf_get_rowstride(grab);
    const int channels = gdk_pixbuf_get_n_channels(grab);
    const guchar* bytes = gdk_pixbuf_get_pixels(grab);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            // Rows lie stride bytes apart, which can be more than width times channels.
            const guchar* p = bytes + (y - top) * stride + (x - left) * channels;
            // The index counts from the asked rectangle's corner: with rect.left at -10, screen
            // column 0 lands in column 10.
            pixels[static_cast<size_t>(y - rect.top) * static_cast<size_t>(w) + static_cast<size_t>(x - rect.left)] =
                RGB(p[0], p[1], p[2]);
        }
    g_object_unref(grab);
    return true;
}

} // namespace platform
