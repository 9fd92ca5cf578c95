#include "PainterTestUtil.h"
#include "view/PainterTools.h"
#include "view/RoundBeadPainters.h"

#include <algorithm>
#include <cmath>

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

namespace {
// A ball as it was drawn before its rings came from a map: every ring a filled ellipse of its own colour.
void DrawReferenceBall(CDC* dc, const CRect& r, COLORREF color) {
    COLORREF light, dark;
    GetShadePair(color, NoContour(), light, dark);
    int n = std::min(r.Width() / 2, r.Height() / 2);
    if (n <= 0)
        n = 1;
    const CColorSteps steps(color, light, n);
    CRect ring = r;
    for (int i = 0; i < n; ++i) {
        CPen pen(PS_SOLID, 1, steps.At(i));
        CBrush brush(steps.At(i));
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        dc->Ellipse(&ring);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
        ring.DeflateRect(1, 1);
    }
}
} // namespace

// Balls are painted from a map of their rings: pixel for pixel the picture of the ring-by-ring ellipses, at every
// size, cut by the canvas edge or a clip, moved by the window origin, and again from the cached map.
TEST(RoundBeadPainters, BallFromItsRingMapMatchesTheRingByRingEllipses) {
    struct Case {
        CRect cell;
        int clip;      // 1: a clip rectangle through the ball
        CPoint origin; // the window origin
    };
    const Case cases[] = {
        {CRect(4, 4, 5, 5), 0, {0, 0}},         {CRect(4, 4, 6, 7), 0, {0, 0}},
        {CRect(3, 5, 10, 12), 0, {0, 0}},       {CRect(10, 10, 30, 23), 0, {0, 0}},
        {CRect(5, 5, 155, 155), 0, {0, 0}},     {CRect(-40, 100, 110, 250), 0, {0, 0}},
        {CRect(120, -30, 270, 120), 0, {0, 0}}, {CRect(5, 5, 155, 155), 1, {0, 0}},
        {CRect(20, 20, 170, 170), 0, {15, 7}},  {CRect(0, 0, 600, 260), 0, {0, 0}},
    };
    const COLORREF colors[] = {kBrown, RGB(250, 250, 250), RGB(10, 200, 90)};
    for (const Case& k : cases)
        for (int pass = 0; pass < 2; ++pass) // the second time from the cached map
            for (COLORREF color : colors) {
                TestCanvas c(240, 240, kCanvasBack), reference(240, 240, kCanvasBack);
                for (TestCanvas* canvas : {&c, &reference}) {
                    canvas->dc.SetWindowOrg(k.origin.x, k.origin.y);
                    if (k.clip != 0)
                        canvas->dc.IntersectClipRect(40, 30, 120, 200);
                }
                const CBeadShadeParams p = NoContour();
                DrawBallBead(&c.dc, k.cell, color, &p);
                DrawReferenceBall(&reference.dc, k.cell, color);
                EXPECT_TRUE(c.SameAs(reference)) << k.cell.left << "," << k.cell.top << " " << k.cell.Width() << "x"
                                                 << k.cell.Height() << " pass " << pass;
            }
}

// A turned ball (as a star's beads are painted, turned about their centres) from its ring map: the same pixels as
// the turned ellipses, the first time, when the map is made, and from the cache.
TEST(RoundBeadPainters, TurnedBallFromItsRingMapMatchesTheTurnedEllipses) {
    struct Case {
        float angle;
        CPoint centre;
        CRect cell; // about the centre
    };
    const Case cases[] = {{0.3f, {120, 120}, CRect(-75, -75, 75, 75)},
                          {1.0f, {100, 130}, CRect(-20, -13, 20, 13)},
                          {-2.2f, {10, 200}, CRect(-60, -60, 61, 61)},
                          {0.785398f, {230, 40}, CRect(-30, -40, 30, 40)}};
    for (const Case& k : cases)
        for (int pass = 0; pass < 3; ++pass) {
            TestCanvas c(240, 240, kCanvasBack), reference(240, 240, kCanvasBack);
            const XFORM xf{std::cos(k.angle),  std::sin(k.angle), -std::sin(k.angle), std::cos(k.angle),
                           float(k.centre.x), float(k.centre.y)};
            for (TestCanvas* canvas : {&c, &reference}) {
                canvas->dc.SetGraphicsMode(GM_ADVANCED);
                canvas->dc.SetWorldTransform(&xf);
            }
            const CBeadShadeParams p = NoContour();
            DrawBallBead(&c.dc, k.cell, kBrown, &p);
            DrawReferenceBall(&reference.dc, k.cell, kBrown);
            EXPECT_TRUE(c.SameAs(reference)) << k.angle << " pass " << pass;
            // The device keeps its turn for what is drawn next.
            XFORM after{};
            c.dc.GetWorldTransform(&after);
            EXPECT_EQ(after.eM12, xf.eM12);
            EXPECT_EQ(after.eDx, xf.eDx);
        }
}
