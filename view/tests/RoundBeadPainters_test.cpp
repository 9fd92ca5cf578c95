#include "PainterTestUtil.h"
#include "view/RoundBeadPainters.h"

#include <algorithm>

namespace {
constexpr COLORREF kBrown = RGB(100, 50, 0);
} // namespace

TEST(RoundBeadPainters, BallRunsFromTheColourAtTheRimToLightInTheMiddle) {
    TestCanvas c(40, 40, kCanvasBack);
    const CBeadShadeParams p = NoContour();
    DrawBallBead(&c.dc, CRect(10, 10, 30, 30), kBrown, &p);
    for (CPoint edge : {CPoint(20, 10), CPoint(10, 20), CPoint(29, 20), CPoint(20, 29)})
        EXPECT_EQ(c.At(edge.x, edge.y), kBrown) << edge.x << "," << edge.y;
    for (CPoint centre : {CPoint(19, 19), CPoint(20, 20), CPoint(19, 20), CPoint(20, 19)})
        EXPECT_EQ(c.At(centre.x, centre.y), RGB(190, 95, 9)) << centre.x << "," << centre.y;
    EXPECT_EQ(DrawnBox(c), CRect(10, 10, 30, 30));
}

TEST(RoundBeadPainters, OnePixelCellIsOneEllipseInTheColour) {
    TestCanvas c(5, 5, kCanvasBack);
    const CBeadShadeParams p = NoContour();
    DrawBallBead(&c.dc, CRect(2, 2, 3, 3), kBrown, &p);
    EXPECT_EQ(DrawnCount(c), 1);
    EXPECT_EQ(c.At(2, 2), kBrown);
}

TEST(RoundBeadPainters, TiltedBallsPutTheirCrescentLowOnTheirSide) {
    const COLORREF color = RGB(100, 150, 200), crescent = RGB(76, 126, 176);
    struct Case {
        int code;
        CRect quarter; // where every crescent pixel lies
    };
    const Case cases[] = {{1, CRect(20, 20, 31, 31)}, {2, CRect(10, 20, 20, 31)}};
    for (const Case& k : cases) {
        TestCanvas c(40, 40, kCanvasBack);
        const CBeadShadeParams p = NoContour(40); // the depth is not used
        DrawTiltedBallBead(&c.dc, CRect(10, 10, 30, 30), color, k.code, &p);
        ASSERT_GT(c.Count(crescent), 10) << k.code;
        EXPECT_TRUE(k.quarter.PtInRect(c.Box(crescent).TopLeft())) << k.code;
        EXPECT_EQ(c.Box(crescent) & k.quarter, c.Box(crescent)) << k.code;
        // Elsewhere the ball of the plain pair.
        TestCanvas ball(40, 40, kCanvasBack);
        const CBeadShadeParams plain = NoContour();
        DrawBallBead(&ball.dc, CRect(10, 10, 30, 30), color, &plain);
        EXPECT_EQ(c.At(15, 15), ball.At(15, 15));
    }
}

TEST(RoundBeadPainters, CircleRimReachesPastAnEvenDisc) {
    TestCanvas c(40, 40, kCanvasBack);
    const CBeadShadeParams p = NoContour();
    DrawCircleBead(&c.dc, CRect(10, 10, 30, 30), kBrown, &p);
    EXPECT_NE(c.At(30, 20), kCanvasBack); // column R
    EXPECT_NE(c.At(20, 30), kCanvasBack); // row B
    EXPECT_EQ(c.At(20, 20), kBrown);
    EXPECT_EQ(DrawnBox(c), CRect(10, 10, 31, 31));
    // Light at the upper left of the rim, dark at the lower right.
    COLORREF light, dark;
    GetBeadShadeColors(kBrown, light, dark);
    EXPECT_GT(GetRValue(c.At(13, 13)), GetRValue(kBrown));
    EXPECT_LT(GetRValue(c.At(27, 27)), GetRValue(kBrown));
}

TEST(RoundBeadPainters, SequinRingAroundItsHole) {
    struct Case {
        int percent;
        bool hole;
    };
    for (const Case& k : {Case{0, false}, Case{50, true}, Case{100, true}}) {
        TestCanvas c(40, 40, kCanvasBack);
        const CBeadShadeParams p = NoContour();
        DrawCenteredBeadShape(&c.dc, CRect(10, 10, 30, 30), k.percent, kBrown, &p);
        if (k.percent == 100) {
            EXPECT_EQ(DrawnCount(c), 0);
            continue;
        }
        EXPECT_EQ(c.At(20, 20) == kCanvasBack, k.hole) << k.percent;
        EXPECT_EQ(c.At(11, 20), kBrown);
        // Without a hole: the disc of an ellipse filled in the colour.
        if (k.percent == 0) {
            TestCanvas disc(40, 40, kCanvasBack);
            CPen pen(PS_SOLID, 1, kBrown);
            CBrush brush(kBrown);
            disc.dc.SelectObject(&pen);
            disc.dc.SelectObject(&brush);
            disc.dc.Ellipse(10, 10, 30, 30);
            EXPECT_TRUE(c.SameAs(disc));
        }
    }
    // With the contour: both ellipses outlined.
    TestCanvas c(40, 40, kCanvasBack);
    const CBeadShadeParams p(kRed, 1, 1, -1);
    DrawCenteredBeadShape(&c.dc, CRect(10, 10, 30, 30), 100, kBrown, &p);
    EXPECT_GT(c.Count(kRed), 40);
}

TEST(RoundBeadPainters, CylindersAreLightInTheMiddle) {
    // Depth 60 on (100, 50, 0): dark (40, 0, 0), light (160, 110, 60), ten lines a half of steps (12, 11, 6); each
    // 2-pixel line also covers the row (column) before it.
    for (bool horizontal : {true, false}) {
        TestCanvas c(40, 40, kCanvasBack);
        const CBeadShadeParams p = NoContour(60);
        (horizontal ? DrawHorizontalCylinderBead : DrawVerticalCylinderBead)(&c.dc, CRect(10, 10, 30, 30), kBrown, &p);
        auto at = [&](int across) { return horizontal ? c.At(20, across) : c.At(across, 20); };
        EXPECT_EQ(at(9), RGB(40, 0, 0)) << horizontal;
        EXPECT_EQ(at(10), RGB(52, 11, 6)) << horizontal;
        EXPECT_EQ(at(19), RGB(160, 110, 60)) << horizontal;
        EXPECT_EQ(at(20), RGB(148, 99, 54)) << horizontal;
        EXPECT_EQ(at(29), RGB(52, 11, 6)) << horizontal;
        for (int i = 10; i < 19; ++i)
            EXPECT_LT(GetRValue(at(i)), GetRValue(at(i + 1))) << horizontal << " at " << i;
        for (int i = 19; i < 28; ++i)
            EXPECT_GT(GetRValue(at(i)), GetRValue(at(i + 1))) << horizontal << " at " << i;
        // The dark lines along the two other edges.
        EXPECT_EQ(horizontal ? c.At(10, 20) : c.At(20, 10), RGB(40, 0, 0)) << horizontal;
    }
}

TEST(RoundBeadPainters, RaisedSquareIsLightInTheMiddle) {
    TestCanvas c(40, 40, kCanvasBack);
    const CBeadShadeParams p = NoContour();
    DrawRaisedSquareBead(&c.dc, CRect(10, 10, 30, 30), kBrown, &p);
    COLORREF light, dark;
    GetBeadShadeColors(kBrown, light, dark);
    // The 2-pixel rings reach a pixel out of the cell; each ring covers the outer half of the one before.
    EXPECT_EQ(c.At(9, 20), dark);
    EXPECT_GT(GetRValue(c.At(20, 20)), GetRValue(c.At(15, 20)));
    EXPECT_GT(GetRValue(c.At(15, 20)), GetRValue(c.At(10, 20)));
}

TEST(RoundBeadPainters, SquareFillsTheCell) {
    TestCanvas c(40, 40, kCanvasBack);
    const CBeadShadeParams p = NoContour();
    DrawSquareBead(&c.dc, CRect(10, 10, 30, 30), kBrown, &p);
    EXPECT_EQ(c.Box(kBrown), CRect(10, 10, 30, 30));
    EXPECT_EQ(c.Count(kBrown), 400);
}

TEST(RoundBeadPainters, CrossedCellDiagonalsContrastWithTheColour) {
    struct Case {
        COLORREF color, diagonal;
    };
    const Case cases[] = {{RGB(128, 127, 127), RGB(0, 0, 0)}, {RGB(127, 127, 127), RGB(255, 255, 255)}};
    for (const Case& k : cases) {
        TestCanvas c(40, 40, kCanvasBack);
        const COLORREF bk = c.dc.GetBkColor();
        DrawCrossedCell(&c.dc, CRect(10, 10, 30, 30), k.color);
        EXPECT_EQ(c.At(10, 10), k.diagonal);
        EXPECT_EQ(c.At(20, 20), k.diagonal);
        EXPECT_EQ(c.At(12, 28), k.diagonal);
        EXPECT_EQ(c.At(20, 12), k.color);
        EXPECT_EQ(c.dc.GetBkColor(), bk);
    }
}

TEST(RoundBeadPainters, Marks) {
    {
        TestCanvas c(20, 20, kCanvasBack);
        DrawContrastEllipseMark(&c.dc, CRect(2, 2, 18, 18), RGB(200, 10, 128));
        EXPECT_EQ(ColorsIn(c, CRect(0, 0, 20, 20)).size(), 2u);
        EXPECT_GT(c.Count(RGB(0, 255, 0)), 30);
        EXPECT_EQ(c.At(10, 10), kCanvasBack);
    }
    {
        TestCanvas c(20, 20, kCanvasBack);
        DrawContrastFrameMark(&c.dc, CRect(2, 2, 18, 18), RGB(200, 10, 128));
        EXPECT_EQ(c.Box(RGB(0, 255, 0)), CRect(2, 2, 18, 18));
        EXPECT_EQ(c.Count(RGB(0, 255, 0)), 60);
    }
    {
        TestCanvas c(20, 20, kCanvasBack);
        DrawEmptyCellMark(&c.dc, CRect(2, 2, 18, 18));
        EXPECT_EQ(c.At(2, 2), kBlack);
        EXPECT_EQ(c.At(10, 10), kBlack);
        EXPECT_EQ(c.At(17, 3), kBlack);
        EXPECT_EQ(c.At(18, 10), kBlack);
        EXPECT_EQ(c.At(10, 5), kCanvasBack);
    }
}
