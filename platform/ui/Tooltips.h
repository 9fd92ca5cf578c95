#pragma once
// Tooltips that go when a modal window opens.

class wxWindow;

namespace platform {

// From the first call on, every modal dialog, message box and file chooser of the process hides a tooltip that
// is on screen as it opens: GTK leaves the tip of the control under the pointer standing over the new window,
// since the pointer's next moves go to that window and never tell the control the pointer left. While it is up,
// the windows behind it offer no tips: neither one GTK had due as it opened nor one for the pointer moving on
// them comes up over it.
void HideTooltipsWhenModal();

// A click on the control (a tool button) acts: its tooltip goes at once and comes back only after the pointer has
// left it, so the tip does not stand over the window the click opens, modal or not.
void HideTooltipUntilLeft(wxWindow* control);

} // namespace platform
