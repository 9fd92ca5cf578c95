#pragma once
// A command of a program's menu bar chosen with the mouse through the X server: its title clicked, the row of
// its sub-menu pointed at, the entry clicked, as a person picks it.

#include "controls/MSOfficeMenu.h"
#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "platform/ui/testing/XInput.h"

#include <wx/timer.h>

#include <functional>

namespace controls_uitest {

// Where a command stands in the menus: the title, its row, and the row of the sub-menu that row opens (-1 for a
// command of the first level).
struct MenuPlace {
    int title = -1;
    int row = -1;
    int subRow = -1;
};

inline MenuPlace FindMenuPlace(CMSOfficeMenu& menus, UINT id) {
    for (int title = 0; title < menus.GetMenuItemCount(); ++title) {
        CMSOfficeMenu* menu = menus.GetSubMenu(title);
        for (int row = 0; menu != nullptr && row < menu->GetMenuItemCount(); ++row) {
            if (CMSOfficeMenu* sub = menu->GetSubMenu(row)) {
                for (int subRow = 0; subRow < sub->GetMenuItemCount(); ++subRow)
                    if (sub->GetSubMenu(subRow) == nullptr && sub->GetMenuItemID(subRow) == id)
                        return {title, row, subRow};
            } else if (menu->GetMenuItemID(row) == id) {
                return {title, row, -1};
            }
        }
    }
    return {};
}

inline CPoint TitleCentreOnScreen(COfficeMenuBar* bar, int title) {
    const wxSize size = bar->GetClientSize();
    int first = -1, last = -1;
    for (int x = 0; x < size.x; ++x)
        if (bar->HitTest(x) == title) {
            first = first < 0 ? x : first;
            last = x;
        }
    return platform::uitest::ScreenPoint(bar, CPoint((first + last) / 2, size.y / 2));
}

inline CPoint RowCentreOnScreen(COfficeMenuPopup* popup, int row) {
    const wxRect r = popup->GetRowRect(row);
    return platform::uitest::ScreenPoint(popup, CPoint(r.x + r.width / 2, r.y + r.height / 2));
}

// Closes a menu still open once the time went by, so no test ever waits for a person; stops when it goes.
class CMenuGiveUp {
public:
    explicit CMenuGiveUp(int milliseconds) {
        m_timer.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            if (COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive())
                tracker->Close(0);
        });
        m_timer.StartOnce(milliseconds);
    }

private:
    wxTimer m_timer;
};

inline COfficeMenuPopup* ShownMenuLevel(int level) {
    COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive();
    COfficeMenuPopup* popup = tracker != nullptr ? tracker->GetLevelWindow(level) : nullptr;
    return popup != nullptr && popup->IsShown() ? popup : nullptr;
}

// In an open menu, the place's row pointed at (when it opens a sub-menu) and its entry clicked; false when the
// sub-menu never came.
inline bool ClickMenuPlace(COfficeMenuPopup& popup, const MenuPlace& place) {
    namespace xi = platform::uitest;
    if (place.subRow < 0) {
        xi::XQuickClickAt(RowCentreOnScreen(&popup, place.row));
        return true;
    }
    xi::XMoveTo(RowCentreOnScreen(&popup, place.row));
    if (!xi::PumpUntil([] { return ShownMenuLevel(1) != nullptr; }, 8000))
        return false;
    xi::XMoveTo(RowCentreOnScreen(ShownMenuLevel(1), place.subRow));
    xi::XQuickClickAt(RowCentreOnScreen(ShownMenuLevel(1), place.subRow));
    return true;
}

// Opens the menu of a title with a click and, once its first level has been up a moment, runs `act` inside the
// menu's own loop. A menu `act` left open (a greyed entry clicked) is closed with Esc as a person closes it; one
// still open some seconds later is closed, so the test never waits for a person. True when the menu came up, `act`
// ran and the menu went.
inline bool WithOpenMenu(COfficeMenuBar* bar, int title, const std::function<void(COfficeMenuPopup&)>& act) {
    namespace xi = platform::uitest;
    bool acted = false;
    int seen = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        COfficeMenuPopup* popup = ShownMenuLevel(0);
        if (popup == nullptr || acted || ++seen < 2)
            return;
        acted = true;
        act(*popup);
    });
    timer.Start(100);
    const CMenuGiveUp giveUp(12000);
    // The menu closes when its window goes inactive: the frame has the focus first, as a person's would.
    xi::XFocus(bar);
    xi::XQuickClickAt(TitleCentreOnScreen(bar, title));
    xi::PumpUntil([&] { return acted; }, 15000);
    for (int level = 0; acted && level < 3 && COfficeMenuTracker::GetActive() != nullptr; ++level)
        if (!xi::PumpUntil([] { return COfficeMenuTracker::GetActive() == nullptr; }, 500) &&
            ShownMenuLevel(0) != nullptr)
            xi::XPressKey(WXK_ESCAPE);
    const bool closed = xi::PumpUntil([] { return COfficeMenuTracker::GetActive() == nullptr; }, 15000);
    timer.Stop();
    return acted && closed;
}

// The command chosen with the mouse; true when its menu came up, the entry was clicked and the menu went. A greyed
// entry clicked leaves the menu open: Escape closes it then, as a person would.
inline bool ChooseMenuCommand(COfficeMenuBar* bar, CMSOfficeMenu& menus, UINT id) {
    const MenuPlace place = FindMenuPlace(menus, id);
    if (place.title < 0)
        return false;
    bool clicked = false;
    const bool opened =
        WithOpenMenu(bar, place.title, [&](COfficeMenuPopup& popup) { clicked = ClickMenuPlace(popup, place); });
    return opened && clicked;
}

} // namespace controls_uitest
