#include "platform/ui/FrameWnd.h"

#include "platform/ui/CommandIds.h"
#include "platform/ui/WxCast.h"
#include "platform/ui/WxString.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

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

} // namespace

CFrameWnd::CFrameWnd(wxWindow* parent, const CString& title, const wxPoint& pos, const wxSize& size, long style)
    : wxFrame(parent, wxID_ANY, platform::ToWx(title), pos, size, style) {
    Bind(wxEVT_MENU, &CFrameWnd::OnCommandEvent, this);
    Bind(wxEVT_BUTTON, &CFrameWnd::OnCommandEvent, this);
    Bind(wxEVT_UPDATE_UI, &CFrameWnd::OnUpdateUI, this);
}

void CFrameWnd::ShowMaximized(const CRect& screen, const CRect& normal) {
    SetSize(screen.left, screen.top, screen.Width(), screen.Height());
    Show();
    Maximize(true);
    // Under a window manager that reports its frame, wx maps the window only once the frame is known, and GTK
    // maps a window it has to maximise at the size its X window has then: the sliver wx realised it at. The window
    // manager keeps that size as the one to restore to, so the X window takes the normal size before it is mapped.
    GdkWindow* window = GetHandle() != nullptr ? gtk_widget_get_window(GetHandle()) : nullptr;
    if (window != nullptr && !gdk_window_is_visible(window))
        gdk_window_move_resize(window, normal.left, normal.top, normal.Width(), normal.Height());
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
