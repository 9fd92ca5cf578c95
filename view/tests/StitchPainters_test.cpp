#include "PainterTestUtil.h"
#include "view/StitchPainters.h"

#include <set>

namespace {

std::set<int> RedColumnsOfRow(const TestCanvas& c, int y) {
    std::set<int> xs;
    for (int x = 0; x < c.Width(); ++x)
        if (c.At(x, y) == kRed)
            xs.insert(x);
    return xs;
}

// The contour in the top row of a cross of bar width t: the left caps and side from L to L + s + 1, the right
// ones from R - 1 - s to R - 1, with s = 1 + t div 2 (+1 for an odd t) at contour width 1.
std::set<int> TopRowContour(const CRect& r, int t) {
    const int s = 1 + t / 2 + t % 2;
    std::set<int> xs;
    for (int x = r.left; x <= r.left + s + 1; ++x)
        xs.insert(x);
    for (int x = r.right - 1 - s; x <= r.right - 1; ++x)
        xs.insert(x);
    return xs;
}
} // namespace

TEST(StitchPainters, ThreeQuarterCrossLeavesItsTriangleUntouched) {
    struct Case {
        int code;
        POINT triangle[3]; // on the 9 x 9 cell at (10, 10): t = 3, h2 = 1
    };
    const Case cases[] = {
        {23, {{19, 11}, {19, 19}, {11, 19}}},
        {24, {{10, 11}, {18, 19}, {10, 19}}},
        {25, {{11, 10}, {19, 18}, {19, 10}}},
        {26, {{10, 18}, {18, 10}, {10, 10}}},
    };
    for (const Case& k : cases) {
        TestCanvas c(30, 30, kCanvasBack);
        const CBeadShadeParams p = NoContour();
        DrawCrossStitch(&c.dc, CRect(10, 10, 19, 19), kColor, k.code, &p);
        CRgn removed;
        ASSERT_TRUE(removed.CreatePolygonRgn(k.triangle, 3, ALTERNATE));
        const FilledRegion filled(removed, CRect(0, 0, 30, 30));
        int inside = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 30; ++x)
                if (filled.Has(x, y)) {
                    ++inside;
                    EXPECT_EQ(c.At(x, y), kCanvasBack) << k.code << " at " << x << "," << y;
                }
        EXPECT_GT(inside, 20);
        // The rest of the cell carries both bars; nothing leaves the cell.
        EXPECT_GT(DrawnCount(c), 30) << k.code;
        EXPECT_EQ(DrawnBox(c) & CRect(10, 10, 19, 19), DrawnBox(c)) << k.code;
    }
}

TEST(StitchPainters, PetiteCrossIsAFullCrossOfItsQuarter) {
    const CRect cell(0, 0, 60, 60);
    const CBeadShadeParams contour(kRed, 1, 1, -1);
    struct Case {
        int code;
        CRect quarter;
    };
    const Case cases[] = {
        {33, CRect(0, 0, 30, 30)}, {34, CRect(30, 0, 60, 30)}, {35, CRect(0, 30, 30, 60)}, {36, CRect(30, 30, 60, 60)}};
    for (const Case& k : cases) {
        for (const CBeadShadeParams& p : {NoContour(), contour}) {
            TestCanvas part(64, 64, kCanvasBack), whole(64, 64, kCanvasBack);
            DrawPartStitch(&part.dc, cell, kColor, k.code, &p);
            DrawCrossStitch(&whole.dc, k.quarter, kColor, 22, &p);
            EXPECT_TRUE(part.SameAs(whole)) << k.code;
        }
    }
    // Bars a third of the quarter's shorter side: t = 10, against 20 for the whole cell.
    TestCanvas petite(64, 64, kCanvasBack), full(64, 64, kCanvasBack);
    DrawPartStitch(&petite.dc, cell, kColor, 33, &contour);
    DrawCrossStitch(&full.dc, cell, kColor, 22, &contour);
    EXPECT_EQ(RedColumnsOfRow(petite, 0), TopRowContour(CRect(0, 0, 30, 30), 10));
    EXPECT_EQ(RedColumnsOfRow(full, 0), TopRowContour(cell, 20));
}

TEST(StitchPainters, HalfAndQuarterStitchesRunCornerToCorner) {
    struct Case {
        int code;
        CPoint on, off; // on the 30 x 30 cell at (10, 10)
    };
    const Case cases[] = {
        {27, {20, 20}, {37, 12}}, {28, {25, 25}, {12, 12}}, {29, {13, 13}, {30, 30}},
        {30, {36, 13}, {13, 13}}, {31, {13, 36}, {36, 36}}, {32, {36, 36}, {13, 13}},
    };
    for (const Case& k : cases) {
        TestCanvas c(50, 50, kCanvasBack);
        const CBeadShadeParams p = NoContour();
        DrawPartStitch(&c.dc, CRect(10, 10, 40, 40), kColor, k.code, &p);
        EXPECT_EQ(c.At(k.on.x, k.on.y), kColor) << k.code;
        EXPECT_EQ(c.At(k.off.x, k.off.y), kCanvasBack) << k.code;
    }
    // Unclipped, the round bar ends reach past the rectangle.
    TestCanvas c(50, 50, kCanvasBack);
    const CBeadShadeParams p = NoContour();
    DrawDiagonalStitch(&c.dc, CRect(10, 10, 40, 40), kColor, 0, &p);
    EXPECT_LT(DrawnBox(c).left, 10);
    EXPECT_GT(DrawnBox(c).right, 40);
}

TEST(StitchPainters, CrossKeepsTheCallersClip) {
    TestCanvas c(40, 40, kCanvasBack);
    c.dc.IntersectClipRect(0, 0, 20, 40);
    CRect before;
    c.dc.GetClipBox(&before);
    const CBeadShadeParams p = NoContour();
    DrawCrossStitch(&c.dc, CRect(5, 5, 35, 35), kColor, 22, &p);
    CRect after;
    c.dc.GetClipBox(&after);
    EXPECT_EQ(after, before);
    // Inside the caller's clip only.
    EXPECT_EQ(DrawnBox(c), CRect(5, 5, 20, 35));
}
