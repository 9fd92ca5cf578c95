/*
 * Finds the room a window may take and fits a position into it. The owner chain leads to the main
 * window, whose sizer items give the row below its bars; KeptInside is plain arithmetic on a work
 * area and such a row. The mapped state and the shown frame are asked of GDK, not of wx.
 */
#include "platform/ui/ScreenPlace.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/toplevel.h>

#include <gtk/gtk.h>

#include <algorithm>
#include <limits>

namespace platform {

wxWindow* MainWindowOf(wxWindow* window) {
    while (window != nullptr && window->GetParent() != nullptr)
        window = window->GetParent();
    return window;
}

int BelowBarsOf(wxWindow* main) {
    if (main == nullptr)
        return 0;
    int below = main->ClientToScreen(wxPoint(0, 0)).y;
    wxSizer* sizer = main->GetSizer();
    if (sizer == nullptr)
        return below;
    for (wxSizerItem* item : sizer->GetChildren()) {
        if (!item->IsShown())
            continue;
        // The first item that takes the room left holds the work; the bars stand above it.
        if (item->GetProportion() > 0 || !item->IsWindow())
            break;
        const wxRect bar = item->GetWindow()->GetScreenRect();
        // GetBottom is the bar's last row, so one more is the first free row: a bar at y 50, 30
        // high, gives 80.
        below = std::max(below, bar.GetBottom() + 1);
    }
    return below;
}

int RowBelowOwnersBars(wxWindow* window) {
    if (window == nullptr || window->GetParent() == nullptr)
        return std::numeric_limits<int>::min();
    return BelowBarsOf(MainWindowOf(window));
}

wxRect WorkAreaAt(const wxPoint& point) {
    const int display = wxDisplay::GetFromPoint(point);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

wxPoint KeptInside(const wxRect& wanted, const wxRect& area, int belowBars) {
    const int bottom = area.GetBottom() + 1;
    // With an area of rows 0 to 999 and belowBars at 100, a height of 900 still fits; 950 does
    // not, so top is 0 and the window stands no lower than 50.
    const int top = wanted.height <= bottom - belowBars ? std::max(area.y, belowBars) : area.y;
    wxPoint to = wanted.GetPosition();
    // The outer max wins: a window wider than the area keeps its left edge inside and runs over on
    // the right.
    to.x = std::max(area.x, std::min(to.x, area.GetRight() + 1 - wanted.width));
    to.y = std::max(top, std::min(to.y, bottom - wanted.height));
    return to;
}

bool IsMapped(wxWindow* window) {
    GdkWindow* shown = window != nullptr && window->GetHandle() != nullptr ? gtk_widget_get_window(window->GetHandle())
                                                                           : nullptr;
    return shown != nullptr && gdk_window_is_visible(shown);
}

wxRect ShownFrameOf(wxWindow* window) {
    // A window that is not top-level keeps this rectangle; the pointer must not be null.
    wxRect rect = window->GetScreenRect();
    auto* top = wxDynamicCast(window, wxTopLevelWindow);
    GdkWindow* shown = top != nullptr && top->GetHandle() != nullptr ? gtk_widget_get_window(top->GetHandle()) : nullptr;
    if (shown == nullptr || !gdk_window_is_visible(shown))
        return rect;
    // wx learns a maximised window's size and a first frame's extents only at its next layout: the X server has
    // them now.
    GdkRectangle frame;
    gdk_window_get_frame_extents(shown, &frame);
    return wxRect(frame.x, frame.y, frame.width, frame.height);
}

} // namespace platform
