/*
 * Checks the arithmetic behind wires, marks, labels and the export size against tables of exact
 * results. Wires are also drawn on a canvas and read back pixel by pixel, which ties their
 * fractional coordinates to the design rectangle. The tables give design widths in millimetres and
 * the tests divide by kMmPerInch, since the wire functions take inches.
 */
#include "view/DesignOverlays.h"
#include "view/ExportRenderer.h"

#include "design/Wire.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// This is 25.4 rounded to a float and widened again, so it lies slightly below 25.4.
constexpr double kMmPerInch = 25.399999618530273;

TEST(Overlays, WireWidthIsTheThicknessAtTheTargetScale) {
    struct Case {
        float thickness;
        double designMm;
        int targetWidth;
        int pixels;
    } cases[] = {
        {0.5f, 100, 800, 4}, {0.6f, 100, 100, 1},  {1.0f, 50, 1000, 20},
        {0.1f, 100, 100, 0}, {-3.0f, 100, 800, 1}, // a negative width becomes 1
        {1.0f, 0, 800, 1},                         // a design without width
    };
    // Width is thickness / design width x target width, rounded: 0.5 / 100 x 800 = 4, and 0.6 /
    // 100 x 100 = 0.6 becomes 1. A thin wire may round down to 0, which is not raised to 1.
    for (const Case& c : cases) {
        CWireItem wire;
        wire.m_thickness = c.thickness;
        EXPECT_EQ(c.pixels, WireWidthToPixels(wire, CRect(0, 0, c.targetWidth, 10), c.designMm / kMmPerInch))
            << c.thickness << " mm on " << c.designMm << " mm at " << c.targetWidth;
    }
    CWireItem wire;
    wire.m_thickness = 1;
    // NaN fails every ordered comparison, so a test such as "width <= 0" alone would let it
    // through; the expected fallback is again 1.
    EXPECT_EQ(1, WireWidthToPixels(wire, CRect(0, 0, 10, 10), std::numeric_limits<double>::quiet_NaN()));
}

TEST(Overlays, WiresAreDrawnRelativeToTheDesignRectangle) {
    TestCanvas canvas(120, 120);
    CWire wires;
    CWireItem wire;
    wire.m_color = kRed;
    wire.m_thickness = 1.0f;
    wire.m_segments.push_back({CDoublePoint(0, 0.5), CDoublePoint(1, 0.5)});
    wires.m_items.push_back(wire);
    wire.m_color = kBlue;
    // The assignment replaces the red wire's segment; the item pushed above keeps its own copy.
    wire.m_segments = {{CDoublePoint(0.25, 0), CDoublePoint(0.25, 1)}};
    wires.m_items.push_back(wire);
    // 100 mm drawn 100 px wide from (10, 10): the red wire is 1 px on row 60, the blue one on column 35.
    DrawWires(&canvas.dc, CRect(10, 10, 110, 110), wires, 100 / kMmPerInch);
    EXPECT_EQ(kRed, canvas.At(20, 60));
    EXPECT_EQ(kWhite, canvas.At(20, 59));
    EXPECT_EQ(kBlue, canvas.At(35, 20));
    EXPECT_EQ(kBlue, canvas.At(35, 60)); // drawn after the red one
    // Columns and rows below 10 lie outside the design rectangle, so the wires must stop at its
    // edge.
    EXPECT_EQ(kWhite, canvas.At(5, 60));
    EXPECT_EQ(kWhite, canvas.At(35, 5));
}

TEST(Overlays, ShiftMarkRect) {
    struct Case {
        int mode;
        CRect out;
    } cases[] = {
        {1, CRect(10, 42, 30, 58)},  // down by 16 x 11 / 8 = 22
        {2, CRect(10, -2, 30, 58)},  // taller by 22 each way
        {3, CRect(32, 20, 52, 36)},  // right by 20 x 22 / 20 = 22
        {4, CRect(-12, 20, 52, 36)}, // wider by 22 each way
        {0, CRect(10, 20, 30, 36)},  {5, CRect(10, 20, 30, 36)},
    };
    // Modes 1 and 2 take their step from the height, 3 and 4 from the width; a mode outside 1 to 4
    // leaves the rectangle as it is.
    for (const Case& c : cases) {
        CRect r(10, 20, 30, 36);
        ShiftMarkRect(r, c.mode);
        EXPECT_EQ(c.out, r) << c.mode;
    }
    CRect odd(0, 0, 7, 3); // 7 x 22 / 20 = 7, 3 x 11 / 8 = 4, truncated
    ShiftMarkRect(odd, 4);
    EXPECT_EQ(CRect(-7, 0, 14, 3), odd);
}

TEST(Overlays, MoveLabelTowardCenter) {
    const CPoint centre(100, 100);
    struct Case {
        const char* name;
        CRect in, out;
    } cases[] = {
        {"right, level: left by half", CRect(190, 90, 210, 110), CRect(180, 90, 200, 110)},
        {"left, level: right by half", CRect(-10, 90, 10, 110), CRect(0, 90, 20, 110)},
        {"lower right along the line", CRect(190, 180, 210, 200), CRect(180, 171, 200, 191)},
        {"upper left along the line", CRect(-10, 10, 10, 30), CRect(0, 18, 20, 38)},
        {"straight above grows", CRect(91, 10, 111, 30), CRect(91, 0, 111, 40)},
        {"dx 1 still counts as above", CRect(91, 150, 111, 170), CRect(91, 140, 111, 180)},
        {"odd width: half 5.5 rounds away", CRect(189, 90, 200, 110), CRect(183, 90, 194, 110)},
    };
    // A label moves sideways by half its width and vertically in proportion: from centre (200,
    // 190), 10 to the left goes with 10 x 90 / 100 = 9 up, so top 180 becomes 171. With dx at most
    // 1 that ratio is useless, and the label grows by 10 above and below instead.
    for (const Case& c : cases) {
        CRect r = c.in;
        MoveLabelTowardCenter(centre, r);
        EXPECT_EQ(c.out, r) << c.name;
    }
}

TEST(Overlays, SegmentMidpoint) {
    EXPECT_EQ(CPoint(15, 25), SegmentMidpoint(CRect(0, 0, 10, 10), CRect(20, 40, 30, 50)));
    EXPECT_EQ(CPoint(2, 2), SegmentMidpoint(CRect(0, 0, 3, 3), CRect(3, 3, 6, 6))); // centres 1 and 4
}

TEST(Export, SupersampledSize) {
    struct Case {
        CSize wanted;
        int start;
        CSize big;
    } cases[] = {
        {{1000, 700}, 6, {4000, 2800}}, {{682, 682}, 6, {4092, 4092}},   {{683, 683}, 6, {3415, 3415}},
        {{4096, 10}, 2, {4096, 10}},    {{5000, 100}, 6, {5000, 100}},   {{100, 100}, 0, {100, 100}},
        {{100, 100}, -3, {100, 100}},   {{2048, 1000}, 4, {4096, 2000}},
    };
    // The factor starts at the given value and drops until both sides fit in 4096: 1000 x 6 and x
    // 5 are too large, x 4 gives 4000. Exactly 4096 still fits. A size too large even at 1, or a
    // start of 0 or less, keeps the wanted size.
    for (const Case& c : cases) {
        EXPECT_EQ(c.big, GetSupersampledSize(c.wanted, c.start)) << c.wanted.cx << " x " << c.wanted.cy;
    }
}

} // namespace
