#pragma once
// Native controls that take a new look at once rather than through GTK's transitions, where a transition would
// only repaint the control frame after frame while the window starts.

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

} // namespace platform
