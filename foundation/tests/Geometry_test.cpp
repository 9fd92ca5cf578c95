/*
 * Checks the pure calculations behind drawing and window layout: unit conversion, mapping between
 * relative and pixel coordinates, contrast colours, distances, rotation and the placing of
 * windows. Nearly all of it is driven by tables whose numbers pin down rounding, edge handling and
 * the answer for degenerate input. The tests share no state and can run in any order. Within the
 * layout tests, rectangles are half open: windows whose edges touch do not overlap.
 */
#include "foundation/ContrastColors.h"
#include "foundation/DoublePoint.h"
#include "foundation/Line2D.h"
#include "foundation/MemoryStream.h"
#include "foundation/Placement.h"
#include "foundation/RectMapper.h"
#include "foundation/Rotation.h"
#include "foundation/Units.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(Units, ConversionsUseTheSinglePrecisionFactor) {
    struct Case {
        int unit;
        double shown;
    };
    // The factors are 2.54f and 25.4f widened to double, hence the trailing digits; computing with
    // the double 2.54 would fail the exact comparison. The unknown units 7 and -1 leave the length
    // as it was.
    const Case cases[] = {{0, 1.0}, {1, 2.5399999618530273}, {2, 25.399999618530273}, {7, 1.0}, {-1, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        double length = 1.0;
        InchesToUnits(length, c.unit);
        EXPECT_EQ(length, c.shown);
        UnitsToInches(length, c.unit);
        EXPECT_EQ(length, 1.0);
        const bool known = c.unit >= 0 && c.unit <= 2;
        // The single-precision pair treats an unknown unit differently in each direction: the
        // function returning a value gives 0, while the one changing its argument leaves 3.5
        // alone.
        EXPECT_EQ(InchesToUnitsF(1.0f, c.unit), known ? static_cast<float>(c.shown) : 0.0f);
        float f = 3.5f;
        UnitsToInchesF(f, c.unit);
        EXPECT_EQ(f, known ? static_cast<float>(3.5 / c.shown) : 3.5f);
    }
    float tenCm = 10.0f;
    UnitsToInchesF(tenCm, 1);
    // Two roundings to float lie between the start and the end, so this round trip is compared
    // with a tolerance.
    EXPECT_FLOAT_EQ(InchesToUnitsF(tenCm, 1), 10.0f);
}

TEST(DoublePoint, Distances) {
    const CDoublePoint origin(0, 0);
    // The second argument stretches the horizontal part only: with 2, one step in x measures 2 and
    // one step in y still measures 1.
    EXPECT_EQ(origin.DistanceTo(CDoublePoint(1, 0), 2), 2.0);
    EXPECT_EQ(origin.DistanceTo(CDoublePoint(0, 1), 2), 1.0);
    EXPECT_EQ(origin.DistanceTo(CDoublePoint(3, 4), 1), 5.0);
}

TEST(RectMapper, RelativeToPixels) {
    const CRectMapper mapper(CRect(10, 20, 110, 220));
    struct Case {
        CDoublePoint rel;
        CPoint pixel;
    };
    // Halves round away from zero, and only after the rectangle's origin is added. For x, -0.125 *
    // 100 + 10 = -2.5 gives -3; for y, -0.0625 * 200 + 20 = 7.5 gives 8. Rounding the -12.5 first
    // would give 7.
    const Case cases[] = {
        {{0.5, 0.5}, {60, 120}}, {{0.005, 0}, {11, 20}},       {{0, 0}, {10, 20}},
        {{1, 1}, {110, 220}},    {{-0.125, -0.0625}, {-3, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapper.RelToPoint(c.rel), c.pixel) << c.rel.x << ", " << c.rel.y;
}

TEST(RectMapper, PairMapsIntoTheInnerRectangle) {
    // The relative point (0.3, 0.65) is pixel (30, 65) of the outer rectangle. The inner one
    // starts at (20, 40) and measures 40 by 50, so the result is (10/40, 25/50) = (0.25, 0.5). Its
    // right edge still belongs to it and maps to 1.0.
    const CRectPairMap map(CRect(0, 0, 100, 100), CRect(20, 40, 60, 90));
    struct Case {
        const char* name;
        CDoublePoint rel;
        bool ok;
        CDoublePoint out;
    };
    const Case cases[] = {
        {"inside", {0.3, 0.65}, true, {0.25, 0.5}},        {"right edge", {0.6, 0.5}, true, {1.0, 0.2}},
        {"top left corner", {0.2, 0.4}, true, {0.0, 0.0}}, {"left of it", {0.19, 0.5}, false, {-7, -7}},
        {"below it", {0.3, 0.91}, false, {-7, -7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A marker value: if it is still there after a refusal, the output was left untouched.
        CDoublePoint out(-7, -7);
        EXPECT_EQ(map.MapRelPoint(c.rel, out), c.ok);
        EXPECT_DOUBLE_EQ(out.x, c.out.x);
        EXPECT_DOUBLE_EQ(out.y, c.out.y);
    }
    CDoublePoint out(-7, -7);
    // The inner rectangle has no width, so dividing by it is impossible and the call must refuse.
    EXPECT_FALSE(CRectPairMap(CRect(0, 0, 100, 100), CRect(50, 0, 50, 100)).MapRelPoint({0.5, 0.5}, out));
    EXPECT_EQ(out.x, -7);
}

TEST(ContrastColors, Rules) {
    struct Case {
        COLORREF in;
        COLORREF blackOrWhite, threshold;
    };
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255);
    // The threshold colour decides channel by channel: 127 or less turns into 255, 128 or more
    // into 0. Black or white depends on the channels together: (128, 127, 127) takes black, yet
    // (160, 159, 0) takes white despite two bright channels.
    const Case cases[] = {
        {RGB(127, 127, 127), white, white},
        {RGB(128, 127, 127), black, RGB(0, 255, 255)},
        {RGB(95, 96, 128), white, RGB(255, 255, 0)},
        {RGB(160, 159, 0), white, RGB(0, 0, 255)},
        {RGB(100, 200, 30), white, RGB(255, 0, 255)},
        {RGB(255, 255, 255), black, black},
        {RGB(0, 0, 0), white, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(GetBlackOrWhiteTextColor(c.in), c.blackOrWhite);
        EXPECT_EQ(GetThresholdContrastColor(c.in), c.threshold);
    }
}

TEST(Segment2D, DistancesFromSegments) {
    struct Case {
        const char* name;
        CDoublePoint a, b, p;
        double distance;
    };
    // Past an end, the distance is measured to that end and not to the endless line: (-3, -4) is 5
    // from (0, 0), though only about 0.7 from the line through the segment. Equal ends make the
    // segment a point.
    const Case cases[] = {
        {"beside", {0, 0}, {0, 10}, {3, 5}, 3},
        {"beyond the end", {0, 0}, {0, 10}, {0, 13}, 3},
        {"on the segment", {0, 0}, {0, 10}, {0, 4}, 0},
        {"sloped, beside", {0, 0}, {4, 4}, {4, 0}, 2.8284271247461903},
        {"sloped, past the first end", {0, 0}, {4, 4}, {-3, -4}, 5},
        {"horizontal", {1, 2}, {5, 2}, {3, 0.5}, 1.5},
        {"equal ends", {1, 1}, {1, 1}, {4, 5}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(CSegment2D(c.a, c.b).DistanceTo(c.p), c.distance, 1e-12);
    }
    double a, b, c, norm;
    EXPECT_FALSE(CSegment2D::LineFromPoints(2, 2, 2, 2, a, b, c, norm));
    // The line is a*x + b*y + c = 0 with a = 6 - 2 = 4, b = 1 - 4 = -3 and c = 2; putting in (1,
    // 2) gives 4 - 6 + 2 = 0. The norm is the length of (a, b), here 5. Two equal points define no
    // line and are refused above.
    ASSERT_TRUE(CSegment2D::LineFromPoints(1, 2, 4, 6, a, b, c, norm));
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, -3);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(norm, 5);
}

TEST(Rotation, AnglesAndTurns) {
    // The shortened constant is part of the contract and is compared exactly. A more precise pi
    // would break these checks.
    const double pi = 3.141592654;
    EXPECT_EQ(GetPi(), pi);
    struct Case {
        int degrees;
        double radians;
    };
    // Negative angles are raised by whole turns until they are no longer below zero: -450 + 720 =
    // 270. Positive ones are not reduced, so 720 stays at four pi. The odd quotient pi / (180.0 /
    // 270) is simply 270 degrees in radians.
    const Case cases[] = {{0, 0},        {180, pi}, {-90, pi / (180.0 / 270)},  {270, pi / (180.0 / 270)},
                          {720, 4 * pi}, {-360, 0}, {-450, pi / (180.0 / 270)}, {90, pi / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_DOUBLE_EQ(DegreesToRadians(c.degrees), c.radians);
        EXPECT_DOUBLE_EQ(DegreesToRadiansD(c.degrees), c.radians);
    }
    EXPECT_EQ(DegreesToRadians(180), pi);
    EXPECT_EQ(DegreesToRadians(-90), DegreesToRadians(270));
    // Here 10001 turns are added, and the result must still equal that for 270 exactly, so no
    // error may build up along the way.
    EXPECT_EQ(DegreesToRadiansD(-3600090.0), DegreesToRadiansD(270.0));

    CPoint p(10, 0);
    // A positive angle turns the x axis towards the y axis, so (10, 0) becomes (0, 10). The centre
    // comes first, then the angle, then the point, which is changed in place.
    RotatePoint(0, 0, pi / 2, p);
    EXPECT_EQ(p, CPoint(0, 10));
    p = CPoint(12, 7);
    RotatePoint(10, 5, pi, p);
    EXPECT_EQ(p, CPoint(8, 3));
    double x = 3, y = 0;
    RotateXYAround(1, 0, pi / 2, x, y);
    // The shortened pi is off by about 4e-10, so a quarter turn does not land exactly on the axis
    // and needs this tolerance.
    EXPECT_NEAR(x, 1, 1e-9);
    EXPECT_NEAR(y, 2, 1e-9);
    CDoublePoint d(2, 1);
    RotateDoublePoint(CDoublePoint(1, 1), -pi / 2, d);
    EXPECT_NEAR(d.x, 1, 1e-9);
    EXPECT_NEAR(d.y, 0, 1e-9);
    const CDoublePoint r = CRotation(pi / 2).RotatePoint(CDoublePoint(1, 2));
    EXPECT_NEAR(r.x, -2, 1e-9);
    EXPECT_NEAR(r.y, 1, 1e-9);
}

TEST(Placement, WindowBesideReference) {
    const CRect screen(0, 0, 1920, 1040);
    struct Case {
        const char* name;
        CSize size;
        CRect refClient, refWindow;
        bool keepLeft;
        int divisor;
        CRect expected;
    };
    // The top edge is the reference window's top plus its height over the divisor, less half the
    // new height: 70 + 835/2 - 50 = 437 in whole numbers, and 70 + 83 - 50 = 103 for divisor 10.
    // The bottom is then held at the reference's bottom, and after that the result is held on the
    // screen. Sideways, the client rectangle counts: its left edge if the flag is set and the
    // width fits, otherwise its right edge.
    const Case cases[] = {
        {"left when it fits",
         {200, 100},
         {1000, 100, 1300, 900},
         {995, 70, 1305, 905},
         true,
         2,
         {1000, 437, 1200, 537}},
        {"right without the flag",
         {200, 100},
         {1000, 100, 1300, 900},
         {995, 70, 1305, 905},
         false,
         2,
         {1100, 437, 1300, 537}},
        {"right when too wide",
         {400, 100},
         {1000, 100, 1300, 900},
         {995, 70, 1305, 905},
         true,
         10,
         {900, 103, 1300, 203}},
        {"kept above the reference's bottom",
         {200, 900},
         {1000, 100, 1300, 900},
         {995, 70, 1305, 905},
         true,
         2,
         {1000, 5, 1200, 905}},
        {"kept below the screen top",
         {200, 900},
         {1000, 100, 1300, 500},
         {995, 70, 1305, 505},
         true,
         2,
         {1000, 0, 1200, 900}},
        {"reference at the right edge",
         {400, 100},
         {1700, 100, 2100, 900},
         {1695, 70, 2105, 905},
         true,
         2,
         {1520, 437, 1920, 537}},
        {"reference off the left edge",
         {400, 100},
         {-300, 100, 200, 900},
         {-305, 70, 205, 905},
         false,
         2,
         {0, 437, 400, 537}},
        {"divisor 0 counts as 1",
         {200, 100},
         {1000, 100, 1300, 900},
         {995, 70, 1305, 905},
         true,
         0,
         {1000, 805, 1200, 905}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ComputeWindowBesideRect(c.size, c.refClient, c.refWindow, c.keepLeft, c.divisor, screen), c.expected);
    }
}

TEST(Placement, AToolWindowKeepsClearOfTheOnesAlreadyBesideThePane) {
    const CRect area(0, 40, 1366, 768);
    const CRect chart(1000, 200, 1300, 500);
    const CRect navigation(1066, 40, 1366, 240);
    struct Case {
        const char* name;
        CRect rect;
        std::vector<CRect> others;
        CRect expected;
    };
    // The nearest clear place inside the area wins. With both windows in the way, going under the
    // chart means moving 400 down, and going left of it 366, so left is chosen. Directly under the
    // navigation window it would land on the chart.
    const Case cases[] = {
        {"nothing in the way", {1000, 250, 1300, 450}, {}, {1000, 250, 1300, 450}},
        {"clear of a window elsewhere", {1000, 250, 1300, 450}, {{100, 100, 300, 300}}, {1000, 250, 1300, 450}},
        {"over the title bar: down to the area", {1066, 0, 1366, 200}, {}, {1066, 40, 1366, 240}},
        {"on another: the nearest clear place, under it", {1000, 250, 1300, 450}, {chart}, {1000, 500, 1300, 700}},
        {"too tall to go under or over: beside it", {1000, 250, 1300, 750}, {chart}, {700, 250, 1000, 750}},
        {"edges touching do not cover", {1000, 500, 1300, 700}, {chart}, {1000, 500, 1300, 700}},
        {"two in the way: clear of both", {1066, 100, 1366, 300}, {chart, navigation}, {700, 100, 1000, 300}},
        {"no clear place: kept inside the area", {0, 0, 500, 300}, {{0, 40, 1366, 768}}, {0, 40, 500, 340}},
        // A star's word chart after its side and symmetric drawing: nowhere clear, it hides the least of them.
        {"no clear place: hiding the least", {655, 176, 1365, 667}, {{977, 363, 1199, 461}, {555, 180, 975, 645}},
         {0, 40, 710, 531}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PlaceClearOf(c.rect, c.others, area), c.expected);
    }
}

// A star's word chart opened after its side window and symmetric drawing on a short screen finds no clear place:
// the two make room, the chart keeps its own place. Where even a new layout has no room, nothing moves.
TEST(Placement, ToolWindowsMakeRoomWhereTheScreenHasItForAll) {
    const CRect area(0, 40, 1366, 768);
    const CRect side(977, 363, 1200, 462), symmetric(555, 179, 976, 646), chart(654, 156, 1366, 668);
    // The strict comparisons let windows share an edge without counting as overlapping.
    const auto overlap = [](const CRect& a, const CRect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    const auto inside = [&](const CRect& r) {
        return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
    };
    std::vector<CRect> moved;
    EXPECT_EQ(ArrangeClearOf(chart, {side, symmetric}, area, moved), chart);
    // The moved rectangles come back in the order the others were passed in, which the pairing
    // with their old sizes below relies on.
    ASSERT_EQ(moved.size(), 2u);
    const CRect all[] = {chart, moved[0], moved[1]};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(inside(all[i])) << i;
        EXPECT_EQ(all[i].Size(), (std::vector<CRect>{chart, side, symmetric}[i].Size())) << i;
        for (size_t j = i + 1; j < 3; ++j)
            EXPECT_FALSE(overlap(all[i], all[j])) << i << " over " << j;
    }

    // Room clear of the others: only the new window is placed.
    EXPECT_EQ(ArrangeClearOf({1000, 250, 1300, 450}, {{1000, 200, 1300, 500}}, area, moved), CRect(1000, 500, 1300, 700));
    // The vector held two rectangles from the call before, so finding it empty shows that it is
    // cleared when nobody has to move.
    EXPECT_TRUE(moved.empty());
    // No layout has room for both: the others stay, the new window hides the least of them.
    EXPECT_EQ(ArrangeClearOf({0, 0, 500, 300}, {{0, 40, 1366, 700}}, area, moved), CRect(0, 468, 500, 768));
    // The other window leaves a strip 68 high at the bottom. A window 300 high placed there hides
    // 232 rows of it, against 300 at the top.
    EXPECT_TRUE(moved.empty());
}

// The design the user works on: a window beside the pane keeps off it where there is room, clear of the other
// tool windows first; the others make room when that hides less of it.
TEST(Placement, ToolWindowsKeepOffTheDesignWhereThereIsRoom) {
    const CRect area(0, 40, 1600, 1000);
    const std::vector<CRect> star{{150, 100, 1070, 970}};
    std::vector<CRect> moved;
    // Over the star's right part: to the right of it, where the pane stands.
    EXPECT_EQ(PlaceClearOf({900, 300, 1200, 500}, {}, area, star), CRect(1070, 300, 1370, 500));
    // Inside the pane already: stays.
    EXPECT_EQ(PlaceClearOf({1200, 300, 1500, 500}, {}, area, star), CRect(1200, 300, 1500, 500));
    // Clear of another tool window comes before clear of the star: the corner that hides the least of it.
    EXPECT_EQ(PlaceClearOf({1100, 300, 1400, 500}, {{1070, 40, 1600, 1000}}, area, star), CRect(0, 40, 300, 240));
    // Wider than the room beside the star: as little of it as the width forces.
    EXPECT_EQ(PlaceClearOf({500, 300, 1210, 800}, {}, area, star).right, 1600);

    // A wide chart after a side window in the pane's middle: the side moves up and the chart takes the pane's
    // column, hiding less of the star than the chart beside the side window would.
    const CRect side(1210, 480, 1440, 580), chart(500, 300, 1210, 810);
    const CRect placed = ArrangeClearOf(chart, {side}, area, moved, star);
    ASSERT_EQ(moved.size(), 1u);
    // The new position of the side window is not fixed here, only that it is clear of the chart
    // and, below, keeps its size.
    EXPECT_FALSE(placed.left < moved[0].right && moved[0].left < placed.right && placed.top < moved[0].bottom &&
                 moved[0].top < placed.bottom);
    EXPECT_EQ(placed.right, 1600);
    EXPECT_EQ(moved[0].Size(), side.Size());
    // Without the design nothing else moves.
    ArrangeClearOf(chart, {side}, area, moved);
    EXPECT_TRUE(moved.empty());

    // The pane's controls come after the design, and its lists, whose rows scroll, after its other controls: off
    // all where there is room (above the list), else off the design and the tools over the lists, never the other
    // way round.
    const std::vector<CRect> list{{1070, 200, 1600, 900}};
    // The list covers 200 to 900, so the window rises by 200 until its bottom meets the list's top
    // at 200. That spot is also right of the star, which ends at 1070.
    EXPECT_EQ(PlaceClearOf({1200, 300, 1420, 400}, {}, area, star, {}, list), CRect(1200, 100, 1420, 200));
    EXPECT_EQ(ArrangeClearOf({1200, 300, 1420, 400}, {}, area, moved, star, list), CRect(1200, 100, 1420, 200));
    const CRect small(0, 80, 1366, 768);
    const std::vector<CRect> filling{{20, 80, 960, 745}}, tools{{980, 80, 1366, 190}, {0, 745, 1366, 768}},
        rows{{980, 190, 1366, 740}};
    // The window starts on top of the controls. Between them, 386 columns remain beside the design
    // from 190 down to 745, room enough for 220 by 100, but nearly all of it is list rows.
    // Covering rows is therefore the accepted price, and the checks below leave them out.
    const CRect found = PlaceClearOf({1000, 80, 1220, 180}, {}, small, filling, tools, rows);
    EXPECT_EQ(found.Size(), CSize(220, 100));
    EXPECT_TRUE(small.left <= found.left && small.top <= found.top && found.right <= small.right &&
                found.bottom <= small.bottom)
        << found.left << "," << found.top;
    for (const std::vector<CRect>* kept : {&filling, &tools})
        for (const CRect& k : *kept)
            EXPECT_FALSE(found.left < k.right && k.left < found.right && found.top < k.bottom && k.top < found.bottom)
                << found.left << "," << found.top << " over " << k.left << "," << k.top;
}

TEST(Placement, RadioButtonRing) {
    // Buttons measure 32 by 12 and start at the top, going clockwise. The radius is half the
    // smaller side less half a button's width, 50 - 16 = 34, and the centre lies half a button's
    // height below the middle, at 50 + 6 = 56.
    const std::vector<CRect> four = ComputeRadioButtonsInCircle(CRect(0, 0, 100, 100), 4);
    ASSERT_EQ(four.size(), 4u);
    // Centre (50, 56), radius 34: A top, B right, C bottom, D left.
    EXPECT_EQ(four[0], CRect(34, 16, 66, 28));
    EXPECT_EQ(four[1], CRect(68, 50, 100, 62));
    EXPECT_EQ(four[2], CRect(34, 84, 66, 96));
    EXPECT_EQ(four[3], CRect(0, 50, 32, 62));
    for (const CRect& r : four)
        EXPECT_EQ(r.Size(), CSize(32, 12));
    const std::vector<CRect> six = ComputeRadioButtonsInCircle(CRect(10, 20, 210, 140), 6);
    ASSERT_EQ(six.size(), 6u);
    EXPECT_EQ(six[0].CenterPoint(), CPoint(110, 42)); // radius 60 - 16 = 44 above (110, 86)
    EXPECT_EQ(six[3].CenterPoint(), CPoint(110, 130));
    EXPECT_GT(six[1].CenterPoint().x, 110);
    // No buttons means an empty result, with no full turn to divide by zero.
    EXPECT_TRUE(ComputeRadioButtonsInCircle(CRect(0, 0, 100, 100), 0).empty());
}

TEST(Placement, ItemVisibleByAnyCorner) {
    const CRect client(0, 0, 100, 50);
    struct Case {
        CRect item;
        bool visible;
    };
    // An item counts as visible when one of its corners lies in the client area, where the left
    // and top edges are inside and the right and bottom ones are not. An item covering the whole
    // area therefore counts as hidden. One whose bottom is 0 counts as visible, since its lower
    // corner sits on the top edge.
    const Case cases[] = {
        {{0, 0, 100, 17}, true},  {{0, -16, 100, 1}, true},   {{0, -17, 100, 0}, true},     {{0, 50, 100, 67}, false},
        {{0, 49, 100, 66}, true}, {{100, 0, 200, 10}, false}, {{-20, -20, 120, 70}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsItemRectVisible(c.item, client), c.visible) << c.item.top;
}

} // namespace
