#pragma once
// A window of the window layer as the code below it passes one along: it can be tested, compared and handed
// back, and only the window layer (platform/ui/WxWindowHandle.h) turns it into the window again. So interfaces
// declared low can name windows without knowing any window class.

namespace platform {

class WindowHandle {
public:
    WindowHandle() = default;
    // For the window layer only: the window object behind the handle.
    static WindowHandle FromPointer(void* window) {
        WindowHandle handle;
        handle.m_window = window;
        return handle;
    }
    void* Pointer() const { return m_window; }

    friend bool operator==(WindowHandle, WindowHandle) = default;

private:
    void* m_window = nullptr;
};

} // namespace platform
