#include "platform/ui/testing/WindowDrivers.h"

#include "platform/dc/Surface.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/Messages.h"
#include "platform/ui/WindowDC.h"

#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xlib.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <tuple>
#include <vector>

namespace platform::uitest {
namespace {

void SetKeys(wxKeyboardState& state, KeyState keys) {
    state.SetShiftDown(keys.shift);
    state.SetControlDown(keys.control);
    state.SetAltDown(keys.alt);
}

// What is queued: wx's pending events, then GTK's ready sources, wx's pending events again and its idle handlers.
void RunQueued() {
    wxTheApp->ProcessPendingEvents();
    wxYieldIfNeeded();
}

// Where GTK keeps a shown top-level window, as the last configure event from the server told it.
using Placement = std::tuple<GdkWindow*, int, int, int, int>;

std::vector<GtkWidget*> ShownGtkWindows() {
    std::vector<GtkWidget*> shown;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next)
        if (gtk_widget_get_visible(GTK_WIDGET(w->data)))
            shown.push_back(GTK_WIDGET(w->data));
    g_list_free(windows);
    return shown;
}

// What the shown top-level windows still wait for, empty when nothing; their placements in `placements`.
std::string Awaited(std::vector<Placement>& placements) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top == nullptr || !top->IsShown() || top->IsIconized())
            continue;
        // wx may hold a window back until the window manager has told it the size of its frame.
        GtkWidget* widget = top->GetHandle();
        GdkWindow* gdk = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
        const std::string name = top->GetTitle().utf8_string();
        if (gdk == nullptr || !gtk_widget_get_visible(widget))
            return "\"" + name + "\" shown by GTK";
        // The size wx asked of the window manager against the size the server gave.
        int width = 0, height = 0;
        top->GTKDoGetSize(&width, &height);
        if ((gdk_window_get_state(gdk) & GDK_WINDOW_STATE_WITHDRAWN) == 0 &&
            (width != gdk_window_get_width(gdk) || height != gdk_window_get_height(gdk)))
            return "\"" + name + "\" at " + std::to_string(width) + "x" + std::to_string(height) + ", now " +
                   std::to_string(gdk_window_get_width(gdk)) + "x" + std::to_string(gdk_window_get_height(gdk));
    }
    for (GtkWidget* widget : ShownGtkWindows()) {
        GdkWindow* gdk = gtk_widget_get_window(widget);
        const char* title = GTK_IS_WINDOW(widget) ? gtk_window_get_title(GTK_WINDOW(widget)) : nullptr;
        const std::string name = std::string("\"") + (title != nullptr ? title : "") + "\"";
        if (gdk == nullptr)
            return name + " realized";
        const GdkWindowState state = gdk_window_get_state(gdk);
        if ((state & GDK_WINDOW_STATE_ICONIFIED) != 0)
            continue;
        if ((state & GDK_WINDOW_STATE_WITHDRAWN) != 0)
            return name + " mapped";
        // A layout GTK has not yet run (it runs on its frame clock) is run now, as the clock would.
        gtk_container_check_resize(GTK_CONTAINER(widget));
        if (gtk_widget_get_allocated_width(widget) != gdk_window_get_width(gdk) ||
            gtk_widget_get_allocated_height(widget) != gdk_window_get_height(gdk))
            return name + " laid out at its size";
        int x = 0, y = 0;
        gdk_window_get_position(gdk, &x, &y);
        placements.emplace_back(gdk, x, y, gdk_window_get_width(gdk), gdk_window_get_height(gdk));
    }
    return {};
}

// Runs the loop until each shown window's frame clock has run a frame: GTK lays out and paints what is invalid in
// its own order. False when a clock has not run one before `end`.
bool WaitForFrames(Display* display, std::chrono::steady_clock::time_point end, bool afterInput,
                   std::string* awaited);

// Waits a moment for the server to send something (a timer of the program may end the wait sooner).
void WaitForInput(Display* display) {
    if (display == nullptr || XPending(display) > 0)
        return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, 5);
}

// Whether a shown window still has a part to paint; the part stays to paint.
bool InvalidLeft() {
    bool left = false;
    for (GtkWidget* widget : ShownGtkWindows()) {
        GdkWindow* gdk = gtk_widget_get_window(widget);
        // Only a window that can take its area back is asked: one not viewable would lose it, and never be drawn.
        if (gdk == nullptr || !gdk_window_is_viewable(gdk) ||
            (gdk_window_get_state(gdk) & (GDK_WINDOW_STATE_WITHDRAWN | GDK_WINDOW_STATE_ICONIFIED)) != 0)
            continue;
        cairo_region_t* area = gdk_window_get_update_area(gdk);
        if (area == nullptr)
            continue;
        // Reading the area takes it from the window: it is given back.
        if (!cairo_region_is_empty(area)) {
            gdk_window_invalidate_region(gdk, area, TRUE);
            left = true;
        }
        cairo_region_destroy(area);
    }
    return left;
}

bool WaitForFrames(Display* display, std::chrono::steady_clock::time_point end, bool afterInput,
                   std::string* awaited) {
    // The window and its clock are held: a window the program closes during the wait (a dialog that closes itself)
    // takes its clock with it, and is no longer waited for.
    struct Clock {
        GtkWidget* window;
        GdkFrameClock* clock;
        gulong handler;
        bool painted;
    };
    // Nothing left to draw: no frame is owed (a test reading pixel after pixel would wait one frame for each). After
    // faked input a frame is waited for all the same: it gives the server time to turn the input into events.
    if (!afterInput && !InvalidLeft()) {
        if (display != nullptr)
            XSync(display, False);
        return true;
    }
    std::vector<Clock> clocks;
    for (GtkWidget* widget : ShownGtkWindows())
        if (GdkFrameClock* clock = gtk_widget_get_frame_clock(widget)) {
            if (std::any_of(clocks.begin(), clocks.end(), [clock](const Clock& c) { return c.clock == clock; }))
                continue;
            clocks.push_back({GTK_WIDGET(g_object_ref(widget)), GDK_FRAME_CLOCK(g_object_ref(clock)), 0, false});
        }
    for (Clock& c : clocks) {
        c.handler = g_signal_connect(c.clock, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer painted) {
                                         *static_cast<bool*>(painted) = true;
                                     }),
                                     &c.painted);
        gdk_frame_clock_request_phase(c.clock, GDK_FRAME_CLOCK_PHASE_PAINT);
    }
    const auto gone = [](const Clock& c) {
        return gtk_widget_in_destruction(c.window) || !gtk_widget_get_visible(c.window) ||
               gtk_widget_get_frame_clock(c.window) != c.clock;
    };
    const auto all = [&] {
        return std::all_of(clocks.begin(), clocks.end(), [&](const Clock& c) { return c.painted || gone(c); });
    };
    for (int frame = 0;; ++frame) {
        while (!all() && std::chrono::steady_clock::now() < end) {
            RunQueued();
            if (!all())
                WaitForInput(display);
        }
        // A paint may ask for another (a ruler follows the picture the view just drew): the frames go on until none
        // is left to draw, a few at most (an animation never ends).
        if (!all() || frame == 4 || !InvalidLeft())
            break;
        // A window whose updates wait (a toplevel frozen until the window manager answers) gets its frame once
        // they go on.
        for (Clock& c : clocks)
            if (!gone(c)) {
                c.painted = false;
                gdk_frame_clock_request_phase(c.clock, GDK_FRAME_CLOCK_PHASE_PAINT);
            }
    }
    const bool painted = all();
    for (Clock& c : clocks) {
        if (!c.painted && !gone(c) && awaited != nullptr) {
            const char* title = GTK_IS_WINDOW(c.window) ? gtk_window_get_title(GTK_WINDOW(c.window)) : nullptr;
            *awaited += std::string(awaited->empty() ? "" : ", ") + "a frame painted in \"" +
                        (title != nullptr ? title : "") + "\"";
        }
        g_signal_handler_disconnect(c.clock, c.handler);
        g_object_unref(c.clock);
        g_object_unref(c.window);
    }
    // What was drawn has reached the server.
    if (display != nullptr)
        XSync(display, False);
    return painted;
}

int g_settling = 0;
// Where the windows stood when they last settled: a wait that finds them there with nothing queued and no input
// sent since is over at once (a test reading pixel after pixel settles for each).
std::vector<Placement> g_settled;
bool g_inputSent = false;

} // namespace

_XDisplay* ProgramXDisplay() {
    GdkDisplay* gdk = gdk_display_get_default();
    if (gdk == nullptr || !GDK_IS_X11_DISPLAY(gdk))
        return nullptr;
    return GDK_DISPLAY_XDISPLAY(gdk);
}

bool WaitForSettledWindows(int milliseconds, std::string* awaited) {
    if (wxTheApp == nullptr)
        return true;
    // Called from a handler the outer wait runs: that wait goes on once the handler returns.
    if (g_settling > 0) {
        RunQueued();
        return true;
    }
    ++g_settling;
    Display* display = ProgramXDisplay();
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    // The limit counts from the last sign of progress: the program's own work in a handler (a long computation on a
    // loaded machine) is no wait; a hard limit keeps a program that never stops moving from hanging the test.
    const auto limit = std::chrono::milliseconds(milliseconds);
    const auto hardEnd = std::chrono::steady_clock::now() + 5 * limit;
    auto end = std::chrono::steady_clock::now() + limit;
    // Faked input reaches the program only after the server has turned it into events: that takes a wait.
    const bool afterInput = g_inputSent;
    std::vector<Placement> before = afterInput ? std::vector<Placement>() : g_settled;
    bool quiet = !before.empty(); // the last round found nothing to wait for
    g_inputSent = false;
    int busyRounds = 0;
    std::string waiting;
    for (;;) {
        const auto ran = std::chrono::steady_clock::now();
        RunQueued();
        end = std::min(hardEnd, end + (std::chrono::steady_clock::now() - ran));
        // Whatever the server sent in answer to what the program asked so far is in by the end of a round trip.
        if (display != nullptr)
            XSync(display, False);
        GdkEvent* queued = gdkDisplay != nullptr ? gdk_display_peek_event(gdkDisplay) : nullptr;
        const bool busy = queued != nullptr || (display != nullptr && XPending(display) > 0) ||
                          wxTheApp->HasPendingEvents();
        if (queued != nullptr)
            gdk_event_free(queued);
        // A program that keeps receiving events of its own (a timer's posts) is taken as settled once its windows
        // have stayed put over many rounds.
        busyRounds = busy ? busyRounds + 1 : 0;
        std::vector<Placement> now;
        waiting = Awaited(now);
        if (waiting.empty() && quiet && now == before && (!busy || busyRounds > 100)) {
            std::string frames;
            const bool painted = WaitForFrames(display, end, afterInput, &frames);
            --g_settling;
            g_settled = painted ? std::move(now) : std::vector<Placement>();
            if (!painted && awaited != nullptr)
                *awaited = frames;
            return painted;
        }
        if (waiting.empty() && now != before)
            end = std::min(hardEnd, std::chrono::steady_clock::now() + limit);
        quiet = waiting.empty();
        before = std::move(now);
        if (waiting.empty())
            waiting = busy ? "events to stop coming" : "the windows to stay where they are";
        if (std::chrono::steady_clock::now() > end)
            break;
        if (!busy)
            WaitForInput(display);
    }
    --g_settling;
    g_settled.clear();
    if (awaited != nullptr)
        *awaited = waiting;
    return false;
}

void InputSent() {
    g_inputSent = true;
}

void PumpEvents() {
    std::string awaited;
    if (!WaitForSettledWindows(20000, &awaited))
        ADD_FAILURE() << "the windows did not settle: waiting for " << awaited;
}

void PostCommand(wxWindow* window, UINT id) {
    PostMessage(window, WM_COMMAND, id);
    PumpEvents();
}

void SendMouse(wxWindow* window, wxEventType type, CPoint point, KeyState keys, int wheel) {
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(wxPoint(point.x, point.y));
    SetKeys(event, keys);
    event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK);
    event.SetRightDown(type == wxEVT_RIGHT_DOWN || type == wxEVT_RIGHT_DCLICK);
    event.SetMiddleDown(type == wxEVT_MIDDLE_DOWN || type == wxEVT_MIDDLE_DCLICK);
    if (type == wxEVT_MOUSEWHEEL) {
        event.m_wheelRotation = wheel;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = 3;
    }
    window->GetEventHandler()->ProcessEvent(event);
}

void SendKey(wxWindow* window, wxEventType type, int keyCode, KeyState keys) {
    wxKeyEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.m_keyCode = keyCode;
    if (keyCode > 0 && keyCode < WXK_START)
        event.m_uniChar = static_cast<wxChar>(keyCode);
    SetKeys(event, keys);
    window->GetEventHandler()->ProcessEvent(event);
}

void PressKey(wxWindow* window, int keyCode, KeyState keys) {
    SendKey(window, wxEVT_KEY_DOWN, keyCode, keys);
    SendKey(window, wxEVT_CHAR, keyCode, keys);
    SendKey(window, wxEVT_KEY_UP, keyCode, keys);
}

wxImage WindowPixels(wxWindow* window) {
    window->Update();
    PumpEvents();
    return ToWxImage(WindowBacking::Of(window).Pixels());
}

std::string ShownEditText(wxWindow* edit) {
    GtkWidget* widget = edit != nullptr ? edit->GetHandle() : nullptr;
    if (widget == nullptr || !GTK_IS_ENTRY(widget))
        return {};
    // The layout the entry draws its text from, with the hiding character already put in.
    PangoLayout* layout = gtk_entry_get_layout(GTK_ENTRY(widget));
    const char* text = layout != nullptr ? pango_layout_get_text(layout) : nullptr;
    return text != nullptr ? text : "";
}

COLORREF WindowPixel(wxWindow* window, int x, int y) {
    window->Update();
    PumpEvents();
    const Surface& pixels = WindowBacking::Of(window).Pixels();
    if (x < 0 || y < 0 || x >= pixels.Width() || y >= pixels.Height())
        return CLR_INVALID;
    return ToColorRef(pixels.Row(y)[x]);
}

} // namespace platform::uitest
