#include "platform/ui/testing/XInput.h"

#include "platform/dc/Gdi.h"
#include "platform/ui/WxString.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace platform::uitest {
namespace {

Display* XDisplay() {
    return ProgramXDisplay();
}

KeySym KeySymOf(int keyCode) {
    switch (keyCode) {
    case WXK_RETURN:
        return XK_Return;
    case WXK_NUMPAD_ENTER:
        return XK_KP_Enter;
    case WXK_ESCAPE:
        return XK_Escape;
    case WXK_TAB:
        return XK_Tab;
    case WXK_BACK:
        return XK_BackSpace;
    case WXK_DELETE:
        return XK_Delete;
    case WXK_HOME:
        return XK_Home;
    case WXK_END:
        return XK_End;
    case WXK_LEFT:
        return XK_Left;
    case WXK_RIGHT:
        return XK_Right;
    case WXK_UP:
        return XK_Up;
    case WXK_DOWN:
        return XK_Down;
    case WXK_SHIFT:
        return XK_Shift_L;
    case WXK_CONTROL:
        return XK_Control_L;
    default:
        if (keyCode >= WXK_F1 && keyCode <= WXK_F24)
            return XK_F1 + static_cast<KeySym>(keyCode - WXK_F1);
        // Latin-1 key symbols are the characters themselves.
        return keyCode > 0x20 && keyCode < 0x7f ? KeySym(keyCode) : keyCode == ' ' ? XK_space : NoSymbol;
    }
}

// Asks the server until `stands` holds; the limit only ends a wait for input the server refused.
void AskServerUntil(const std::function<bool()>& stands) {
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
         std::chrono::steady_clock::now() < until && !stands();)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Like the pointer below, a faked key reaches the program only once the server has taken it from its queue: the
// keyboard is asked until the key stands as it was set.
void AwaitKey(Display* display, KeyCode code, bool down) {
    AskServerUntil([&] {
        char keys[32] = {};
        XQueryKeymap(display, keys);
        return ((keys[code / 8] & (1 << (code % 8))) != 0) == down;
    });
}

void FakeKeyCode(Display* display, KeyCode code, bool down) {
    XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
    AwaitKey(display, code, down);
}

void FakeKey(Display* display, KeySym sym, bool down) {
    const KeyCode code = XKeysymToKeycode(display, sym);
    if (code != 0)
        FakeKeyCode(display, code, down);
}

// Faked input goes through the server's input queue, which it may reach only after the reply to a round trip: the
// pointer is asked until it stands where it was sent and its button as it was set, so the events the input made are
// on their way to the program before it reads them. A loaded machine takes a while; the limit only ends a wait for
// input the server refused.
void AwaitPointer(Display* display, CPoint at, unsigned buttonMask = 0, bool pressed = false) {
    const Screen* screen = DefaultScreenOfDisplay(display);
    const int x = std::clamp(int(at.x), 0, WidthOfScreen(screen) - 1);
    const int y = std::clamp(int(at.y), 0, HeightOfScreen(screen) - 1);
    AskServerUntil([&] {
        Window root = 0, child = 0;
        int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
        unsigned mask = 0;
        // A pointer the server cannot tell of ends the wait.
        if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &windowX, &windowY,
                           &mask))
            return true;
        return rootX == x && rootY == y && (buttonMask == 0 || ((mask & buttonMask) != 0) == pressed);
    });
}

unsigned ButtonMask(int button) {
    return button >= 1 && button <= 5 ? unsigned(Button1Mask) << (button - 1) : 0u;
}

void FakeMotion(Display* display, CPoint at) {
    XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
    AwaitPointer(display, at);
}

void FakeButton(Display* display, CPoint at, int button, bool down) {
    XTestFakeButtonEvent(display, unsigned(button), down ? True : False, CurrentTime);
    AwaitPointer(display, at, ButtonMask(button), down);
}

// A marker the test sends through the server behind its input. The server writes a client's events in the order
// it makes them, and GDK reads and dispatches them in that order: once the program's loop has read the marker, it
// has dispatched every event the input made before it (a key typed, a click), however busy the machine.
struct Marker {
    Atom type = None;
    Window window = None;
    long sent = 0;
    long seen = 0;
};
Marker g_marker;

GdkFilterReturn SeeMarker(GdkXEvent* xevent, GdkEvent*, gpointer) {
    const auto* event = static_cast<const XEvent*>(xevent);
    if (event->type != ClientMessage || event->xclient.message_type != g_marker.type ||
        event->xclient.window != g_marker.window)
        return GDK_FILTER_CONTINUE;
    g_marker.seen = std::max(g_marker.seen, event->xclient.data.l[0]);
    return GDK_FILTER_REMOVE;
}

// The marker goes to a window of the test's own that is never shown: it stays when the input closes the window it
// went to, and no window manager or grab takes it.
bool SendMarker(Display* display) {
    if (g_marker.window == None) {
        XSetWindowAttributes attributes{};
        g_marker.type = XInternAtom(display, "_STITCHORA_TEST_INPUT_TAKEN", False);
        g_marker.window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, InputOnly,
                                        CopyFromParent, 0, &attributes);
        gdk_window_add_filter(nullptr, SeeMarker, nullptr);
    }
    if (g_marker.window == None)
        return false;
    XEvent marker{};
    marker.xclient.type = ClientMessage;
    marker.xclient.window = g_marker.window;
    marker.xclient.message_type = g_marker.type;
    marker.xclient.format = 32;
    marker.xclient.data.l[0] = ++g_marker.sent;
    // With no event mask the server hands the event to the window's maker: this connection, the program's.
    XSendEvent(display, g_marker.window, False, NoEventMask, &marker);
    XFlush(display);
    return true;
}

} // namespace

bool HasXInput() {
    Display* display = XDisplay();
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return display != nullptr && XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor);
}

CPoint ScreenPoint(wxWindow* window) {
    const wxSize size = window->GetClientSize();
    return ScreenPoint(window, CPoint(size.x / 2, size.y / 2));
}

CPoint ScreenPoint(wxWindow* window, CPoint client) {
    const wxPoint at = window->ClientToScreen(wxPoint(client.x, client.y));
    return CPoint(at.x, at.y);
}

void XMoveTo(CPoint screen) {
    Display* display = XDisplay();
    if (display == nullptr)
        return;
    FakeMotion(display, screen);
    AwaitInputTaken();
}

void XClickAt(CPoint screen, int button, KeyState keys) {
    Display* display = XDisplay();
    if (display == nullptr)
        return;
    if (keys.control)
        FakeKey(display, XK_Control_L, true);
    if (keys.shift)
        FakeKey(display, XK_Shift_L, true);
    FakeMotion(display, screen);
    AwaitInputTaken();
    FakeButton(display, screen, button, true);
    AwaitInputTaken();
    FakeButton(display, screen, button, false);
    if (keys.shift)
        FakeKey(display, XK_Shift_L, false);
    if (keys.control)
        FakeKey(display, XK_Control_L, false);
    AwaitInputTaken();
}

void XQuickClickAt(CPoint screen, int button, KeyState keys) {
    Display* display = XDisplay();
    if (display == nullptr)
        return;
    if (keys.control)
        FakeKey(display, XK_Control_L, true);
    if (keys.shift)
        FakeKey(display, XK_Shift_L, true);
    XTestFakeMotionEvent(display, -1, screen.x, screen.y, CurrentTime);
    XTestFakeButtonEvent(display, unsigned(button), True, CurrentTime);
    XTestFakeButtonEvent(display, unsigned(button), False, CurrentTime);
    if (keys.shift)
        FakeKey(display, XK_Shift_L, false);
    if (keys.control)
        FakeKey(display, XK_Control_L, false);
    AwaitInputTaken();
}

void XDoubleClickAt(CPoint screen) {
    Display* display = XDisplay();
    if (display == nullptr)
        return;
    FakeMotion(display, screen);
    AwaitInputTaken();
    for (int click = 0; click < 2; ++click) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    AwaitInputTaken();
}

void XDragTo(CPoint from, CPoint to, int steps, const std::function<void()>& eachStep) {
    Display* display = XDisplay();
    if (display == nullptr)
        return;
    FakeMotion(display, from);
    AwaitInputTaken();
    FakeButton(display, from, 1, true);
    AwaitInputTaken();
    steps = std::max(steps, 1);
    for (int step = 1; step <= steps; ++step) {
        FakeMotion(display, CPoint(from.x + (to.x - from.x) * step / steps, from.y + (to.y - from.y) * step / steps));
        AwaitInputTaken();
        if (eachStep)
            eachStep();
    }
    FakeButton(display, to, 1, false);
    AwaitInputTaken();
}

bool XFocusTopLevel(wxWindow* window) {
    Display* display = XDisplay();
    wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    if (display == nullptr || top == nullptr || top->GetHandle() == nullptr)
        return false;
    top->Raise();
    PumpEvents();
    // A window the window manager has just unmapped (a chooser closing) cannot take the focus: the server's
    // BadMatch would end the program, so it is caught and the window left without the keyboard.
    GdkWindow* gdk = gtk_widget_get_window(top->GetHandle());
    if (gdk == nullptr || !gdk_window_is_viewable(gdk))
        return false;
    gdk_x11_display_error_trap_push(gdk_window_get_display(gdk));
    XSetInputFocus(display, GDK_WINDOW_XID(gdk), RevertToParent, CurrentTime);
    const bool focused = gdk_x11_display_error_trap_pop(gdk_window_get_display(gdk)) == 0;
    AwaitInputTaken();
    return focused;
}

void XFocus(wxWindow* window) {
    if (!XFocusTopLevel(window))
        return;
    window->SetFocus();
    PumpEvents();
}

void XPressKey(int keyCode, KeyState keys) {
    Display* display = XDisplay();
    const KeySym sym = KeySymOf(keyCode);
    if (display == nullptr || sym == NoSymbol)
        return;
    // A character the key gives only with Shift held (capitals, most punctuation).
    const KeyCode code = XKeysymToKeycode(display, sym);
    const bool shifted = keys.shift || (code != 0 && XkbKeycodeToKeysym(display, code, 0, 0) != sym &&
                                        XkbKeycodeToKeysym(display, code, 0, 1) == sym);
    if (keys.control)
        FakeKey(display, XK_Control_L, true);
    if (keys.alt)
        FakeKey(display, XK_Alt_L, true);
    if (shifted)
        FakeKey(display, XK_Shift_L, true);
    FakeKey(display, sym, true);
    FakeKey(display, sym, false);
    if (shifted)
        FakeKey(display, XK_Shift_L, false);
    if (keys.alt)
        FakeKey(display, XK_Alt_L, false);
    if (keys.control)
        FakeKey(display, XK_Control_L, false);
    AwaitInputTaken();
}

namespace {

// The code points of UTF-8 text; a broken sequence gives U+FFFD.
std::vector<char32_t> CodePoints(const std::string& utf8) {
    std::vector<char32_t> points;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int more = lead < 0x80 ? 0 : lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
        if (more < 0 || i + size_t(more) >= utf8.size()) {
            points.push_back(0xfffd);
            ++i;
            continue;
        }
        char32_t point = more == 0 ? lead : lead & (0x3f >> more);
        for (int k = 1; k <= more; ++k)
            point = (point << 6) | (static_cast<unsigned char>(utf8[i + size_t(k)]) & 0x3f);
        points.push_back(point);
        i += size_t(more) + 1;
    }
    return points;
}

// A key of the keyboard's map that gives no symbol, highest first; 0 when every key gives one.
KeyCode SpareKeyCode(Display* display) {
    int min = 0, max = 0, perCode = 0;
    XDisplayKeycodes(display, &min, &max);
    KeySym* map = XGetKeyboardMapping(display, KeyCode(min), max - min + 1, &perCode);
    if (map == nullptr)
        return 0;
    KeyCode spare = 0;
    for (int code = max; code >= min && spare == 0; --code) {
        const KeySym* syms = map + (code - min) * perCode;
        if (std::all_of(syms, syms + perCode, [](KeySym s) { return s == NoSymbol; }))
            spare = KeyCode(code);
    }
    XFree(map);
    return spare;
}

// A character the keyboard's map has no key for (a Cyrillic letter on a Latin map) is typed as input methods type
// it: a spare key is bound to the character's symbol for the press and set free once the program has had it.
void TypeUnmapped(Display* display, char32_t point) {
    const KeySym sym = point < 0x100 ? KeySym(point) : KeySym(0x1000000 | point);
    const KeyCode code = SpareKeyCode(display);
    if (code == 0)
        return;
    KeySym bound[2] = {sym, sym};
    XChangeKeyboardMapping(display, code, 2, bound, 1);
    XSync(display, False);
    FakeKeyCode(display, code, true);
    FakeKeyCode(display, code, false);
    AwaitInputTaken();
    KeySym none[2] = {NoSymbol, NoSymbol};
    XChangeKeyboardMapping(display, code, 2, none, 1);
    AwaitInputTaken();
}

} // namespace

void XType(const std::string& text) {
    Display* display = XDisplay();
    if (display == nullptr)
        return;
    for (const char32_t point : CodePoints(text)) {
        if (point < 0x80)
            XPressKey(int(point));
        else
            TypeUnmapped(display, point);
    }
}

bool AwaitReachable(wxWindow* control, int milliseconds) {
    const auto reachable = [control] {
        if (control == nullptr || !control->IsShownOnScreen() || !IsOnScreen(control))
            return false;
        GtkWidget* widget = control->GetHandle();
        GtkWidget* top = widget != nullptr ? gtk_widget_get_toplevel(widget) : nullptr;
        GdkWindow* topWindow = top != nullptr ? gtk_widget_get_window(top) : nullptr;
        // Laid out: GTK has placed the window's content at the size the server gave the window.
        return topWindow != nullptr && gtk_widget_get_mapped(widget) &&
               gtk_widget_get_allocated_width(top) == gdk_window_get_width(topWindow) &&
               gtk_widget_get_allocated_height(top) == gdk_window_get_height(topWindow) &&
               gtk_widget_get_allocated_width(widget) > 1 && gtk_widget_get_allocated_height(widget) > 1;
    };
    return PumpUntil(reachable, milliseconds);
}

bool TypeThroughX(wxWindow* window, const std::string& text) {
    if (window == nullptr || !HasXInput())
        return false;
    XFocus(window);
    XType(text);
    return true;
}

bool AwaitInputTaken(int milliseconds) {
    Display* display = XDisplay();
    if (display == nullptr)
        return false;
    XSync(display, False);
    const bool sent = SendMarker(display);
    const long marker = g_marker.sent;
    InputSent();
    PumpEvents();
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (sent && g_marker.seen < marker) {
        if (std::chrono::steady_clock::now() > end) {
            ADD_FAILURE() << "the program did not take the input sent through the X server";
            return false;
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        if (XPending(display) == 0)
            poll(&connection, 1, 5);
        PumpEvents();
    }
    return sent;
}

bool PumpUntil(const std::function<bool()>& done, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return done();
        wxMilliSleep(10);
        PumpEvents();
    }
    return true;
}

COLORREF ScreenPixel(CPoint screen) {
    Display* display = XDisplay();
    if (display == nullptr)
        return CLR_INVALID;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes) || screen.x < 0 || screen.y < 0 ||
        screen.x >= attributes.width || screen.y >= attributes.height)
        return CLR_INVALID;
    XImage* image = XGetImage(display, root, screen.x, screen.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return CLR_INVALID;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    const auto channel = [&](unsigned long mask) {
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<BYTE>(mask == 0 ? 0 : ((pixel >> shift) & mask) * 255 / mask);
    };
    const COLORREF colour = RGB(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
    XDestroyImage(image);
    return colour;
}

namespace {

// The server is asked, not GTK: a window GTK counts as hidden may stand on the screen until its unmap reaches the
// server, and what the server holds is what the user sees.
bool ViewableOnServer(GdkWindow* window) {
    Display* display = XDisplay();
    XWindowAttributes attributes;
    return display != nullptr && window != nullptr && GDK_IS_X11_WINDOW(window) &&
           XGetWindowAttributes(display, GDK_WINDOW_XID(window), &attributes) && attributes.map_state == IsViewable;
}

} // namespace

bool IsTooltipShown() {
    GList* windows = gtk_window_list_toplevels();
    bool shown = false;
    for (GList* w = windows; w != nullptr; w = w->next) {
        GtkWindow* window = GTK_WINDOW(w->data);
        if (gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_TOOLTIP &&
            ViewableOnServer(gtk_widget_get_window(GTK_WIDGET(window))))
            shown = true;
    }
    g_list_free(windows);
    return shown;
}

bool TipShowsAfterANudge(CPoint onControl) {
    bool seen = IsTooltipShown();
    XMoveTo(CPoint(onControl.x + 1, onControl.y + 1));
    XSync(gdk_x11_display_get_xdisplay(gdk_display_get_default()), False);
    PumpUntil([&] {
        seen = seen || IsTooltipShown();
        return !gdk_events_pending();
    });
    bool due = false;
    g_timeout_add(1000, [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
    }, &due);
    PumpUntil([&] {
        seen = seen || IsTooltipShown();
        return due;
    });
    PumpEvents();
    return seen || IsTooltipShown();
}

bool IsOnScreen(wxWindow* window) {
    wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    return widget != nullptr && ViewableOnServer(gtk_widget_get_window(widget));
}

bool IsTopmostAt(wxWindow* window, CPoint screen) {
    Display* display = XDisplay();
    wxWindow* top = window != nullptr ? wxGetTopLevelParent(window) : nullptr;
    GtkWidget* widget = top != nullptr ? top->GetHandle() : nullptr;
    GdkWindow* gdk = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    if (display == nullptr || gdk == nullptr || !GDK_IS_X11_WINDOW(gdk))
        return false;
    // Down from the root through the windows stacked highest at the point; a window manager's frame stands
    // between the root and the program's own window.
    const ::Window wanted = GDK_WINDOW_XID(gdk);
    ::Window from = DefaultRootWindow(display);
    for (int depth = 0; depth < 16; ++depth) {
        ::Window child = 0;
        int childX = 0, childY = 0;
        if (!XTranslateCoordinates(display, DefaultRootWindow(display), from, screen.x, screen.y, &childX, &childY,
                                   &child) ||
            child == 0)
            return false;
        if (child == wanted)
            return true;
        from = child;
    }
    return false;
}

namespace {

GtkWidget* ShownPopupMenu() {
    GList* tops = gtk_window_list_toplevels();
    GtkWidget* found = nullptr;
    for (GList* l = tops; l != nullptr && found == nullptr; l = l->next) {
        GtkWidget* top = GTK_WIDGET(l->data);
        if (!gtk_widget_get_mapped(top) || gtk_window_get_window_type(GTK_WINDOW(top)) != GTK_WINDOW_POPUP)
            continue;
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(top));
        if (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(child))
            found = child;
    }
    g_list_free(tops);
    return found;
}

} // namespace

bool IsPopupMenuShown() {
    return ShownPopupMenu() != nullptr;
}

std::vector<MenuItemOnScreen> ShownPopupMenuItems() {
    std::vector<MenuItemOnScreen> items;
    GtkWidget* menu = ShownPopupMenu();
    if (menu == nullptr)
        return items;
    GtkWidget* top = gtk_widget_get_toplevel(menu);
    gint ox = 0, oy = 0;
    gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
    GList* children = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* l = children; l != nullptr; l = l->next) {
        GtkWidget* widget = GTK_WIDGET(l->data);
        if (!GTK_IS_MENU_ITEM(widget) || GTK_IS_SEPARATOR_MENU_ITEM(widget))
            continue;
        MenuItemOnScreen item;
        const gchar* label = gtk_menu_item_get_label(GTK_MENU_ITEM(widget));
        item.text = label != nullptr ? label : "";
        item.enabled = gtk_widget_is_sensitive(widget) != FALSE;
        GtkAllocation a;
        gtk_widget_get_allocation(widget, &a);
        gint x = 0, y = 0;
        gtk_widget_translate_coordinates(widget, top, a.width / 2, a.height / 2, &x, &y);
        item.centre = CPoint(ox + x, oy + y);
        items.push_back(item);
    }
    g_list_free(children);
    return items;
}

void CancelShownPopupMenu() {
    if (GtkWidget* menu = ShownPopupMenu())
        gtk_menu_shell_cancel(GTK_MENU_SHELL(menu));
}

bool XPickListEntry(wxWindow* box, int index) {
    const wxSize size = box->GetClientSize();
    XFocus(box);
    XQuickClickAt(ScreenPoint(box, CPoint(size.x - 6, size.y / 2)));
    if (!PumpUntil([] { return !ShownPopupMenuItems().empty(); }, 8000))
        return false;
    PumpEvents();
    const std::vector<MenuItemOnScreen> items = ShownPopupMenuItems();
    const bool found = index >= 0 && index < int(items.size());
    if (found)
        XClickAt(items[size_t(index)].centre);
    const bool closed = found && PumpUntil([] { return !IsPopupMenuShown(); }, 8000);
    // A list left open is closed all the same, so the test never waits for a person.
    CancelShownPopupMenu();
    PumpEvents();
    return closed;
}

namespace {

// A scrolled window's own bar (wxHORIZONTAL or wxVERTICAL); null when the window is no scrolled window.
GtkWidget* ScrollBarOf(wxWindow* window, int orientation) {
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    if (widget == nullptr || !GTK_IS_SCROLLED_WINDOW(widget))
        return nullptr;
    GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(widget);
    return orientation == wxHORIZONTAL ? gtk_scrolled_window_get_hscrollbar(scrolled)
                                       : gtk_scrolled_window_get_vscrollbar(scrolled);
}

} // namespace

CPoint ScrollThumbCentre(wxWindow* window, int orientation) {
    GtkWidget* bar = ScrollBarOf(window, orientation);
    if (bar == nullptr || !gtk_widget_get_mapped(bar))
        return CPoint(-1, -1);
    int start = 0, end = 0;
    gtk_range_get_slider_range(GTK_RANGE(bar), &start, &end);
    GtkAllocation a;
    gtk_widget_get_allocation(bar, &a);
    const bool horizontal = orientation == wxHORIZONTAL;
    GtkWidget* top = gtk_widget_get_toplevel(bar);
    int x = 0, y = 0, ox = 0, oy = 0;
    gtk_widget_translate_coordinates(bar, top, horizontal ? (start + end) / 2 : a.width / 2,
                                     horizontal ? a.height / 2 : (start + end) / 2, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(top), &ox, &oy);
    return CPoint(ox + x, oy + y);
}

CPoint XPointAtScrollThumb(wxWindow* window, int orientation) {
    const CPoint first = ScrollThumbCentre(window, orientation);
    if (first.x < 0)
        return first;
    // A hand comes to the bar over the window: GTK shows the bar on the pointer's moves inside, not on its arrival.
    XMoveTo(orientation == wxHORIZONTAL ? CPoint(first.x, first.y - 20) : CPoint(first.x - 20, first.y));
    XMoveTo(first);
    GtkWidget* bar = ScrollBarOf(window, orientation);
    // An overlay bar has a window of its own, shown while the bar is; a classic bar is always there.
    const bool shown = PumpUntil([&] {
        GdkWindow* own = gtk_widget_get_window(bar);
        return own != nullptr && gdk_window_is_viewable(own);
    });
    return shown ? ScrollThumbCentre(window, orientation) : CPoint(-1, -1);
}

void XClickButton(wxWindow* button) {
    if (button == nullptr)
        return;
    // Where to go is taken first: the click may close the window and take the button with it.
    const CPoint away = ScreenPoint(wxGetTopLevelParent(button), CPoint(2, 2));
    XClickAt(ScreenPoint(button));
    XMoveTo(away);
}

} // namespace platform::uitest
