/*
 * Checks the colour arithmetic behind shaded beads, then the pixels drawn with it. The early tests
 * compare light and dark pairs, contrast colours, blend weights and centre splits with fixed
 * tables. The later ones paint on a TestCanvas filled with kCanvasBack, so a pixel that differs
 * from that colour counts as drawn. AngleShade links the two halves: it is checked against
 * hand-worked mixes first, then supplies the expected colour of a rim pixel.
 */
#include "PainterTestUtil.h"
#include "foundation/ContrastColors.h"
#include "palette/RgbColor.h"
#include "platform/dc/System.h"
#include "view/BeadShading.h"
#include "view/RimGeometry.h"

#include <cmath>
#include <set>
#include <utility>

TEST(BeadShading, ShadePairs) {
    struct Case {
        COLORREF color;
        int depth; // -1: the plain pair
        COLORREF light, dark;
    };
    // The plain light doubles a channel and caps it at 255, with ten more for the channels below
    // 5: 4 gives 18 but 5 gives 10. The plain dark halves and truncates, so 127 gives 63. With a
    // depth, the light adds it and the dark subtracts it, held to 0..255: 250 with depth 20 gives
    // 255 and 230.
    const Case cases[] = {
        {RGB(0, 0, 0), -1, RGB(10, 10, 10), RGB(0, 0, 0)},
        {RGB(255, 255, 255), -1, RGB(255, 255, 255), RGB(127, 127, 127)},
        {RGB(4, 5, 128), -1, RGB(18, 10, 255), RGB(2, 2, 64)},
        {RGB(127, 1, 3), -1, RGB(254, 12, 16), RGB(63, 0, 1)},
        {RGB(10, 128, 250), 0, RGB(10, 128, 250), RGB(10, 128, 250)},
        {RGB(10, 128, 250), 300, RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(10, 128, 250), 20, RGB(30, 148, 255), RGB(0, 108, 230)},
    };
    for (const Case& k : cases) {
        COLORREF light = 1, dark = 1;
        if (k.depth < 0)
            GetBeadShadeColors(k.color, light, dark);
        else
            GetBeadShadeColorsByDepth(k.color, k.depth, light, dark);
        EXPECT_EQ(light, k.light) << std::hex << k.color << " depth " << std::dec << k.depth;
        EXPECT_EQ(dark, k.dark) << std::hex << k.color << " depth " << std::dec << k.depth;

        // The painters' rule: the record's depth when set, else the plain pair.
        COLORREF l2, d2;
        // The pair must come from the colour passed beside the record, not from the record's own
        // colour, which is 0 here.
        GetShadePair(k.color, CBeadShadeParams(0, 1, 0, k.depth), l2, d2);
        EXPECT_EQ(l2, k.light);
        EXPECT_EQ(d2, k.dark);
    }
}

TEST(BeadShading, ContrastColors) {
    struct Case {
        COLORREF color, textColor, rgbColor, threshold;
    };
    constexpr COLORREF B = RGB(0, 0, 0), W = RGB(255, 255, 255);
    // Two of the rules turn on the channel sum, at different points: the text colour is black from
    // 382 and GetBlackOrWhiteRgb from 384, so sums 382 and 383 give opposite answers. The
    // threshold colour ignores the sum and takes each channel by itself, 127 to 255 and 128 to 0.
    const Case cases[] = {
        {RGB(127, 127, 127), W, W, RGB(255, 255, 255)}, // sum 381
        {RGB(128, 127, 127), B, W, RGB(0, 255, 255)},   // sum 382
        {RGB(128, 128, 127), B, W, RGB(0, 0, 255)},     // sum 383
        {RGB(128, 128, 128), B, B, RGB(0, 0, 0)},       // sum 384
        {RGB(95, 96, 160), W, W, RGB(255, 255, 0)},     {RGB(100, 200, 30), W, W, RGB(255, 0, 255)},
    };
    for (const Case& k : cases) {
        const CRgbColor rgb(k.color);
        EXPECT_EQ(GetBlackOrWhiteTextColor(k.color), k.textColor) << std::hex << k.color;
        EXPECT_EQ(GetBlackOrWhiteRgb(rgb), k.rgbColor) << std::hex << k.color;
        EXPECT_EQ(GetThresholdContrastColor(k.color), k.threshold) << std::hex << k.color;
    }
}

// The rim's colour at an angle: its weight between the light and the dark colour.
COLORREF AngleShade(double angle, COLORREF light, COLORREF dark) {
    return BlendByWeight(GetAngleShadeWeight(angle), light, dark);
}

TEST(BeadShading, AngleShadeRunsFromLightToDark) {
    // The angles -2.356 and 0.785 are about -135 and 45 degrees, the two ends of the blend. The
    // half-way values below are plain means, such as (250 + 10) / 2 = 130 for red.
    const COLORREF light = RGB(250, 200, 100), dark = RGB(10, 20, 30);
    EXPECT_EQ(AngleShade(-2.356, light, dark), light);
    const COLORREF nearDark = AngleShade(0.785, light, dark);
    // Up to truncation: within one step of the dark colour.
    EXPECT_LE(GetRValue(nearDark) - 10, 1);
    EXPECT_LE(GetGValue(nearDark) - 20, 1);
    EXPECT_LE(GetBValue(nearDark) - 30, 1);
    // Half-way: a right angle from the light direction mixes the two equally, truncated.
    const COLORREF half = AngleShade(-2.356 + 1.5707963, light, dark);
    EXPECT_EQ(GetRValue(half), 130);
    EXPECT_EQ(GetGValue(half), 110);
    EXPECT_EQ(GetBValue(half), 65);
}

TEST(BeadShading, SplitCenter) {
    struct Case {
        int a, b, lo, hi;
    };
    // An odd sum has two middle values and an even sum one: 2 + 5 = 7 gives 3 and 4, while 2 + 6 =
    // 8 gives 4 twice.
    const Case cases[] = {{2, 5, 3, 4}, {2, 6, 4, 4}, {0, 1, 0, 1}, {10, 10, 10, 10}, {0, 0, 0, 0}};
    for (const Case& k : cases) {
        // No case expects -9, so an output left unwritten fails.
        int lo = -9, hi = -9;
        SplitCenter(k.a, k.b, lo, hi);
        EXPECT_EQ(lo, k.lo) << k.a << "," << k.b;
        EXPECT_EQ(hi, k.hi) << k.a << "," << k.b;
    }
}

namespace {
// Collects the rim as offsets from the centre, so a mirror image is found by changing a sign. The
// side should be odd and leave room for the radii, as a clipped rim would lose pixels: side 9
// covers -4 to 4 each way.
std::set<std::pair<int, int>> RimPixels(int a, int b, int side) {
    TestCanvas c(side, side, kCanvasBack);
    DrawShadedEllipseRim(&c.dc, CPoint(side / 2, side / 2), a, b, RGB(255, 255, 255), RGB(0, 0, 0));
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (c.At(x, y) != kCanvasBack)
                pixels.insert({x - side / 2, y - side / 2});
    return pixels;
}
} // namespace

TEST(BeadShading, RimDegenerateRadii) {
    EXPECT_EQ(RimPixels(0, 0, 9), (std::set<std::pair<int, int>>{{0, 0}}));
    std::set<std::pair<int, int>> line;
    // A zero height leaves a flat line with both ends included, 11 pixels for radius 5.
    for (int x = -5; x <= 5; ++x)
        line.insert({x, 0});
    EXPECT_EQ(RimPixels(5, 0, 15), line);
}

TEST(BeadShading, RimIsClosedAndSymmetricPastThe32BitRange) {
    struct Case {
        int a, b;
    };
    // The last two cases are the large ones: for 700 x 700 the product of the squared radii is
    // about 2.4e11, where 30 x 12 gives only 129600.
    const Case cases[] = {{10, 10}, {30, 12}, {700, 700}, {900, 500}};
    for (const Case& k : cases) {
        // Odd, with two spare pixels beyond the longer radius: 30 x 12 gets side 65, so offsets
        // run from -32 to 32.
        const int side = 2 * std::max(k.a, k.b) + 5;
        const auto pixels = RimPixels(k.a, k.b, side);
        ASSERT_FALSE(pixels.empty()) << k.a << "x" << k.b;
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (auto [x, y] : pixels) {
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            EXPECT_TRUE(pixels.count({-x, y}) && pixels.count({x, -y})) << k.a << "x" << k.b << " at " << x << "," << y;
            // A closed curve enters and leaves each of its pixels, so fewer than two drawn pixels
            // among the eight around it means a loose end.
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    neighbours += (dx || dy) && pixels.count({x + dx, y + dy});
            EXPECT_GE(neighbours, 2) << k.a << "x" << k.b << " gap at " << x << "," << y;
        }
        // The corners here are the outermost pixels themselves, not one past them, so both radii
        // must be reached exactly.
        EXPECT_EQ(CRect(minX, minY, maxX, maxY), CRect(-k.a, -k.b, k.a, k.b));
    }
}

TEST(BeadShading, RimIsLightAtUpperLeftAndDarkAtLowerRight) {
    TestCanvas c(41, 41, kCanvasBack);
    DrawShadedEllipseRim(&c.dc, CPoint(20, 20), 20, 20, RGB(250, 250, 250), RGB(0, 0, 0));
    // On the diagonal through the light direction, about -135 degrees.
    const COLORREF upperLeft = c.At(20 - 14, 20 - 14), lowerRight = c.At(20 + 14, 20 + 14);
    // 14 is about 20 times the cosine of 45 degrees (14.14), so the pixels read are (6, 6) and
    // (34, 34).
    EXPECT_GE(GetRValue(upperLeft), 240);
    EXPECT_LE(GetRValue(lowerRight), 10);
    // The top pixel is plotted last at minus a right angle.
    EXPECT_EQ(c.At(20, 0), AngleShade(-std::atan2(20.0, 0.0), RGB(250, 250, 250), RGB(0, 0, 0)));
}

TEST(BeadShading, GradientsBlendAcrossTheRectangle) {
    struct Case {
        bool vertical;
        CRect r;
    };
    // Both rectangles are ten lines long in the direction of the blend, and 15 lies inside each of
    // them across it, so one lambda can read either.
    const Case cases[] = {{true, CRect(5, 5, 25, 15)}, {false, CRect(5, 5, 15, 25)}};
    const COLORREF from = RGB(0, 0, 0), to = RGB(200, 100, 50);
    for (const Case& k : cases) {
        TestCanvas c(30, 30, kCanvasBack);
        // The fill has to hand the DC back with the caller's pen selected, whatever it selects
        // meanwhile.
        CPen* before = c.dc.GetCurrentPen();
        if (k.vertical)
            FillVerticalGradientRect(&c.dc, k.r, from, to, 1);
        else
            FillGradientRect(&c.dc, k.r, from, to, 1);
        EXPECT_EQ(c.dc.GetCurrentPen(), before);
        // The last row (column) carries the colour of its own line: 9 steps of (20, 10, 5).
        const int n = k.vertical ? k.r.Height() : k.r.Width();
        auto at = [&](int i) { return k.vertical ? c.At(15, k.r.top + i) : c.At(k.r.left + i, 15); };
        EXPECT_EQ(at(n - 1), RGB(180, 90, 45)) << k.vertical;
        for (int i = 1; i < n; ++i)
            EXPECT_LE(GetRValue(at(i - 1)), GetRValue(at(i))) << k.vertical << " at " << i;
        EXPECT_LE(GetRValue(at(0)), 20);
    }
    // Nothing for an empty rectangle.
    TestCanvas c(30, 30, kCanvasBack);
    // One rectangle has no height and the other no width; all 30 x 30 = 900 pixels must stay
    // background.
    FillVerticalGradientRect(&c.dc, CRect(5, 5, 25, 5), from, to, 1);
    FillGradientRect(&c.dc, CRect(5, 5, 5, 25), from, to, 1);
    EXPECT_EQ(c.Count(kCanvasBack), 900);
}

TEST(BeadShading, ContoursDrawOnlyWhenShown) {
    const CRect r(4, 4, 20, 16);
    // Each corner is given twice, in the order left, right, top, bottom.
    POINT rhombus[8] = {{4, 10}, {4, 10}, {20, 10}, {20, 10}, {12, 4}, {12, 4}, {12, 16}, {12, 16}};
    using Draw = void (*)(const CBeadShadeParams&, CDC*, const CRect&, const POINT*);
    const Draw draws[] = {
        [](const CBeadShadeParams& p, CDC* dc, const CRect& r, const POINT*) { p.DrawEllipseContour(dc, r); },
        [](const CBeadShadeParams& p, CDC* dc, const CRect& r, const POINT*) { p.DrawRectContour(dc, r); },
        [](const CBeadShadeParams& p, CDC* dc, const CRect& r, const POINT*) { p.DrawHexagonContour(dc, r); },
        [](const CBeadShadeParams& p, CDC* dc, const CRect&, const POINT* pts) { p.DrawRhombusContour(dc, pts); },
    };
    // Only the low byte of the shown value counts: 0x100 draws nothing and 0x101 draws. A width of
    // 0 still gives a visible contour.
    for (Draw draw : draws)
        for (int shown : {0, 0x100, 1, 0x101})
            for (int width : {0, 1, 3}) {
                TestCanvas c(24, 20, kCanvasBack);
                draw(CBeadShadeParams(kRed, width, shown, -1), &c.dc, r, rhombus);
                const bool drawn = c.Count(kRed) > 0;
                EXPECT_EQ(drawn, (shown & 0xFF) != 0) << shown << " width " << width;
                // Red and background together make up all 480 pixels, so a blended or stray colour
                // fails.
                EXPECT_EQ(c.Count(kRed) + c.Count(kCanvasBack), 24 * 20);
            }
}

TEST(BeadShading, RectContourRunsThroughTheRightAndBottomEdges) {
    TestCanvas c(12, 12, kCanvasBack);
    CBeadShadeParams(kRed, 1, 1, -1).DrawRectContour(&c.dc, CRect(2, 2, 8, 9));
    // The box ends one past the ink: columns 2 to 8 and rows 2 to 9 are drawn, 7 by 8 pixels. The
    // sides share their corners, so the count takes four off: 14 + 16 - 4 = 26.
    EXPECT_EQ(c.Box(kRed), CRect(2, 2, 9, 10));
    EXPECT_EQ(c.Count(kRed), 2 * 7 + 2 * 8 - 4);
}

TEST(BeadShading, FaceGradientShadesTheButtonFace) {
    // The face colour depends on the system, so shades are compared with it and with each other,
    // not with fixed values.
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    struct Case {
        bool horizontal;
        int depth;
    };
    for (const Case& k : {Case{true, 32}, Case{false, 32}, Case{true, 0}}) {
        TestCanvas c(40, 30, kCanvasBack);
        DrawFaceGradient(&c.dc, CRect(0, 0, 40, 30), k.depth, k.horizontal, 1);
        EXPECT_EQ(c.Count(kCanvasBack), 0);
        const COLORREF first = k.horizontal ? c.At(0, 15) : c.At(20, 0);
        const COLORREF last = k.horizontal ? c.At(39, 15) : c.At(20, 29);
        // Depth 0 leaves one flat colour, so there is no direction to test.
        if (k.depth == 0) {
            EXPECT_EQ(ColorsIn(c, CRect(0, 0, 40, 30)), std::vector<COLORREF>{face});
            continue;
        }
        // Light to dark from the left; dark to light from the top.
        if (k.horizontal)
            EXPECT_GT(GetGValue(first), GetGValue(last));
        else
            EXPECT_LT(GetGValue(first), GetGValue(last));
        EXPECT_NE(first, face);
    }
}
