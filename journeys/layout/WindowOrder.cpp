/*
 * Asks the X server how the window manager has stacked, framed and focused the windows on the
 * screen, and turns the answers into findings in words. ReadStacking takes a snapshot, bottom to
 * top, and CheckOpened judges one window by its place in that list without asking the server
 * again. The snapshot ages: once a window moves, opens or closes, it has to be read anew, also for
 * the functions that find title bar buttons from a snapshot's frame. CFrameWatch works apart from
 * it, on its own connection, and has to exist before the window in question opens, since it learns
 * from events alone.
 */
#include "journeys/layout/WindowOrder.h"

#include "foundation/Placement.h"
#include "platform/ui/testing/XInput.h"

#include <wx/window.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>

namespace windoworder {
namespace {

Display* XDisplay() {
    return gdk_x11_get_default_xdisplay();
}

// A property of 32-bit items (windows, cardinals); empty when the window lacks it or went.
std::vector<unsigned long> LongsOf(Display* display, Window window, const char* name, Atom type) {
    std::vector<unsigned long> values;
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, rest = 0;
    unsigned char* data = nullptr;
    // The length 4096 counts 32-bit units, so at most 4096 items are read. Xlib hands format 32
    // items over as C longs, eight bytes each on 64-bit Linux, which is why the data is read as
    // unsigned long and not as a 32-bit type.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 4096, False, type, &actual, &format,
                           &items, &rest, &data) == Success &&
        format == 32 && data != nullptr) {
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        values.assign(longs, longs + items);
    }
    // Xlib allocates the buffer, and it may do so even when the type or format was not the one
    // asked for, so it is freed outside the test above.
    if (data != nullptr)
        XFree(data);
    return values;
}

// Reads the UTF-8 title, at most 4096 bytes of it (1024 units of four). A window without the
// property gives an empty title.
std::string TitleOf(Display* display, Window window) {
    Atom actual = 0;
    int format = 0;
    unsigned long items = 0, rest = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                           XInternAtom(display, "UTF8_STRING", False), &actual, &format, &items, &rest,
                           &data) == Success &&
        format == 8 && data != nullptr)
        title.assign(reinterpret_cast<const char*>(data), items);
    if (data != nullptr)
        XFree(data);
    return title;
}

// Fills one entry of the snapshot. The window may go between two of these requests, so
// ReadStacking calls this inside its error trap, and an answer that fails leaves its part of the
// entry unfilled.
Client ReadClient(Display* display, Window window) {
    Client client;
    client.window = window;
    client.title = TitleOf(display, window);
    Window owner = 0;
    // A window transient for the root belongs to no particular window, so it counts as having no
    // owner.
    if (XGetTransientForHint(display, window, &owner) && owner != DefaultRootWindow(display))
        client.owner = owner;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes)) {
        client.viewable = attributes.map_state == IsViewable;
        int x = 0, y = 0;
        Window child = 0;
        // The window manager puts the client inside a frame, so the x and y of its attributes are
        // relative to that frame. Translating the client's own corner gives screen coordinates
        // instead.
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        client.frame = CRect(x, y, x + attributes.width, y + attributes.height);
    }
    // left, right, top, bottom
    const std::vector<unsigned long> extents = LongsOf(display, window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    // Grows the client area to the outer frame; the property's order differs from the rectangle's,
    // hence the indexes 0, 2, 1, 3. A 400x300 client at (100,100) with extents 1, 1, 20, 5 becomes
    // 402x325 at (99,80).
    if (extents.size() == 4)
        client.frame.InflateRect(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
    const std::vector<unsigned long> pid = LongsOf(display, window, "_NET_WM_PID", XA_CARDINAL);
    client.pid = pid.empty() ? 0 : int(pid[0]);
    return client;
}

// The main window's title bar and menu bar, where no tool window goes.
constexpr int kTitleAndMenus = 60;

// The comparisons are strict, so windows that merely touch do not overlap: one ending at x = 100
// and another starting at x = 100 stand side by side.
bool Intersect(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Quoted(const Client& client) {
    return "\"" + client.title + "\"";
}

// Gives a rectangle as text for the findings, such as "402x325 at (99,80)".
std::string Place(const CRect& r) {
    return std::to_string(r.Width()) + "x" + std::to_string(r.Height()) + " at (" + std::to_string(r.left) + "," +
           std::to_string(r.top) + ")";
}

} // namespace

std::vector<Client> ReadStacking() {
    Display* display = XDisplay();
    std::vector<Client> stack;
    if (display == nullptr)
        return stack;
    // Sends the requests still waiting and lets the server handle them, so that the list is not
    // read ahead of the program's own earlier calls.
    XSync(display, False);
    GdkDisplay* gdk = gdk_display_get_default();
    // A window on the list can be destroyed before its properties are read. The trap keeps that X
    // error from ending the program, and push and pop have to stay paired.
    gdk_x11_display_error_trap_push(gdk);
    for (unsigned long window :
         LongsOf(display, DefaultRootWindow(display), "_NET_CLIENT_LIST_STACKING", XA_WINDOW))
        stack.push_back(ReadClient(display, Window(window)));
    gdk_x11_display_error_trap_pop_ignored(gdk);
    return stack;
}

// The pointer leads into the given vector, so it holds only while that vector lives unchanged.
const Client* Find(const std::vector<Client>& stack, unsigned long window) {
    for (const Client& client : stack)
        if (client.window == window)
            return &client;
    return nullptr;
}

// Gives 0 until GTK has realized the widget, because it has no GDK window before then, and 0 as
// well for a null window.
unsigned long XWindowOf(wxWindow* window) {
    GtkWidget* widget = window != nullptr ? window->GetHandle() : nullptr;
    GdkWindow* gdk = widget != nullptr ? gtk_widget_get_window(widget) : nullptr;
    return gdk != nullptr && GDK_IS_X11_WINDOW(gdk) ? gdk_x11_window_get_xid(gdk) : 0;
}

// Returns one sentence for each rule the opened window breaks, and an empty list when it breaks
// none. A window missing from the stack ends the check at once; the other findings can add up.
std::vector<std::string> CheckOpened(const std::vector<Client>& stack, unsigned long opened,
                                     const std::vector<unsigned long>& tools, const CSize& screen,
                                     const CRect& design) {
    // The position in the stack doubles as height: a larger index is nearer the front, and -1
    // means not managed.
    const auto at = [&](unsigned long window) {
        const auto it = std::find_if(stack.begin(), stack.end(), [&](const Client& c) { return c.window == window; });
        return it == stack.end() ? -1 : int(it - stack.begin());
    };
    const int index = at(opened);
    if (index < 0)
        return {"not managed by the window manager: never shown"};
    const Client& window = stack[size_t(index)];
    std::vector<std::string> findings;
    if (!window.viewable)
        findings.push_back("not shown");
    const CRect& f = window.frame;
    // Right and bottom lie just past the last pixel, so a frame whose right edge is 1920 still
    // fits a screen 1920 wide.
    if (f.left < 0 || f.top < 0 || f.right > screen.cx || f.bottom > screen.cy)
        findings.push_back("leaves the screen: " + Place(f));
    if (window.owner == 0) {
        findings.push_back("has no owner: nothing keeps it above the window it belongs to, nor closes it with it");
    } else if (const int owner = at(window.owner); owner < 0) {
        findings.push_back("its owner is not shown");
    } else if (owner > index) {
        findings.push_back("under its owner " + Quoted(stack[size_t(owner)]));
    }
    // Its owners stand under it by right; the tool windows beside the pane must stay in sight.
    std::vector<unsigned long> owners;
    // Climbs from owner to owner. It ends at a window without an owner, at one missing from the
    // stack, or at one already met, so a ring of owners cannot loop for ever.
    for (unsigned long o = window.owner; o != 0 && std::find(owners.begin(), owners.end(), o) == owners.end();) {
        owners.push_back(o);
        const Client* client = Find(stack, o);
        o = client != nullptr ? client->owner : 0;
    }
    std::vector<CRect> open;
    std::vector<const Client*> covered;
    for (unsigned long tool : tools) {
        const int other = at(tool);
        if (tool == opened || other < 0 || !stack[size_t(other)].viewable ||
            std::find(owners.begin(), owners.end(), tool) != owners.end())
            continue;
        // Each visible tool window takes up room, but only one lower in the stack can be covered;
        // a tool window above the opened one is left out of the second list.
        open.push_back(stack[size_t(other)].frame);
        if (other < index && Intersect(f, stack[size_t(other)].frame))
            covered.push_back(&stack[size_t(other)]);
    }
    // Over another only where the screen below the main window's title bar and menus had room for it elsewhere.
    const Client* main = owners.empty() ? nullptr : Find(stack, owners.back());
    const int top = main != nullptr ? main->frame.top + kTitleAndMenus : 0;
    const CRect room = PlaceClearOf(f, open, CRect(0, top, screen.cx, screen.cy));
    // The proposed place is tested again: if it still meets a tool window, the screen counts as
    // full and covering one is excused.
    const bool crowded = std::any_of(open.begin(), open.end(), [&](const CRect& o) { return Intersect(room, o); });
    for (const Client* other : covered)
        if (!crowded)
            findings.push_back("covers the tool window " + Quoted(*other) + " (" + Place(f) + " over " +
                               Place(other->frame) + ")");
    // Over the design only where there was no room clear of it and of the others.
    if (!design.IsRectEmpty() && Intersect(f, design)) {
        // Here the place has to be clear of the design as well as the tool windows, so a window
        // may pass the test above and still be reported here, or the reverse.
        std::vector<CRect> kept = open;
        kept.push_back(design);
        const CRect clear = PlaceClearOf(f, kept, CRect(0, top, screen.cx, screen.cy));
        if (std::none_of(kept.begin(), kept.end(), [&](const CRect& o) { return Intersect(clear, o); }))
            findings.push_back("covers the design " + Place(design) + " (" + Place(f) +
                               ") while the screen had room clear of it at " + Place(clear));
    }
    return findings;
}

// Estimates the point from the frame's sizes alone. With the frame's right edge at 501, its top at
// 80, a right border of 1 and a title bar of 20, it gives (490,90). Without extents it assumes
// those same two sizes, 1 and 20.
CPoint CloseButtonPoint(const Client& client) {
    Display* display = XDisplay();
    const std::vector<unsigned long> extents =
        display != nullptr ? LongsOf(display, Window(client.window), "_NET_FRAME_EXTENTS", XA_CARDINAL)
                           : std::vector<unsigned long>{};
    const int title = extents.size() == 4 ? int(extents[2]) : 20;
    const int right = extents.size() == 4 ? int(extents[1]) : 1;
    // The button is about as wide as the title bar is high, its inner edge a few pixels off the frame's.
    return CPoint(client.frame.right - right - title / 2, client.frame.top + title / 2);
}

namespace {

// The children of an X window, bottom to top; none when it went.
std::vector<Window> ChildrenOf(Display* display, Window window) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    std::vector<Window> found;
    if (XQueryTree(display, window, &root, &parent, &children, &count) && children != nullptr)
        found.assign(children, children + count);
    if (children != nullptr)
        XFree(children);
    return found;
}

// The window manager's frame around a client: its ancestor just below the root.
Window FrameOf(Display* display, Window window) {
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        if (children != nullptr)
            XFree(children);
        // A parent of 0 means the window is the root itself, which has nothing above it to climb
        // to.
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

} // namespace

bool HasFocus(const Client& client) {
    Display* display = XDisplay();
    if (display == nullptr)
        return false;
    GdkDisplay* gdk = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdk);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // The keyboard focus may rest on a window nested inside the client, so the frames around both
    // are compared and not the windows themselves. None and PointerRoot are special values, not
    // windows, and are ruled out before the climb.
    const bool has = focus != None && focus != PointerRoot &&
                     FrameOf(display, focus) == FrameOf(display, Window(client.window));
    gdk_x11_display_error_trap_pop_ignored(gdk);
    return has;
}

// Finds the button by looking at the windows inside the frame; fromRight 0 is the rightmost one.
// It gives (-1,-1) when there is no such button. The buttons' places are read now but compared
// with the snapshot's frame, so the window must not have moved since.
CPoint TitleButtonPoint(const Client& client, int fromRight) {
    Display* display = XDisplay();
    if (display == nullptr)
        return CPoint(-1, -1);
    XSync(display, False);
    GdkDisplay* gdk = gdk_display_get_default();
    gdk_x11_display_error_trap_push(gdk);
    const std::vector<unsigned long> extents =
        LongsOf(display, Window(client.window), "_NET_FRAME_EXTENTS", XA_CARDINAL);
    const int titleBottom = client.frame.top + (extents.size() == 4 ? int(extents[2]) : 20);
    // openbox draws each button as a square window of its own inside the title bar; the window's icon is the
    // only other square there, at the left end.
    std::vector<CRect> buttons;
    std::vector<Window> pending = ChildrenOf(display, FrameOf(display, Window(client.window)));
    // The list grows while it is walked, which is why the loop goes by index: an iterator would be
    // invalidated by push_back. Skipping the client also keeps its whole content out of the
    // search.
    for (size_t i = 0; i < pending.size(); ++i) {
        const Window window = pending[i];
        if (window == Window(client.window))
            continue;
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
            continue;
        int x = 0, y = 0;
        Window child = 0;
        XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
        const CRect place(x, y, x + attributes.width, y + attributes.height);
        // Keeps squares of at least 6 pixels that end within the title bar and lie in the right
        // half of the frame; the last condition drops the icon.
        if (attributes.width == attributes.height && attributes.width >= 6 && place.bottom <= titleBottom &&
            place.CenterPoint().x > client.frame.CenterPoint().x)
            buttons.push_back(place);
        for (Window grandchild : ChildrenOf(display, window))
            pending.push_back(grandchild);
    }
    gdk_x11_display_error_trap_pop_ignored(gdk);
    std::sort(buttons.begin(), buttons.end(), [](const CRect& a, const CRect& b) { return a.left > b.left; });
    if (fromRight < 0 || size_t(fromRight) >= buttons.size())
        return CPoint(-1, -1);
    return buttons[size_t(fromRight)].CenterPoint();
}

bool WaitUntilManaged(wxWindow* window, int milliseconds) {
    return platform::uitest::PumpUntil(
        [&] {
            // The id is asked for on every round, as the window may be realized only while events
            // are pumped.
            const unsigned long id = XWindowOf(window);
            const std::vector<Client> stack = ReadStacking();
            const Client* client = id != 0 ? Find(stack, id) : nullptr;
            return client != nullptr && client->viewable;
        },
        milliseconds);
}

namespace {

// The title of a frame's client: the first window under the frame that has one.
std::string ClientTitleUnder(Display* display, Window frame) {
    // Searches level by level from the frame itself downwards, so a title nearer the frame wins
    // over one deeper inside.
    std::vector<Window> pending{frame};
    for (size_t i = 0; i < pending.size(); ++i) {
        if (std::string title = TitleOf(display, pending[i]); !title.empty())
            return title;
        for (Window child : ChildrenOf(display, pending[i]))
            pending.push_back(child);
    }
    return {};
}

} // namespace

CFrameWatch::CFrameWatch() {
    // A connection of its own has its own event queue and event mask, so watching the root neither
    // takes events from GDK nor changes what GDK selected. The display's name comes from GDK,
    // which has to be running by now.
    Display* display = XOpenDisplay(DisplayString(XDisplay()));
    m_display = display;
    if (display != nullptr) {
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        // Makes sure the server has the selection before the constructor returns, so that a window
        // opened right after it is already watched.
        XSync(display, False);
    }
}

CFrameWatch::~CFrameWatch() {
    if (m_display != nullptr)
        XCloseDisplay(static_cast<Display*>(m_display));
}

void CFrameWatch::Read() {
    auto* display = static_cast<Display*>(m_display);
    if (display == nullptr)
        return;
    // Brings in the events the server has sent so far; False keeps them in the queue for the loop
    // below.
    XSync(display, False);
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify) {
            const XCreateWindowEvent& e = event.xcreatewindow;
            m_now[e.window] = CRect(e.x, e.y, e.x + e.width, e.y + e.height);
        } else if (event.type == ConfigureNotify) {
            const XConfigureEvent& e = event.xconfigure;
            m_now[e.window] = CRect(e.x, e.y, e.x + e.width, e.y + e.height);
        } else if (event.type == MapNotify && !event.xmap.override_redirect) {
            // Stores a copy of the rectangle as it is at the moment of mapping. A frame configured
            // to (300,200), mapped and then moved to (500,200) stays recorded at (300,200).
            // Windows that bypass the window manager, such as menus and tooltips, are skipped.
            m_mapped.emplace_back(event.xmap.window, m_now[event.xmap.window]);
        }
    }
}

// Gives the place where the earliest mapped frame with this exact title first appeared, or
// nothing. Titles are looked up now, not at mapping, so the window still has to exist when this is
// called.
std::optional<CRect> CFrameWatch::FirstShown(const std::string& title) {
    Read();
    auto* display = static_cast<Display*>(m_display);
    if (display == nullptr)
        return std::nullopt;
    // A frame mapped and gone since has nothing under it any more.
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    std::optional<CRect> found;
    for (const auto& [frame, rect] : m_mapped)
        if (ClientTitleUnder(display, Window(frame)) == title) {
            found = rect;
            break;
        }
    // Any error still on its way has to arrive while the silent handler is in place. The handler
    // is shared by the whole process, so the previous one is put back straight after.
    XSync(display, False);
    XSetErrorHandler(previous);
    return found;
}

} // namespace windoworder
