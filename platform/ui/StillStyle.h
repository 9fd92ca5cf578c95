#pragma once
// Native controls that take a new look at once rather than through GTK's transitions, where a transition would
// only repaint the control frame after frame while the window starts.

class wxCheckBox;
class wxWindow;

namespace platform {

// As window.Enable(enable), but the control takes its new look at once: the theme's transitions would fade it from
// its disabled look over a fifth of a second, the whole control repainted every frame. Afterwards the control fades
// on hover and focus as before.
void EnableStill(wxWindow& window, bool enable);

// A window with scroll bars of its own (wxHSCROLL, wxVSCROLL): as it is first shown (realised), GTK makes them overlay
// indicators, and the theme would fade them into that look over a third of a second, the window's whole area
// reallocated and repainted every frame. They take it at once, and only that change goes without its fade.
void ShowScrollBarsStill(wxWindow& window);

// As box.SetValue(ticked) for a box not yet shown, but the box first shows in its look at once: the theme would fade
// the box out of the look its style was first worked out in (as made, empty) over two fifths of a second as the window
// first shows, the box repainted every frame while the window starts. From the box's first change of state after it
// has been drawn (the pointer over it, a click, the window's focus) it fades as before.
void SetValueStill(wxCheckBox& box, bool ticked);

} // namespace platform
