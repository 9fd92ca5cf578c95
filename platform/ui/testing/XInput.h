#pragma once
// Input through the X server, as a person's mouse and keyboard give it: the XTest extension moves the pointer and
// presses buttons and keys, and the server routes each event where it would route a person's (the window under
// the pointer, the focused window, a pop-up holding a grab). The test then runs the loop until the effect shows.

#include "platform/WinTypes.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <functional>
#include <string>
#include <vector>

class wxWindow;

namespace platform::uitest {

// The display takes faked input (an X11 display with the XTest extension).
bool HasXInput();

// A point of a window's client area on the screen; the client area's centre without a point.
CPoint ScreenPoint(wxWindow* window);
CPoint ScreenPoint(wxWindow* window, CPoint client);

// The centre of the thumb of a window's scroll bar (wxHORIZONTAL or wxVERTICAL) on the screen, where a person
// grabs it; (-1, -1) when the window shows no such bar.
CPoint ScrollThumbCentre(wxWindow* window, int orientation);
// The pointer brought onto that thumb as a hand brings it, and held there until the bar is shown under it: GTK's
// overlay bars show themselves a frame or two after the pointer comes, and a press before that goes to the window
// beneath. The thumb's centre then, or (-1, -1) when the bar is not shown.
CPoint XPointAtScrollThumb(wxWindow* window, int orientation);

// The pointer moved to a screen point; a click (button 1 left, 3 right) there.
void XMoveTo(CPoint screen);
void XClickAt(CPoint screen, int button = 1, KeyState keys = {});
// A click on the middle of a button (or any control), then the pointer away to its window's corner, so that the
// next click there is a press of its own and not the second of a double click.
void XClickButton(wxWindow* button);
// A click whose press and release reach the server before the program runs again: what the press opens (a pop-up
// menu with its own loop) comes up after the release, as after a person's quick click.
void XQuickClickAt(CPoint screen, int button = 1, KeyState keys = {});
// Two clicks of the left button at a point, sent together so that they fall within the double-click time however
// busy the machine is.
void XDoubleClickAt(CPoint screen);

// The left button pressed at `from`, the pointer moved to `to` in even steps (each one delivered before the
// next, as a person's slow drag gives them) and the button let go there. `eachStep`, when given, runs after
// each step has been delivered, with the button still down.
void XDragTo(CPoint from, CPoint to, int steps = 15, const std::function<void()>& eachStep = {});

// The window's top-level window gets the X input focus and the window the keyboard focus, as a click on its
// title bar and then on the control would give them.
void XFocus(wxWindow* window);
// Only the top-level window raised and given the X input focus, as a click on its title bar does: the control
// focused inside keeps the keyboard. False without X, without a window, or while the window is not on the screen.
bool XFocusTopLevel(wxWindow* window);
// A key (a wx key code: WXK_RETURN, WXK_ESCAPE, WXK_DOWN, WXK_SHIFT alone, an ASCII character) with modifiers, to
// whichever window has the focus.
void XPressKey(int keyCode, KeyState keys = {});
// Text (UTF-8) typed key by key; a character the keyboard's map has no key for is typed on a spare key bound to it
// for the press.
void XType(const std::string& text);
// The window focused as XFocus does and the text typed into it; false without XTest or without a window.
bool TypeThroughX(wxWindow* window, const std::string& text);

// Runs the loop until the control can take a person's click or keys: its top-level window mapped and viewable on
// the server and laid out at the size the server gave it, the control shown there at a size of its own. False when
// that has not come within `milliseconds`.
bool AwaitReachable(wxWindow* control, int milliseconds = 20000);

// The colour on the screen at a point, as the X server holds it; CLR_INVALID off the screen or without X.
COLORREF ScreenPixel(CPoint screen);

// A tooltip window of the program is on screen: mapped and viewable, as the X server holds it.
bool IsTooltipShown();
// Whether a tooltip stood on the screen while the hand resting on the mouse nudged the pointer a pixel from
// `onControl`: once GTK has taken every event the server sent, the nudge included, its tooltip delay (half a
// second) is armed, and a timeout of twice that armed after it cannot come due first, however busy the machine:
// by then a tip the control still offers is up. The loop runs throughout, and a tip seen at any time counts.
bool TipShowsAfterANudge(CPoint onControl);
// The window's top-level window is on screen: mapped and viewable, as the X server holds it.
bool IsOnScreen(wxWindow* window);
// The window's top-level window is the one a click at the screen point reaches: no other window stands over it
// there, as the X server stacks them.
bool IsTopmostAt(wxWindow* window, CPoint screen);

// An item of a pop-up menu as a person sees it: its text (empty when it shows a picture or cells instead of a
// label), whether it can be picked, and its centre on the screen.
struct MenuItemOnScreen {
    std::string text;
    bool enabled = false;
    CPoint centre;
};
// The pop-up menu GTK shows for the process (a context menu, a combo box's list): whether one is up, its items
// in order with separators left out, and closing it as GTK does when the menu loses its grab.
bool IsPopupMenuShown();
std::vector<MenuItemOnScreen> ShownPopupMenuItems();
void CancelShownPopupMenu();
// A combo box's or a choice's entry (by its place in the list) picked with the pointer: a click on the box's arrow
// opens its list, a click on the entry picks it. True when the entry was there and the list went with the click.
bool XPickListEntry(wxWindow* box, int index);

// Runs the loop until the program has taken the input sent through the X server so far (the events it made are
// dispatched, a text typed stands in its edit as the edit keeps it) and what it opened or moved has settled. Each
// function above ends so; a wait cut off by `milliseconds` (a limit that only keeps a broken test from hanging)
// fails the test and answers false.
bool AwaitInputTaken(int milliseconds = 20000);

// Runs the loop until `done` answers true or about `milliseconds` went by (a limit that only keeps a broken test
// from hanging); its last answer.
bool PumpUntil(const std::function<bool()>& done, int milliseconds = 20000);

} // namespace platform::uitest
