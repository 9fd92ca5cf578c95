// The star's ray menu in the started Stitchora: opened by Shift + right click through the X server while the
// star's symmetric drawing window is open, its items shown by the frame's rule, picked with the mouse, and its
// commands sent to the frame as a menu sends them.
#include "journeys/wiring/WiringSupport.h"

#include "design/StarCellMap.h"
#include "platform/CodePage.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

#include <wx/timer.h>

#include <functional>
#include <string>
#include <vector>

namespace wiring_ray_menu_test {

using namespace journey;
using namespace wiring;
namespace ui = platform::uitest;

constexpr int kRayColour = 1;

class RayMenu : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ui::HasXInput())
            GTEST_SKIP() << "the display takes no XTest input";
    }
};

using Item = ui::MenuItemOnScreen;

// Shift + right click on the bead, and `act` with the menu's items once it is up. A menu still up a few seconds
// later is closed with Esc, and by GTK should that miss, so the test never waits for a person. True when the menu
// came up, was handed over and went.
bool WithRayMenu(CTabView* view, int bead, const std::function<void(const std::vector<Item>&)>& act) {
    bool acted = false;
    int seen = 0;
    int ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ++ticks;
        if (!ui::IsPopupMenuShown())
            return;
        // Placed and drawn: up for a tick already.
        if (!acted && ++seen >= 2) {
            acted = true;
            act(ui::ShownPopupMenuItems());
        } else if (ticks > 40) {
            ui::XPressKey(WXK_ESCAPE);
            if (ticks > 50)
                ui::CancelShownPopupMenu();
        }
    });
    timer.Start(100);
    ui::XQuickClickAt(ui::ScreenPoint(view, BeadCentre(view, bead)), 3, {.shift = true});
    const bool closed = ui::PumpUntil([&] { return acted && !ui::IsPopupMenuShown(); }, 8000);
    timer.Stop();
    return acted && closed;
}

// The front bead of the ray at its axis, next to the centre.
int RayBead(const CTabView* view, int ray) {
    int bead = -1;
    view->m_pattern.m_starCellMap.FindCell(CStarCellLocation(ray, 0, 0, -1, 0), bead);
    return bead;
}

// Front beads of the ray, and how many of them have the colour.
std::pair<int, int> RayColours(const CTabView* view, int ray, int colour) {
    int beads = 0, coloured = 0;
    const CDesignPart& part = view->m_pattern.GetPart(0);
    for (const CStarCellLocation& cell : view->m_pattern.m_starCellMap.GetFrontList()) {
        if (cell.m_ray != ray || cell.m_beadIndex < 0 || cell.m_beadIndex >= part.GetBeadCount())
            continue;
        ++beads;
        const CBeadCell& bead = part.GetBead(cell.m_beadIndex);
        if (!bead.m_subCells.empty() && bead.m_subCells[0].m_colorIndex == colour)
            ++coloured;
    }
    return {beads, coloured};
}

TEST_F(RayMenu, CopiesARayAndPastesItOntoAnotherByMouseAndThroughTheFrame) {
    CJourneyHome home("wiring-ray-menu");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Geometric(41, 5), "Star.wvd")}));
    CTabView* view = run.View();
    CMainFrame* frame = run.Frame();
    // Ray 1 (the first) in its own colour.
    CDesignPart& part = view->m_pattern.GetPart(0);
    for (const CStarCellLocation& cell : view->m_pattern.m_starCellMap.GetFrontList())
        if (cell.m_ray == 0 && cell.m_beadIndex >= 0 && cell.m_beadIndex < part.GetBeadCount())
            for (CBeadSubCell& sub : part.GetBead(cell.m_beadIndex).m_subCells)
                sub.m_colorIndex = kRayColour;
    view->RedrawDesign(true, CString());
    const auto [rayBeads, firstColoured] = RayColours(view, 0, kRayColour);
    ASSERT_GT(rayBeads, 0);
    ASSERT_EQ(firstColoured, rayBeads);
    ASSERT_EQ(RayColours(view, 3, kRayColour).second, 0);

    run.Command(ID_SYMMETRIC_DRAWING);
    ASSERT_NE(view->GetSymmetricPaint(), nullptr) << "the star's symmetric drawing window is open";
    EXPECT_FALSE(Enabled(frame, ID_RAY_PASTE)) << "nothing copied yet";
    EXPECT_FALSE(Enabled(frame, ID_RAY_PASTE_ROTATED)) << "nothing copied yet";

    // Over ray 1: the copy item names it; nothing to paste yet. Picked with the mouse.
    std::vector<Item> shown;
    ASSERT_TRUE(WithRayMenu(view, RayBead(view, 0), [&](const std::vector<Item>& items) {
        shown = items;
        if (!items.empty() && items[0].enabled)
            ui::XClickAt(items[0].centre);
    }));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "Копировать луч 1 в буфер обмена");
    EXPECT_TRUE(shown[0].enabled);
    EXPECT_FALSE(shown[1].enabled);
    EXPECT_FALSE(shown[2].enabled);
    EXPECT_TRUE(ui::PumpUntil([&] { return view->m_bRayCopied && view->m_copiedRay == 0; }))
        << "the copy item's click reached the view";

    // Over ray 4: both pastes offered; the plain one picked with the mouse.
    shown.clear();
    CScreenshots shots("wiring-ray-menu");
    ASSERT_TRUE(WithRayMenu(view, RayBead(view, 3), [&](const std::vector<Item>& items) {
        shown = items;
        shots.Take("menu-over-ray-4");
        if (items.size() == 3 && items[1].enabled)
            ui::XClickAt(items[1].centre);
    }));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].text, "Вставить луч 4 из луча  1 (буфер обмена)");
    EXPECT_TRUE(shown[1].enabled);
    EXPECT_TRUE(shown[2].enabled);
    EXPECT_TRUE(ui::PumpUntil([&] { return RayColours(view, 3, kRayColour).second == rayBeads; }))
        << "ray 4 took ray 1's colours; it has " << RayColours(view, 3, kRayColour).second << " of " << rayBeads;

    // Over ray 1 itself: only the turned paste is offered.
    ASSERT_TRUE(WithRayMenu(view, RayBead(view, 0), [&](const std::vector<Item>& items) {
        shown = items;
        ui::XPressKey(WXK_ESCAPE);
    }));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_FALSE(shown[1].enabled) << "a ray is not pasted onto itself unturned";
    EXPECT_TRUE(shown[2].enabled);

    // Over ray 5, the menu closed with Esc: the turned paste sent to the frame as the menu sends it (the frame's
    // own dispatch, which keeps the ray after its menu went, is the point here).
    ASSERT_EQ(RayColours(view, 4, kRayColour).second, 0);
    ASSERT_TRUE(WithRayMenu(view, RayBead(view, 4), [&](const std::vector<Item>&) { ui::XPressKey(WXK_ESCAPE); }));
    EXPECT_TRUE(Enabled(frame, ID_RAY_PASTE));
    EXPECT_TRUE(Enabled(frame, ID_RAY_PASTE_ROTATED));
    EXPECT_EQ(platform::Cp1251ToUtf8(State(frame, ID_RAY_PASTE_ROTATED).Text().value_or("")),
              "Вставить и повернуть луч 5 из луча  1 (буфер обмена)");
    ui::PostCommand(frame, ID_RAY_PASTE_ROTATED);
    EXPECT_EQ(RayColours(view, 4, kRayColour).second, rayBeads) << "ray 5 took ray 1's colours, turned over";
}

} // namespace wiring_ray_menu_test
