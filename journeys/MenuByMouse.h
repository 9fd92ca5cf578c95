#pragma once
// A program's menu bar used with the mouse through the X server: a title clicked opens its menu, a row pointed at
// opens its sub-menu, an entry clicked is chosen. What the open pop-ups drew is read back from the menu they show.

#include "journeys/JourneySupport.h"

#include "controls/MSOfficeMenu.h"
#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "controls/ui/testing/ChooseMenuCommand.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/ModalDriver.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include "platform/ui/CommandIds.h"

#include <wx/timer.h>
#include <wx/toolbar.h>

#include <gtk/gtk.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace journey {

// The centres on the screen of a title of the menu bar and of a row of an open pop-up.
inline CPoint TitleCentre(COfficeMenuBar* bar, int title) {
    return controls_uitest::TitleCentreOnScreen(bar, title);
}
inline CPoint RowCentre(COfficeMenuPopup* popup, int row) {
    return controls_uitest::RowCentreOnScreen(popup, row);
}

// Runs the loop until the open menu shows `levels` levels.
inline bool WaitForMenuLevels(int levels) {
    return platform::uitest::PumpUntil([&] {
        COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive();
        COfficeMenuPopup* last = tracker != nullptr ? tracker->GetLevelWindow(levels - 1) : nullptr;
        return last != nullptr && last->IsShown();
    });
}

// A command entry as its open pop-up drew it.
struct MenuEntry {
    UINT id = 0;
    int title = 0;
    int row = 0;
    int subRow = -1; // the row in the sub-menu that `row` opens; -1 for an entry of the first level
    bool enabled = false;
    bool check = false;
};

inline void ReadMenuLevel(CMSOfficeMenu& menu, int title, int row, std::vector<MenuEntry>& entries) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const CMSOfficeMenuItem* item = menu.GetItem(i);
        const UINT id = menu.GetMenuItemID(i);
        if (item == nullptr || item->IsSeparator() || id == 0 || id == UINT(-1) || menu.GetSubMenu(i) != nullptr)
            continue;
        entries.push_back({id, title, row < 0 ? i : row, row < 0 ? -1 : i, !item->IsGrayed(), item->IsChecked()});
    }
}

// How a menu level's entries are read: from the pop-up that shows it (its pixels), or from the menu itself.
using MenuLevelReader =
    std::function<void(COfficeMenuPopup& shown, CMSOfficeMenu& level, int title, int row, std::vector<MenuEntry>&)>;

// Every title's menu opened by a click, with the sub-menus its rows open: the entries as they were drawn, read by
// `read` (by default from the menu each pop-up shows).
inline std::vector<MenuEntry> OpenEveryMenu(COfficeMenuBar* bar, CMSOfficeMenu& menus, const MenuLevelReader& read = {}) {
    const MenuLevelReader readLevel =
        read ? read : [](COfficeMenuPopup&, CMSOfficeMenu& level, int title, int row, std::vector<MenuEntry>& entries) {
            ReadMenuLevel(level, title, row, entries);
        };
    std::vector<MenuEntry> entries;
    for (int title = 0; title < menus.GetMenuItemCount(); ++title) {
        CMSOfficeMenu* menu = menus.GetSubMenu(title);
        if (menu == nullptr)
            continue;
        const bool opened = controls_uitest::WithOpenMenu(bar, title, [&](COfficeMenuPopup& popup) {
            const size_t before = entries.size();
            readLevel(popup, *menu, title, -1, entries);
            for (int row = 0; row < menu->GetMenuItemCount(); ++row) {
                CMSOfficeMenu* sub = menu->GetSubMenu(row);
                if (sub == nullptr)
                    continue;
                platform::uitest::XMoveTo(RowCentre(&popup, row));
                if (!WaitForMenuLevels(2)) {
                    ADD_FAILURE() << "row " << row << " of menu " << title << " opens no sub-menu";
                    continue;
                }
                COfficeMenuPopup* shown = controls_uitest::ShownMenuLevel(1);
                if (shown == nullptr) {
                    ADD_FAILURE() << "row " << row << " of menu " << title << " shows no sub-menu";
                    continue;
                }
                readLevel(*shown, *sub, title, row, entries);
            }
            EXPECT_GT(entries.size(), before) << "menu " << title << " shows commands";
            platform::uitest::XPressKey(WXK_ESCAPE);
        });
        EXPECT_TRUE(opened) << "a click on title " << title << " opens its menu, and Esc closes it";
    }
    return entries;
}

// In an open menu, the row of the entry's sub-menu pointed at and the entry clicked.
inline void ClickEntry(COfficeMenuPopup& popup, const MenuEntry& entry) {
    controls_uitest::ClickMenuPlace(popup, {entry.title, entry.row, entry.subRow});
}

// A command chosen with the mouse: its title clicked, the row of its sub-menu pointed at, the entry clicked.
inline bool ChooseByMouse(COfficeMenuBar* bar, const MenuEntry& entry) {
    return controls_uitest::WithOpenMenu(bar, entry.title, [&](COfficeMenuPopup& popup) { ClickEntry(popup, entry); });
}

// Where a menu bar's menus hold a command: its title, its row and the row of the sub-menu that row opens, as the
// pop-ups draw them. False when no menu of the bar holds it.
inline bool FindMenuEntry(CMSOfficeMenu& menus, UINT id, MenuEntry& found) {
    std::vector<MenuEntry> entries;
    for (int title = 0; title < menus.GetMenuItemCount(); ++title) {
        CMSOfficeMenu* menu = menus.GetSubMenu(title);
        if (menu == nullptr)
            continue;
        ReadMenuLevel(*menu, title, -1, entries);
        for (int row = 0; row < menu->GetMenuItemCount(); ++row)
            if (CMSOfficeMenu* sub = menu->GetSubMenu(row))
                ReadMenuLevel(*sub, title, row, entries);
    }
    for (const MenuEntry& entry : entries)
        if (entry.id == id) {
            found = entry;
            return true;
        }
    return false;
}

// A command chosen from the frame's menu bar as a person chooses it (ChooseByMouse), and the loop run until the
// command the menu sent has run: what it opens (a modal window) runs inside. False, with a failed expectation, when
// no menu holds the command, the open menu shows it greyed (the menu is then closed with Esc), or the menu did
// not open and close.
template <class Frame> bool ChooseFromMenu(Frame* frame, UINT id) {
    COfficeMenuBar* bar = frame != nullptr ? platform::uitest::ChildOf<COfficeMenuBar>(frame) : nullptr;
    MenuEntry entry;
    if (bar == nullptr || frame->GetMainMenu() == nullptr || !FindMenuEntry(*frame->GetMainMenu(), id, entry)) {
        ADD_FAILURE() << "no menu of the menu bar holds command " << id;
        return false;
    }
    bool greyed = false;
    const bool opened = controls_uitest::WithOpenMenu(bar, entry.title, [&](COfficeMenuPopup& popup) {
        // The entry as the open menu drew it.
        MenuEntry drawn;
        greyed = !FindMenuEntry(*frame->GetMainMenu(), id, drawn) || !drawn.enabled;
        if (greyed)
            platform::uitest::XPressKey(WXK_ESCAPE);
        else
            ClickEntry(popup, entry);
    });
    EXPECT_TRUE(opened) << "the menu of command " << id << " opened and closed";
    EXPECT_FALSE(greyed) << "command " << id << " is greyed in its menu";
    platform::uitest::PumpEvents();
    return opened && !greyed;
}


// The centre of a toolbar's button on the screen, as GTK placed it; (-1, -1) when the bar has no such button.
inline CPoint ToolCentre(wxToolBar* bar, UINT id) {
    const int pos = bar != nullptr ? bar->GetToolPos(platform::WxCommandId(id)) : wxNOT_FOUND;
    GtkToolItem* item = pos != wxNOT_FOUND ? gtk_toolbar_get_nth_item(bar->GTKGetToolbar(), pos) : nullptr;
    GdkWindow* window = item != nullptr ? gtk_widget_get_window(GTK_WIDGET(item)) : nullptr;
    if (window == nullptr)
        return CPoint(-1, -1);
    // A tool item has no window of its own: its place is in the window it draws on.
    GtkAllocation place;
    gtk_widget_get_allocation(GTK_WIDGET(item), &place);
    gint x = 0;
    gint y = 0;
    gdk_window_get_origin(window, &x, &y);
    return CPoint(x + place.x + place.width / 2, y + place.y + place.height / 2);
}

// A toolbar's button clicked with the mouse, and the loop run until the command it sent has run. False, with a
// failed expectation, when the bar shows no such button.
inline bool ClickTool(wxToolBar* bar, UINT id) {
    const CPoint centre = ToolCentre(bar, id);
    if (centre.x < 0) {
        ADD_FAILURE() << "the toolbar shows no button for command " << id;
        return false;
    }
    platform::uitest::XClickAt(centre);
    platform::uitest::PumpEvents();
    return true;
}

// The program's shown windows and the shown state of every window under its frame, as a person sees them.
inline void WriteShownWindows(wxWindow* frame, std::ostream& seen) {
    for (wxWindow* window : wxTopLevelWindows)
        if (window->IsShown() && !window->IsBeingDeleted())
            seen << window << ' ';
    const std::function<void(wxWindow*)> shown = [&](wxWindow* window) {
        seen << window->IsShown();
        for (wxWindow* child : window->GetChildren())
            shown(child);
    };
    shown(frame);
    seen << ' ';
}

// What a program asks of the person while a command runs: modal windows (closed with Cancel) and message boxes
// (answered No or Cancel), each counted.
class CAskedCounter : public platform::uitest::IModalDriver, public platform::IMessageBoxHandler {
public:
    CAskedCounter() : m_modal(platform::uitest::InstallModalDriver(this)), m_boxes(platform::InstallMessageBoxHandler(this)) {}
    void Drive(platform::uitest::IModalWindow& window) override {
        ++asked;
        if (window.IsModalRunning())
            window.EndModalWindow(IDCANCEL);
    }
    int Show(wxWindow*, const CString&, const CString&, UINT flags) override {
        ++asked;
        const UINT buttons = flags & 0x0F;
        return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDNO : IDCANCEL;
    }
    void Beep(UINT) override {}
    int asked = 0;

private:
    platform::ScopedHook<platform::uitest::IModalDriver*> m_modal;
    platform::ScopedHook<platform::IMessageBoxHandler*> m_boxes;
};

} // namespace journey
