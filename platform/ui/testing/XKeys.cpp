/*
 * Types text into a window by faking key presses at the X server. The text is first checked
 * character by character against a small keysym table, then the top-level window gets the X focus
 * and the control the wx focus, and only then do the keys go out one at a time. The event loop
 * runs between these steps, because the program under test shares this thread and sees a key only
 * when the loop does.
 */
#include "platform/ui/testing/XKeys.h"

#include "platform/ui/testing/WindowDrivers.h"

#include <cctype>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

namespace platform::uitest {

namespace {

Display* XTestDisplay() {
    GdkDisplay* gdk = gdk_display_get_default();
    if (gdk == nullptr || !GDK_IS_X11_DISPLAY(gdk))
        return nullptr;
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor) ? display : nullptr;
}

// NoSymbol marks a character that cannot be typed. Letters give the lower-case keysym in both
// cases, so 'A' and 'a' both yield XK_a and the caller adds Shift; '7' yields XK_0 + 7.
KeySym KeySymOf(char c) {
    switch (c) {
    case ' ':
        return XK_space;
    case '-':
        return XK_minus;
    case '.':
        return XK_period;
    case ',':
        return XK_comma;
    case '+':
        return XK_plus;
    default:
        break;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) != 0)
        return XK_0 + (c - '0');
    if (std::isalpha(static_cast<unsigned char>(c)) != 0)
        return XK_a + (std::tolower(static_cast<unsigned char>(c)) - 'a');
    return NoSymbol;
}

// Only the sleeps are counted, so 30 means three rounds and at least 30 ms.
void RunFor(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }
    PumpEvents();
}

} // namespace

bool CanTypeThroughX() {
    return XTestDisplay() != nullptr;
}

bool TypeThroughX(wxWindow* window, std::string_view text) {
    Display* display = XTestDisplay();
    if (display == nullptr || window == nullptr)
        return false;
    // The whole text is checked before anything is sent, so a refused text leaves focus and
    // control untouched.
    for (const char c : text)
        if (KeySymOf(c) == NoSymbol)
            return false;
    wxWindow* top = wxGetTopLevelParent(window);
    if (top != nullptr) {
        top->Raise();
        RunFor(30);
        if (GdkWindow* gdk = gtk_widget_get_window(top->GetHandle()); gdk != nullptr) {
            // X refuses the focus to a window that is not viewable, hence the raise and the short
            // run of the loop before this.
            XSetInputFocus(display, GDK_WINDOW_XID(gdk), RevertToParent, CurrentTime);
            XSync(display, False);
        }
    }
    window->SetFocus();
    RunFor(50);
    const auto key = [display](KeySym sym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
    };
    for (const char c : text) {
        // '+' is pressed as the shifted character of its key.
        const bool shift = std::isupper(static_cast<unsigned char>(c)) != 0 || c == '+';
        if (shift)
            key(XK_Shift_L, true);
        key(KeySymOf(c), true);
        key(KeySymOf(c), false);
        if (shift)
            key(XK_Shift_L, false);
        XSync(display, False);
        RunFor(20);
    }
    RunFor(50);
    return true;
}

} // namespace platform::uitest
