#pragma once
// Where a window of the programs may stand on the screen, whatever rule placed it: inside its display's work area,
// and below the menu and tool bars of the main window it belongs to wherever it fits there.

#include <wx/gdicmn.h>

class wxWindow;

namespace platform {

// The main window a window belongs to: the top of its owner chain.
wxWindow* MainWindowOf(wxWindow* window);

// The screen row below the bars at the top of the main window's client area (its menu bar and tool bar: the items
// of fixed height its sizer starts with, down to the first that takes the room left); the top of its client area
// when it has none.
int BelowBarsOf(wxWindow* main);

// The row a window keeps below: the bottom of the bars of the main window that owns it; INT_MIN for a window that
// no other owns.
int RowBelowOwnersBars(wxWindow* window);

// The work area of the display a point lies on (the first display's when it lies on none).
wxRect WorkAreaAt(const wxPoint& point);

// Where a window that wants to stand at `wanted` goes: moved as little as it must to lie inside `area`, and below
// `belowBars` where its height fits between that row and the area's bottom; a window too tall for that stands as
// low as the area lets it, covering as little of the bars as it can.
wxPoint KeptInside(const wxRect& wanted, const wxRect& area, int belowBars);

// Whether the window manager has mapped the top-level window: before that, during its first showing, wx's idea of
// its size and place may be the bare X window's as it was made.
bool IsMapped(wxWindow* window);

// The window's frame as the screen shows it: once it is mapped, as the X server has it (wx learns a maximised
// window's size, and the frame round a window shown first, only at its next layout); before, its own rectangle.
wxRect ShownFrameOf(wxWindow* window);

} // namespace platform
