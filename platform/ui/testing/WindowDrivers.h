#pragma once
// Test drivers that act on windows directly, without a person, a pointer or keyboard focus: commands posted as
// menus and accelerators post them, mouse and key events handed to a window's handlers, and a window's pixels
// read back from its backing (platform/ui/WindowDC.h).

#include "platform/WinTypes.h"

#include <wx/event.h>
#include <wx/image.h>

#include <string>

class wxWindow;
struct _XDisplay;

namespace platform::uitest {

// Faked input was just sent: the next wait lets the server turn it into events first.
void InputSent();
// Runs what is queued (posted messages, CallAfter, pending events) and what the display sent until the windows
// have settled (see WaitForSettledWindows); a test whose windows never settle fails.
void PumpEvents();

// Runs the loop until every shown top-level window is mapped and has the size it asked for, as the X server and
// the window manager report them, GTK has laid it out at that size, a round trip to the server brings nothing new
// and nothing is queued; then until each window's frame clock has run a frame (GTK's layout and paint). False when that has not come within `milliseconds`, with
// what was still awaited in `awaited`.
bool WaitForSettledWindows(int milliseconds = 20000, std::string* awaited = nullptr);

// The X display the program's windows are on; none when they are not on X11.
_XDisplay* ProgramXDisplay();

// Posts WM_COMMAND with the command id to the window, as a menu or an accelerator does, and runs it.
void PostCommand(wxWindow* window, UINT id);

struct KeyState {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// A mouse event (wxEVT_LEFT_DOWN, wxEVT_MOTION, wxEVT_MOUSEWHEEL, ...) at a client point of the window; the
// buttons held follow the event (a left press holds the left button until its release). `wheel` is the wheel
// rotation for wxEVT_MOUSEWHEEL.
void SendMouse(wxWindow* window, wxEventType type, CPoint point, KeyState keys = {}, int wheel = 0);
// A key event (wxEVT_KEY_DOWN, wxEVT_KEY_UP, wxEVT_CHAR, wxEVT_CHAR_HOOK) with a wx key code or a character.
void SendKey(wxWindow* window, wxEventType type, int keyCode, KeyState keys = {});
// Down, char and up, the way a keyboard delivers one key.
void PressKey(wxWindow* window, int keyCode, KeyState keys = {});

// The text a single-line edit paints (UTF-8): what it holds, or one '*' for each character while it hides its
// text; empty for any other window.
std::string ShownEditText(wxWindow* edit);

// The window's pixels as its backing holds them, after what is invalid has been painted.
wxImage WindowPixels(wxWindow* window);
COLORREF WindowPixel(wxWindow* window, int x, int y);

} // namespace platform::uitest
