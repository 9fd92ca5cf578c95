/*
 * Settles the window, grabs its client rectangle from the root window and turns each X pixel into
 * RGB through the colour masks of the grabbed image. Because the root is read, whatever covers the
 * window is in the picture too. The early exits return a default wxImage, which is not Ok.
 */
#include "platform/ui/testing/ScreenImage.h"

#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform::uitest {

namespace {

int Shift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

unsigned char Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0)
        return 0;
    const int shift = Shift(mask);
    // Scales to 0..255 whatever the mask's width: mask 0xf800 gives shift 11 and a largest value
    // of 31, so 16 becomes 16 * 255 / 31 = 131.
    return static_cast<unsigned char>(((pixel >> shift) & (mask >> shift)) * 255 / (mask >> shift));
}

} // namespace

wxImage ScreenImage(wxWindow* window) {
    Display* display = ProgramXDisplay();
    if (display == nullptr || window == nullptr)
        return wxImage();
    window->Update();
    PumpEvents();
    XSync(display, False);
    const wxSize size = window->GetClientSize();
    const CPoint origin = ScreenPoint(window, CPoint(0, 0));
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    // XGetImage raises an X error for a rectangle that leaves the root window, so the bounds are
    // tested first.
    if (size.x <= 0 || size.y <= 0 || !XGetWindowAttributes(display, root, &attributes) || origin.x < 0 ||
        origin.y < 0 || origin.x + size.x > attributes.width || origin.y + size.y > attributes.height)
        return wxImage();
    XImage* shot = XGetImage(display, root, origin.x, origin.y, static_cast<unsigned>(size.x),
                             static_cast<unsigned>(size.y), AllPlanes, ZPixmap);
    if (shot == nullptr)
        return wxImage();
    wxImage image(size.x, size.y);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const unsigned long pixel = XGetPixel(shot, x, y);
            image.SetRGB(x, y, Channel(pixel, shot->red_mask), Channel(pixel, shot->green_mask),
                         Channel(pixel, shot->blue_mask));
        }
    XDestroyImage(shot);
    return image;
}

} // namespace platform::uitest
