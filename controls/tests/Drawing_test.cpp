// The double-buffered context, the embossed static and the horizontal gradient.

#include "controls/EmbossedStatic.h"
#include "controls/GradientFill.h"
#include "controls/MemDC.h"
#include "foundation/LogFont.h"
#include "platform/tests/DcTestUtil.h"

TEST(MemDC, DrawsInTheTargetsCoordinatesAndCopiesOnlyTheClipBox) {
    TestCanvas target(40, 30, kBlack);
    target.dc.IntersectClipRect(10, 5, 30, 25);
    {
        // Its picture covers the clip box (10, 5)-(30, 25) only, as the pixels after the copy show.
        CMemDC mem(&target.dc, RGB(0, 0, 255));
        // Nothing reaches the target before the copy.
        mem.SetPixelV(12, 7, kRed);
        EXPECT_EQ(target.At(12, 7), kBlack);
    }
    EXPECT_EQ(target.At(12, 7), kRed);
    EXPECT_EQ(target.At(10, 5), RGB(0, 0, 255));
    EXPECT_EQ(target.At(29, 24), RGB(0, 0, 255));
    // Outside the clip box the target keeps its pixels.
    EXPECT_EQ(target.At(9, 5), kBlack);
    EXPECT_EQ(target.At(30, 24), kBlack);
    EXPECT_EQ(target.Count(RGB(0, 0, 255)), 20 * 20 - 1);
}

TEST(MemDC, WithoutFillLeavesThePaintToTheCaller) {
    TestCanvas target(20, 20, kBlack);
    {
        CMemDC mem(&target.dc);
        mem.FillSolidRect(0, 0, 20, 20, kRed);
    }
    EXPECT_EQ(target.Count(kRed), 400);
}

TEST(EmbossedStatic, ThreeLinesCentredWithLightAndDarkPassesOffset) {
    constexpr COLORREF kFace = RGB(0, 0, 0), kUpper = 0xDEDEDE, kLower = 0x404040, kBack = RGB(0, 0, 255);
    C3dColorStaticLook look(kFace, kUpper, kLower, kBack);
    CLogFont font("Tahoma", 16);
    font.lfWeight = FW_BOLD;
    look.SetLogFont(font);
    TestCanvas c(200, 100, kRed);
    look.Paint(&c.dc, CRect(0, 0, 200, 100), "AB\r\n\r\nCD\nEF");
    EXPECT_EQ(c.Count(kRed), 0);

    // The face ink: centred block of three lines.
    const CRect face = c.Box(kFace);
    ASSERT_FALSE(face.IsRectEmpty());
    EXPECT_NEAR((face.left + face.right) / 2.0, 100.0, 3.0);
    EXPECT_NEAR((face.top + face.bottom) / 2.0, 50.0, 4.0);
    EXPECT_GT(face.Height(), 30);

    // Each pass alone in white: the light pass is the face moved up-left, the dark one down-right.
    const auto alone = [&](COLORREF face, COLORREF upper, COLORREF lower) {
        C3dColorStaticLook one(face, upper, lower, kBack);
        one.SetLogFont(font);
        TestCanvas canvas(200, 100, kBack);
        one.Paint(&canvas.dc, CRect(0, 0, 200, 100), "AB\r\n\r\nCD\nEF");
        return canvas.Box(RGB(255, 255, 255));
    };
    const CRect f = alone(RGB(255, 255, 255), kBack, kBack);
    const CRect u = alone(kBack, RGB(255, 255, 255), kBack);
    const CRect l = alone(kBack, kBack, RGB(255, 255, 255));
    // Later passes draw over earlier ones, so only the outer edges of each pass stay in sight.
    EXPECT_EQ(u.TopLeft(), CPoint(f.left - 1, f.top - 1));
    EXPECT_EQ(CPoint(l.right, l.bottom), CPoint(f.right + 1, f.bottom + 1));
}

TEST(GradientFill, RunsFromTheFirstColourTowardsTheSecond) {
    TestCanvas c(40, 10, kRed);
    FillGradientRect(&c.dc, CRect(0, 0, 30, 10), RGB(0, 0, 0), RGB(60, 120, 240), 1);
    // Each 2-pixel line also covers the column left of it, so a column shows the next line's colour.
    EXPECT_EQ(c.At(0, 5), RGB(2, 4, 8));
    // Line 15 of 30: half way.
    EXPECT_EQ(c.At(14, 5), RGB(30, 60, 120));
    EXPECT_EQ(c.At(29, 5), RGB(58, 116, 232));
    EXPECT_EQ(c.At(35, 5), kRed);
}
