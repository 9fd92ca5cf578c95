/*
 * Gives the owner-drawn buttons their window behaviour: mouse, focus, hover and enable changes
 * become state here, and PaintClient hands that state to the face to draw. A press sets m_pressed,
 * and the release turns it into a wxEVT_BUTTON if the pointer is still inside. The wx update pass
 * comes in through DoUpdateWindowUI, which keeps the enabled and checked looks in line with the
 * command.
 */
#include "controls/ui/ButtonWindows.h"

#include "platform/CodePage.h"
#include "platform/ui/Messages.h"

CButtonWindow::CButtonWindow(wxWindow* parent, int controlId, const CString& caption, const wxPoint& pos,
                             const wxSize& size, bool tracksHover, UINT hoverMessage)
    : CPaintedWindow(parent, controlId, pos, size), m_caption(caption), m_tracksHover(tracksHover),
      m_hoverMessage(hoverMessage) {
    SetLabel(wxString::FromUTF8(platform::Cp1251ToUtf8(caption)));
    m_tracker.Reset();
    if (m_tracksHover)
        m_tracker.Attach([this] { Invalidate(); }, CHoverTracker::kInvalidateOwner);
    Bind(wxEVT_LEFT_DOWN, &CButtonWindow::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click and not as a press, so without
    // this binding every other fast click would be lost.
    Bind(wxEVT_LEFT_DCLICK, &CButtonWindow::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CButtonWindow::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CButtonWindow::OnMotion, this);
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& e) {
        if (m_tracksHover)
            m_tracker.OnMouseMove();
        e.Skip();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        if (m_tracksHover && m_tracker.IsHovering())
            m_tracker.OnMouseLeave();
        e.Skip();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
        Invalidate();
        e.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
        Invalidate();
        e.Skip();
    });
}

void CButtonWindow::SetLabel(const wxString& label) {
    // The caption is kept in code page 1251 for the face to draw, while wx keeps its own label.
    m_caption = platform::Utf8ToCp1251(label.utf8_string());
    CPaintedWindow::SetLabel(label);
    Invalidate();
}

bool CButtonWindow::Enable(bool enable) {
    const bool changed = CPaintedWindow::Enable(enable);
    Invalidate();
    return changed;
}

void CButtonWindow::PaintClient(CDC* dc, const CRect& client) {
    UINT state = 0;
    if (m_pressed)
        state |= ODS_SELECTED;
    if (!IsEnabled())
        state |= ODS_DISABLED;
    if (HasFocus())
        state |= ODS_FOCUS;
    Face().DrawItem(dc, client, state, m_caption, m_tracker.IsHovering());
}

void CButtonWindow::OnLeftDown(wxMouseEvent&) {
    if (!IsEnabled())
        return;
    // The toolkit's implicit grab brings the release here even when it happens outside.
    m_pressed = true;
    Invalidate();
}

void CButtonWindow::OnLeftUp(wxMouseEvent& event) {
    const bool wasPressed = m_pressed;
    // The state is reset before the click goes out, since its handler may open a dialog and the
    // button must not look pressed behind it.
    m_pressed = false;
    Invalidate();
    const CPoint point(event.GetX(), event.GetY());
    OnButtonUp(point);
    if (wasPressed && GetClientCRect().PtInRect(point)) {
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        click.SetInt(GetControlId());
        ProcessWindowEvent(click);
    }
}

void CButtonWindow::OnMotion(wxMouseEvent& event) {
    event.Skip();
    // Catches a pointer that is already inside when no enter event has set the hover.
    if (m_tracksHover && !m_tracker.IsHovering() && GetClientCRect().PtInRect(CPoint(event.GetX(), event.GetY())))
        m_tracker.OnMouseMove();
    if (m_hoverMessage != 0 && GetParent() != nullptr)
        PostMessage(GetParent(), m_hoverMessage, static_cast<WPARAM>(GetControlId()), 0);
}

void CButtonWindow::DoUpdateWindowUI(wxUpdateUIEvent& event) {
    // Enable repaints on each call, so it is called only for a real change; the update pass runs
    // often.
    if (event.GetSetEnabled() && event.GetEnabled() != IsEnabled())
        Enable(event.GetEnabled());
    if (event.GetSetChecked())
        OnUpdateCheck(event.GetChecked());
}
