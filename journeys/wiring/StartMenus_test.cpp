// The started Stitchora's main menu measures its shortcut columns when a menu is first read, not while the window
// comes up. What the menus then show is what they showed when every level was measured as it was built: the same
// texts, padding included, after the shape menus were pruned for the design and the stored shortcuts were added.
#include "journeys/wiring/WiringSupport.h"

#include "app/AcceleratorStore.h"
#include "app/ShellRules.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ui/testing/ChooseMenuCommand.h"
#include "journeys/MenuByMouse.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/ScreenImage.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"

#include <string>
#include <vector>

namespace wiring_start_menus_test {

using namespace journey;
using namespace wiring;

using MenuTexts = std::vector<std::vector<std::u16string>>;

// Every level's entries as the menus hand them out: the bar's own, then each sub-menu's where its entry stands.
void AddTexts(const CMSOfficeMenu& menu, MenuTexts& texts) {
    texts.emplace_back();
    const size_t level = texts.size() - 1;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        texts[level].push_back(menu.GetItem(i)->m_text);
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        if (const CMSOfficeMenu* sub = menu.GetSubMenu(i))
            AddTexts(*sub, texts);
}

MenuTexts Texts(const CMSOfficeMenu& menu) {
    MenuTexts texts;
    AddTexts(menu, texts);
    return texts;
}

// The started frame's menu built again the way the start-up built it before its columns waited: each level
// measured as soon as it was read from the template, the shape menus pruned for the frame's design, the frame's
// shortcuts added.
MenuTexts MeasuredAtOnce(CMainFrame* frame) {
    CMSOfficeMenu menu;
    EXPECT_TRUE(menu.LoadMenuById(CMainFrame::kMainMenu));
    Texts(menu);
    CTabView* view = frame->GetTabView();
    PruneShapeMenus(menu,
                    [view](UINT id) { return !view->HasDesign() || view->m_pattern.IsShapeCommandAvailable(id); });
    menu.AppendShortcutTexts(*frame);
    return Texts(menu);
}

TEST(StartMenus, ShortcutColumnsMeasuredWhenFirstReadShowWhatTheStartUpMeasured) {
    CJourneyHome home("start-menus");
    // Stored shortcuts for commands of the file, edit and view menus and of the shape menus.
    CAcceleratorStore keys;
    const UINT commands[] = {ID_FILE_NEW,           ID_DESIGN_WINDOW,        ID_SHAPE_BALL, ID_SHAPE_BALL_LEFT,
                             ID_SHAPE_OVAL_RIGHT,   ID_SHAPE_TRIANGLE_RIGHT, 32030,         ID_SHAPE_LAST,
                             ID_SHAPE_BY_COLOR_CODE};
    for (size_t i = 0; i < std::size(commands); ++i)
        keys.SetShortcut({2, WORD('A' + i), WORD(commands[i])});
    ASSERT_TRUE(keys.Save());
    // A ring design: its shape menus lose the commands it does not offer.
    const CString design = WriteDesign(home, Geometric(21, 4), "round.wvd");
    for (const bool withDesign : {false, true}) {
        CStrictBoxes boxes;
        CStitchoraRun run;
        ASSERT_TRUE(withDesign ? run.Start({design}) : run.Start()) << withDesign;
        Settle();
        CMainFrame* frame = run.Frame();
        ASSERT_NE(frame->GetMainMenu(), nullptr);
        EXPECT_EQ(run.View()->HasDesign(), withDesign);
        const MenuTexts shown = Texts(*frame->GetMainMenu());
        ASSERT_EQ(shown, MeasuredAtOnce(frame)) << withDesign;
        // The columns are there to line up: some entries carry a shortcut after padding.
        int padded = 0;
        for (const auto& level : shown)
            for (const std::u16string& text : level) {
                const size_t tab = text.find(u'\t');
                padded += tab != std::u16string::npos && tab > 0 && text[tab - 1] == u' ';
            }
        EXPECT_GT(padded, 1) << withDesign;
    }
}


// The view menu's bars and windows show whether they are on by the frame round their pictures, as the menu draws
// them on the screen (sunken when on, raised when off): "Статус-строка" hidden from the menu, its entry looks
// otherwise; "Окно навигации", left off, looks the same.
TEST(StartMenus, TheViewMenusBarsShowWhetherTheyAreOnWithTheirPictures) {
    if (!platform::uitest::HasXInput())
        GTEST_SKIP() << "the display takes no XTest input";
    CJourneyHome home("start-menus-checks");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CMainFrame* frame = run.Frame();
    COfficeMenuBar* bar = platform::uitest::ChildOf<COfficeMenuBar>(frame);
    ASSERT_NE(bar, nullptr);
    MenuEntry status, navigator;
    ASSERT_TRUE(FindMenuEntry(*frame->GetMainMenu(), ID_VIEW_STATUS_BAR, status));
    ASSERT_TRUE(FindMenuEntry(*frame->GetMainMenu(), ID_VIEW_NAVIGATOR, navigator));
    ASSERT_EQ(status.title, navigator.title);
    // Each entry's picture column as the screen shows it: the frame round the picture is all that tells on from off.
    using Column = std::vector<unsigned long>;
    const auto columns = [&](Column& statusColumn, Column& navigatorColumn) {
        return controls_uitest::WithOpenMenu(bar, status.title, [&](COfficeMenuPopup& popup) {
            platform::uitest::PumpEvents();
            const wxImage shown = platform::uitest::ScreenImage(&popup);
            ASSERT_TRUE(shown.IsOk());
            const auto column = [&](int row) {
                const wxRect r = popup.GetRowRect(row);
                Column pixels;
                for (int y = r.y; y < r.y + r.height; ++y)
                    for (int x = r.x; x < r.x + 22; ++x)
                        pixels.push_back(RGB(shown.GetRed(x, y), shown.GetGreen(x, y), shown.GetBlue(x, y)));
                return pixels;
            };
            statusColumn = column(status.row);
            navigatorColumn = column(navigator.row);
        });
    };
    Column statusOn, navigatorOff, statusOff, navigatorStill;
    ASSERT_TRUE(columns(statusOn, navigatorOff)) << "the view menu opened";
    ASSERT_TRUE(ChooseFromMenu(frame, ID_VIEW_STATUS_BAR));
    ASSERT_TRUE(columns(statusOff, navigatorStill));
    EXPECT_NE(statusOn, statusOff) << "the status bar hidden, its entry looks as it did while it was shown";
    EXPECT_EQ(navigatorOff, navigatorStill) << "the navigation window's entry changed with the status bar";
}

} // namespace wiring_start_menus_test
