#pragma once
// Between wx windows and the opaque window handles of the layers below the windows.

#include "platform/WindowHandle.h"

#include <wx/window.h>

namespace platform {

inline WindowHandle ToWindowHandle(wxWindow* window) {
    return WindowHandle::FromPointer(window);
}

inline wxWindow* ToWxWindow(WindowHandle handle) {
    return static_cast<wxWindow*>(handle.Pointer());
}

// The handle's window as the given window class; null when it is none or another class.
template <class Window> Window* WindowFromHandle(WindowHandle handle) {
    return dynamic_cast<Window*>(ToWxWindow(handle));
}

} // namespace platform
