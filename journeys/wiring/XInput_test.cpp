// What a person's mouse and keyboard do in the started Stitchora, sent through the X server: a typed zoom and
// Enter, a click outside a pop-up.
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/AboutDlg.h"
#include "app/ui/RecentFileDlg.h"
#include "controls/ui/BmToolbar.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "view/DesignViewWindow.h"
#include "view/ui/NavigationDlg.h"
#include "view/ui/ScaleCombo.h"
#include "view/ui/TabView.h"

namespace wiring_xinput_test {

using namespace journey;
using namespace wiring;
namespace ui = platform::uitest;

class XInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ui::HasXInput())
            GTEST_SKIP() << "the display takes no XTest input";
    }
};

int Zoom(CTabView* view) {
    return view->GetPatternImageView() != nullptr ? view->GetPatternImageView()->GetZoomPercent() : -1;
}

TEST_F(XInput, AZoomTypedIntoTheNavigationWindowAndEnterZoomsTheView) {
    CJourneyHome home("wiring-x-zoom");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = run.View();
    run.Command(32056);
    auto* navigation = dynamic_cast<CNavigationDlg*>(view->GetNavigationWindow());
    ASSERT_NE(navigation, nullptr);
    for (const int percent : {150, 75}) {
        ASSERT_NE(Zoom(view), percent);
        ui::XFocus(navigation->GetScaleCombo());
        ui::XPressKey(WXK_END);
        for (int i = 0; i < 8; ++i)
            ui::XPressKey(WXK_BACK);
        ui::XType(std::to_string(percent));
        ui::XPressKey(WXK_RETURN);
        EXPECT_TRUE(ui::PumpUntil([&] { return Zoom(view) == percent; })) << percent << " typed, the view shows "
                                                                          << Zoom(view);
        EXPECT_TRUE(navigation->IsShown()) << "Enter in the zoom box does not close the window";
    }
}

TEST_F(XInput, AClickOutsideTheRecentDesignsPopupClosesIt) {
    CJourneyHome home("wiring-x-recent");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = run.View();
    wxWindow* open = run.Frame()->GetToolbar()->FindWindow(platform::WxCommandId(32001));
    ASSERT_NE(open, nullptr);
    bool shown = false;
    bool closedByTheClick = false;
    {
        platform::uitest::CDialogScript script;
        script.When(CRecentFileDlg::IDD).Then([&](platform::IModalWindow& popup) {
            shown = true;
            // On the design, well away from the pop-up under the toolbar.
            const wxSize size = view->GetClientSize();
            ui::XClickAt(ui::ScreenPoint(view, CPoint(size.x * 3 / 4, size.y * 3 / 4)));
            closedByTheClick = ui::PumpUntil([&] { return !popup.IsModalRunning(); });
        });
        ui::XFocus(open);
        // The drop-down arrow at the Open button's right edge.
        const wxSize button = open->GetClientSize();
        ui::XClickAt(ui::ScreenPoint(open, CPoint(button.x - 4, button.y / 2)));
        ui::PumpUntil([&] { return script.Pending() == 0 && shown; });
    }
    EXPECT_TRUE(shown) << "the arrow of the Open button shows the recent designs";
    EXPECT_TRUE(closedByTheClick) << "a click outside the pop-up closes it";
    EXPECT_TRUE(view->HasDesign()) << "and opens nothing";
}

// A toolbar button's tooltip shows while the pointer rests on it, and goes when the pointer leaves or a
// modal dialog opens over the frame.
TEST_F(XInput, AToolbarTooltipGoesWhenThePointerLeavesOrADialogOpens) {
    CJourneyHome home("wiring-x-tooltip");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    wxWindow* open = run.Frame()->GetToolbar()->FindWindow(platform::WxCommandId(32001));
    ASSERT_NE(open, nullptr);
    const auto restOnOpen = [&] {
        ui::XFocus(open);
        ui::XMoveTo(ui::ScreenPoint(open, CPoint(4, 4)));
        ui::XMoveTo(ui::ScreenPoint(open));
        return ui::PumpUntil([] { return ui::IsTooltipShown(); }, 5000);
    };
    ASSERT_TRUE(restOnOpen()) << "the pointer resting on the Open button shows its tooltip";
    CTabView* view = run.View();
    const wxSize size = view->GetClientSize();
    ui::XMoveTo(ui::ScreenPoint(view, CPoint(size.x / 2, size.y / 2)));
    EXPECT_TRUE(ui::PumpUntil([] { return !ui::IsTooltipShown(); })) << "the pointer left the button";

    ASSERT_TRUE(restOnOpen());
    bool tipOverDialog = true;
    {
        platform::uitest::CDialogScript script;
        script.When(CAboutDlg::IDD).Then([&](platform::IModalWindow&) {
            tipOverDialog = !ui::PumpUntil([] { return !ui::IsTooltipShown(); });
        }).Key(WXK_ESCAPE);
        run.Command(57664);
        ui::PumpUntil([&] { return script.Pending() == 0; });
    }
    EXPECT_FALSE(tipOverDialog) << "a modal dialog opened over the frame hides the tooltip";
}

} // namespace wiring_xinput_test
