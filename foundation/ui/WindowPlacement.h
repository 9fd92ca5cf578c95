#pragma once
// Window placement helpers over the rectangles of foundation/Placement.h.

#include "platform/WinTypes.h"

#include <functional>
#include <vector>

class wxIcon;
class wxRadioButton;
class wxWindow;

// Moves the window beside the reference window (see ComputeWindowBesideRect), keeping its own outer size, on the
// work area of the reference's display, and repaints it; `fit`, when given, first sizes the window for the room
// there. A dialog takes it as its placement: placed so again once its frame's whole size is known, and whenever
// the reference's main window changes its size while the user has left the dialog there; one shown before the
// reference is laid out comes up once it is.
void PositionWindowBeside(wxWindow* window, wxWindow* reference, bool keepLeft, int divisor,
                          const std::function<void()>& fit = {});
// Whether the reference has its size and place in its main window as the screen has that window now: a main window
// the window manager has just maximised is laid out anew a moment later.
bool IsLaidOut(wxWindow* reference);

// The window, placed beside the pane from now on, also keeps off the design the view shows where the screen has
// room, and then off the pane's controls: a tool window the user keeps open while painting and right-clicking the
// design. Where there is no room for all, it hides the least of the design, then of the pane's controls.
void KeepOffTheDesign(wxWindow* window);
// PositionWindowBeside with the main window's control pane as the reference (the owner's window when there is no
// main window): where the program's editing windows stand, clear of the design they change.
void PositionWindowBesidePane(wxWindow* window, bool keepLeft = true, int divisor = 2);
// The height of the work area below the menus of the reference's main window: what a window placed beside the
// reference may take (PositionWindowBeside keeps it off those menus).
int GetRoomBelowMenus(wxWindow* reference);
// The control's client area in the dialog's client coordinates.
void GetCtrlRectInDialog(wxWindow* dialog, wxWindow* control, CRect& rect);
// Gives the dialog's parent window the icon; false when the dialog has no parent.
bool SetFileDialogIcon(wxWindow* dialog, const wxIcon& icon);
// Enables or greys the window's Close command; while it is disabled, closing the window is refused.
void EnableCloseCommand(wxWindow* window, bool enable);
// Creates `count` radio buttons "A", "B", ... with ids firstId, firstId + 1, ... on a circle inside the frame
// control (each at its own size, centred on its cell of ComputeRadioButtonsInCircle), appending each to `buttons` (the caller owns them); the frame's rectangle goes to `frameRect`. False
// at the first button that cannot be created.
bool CreateRadioButtonsInCircle(wxWindow* dialog, wxWindow* frame, int count, int firstId,
                                std::vector<wxRadioButton*>& buttons, CRect* frameRect = nullptr);
