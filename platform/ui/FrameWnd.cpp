#include "platform/ui/FrameWnd.h"

#include "platform/ui/CommandIds.h"
#include "platform/ui/WxCast.h"
#include "platform/ui/WxString.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace {

// wx refuses to check a menu item or tool that is not checkable.
bool CanCheck(wxObject* source, int wxId) {
    if (auto* menu = platform::WxKindOf<wxMenu>(source)) {
        const wxMenuItem* item = menu->FindItem(wxId);
        return item && item->IsCheckable();
    }
    if (auto* toolbar = platform::WxKindOf<wxToolBar>(source)) {
        const wxToolBarToolBase* tool = toolbar->FindById(wxId);
        return tool && tool->CanBeToggled();
    }
    return true;
}

void ShowCmdUI(const CCmdUI& cmdUI, wxUpdateUIEvent& event) {
    if (const auto enabled = cmdUI.Enabled())
        event.Enable(*enabled);
    if (const auto check = cmdUI.Check(); check && CanCheck(event.GetEventObject(), event.GetId()))
        event.Check(*check != 0);
    if (const auto& text = cmdUI.Text())
        event.SetText(platform::ToWx(*text));
}

constexpr const char* kNormalKey = "stitchora-normal-rect";

// Before wx maps a frame it waits for the window manager's _NET_FRAME_EXTENTS; this filter sees that property
// first and makes the still unmapped X window the normal rectangle less the frame.
GdkFilterReturn TakeFrameOffNormal(GdkXEvent* xevent, GdkEvent*, gpointer data) {
    auto* window = static_cast<GdkWindow*>(data);
    const XEvent* event = static_cast<const XEvent*>(xevent);
    Display* display = GDK_WINDOW_XDISPLAY(window);
    if (event->type != PropertyNotify || event->xproperty.atom != XInternAtom(display, "_NET_FRAME_EXTENTS", False))
        return GDK_FILTER_CONTINUE;
    gdk_window_remove_filter(window, TakeFrameOffNormal, data);
    const auto* normal = static_cast<const CRect*>(g_object_get_data(G_OBJECT(window), kNormalKey));
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, rest = 0;
    unsigned char* bytes = nullptr;
    gdk_x11_display_error_trap_push(gdk_window_get_display(window));
    const bool read = XGetWindowProperty(display, GDK_WINDOW_XID(window), event->xproperty.atom, 0, 4, False,
                                         XA_CARDINAL, &type, &format, &count, &rest, &bytes) == Success;
    gdk_x11_display_error_trap_pop_ignored(gdk_window_get_display(window));
    if (read && bytes != nullptr && format == 32 && count == 4 && normal != nullptr &&
        !gdk_window_is_visible(window)) {
        const auto* sides = reinterpret_cast<const long*>(bytes); // left, right, top, bottom
        const int width = std::max(1L, normal->Width() - sides[0] - sides[1]);
        const int height = std::max(1L, normal->Height() - sides[2] - sides[3]);
        gdk_window_move_resize(window, normal->left, normal->top, width, height);
    }
    if (bytes != nullptr)
        XFree(bytes);
    return GDK_FILTER_CONTINUE;
}

} // namespace

CFrameWnd::CFrameWnd(wxWindow* parent, const CString& title, const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(parent, wxID_ANY, platform::ToWx(title), pos, size, style) {
    Bind(wxEVT_MENU, &CFrameWnd::OnCommandEvent, this);
    Bind(wxEVT_BUTTON, &CFrameWnd::OnCommandEvent, this);
    Bind(wxEVT_UPDATE_UI, &CFrameWnd::OnUpdateUI, this);
    // Every place and size the window takes in its normal state is noted: maximised, the restore button goes
    // back to the last one, and the programs keep it for their next start.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        NoteNormalRect();
    });
    Bind(wxEVT_MOVE, [this](wxMoveEvent& event) {
        event.Skip();
        NoteNormalRect();
    });
}

void CFrameWnd::NoteNormalRect() {
    // Before the window is mapped it has no place of its own yet (wx shows a frame only once the window
    // manager has told its frame).
    GdkWindow* window = GetHandle() != nullptr ? gtk_widget_get_window(GetHandle()) : nullptr;
    if (window == nullptr || !gdk_window_is_viewable(window) || IsMaximized() || IsIconized() || IsFullScreen() ||
        m_startingMaximized)
        return;
    const wxRect rect = GetScreenRect();
    m_normal = CRect(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1);
}

CRect CFrameWnd::GetRectToKeep() const {
    if ((IsMaximized() || IsIconized() || IsFullScreen()) && !m_normal.IsRectEmpty())
        return m_normal;
    const wxRect rect = GetScreenRect();
    return CRect(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1);
}

void CFrameWnd::ShowMaximized(const CRect& screen, const CRect& normal) {
    SetSize(screen.left, screen.top, screen.Width(), screen.Height());
    Show();
    Maximize(true);
    m_normal = normal;
    // Mapped at the screen's size, the window is told so before the window manager says it is maximised: until
    // the user first leaves the maximised state, its normal rectangle is the one given.
    m_startingMaximized = true;
    g_signal_connect(GetHandle(), "window-state-event", G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event,
                                                                         gpointer frame) -> gboolean {
                         if ((event->changed_mask & GDK_WINDOW_STATE_MAXIMIZED) != 0 &&
                             (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) == 0)
                             static_cast<CFrameWnd*>(frame)->m_startingMaximized = false;
                         return FALSE;
                     }),
                     this);
    // Under a window manager that reports its frame, wx maps the window only once the frame is known, and GTK
    // maps a window it has to maximise at the size its X window has then: the sliver wx realised it at. The window
    // manager keeps that size as the one to restore to, so the X window takes the normal size before it is mapped,
    // and the frame's own size is taken off it once the window manager has told it.
    GdkWindow* window = GetHandle() != nullptr ? gtk_widget_get_window(GetHandle()) : nullptr;
    if (window != nullptr && !gdk_window_is_visible(window)) {
        gdk_window_move_resize(window, normal.left, normal.top, normal.Width(), normal.Height());
        g_object_set_data_full(G_OBJECT(window), kNormalKey, new CRect(normal),
                               [](gpointer rect) { delete static_cast<CRect*>(rect); });
        gdk_window_add_filter(window, TakeFrameOffNormal, window);
    }
}

void CFrameWnd::OnCommandEvent(wxCommandEvent& event) {
    const UINT id = platform::CommandIdOfWx(event.GetId());
    if (id == 0 || !m_commands.Execute(id))
        event.Skip();
}

void CFrameWnd::OnUpdateUI(wxUpdateUIEvent& event) {
    const UINT id = platform::CommandIdOfWx(event.GetId());
    if (id == 0) {
        event.Skip();
        return;
    }
    wxObject* source = event.GetEventObject();
    // Menu items and tool buttons without a handler are greyed; other windows keep their state.
    const bool bar = platform::WxKindOf<wxMenu>(source) || platform::WxKindOf<wxToolBar>(source);
    CCmdUI cmdUI(id);
    cmdUI.DoUpdate(m_commands, bar ? TRUE : FALSE);
    if (!cmdUI.Enabled() && !cmdUI.Check() && !cmdUI.Text()) {
        event.Skip();
        return;
    }
    ShowCmdUI(cmdUI, event);
}
