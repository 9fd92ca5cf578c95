/*
 * Turns a scroll event into a new position and tells whether that event finishes the scroll.
 */
#include "platform/ui/ScrollEvents.h"

namespace platform {

// The result is not clamped: a line up of 20 from position 5 gives -15.
int ScrolledPosition(const wxScrollWinEvent& event, int position, int line, int page, int end) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_TOP)
        return 0;
    if (type == wxEVT_SCROLLWIN_BOTTOM)
        return end;
    if (type == wxEVT_SCROLLWIN_LINEUP)
        return position - line;
    if (type == wxEVT_SCROLLWIN_LINEDOWN)
        return position + line;
    if (type == wxEVT_SCROLLWIN_PAGEUP)
        return position - page;
    if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        return position + page;
    // The thumb events are left here, and they carry their own position.
    return event.GetPosition();
}

bool EndsScroll(const wxScrollWinEvent& event, const wxWindow& window) {
    return event.GetEventType() != wxEVT_SCROLLWIN_THUMBTRACK || !window.m_isScrolling;
}

} // namespace platform
