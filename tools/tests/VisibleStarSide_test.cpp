/*
 * Checks which radio button stands for the visible side of a star design and what switching sides
 * does to the design and its view. A fake view records the calls it gets in order and marks the
 * design modified on redraw, which lets the test see whether ChooseStarSide puts the earlier state
 * back.
 */
#include "tools/VisibleStarSide.h"
#include "tools/tests/ToolsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeStarSideView : public IStarSideView {
public:
    explicit FakeStarSideView(CPattern& design) : m_design(design) {}
    void RedrawAndRefresh() override {
        m_calls.push_back("redraw");
        // Without this side effect the modified == false round would pass even if ChooseStarSide
        // restored nothing.
        m_design.SetModified(true);
    }
    void PostToMainWindow(const char* name) override { m_calls.push_back(name); }
    CPattern& m_design;
    std::vector<std::string> m_calls;
};

class VisibleStarSide : public design_test::WithStore {};

TEST_F(VisibleStarSide, RadioOfTheShownSide) {
    CPattern design = tools_test::Geometric(40, 7);
    const struct {
        int side;
        // Sides 1 and 2 share radio 2048; only side 0 gives 2046.
        UINT radio;
    } cases[] = {{0, 2046}, {1, 2048}, {2, 2048}};
    for (const auto& c : cases) {
        design.m_visibleSide = c.side;
        EXPECT_EQ(GetStarSideRadio(design), c.radio) << c.side;
    }
}

TEST_F(VisibleStarSide, SwitchingShowsTheSideAndKeepsTheModifiedState) {
    // Both states are needed: false catches a flag left set by the redraw, true catches one that
    // is simply cleared.
    for (const bool modified : {false, true}) {
        CPattern design = tools_test::Geometric(40, 7);
        design.SetModified(modified);
        FakeStarSideView view(design);
        EXPECT_TRUE(ChooseStarSide(design, IDC_STAR_BACK_SIDE, view));
        EXPECT_EQ(design.m_visibleSide, 1);
        EXPECT_EQ(design.IsModified(), modified);
        EXPECT_EQ(view.m_calls, (std::vector<std::string>{"redraw", "StarVisibleSideChanged"}));
        // The side already shown: nothing happens.
        EXPECT_FALSE(ChooseStarSide(design, IDC_STAR_BACK_SIDE, view));
        // Still the two entries of the first switch, so the refused call neither redrew nor
        // posted.
        EXPECT_EQ(view.m_calls.size(), 2u);
        EXPECT_TRUE(ChooseStarSide(design, IDC_STAR_FRONT_SIDE, view));
        EXPECT_EQ(design.m_visibleSide, 0);
    }
}

} // namespace
