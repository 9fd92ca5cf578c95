#pragma once
// A window's own scroll bars, as the views that scroll by hand read them.

#include <wx/event.h>

#include <array>

namespace platform {

// Every scroll event a window's own bars send.
inline const std::array<wxEventTypeTag<wxScrollWinEvent>, 8> kScrollWinEvents{
    wxEVT_SCROLLWIN_TOP,      wxEVT_SCROLLWIN_BOTTOM,   wxEVT_SCROLLWIN_LINEUP,     wxEVT_SCROLLWIN_LINEDOWN,
    wxEVT_SCROLLWIN_PAGEUP,   wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE};

// Where the event moves a scroll position: to 0 or `end`, a line or a page up or down, or to the thumb.
int ScrolledPosition(const wxScrollWinEvent& event, int position, int line, int page, int end);

} // namespace platform
