#pragma once
// A window's own scroll bars, as the views that scroll by hand read them.

#include <wx/event.h>
#include <wx/window.h>

#include <array>

namespace platform {

// Every scroll event a window's own bars send.
inline const std::array<wxEventTypeTag<wxScrollWinEvent>, 8> kScrollWinEvents{
    wxEVT_SCROLLWIN_TOP,      wxEVT_SCROLLWIN_BOTTOM,   wxEVT_SCROLLWIN_LINEUP,     wxEVT_SCROLLWIN_LINEDOWN,
    wxEVT_SCROLLWIN_PAGEUP,   wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE};

// Where the event moves a scroll position: to 0 or `end`, a line or a page up or down, or to the thumb.
int ScrolledPosition(const wxScrollWinEvent& event, int position, int line, int page, int end);

// Whether `event` from `window`'s own bars ends a scroll: a thumb still held ends with its release, every other
// move at once. A click beside the thumb moves it as if dragged; when the toolkit saw that move before it saw the
// press (a busy machine), no release follows, so that move ends the scroll itself.
bool EndsScroll(const wxScrollWinEvent& event, const wxWindow& window);

} // namespace platform
