#pragma once
// The editor's menu bar used with the mouse: where a command stands is read from the menu the editor loads (its
// resource), as a person knows the menus, and whether an open pop-up offers it or shows it greyed from the pixels
// the pop-up drew: an offered command is written in black, a greyed one in grey (in white on the highlight when
// the pointer stands on it).

#include "controls/MSOfficeMenu.h"
#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "controls/ui/testing/ChooseMenuCommand.h"
#include "palette_editor/ui/MainFrame.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/ScreenImage.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <algorithm>

namespace tintarium_uitest {

// The darkest channel value of the row's text as the image shows it: right of the picture column, inside the
// frame the highlight draws. 255 when nothing darker is there.
inline int DarkestTextValue(const wxImage& shown, const wxRect& row) {
    int darkest = 255;
    for (int y = std::max(row.y + 2, 0); y < std::min(row.GetBottom() - 1, shown.GetHeight()); ++y)
        for (int x = std::max(row.x + 26, 0); x < std::min(row.GetRight() - 2, shown.GetWidth()); ++x)
            darkest = std::min(darkest, int(std::max({shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)})));
    return darkest;
}

// Whether the open pop-up drew the row greyed; waits until the row shows its text.
inline bool DrawnGreyed(COfficeMenuPopup& popup, int row) {
    const wxRect rect = popup.GetRowRect(row);
    wxImage shown;
    const bool drawn = platform::uitest::PumpUntil(
        [&] {
            shown = platform::uitest::ScreenImage(&popup);
            // Black or grey letters; the highlighted greyed row has none, its white letters on the highlight.
            return shown.IsOk() && (DarkestTextValue(shown, rect) < 160 || popup.GetSelection() == row);
        },
        5000);
    return !drawn || DarkestTextValue(shown, rect) >= 70;
}

// The menus as the editor loads them.
inline bool LoadEditorMenus(CMSOfficeMenu& menus) {
    return menus.LoadMenuById(tintarium::CMainFrame::kMainMenu);
}

// A command chosen from the editor's menu bar as a person chooses it: its title clicked, the row of its sub-menu
// pointed at, the entry clicked; the loop runs until what the command opens (a modal window) has run inside. False,
// with a failed expectation, when no menu holds the command, the open menu shows it greyed (the menu is then closed
// with Esc), or the menu did not open and close.
inline bool ChooseEditorMenu(wxWindow* frame, UINT id) {
    namespace xi = platform::uitest;
    COfficeMenuBar* bar = frame != nullptr ? xi::ChildOf<COfficeMenuBar>(frame) : nullptr;
    CMSOfficeMenu menus;
    const controls_uitest::MenuPlace place =
        bar != nullptr && LoadEditorMenus(menus) ? controls_uitest::FindMenuPlace(menus, id) : controls_uitest::MenuPlace{};
    if (place.title < 0) {
        ADD_FAILURE() << "no menu of the menu bar holds command " << id;
        return false;
    }
    bool greyed = false;
    const bool opened = controls_uitest::WithOpenMenu(bar, place.title, [&](COfficeMenuPopup& popup) {
        COfficeMenuPopup* level = &popup;
        int row = place.row;
        if (place.subRow >= 0) {
            xi::XMoveTo(controls_uitest::RowCentreOnScreen(&popup, place.row));
            if (!xi::PumpUntil([] { return controls_uitest::ShownMenuLevel(1) != nullptr; }, 8000)) {
                ADD_FAILURE() << "the row of command " << id << " opens no sub-menu";
                xi::XPressKey(WXK_ESCAPE);
                return;
            }
            level = controls_uitest::ShownMenuLevel(1);
            row = place.subRow;
        }
        greyed = DrawnGreyed(*level, row);
        if (greyed) {
            xi::XPressKey(WXK_ESCAPE);
            return;
        }
        const CPoint centre = controls_uitest::RowCentreOnScreen(level, row);
        xi::XMoveTo(centre);
        xi::XQuickClickAt(centre);
    });
    EXPECT_TRUE(opened) << "the menu of command " << id << " opened and closed";
    EXPECT_FALSE(greyed) << "command " << id << " is greyed in its menu";
    xi::PumpEvents();
    return opened && !greyed;
}

} // namespace tintarium_uitest
