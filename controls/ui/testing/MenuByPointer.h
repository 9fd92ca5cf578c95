#pragma once
// A command of the menu bar chosen with the mouse as a person chooses it: the pointer clicks the title of the menu
// that holds the command and then, once its pop-up is up, the command's row; both clicks go through the X server.

#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "controls/ui/testing/OpenMenuEntry.h"
#include "platform/ui/testing/XInput.h"

#include <wx/app.h>

namespace controls_uitest {

namespace detail {

// Clicks the row once the bar's entry shows its pop-up: the menu runs its own loop, so the click is given from
// that loop's idle time.
class CRowClickWhenOpen : public wxEvtHandler {
public:
    CRowClickWhenOpen(COfficeMenuBar& bar, int entry, int row) : m_bar(bar), m_entry(entry), m_row(row) {
        wxTheApp->Bind(wxEVT_IDLE, &CRowClickWhenOpen::OnIdle, this);
    }
    ~CRowClickWhenOpen() override { Stop(); }
    bool Clicked() const { return m_clicked; }

private:
    void Stop() {
        if (m_bound)
            wxTheApp->Unbind(wxEVT_IDLE, &CRowClickWhenOpen::OnIdle, this);
        m_bound = false;
    }
    void OnIdle(wxIdleEvent& event) {
        event.Skip();
        COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive();
        COfficeMenuPopup* popup = tracker != nullptr ? tracker->GetLevelWindow(0) : nullptr;
        if (OpenMenuEntry(m_bar) != m_entry || popup == nullptr || !platform::uitest::IsOnScreen(popup)) {
            event.RequestMore();
            return;
        }
        Stop();
        const wxRect r = popup->GetRowRect(m_row);
        const wxPoint at = popup->ClientToScreen(wxPoint(r.x + r.width / 2, r.y + r.height / 2));
        platform::uitest::XClickAt(CPoint(at.x, at.y));
        m_clicked = true;
    }

    COfficeMenuBar& m_bar;
    int m_entry;
    int m_row;
    bool m_bound = true;
    bool m_clicked = false;
};

} // namespace detail

// The command chosen from the bar's menu (the frame's loaded menu) by the pointer. False, with no menu left open,
// when no top-level menu holds the command as one of its own rows or its menu did not open.
inline bool XChooseMenuCommand(COfficeMenuBar& bar, const CMSOfficeMenu& menu, UINT command) {
    int entry = -1;
    int row = -1;
    for (int i = 0; i < menu.GetMenuItemCount() && entry < 0; ++i)
        if (const CMSOfficeMenu* sub = menu.GetSubMenu(i))
            for (int r = 0; r < sub->GetMenuItemCount() && row < 0; ++r)
                if (sub->GetMenuItemID(r) == command) {
                    entry = i;
                    row = r;
                }
    if (entry < 0)
        return false;
    // The title's middle, from where the bar's hit test gives the entry.
    int first = -1;
    int last = -1;
    for (int x = 0; x < bar.GetClientSize().x; ++x)
        if (bar.HitTest(x) == entry) {
            if (first < 0)
                first = x;
            last = x;
        }
    if (first < 0)
        return false;
    // The frame holds the input focus as a window manager gives it; with none, the server's focus would follow the
    // pointer onto the pop-up and the frame, going inactive, would close the menu.
    platform::uitest::XFocus(&bar);
    detail::CRowClickWhenOpen clicker(bar, entry, row);
    const wxPoint title = bar.ClientToScreen(wxPoint((first + last) / 2, bar.GetClientSize().y / 2));
    platform::uitest::XQuickClickAt(CPoint(title.x, title.y));
    const bool closed = platform::uitest::PumpUntil([&] {
        return clicker.Clicked() && COfficeMenuTracker::GetActive() == nullptr;
    });
    if (!closed)
        if (COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive())
            tracker->Close(0);
    return closed && clicker.Clicked();
}

} // namespace controls_uitest
