#pragma once
// What the X server shows on the screen: a window's client area read back as a person sees it, for windows that
// paint straight to the screen rather than through a backing (platform/ui/WindowDC.h).

#include <wx/image.h>

class wxWindow;

namespace platform::uitest {

// The window's client area as the screen shows it, after what is invalid has been painted; an image that is not
// Ok when there is no X display or the area is off the screen.
wxImage ScreenImage(wxWindow* window);

} // namespace platform::uitest
