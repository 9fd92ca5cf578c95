/*
 * Tests how a peyote triangle is built into a 3D ball and how the sides of the ball's triangles
 * are then filled. C3dBallCreation takes the triangle and the gaps and writes a ball into a
 * design; C3dBallSides edits such a ball one selected triangle at a time. The numbers rest on a
 * triangle of size 3 with 18 beads, which gives 20 x 18 = 360 beads in the ball.
 */
#include "design/3dBallSideTable.h"
#include "tools/BallTools.h"
#include "tools/tests/ToolsTestSupport.h"

#include "foundation/Texts.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <vector>

namespace {

using tools_test::Geometric;

class BallTools : public design_test::WithStore {};

CPattern Ball() {
    const CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 3);
    CPattern ball;
    // An EXPECT, since a gtest ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(C3dBallCreation(triangle).Build(ball));
    return ball;
}

TEST_F(BallTools, EveryBuildStartsFromTheTriangle) {
    const CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 3);
    ASSERT_EQ(triangle.GetPart(0).GetBeadCount(), 18);
    C3dBallCreation creation(triangle);
    CPattern view;
    creation.m_columnGap = 20;
    ASSERT_TRUE(creation.Build(view));
    EXPECT_EQ(view.m_kind, KIND_3D_BALL);
    EXPECT_EQ(view.GetPart(0).GetBeadCount(), 360);
    const double firstWidth = view.m_sheetWidth;
    creation.m_columnGap = 40;
    // Builds into the design that already holds a ball. The count stays 360 because the source is
    // the triangle and not the view's present content.
    ASSERT_TRUE(creation.Build(view));
    EXPECT_EQ(view.GetPart(0).GetBeadCount(), 360);
    // The gap rises from 20 to 40 thousandths, that is by 0.02, and the width grows by 23 times
    // that.
    EXPECT_NEAR(view.m_sheetWidth - firstWidth, 23 * 0.02, 1e-9);

    // The gaps are the latest of this triangle size for the next dialog.
    EXPECT_DOUBLE_EQ(C3dBallCreation(triangle).m_columnGap, 40);
}

TEST_F(BallTools, DefaultsOnlyChangeTheShownGaps) {
    const CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 3);
    C3dBallCreation creation(triangle);
    C3dBallGaps defaults;
    defaults.SetDefaults(triangle);
    // 7 is a stand-out value, so the checks below show that SetDefaults replaced all three gaps.
    creation.m_edgeGap = creation.m_middleGap = creation.m_columnGap = 7;
    CPattern view = triangle;
    creation.SetDefaults();
    EXPECT_NEAR(creation.m_edgeGap, defaults.m_edgeRowGap * 1000, 1e-6);
    EXPECT_NEAR(creation.m_middleGap, defaults.m_middleRowGap * 1000, 1e-6);
    // Shown as a person reads it, not as the single-precision constant it is.
    EXPECT_EQ(creation.m_columnGap, 15.0);
    // A float 0.015 widened to double and multiplied by 1000 would print here as 14.9999996647239.
    EXPECT_EQ(FormatString("%.15g", creation.m_columnGap), "15");
    EXPECT_EQ(view.m_kind, KIND_PEYOTE_TRIANGLE);
}

TEST_F(BallTools, SideChoiceChangesOnlyItsEdge) {
    CPattern ball = Ball();
    C3dBallSides sides(ball);
    sides.SelectTriangle(4);
    // Taken after the triangle is selected, so the comparison covers the side change alone.
    const CPattern before = ball;
    std::vector<int> changed;
    sides.ChangeSide(1, 1, changed);
    int start = 0, length = 0;
    ASSERT_TRUE(ball.Get3dBallEdge(4, 1, start, length));
    for (int i = 0; i < ball.GetPart(0).GetBeadCount(); ++i) {
        const bool onEdge = i >= start && i < start + length;
        if (!onEdge) {
            EXPECT_EQ(ball.GetPart(0).GetBead(i).IsShown(), before.GetPart(0).GetBead(i).IsShown()) << i;
        }
    }
    for (int index : changed)
        EXPECT_TRUE(index >= start && index < start + length) << index;
    EXPECT_EQ(ball.Get3dBallEdgeFill(4, 1), 1);

    // 9 is a filler: the 1 read back for side 1 must come from UpdateSides.
    std::array<int, 3> selections = {9, 9, 9};
    sides.UpdateSides(selections);
    EXPECT_EQ(selections[1], 1);
}

TEST_F(BallTools, UnmatchedEdgeKeepsTheComboAndIsStoredAsZero) {
    CPattern ball = Ball();
    int start = 0, length = 0;
    ASSERT_TRUE(ball.Get3dBallEdge(2, 0, start, length));
    // The pattern below needs exactly three beads, with the middle one at i = 1.
    ASSERT_EQ(length, 3);
    // Hidden, shown, hidden: none of the five fill types.
    for (int i = 0; i < 3; ++i)
        ball.GetPart(0).GetBead(start + i).SetShown(i == 1);
    ASSERT_EQ(ball.Get3dBallEdgeFill(2, 0), C3dBallSides::kNoMatch);

    C3dBallSides sides(ball);
    sides.SelectTriangle(2);
    std::array<int, 3> selections = {3, 3, 3};
    sides.UpdateSides(selections);
    EXPECT_EQ(selections[0], 3);

    ASSERT_TRUE(sides.StoreForNewBalls());
    std::vector<int> codes;
    ASSERT_TRUE(C3dBallSideTable::LoadCodes(codes));
    ASSERT_EQ(codes.size(), 60u);
    // Three codes per triangle, 20 x 3 = 60 in all; side 0 of triangle 2 sits at index 6.
    EXPECT_EQ(codes[2 * 3 + 0], 0);
}

TEST_F(BallTools, RightClickChoosesTheTriangle) {
    CPattern ball = Ball();
    C3dBallSides sides(ball);
    struct Case {
        int bead, triangle;
    };
    // The triangle is the bead index divided by 18: 17 gives 0, 18 gives 1, 100 gives 5. Index
    // 5000 lies past the end and is held at the last triangle, 19.
    for (const Case& c : {Case{0, 0}, Case{17, 0}, Case{18, 1}, Case{100, 5}, Case{359, 19}, Case{5000, 19}}) {
        ASSERT_TRUE(sides.SelectFromBead(c.bead)) << c.bead;
        EXPECT_EQ(sides.GetTriangle(), c.triangle) << c.bead;
    }
    CPattern small = Geometric(KIND_PEYOTE_TRIANGLE, 3); // 18 beads
    C3dBallSides few(small);
    few.SelectTriangle(3);
    // A design of 18 beads is no ball, so the click is refused. Bead 5 would otherwise have moved
    // the selection from 3 to 0.
    EXPECT_FALSE(few.SelectFromBead(5));
    EXPECT_EQ(few.GetTriangle(), 3);
}

TEST_F(BallTools, LabelsWhileThePageIsActive) {
    CPattern ball = Ball();
    C3dBallSides sides(ball);
    sides.Activate();
    // The flag is set in the design itself, so a page that skips Deactivate would leave it on.
    EXPECT_EQ(ball.m_storedFlags[1], 1);
    sides.Deactivate();
    EXPECT_EQ(ball.m_storedFlags[1], 0);
}

} // namespace
