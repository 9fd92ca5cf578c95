/*
 * Tests the choice of the parts of a design that an import may colour: how many sectors a design
 * kind offers, where their tick boxes lie, and which beads a set of ticks selects. The selection
 * tests build a real design, hand its address to a CImportLocationRule, set ticks, and compare the
 * rule's answer for the beads with the design's own cell map. The rule works on that same design,
 * so later changes to a bead count too.
 */
#include "design/StarCellMap.h"
#include "picture_import/ImportLocation.h"
#include "picture_import/tests/PictureImportTestSupport.h"

namespace {

using namespace import_test;

class ImportLocation : public WithStore {
protected:
    static CPattern Geometric(int kind, int rings, int podSides = 0) {
        CPattern design;
        CDesignParams params;
        params.m_kind = kind;
        params.m_ringCount = rings;
        params.m_beadWidth = params.m_beadHeight = 0.1;
        CFillSpec fill;
        fill.m_colorIndex = 0;
        fill.m_effect = 1;
        fill.m_pod = podSides;
        // This function returns a value, where the ASSERT macros of googletest can't be used. A
        // failed creation is therefore reported with its kind and the test goes on.
        EXPECT_TRUE(design.CreateFromParams(params, PaletteOf({RGB(1, 2, 3), RGB(200, 0, 0)}), fill)) << kind;
        return design;
    }
};

TEST_F(ImportLocation, SectorCountByKind) {
    const struct {
        int kind;
        int podSides;
        int count;
        bool offered;
    } cases[] = {
        {39, 0, 4, true},       {41, 0, 6, true},        {51, 0, 16, true},  {110, 0, 8, true}, {118, 0, 16, true},
        {KIND_POD, 3, 3, true}, {KIND_POD, 1, 1, false}, {21, 0, 3, true},   {22, 0, 4, true},  {30, 0, 12, true},
        {0, 0, -1, false},      {31, 0, -1, false},      {62, 0, -1, false},
    };
    for (const auto& c : cases) {
        CPattern design;
        design.m_kind = c.kind;
        design.m_podFlag = static_cast<BYTE>(c.podSides);
        // Starting from 0 shows that the count is written on refusal too: -1 for kinds without
        // sectors, and 1 for a pod with a single side.
        int count = 0;
        EXPECT_EQ(GetLocationSectorCount(design, count), c.offered) << c.kind;
        EXPECT_EQ(count, c.count) << c.kind;
    }
}

TEST(SectorButtons, CircleAndRowLayouts) {
    CRect area;
    // The expected points lie on a circle round (100, 106) with radius 82, starting at the top.
    // Box 1 is 60 degrees on: x = 100 + 82 * sin 60 = 171, y = 106 - 82 * cos 60 = 65. The inner
    // ring has half that radius, 41.
    const auto outer = LayOutSectorButtons(CRect(0, 0, 200, 200), 0, 6, &area);
    ASSERT_EQ(outer.size(), 6u);
    EXPECT_EQ(area, CRect(2, 2, 198, 198));
    EXPECT_EQ(outer[0].centre, CPoint(100, 24));
    EXPECT_EQ(outer[1].centre, CPoint(171, 65));
    EXPECT_EQ(outer[0].rect, CRect(84, 18, 116, 30));
    // Clockwise on the screen: the fourth box at the bottom.
    EXPECT_EQ(outer[3].centre, CPoint(100, 188));
    const auto inner = LayOutSectorButtons(CRect(0, 0, 200, 200), 1, 6);
    EXPECT_EQ(inner[0].centre, CPoint(100, 106 - 41));

    const auto pod = LayOutPodButtons(CRect(0, 0, 300, 200), 3);
    ASSERT_EQ(pod.size(), 3u);
    const int xs[] = {24, 124, 224};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pod[i].centre, CPoint(xs[i], 90)) << i;
    // No sectors means no boxes, not a failure.
    EXPECT_TRUE(LayOutSectorButtons(CRect(0, 0, 200, 200), 0, 0).empty());
}

TEST_F(ImportLocation, TwistedSquareHasFourOuterBoxesAndNoInnerRing) {
    CPattern square = Geometric(KIND_TWISTED_SQUARE, 5);
    CImportLocationRule rule(&square);
    EXPECT_EQ(rule.GetSectorCount(), 4);
    EXPECT_FALSE(rule.HasInnerRing());
    // Only the first side ticked: its beads and no others.
    rule.SetTicks({1, 0, 0, 0}, {});
    CSectorLocation location;
    int selected = 0;
    for (int i = 0; i < square.GetPart(0).GetBeadCount(); ++i) {
        ASSERT_TRUE(square.m_ringCellMap.FindLocation(i, location));
        EXPECT_EQ(rule.IsBeadSelected(i), location.m_sector == 0) << i;
        selected += rule.IsBeadSelected(i);
    }
    // Without this the loop would also pass if no bead lay in the first sector.
    EXPECT_GT(selected, 0);
    // Indices just outside the bead list are answered with false.
    EXPECT_FALSE(rule.IsBeadSelected(-1));
    EXPECT_FALSE(rule.IsBeadSelected(square.GetPart(0).GetBeadCount()));
}

TEST_F(ImportLocation, StarInnerBoxTakesTheRowsBelowZero) {
    CPattern star = Geometric(41, 5);
    CImportLocationRule rule(&star);
    ASSERT_TRUE(rule.HasInnerRing());
    std::vector<BYTE> inner(6, 0);
    inner[1] = 1; // ray B
    rule.SetTicks(std::vector<BYTE>(6, 0), inner);
    // A tick in the inner ring alone is enough.
    EXPECT_TRUE(rule.HasAnyTick());
    int selected = 0;
    for (const CStarCellLocation& location : star.m_starCellMap.GetFrontList()) {
        const bool expected = location.m_ray == 1 && location.m_row < 0;
        EXPECT_EQ(rule.IsBeadSelected(location.m_beadIndex), expected) << location.m_beadIndex;
        selected += expected;
    }
    EXPECT_GT(selected, 0);
    // A hidden bead never takes part.
    for (const CStarCellLocation& location : star.m_starCellMap.GetFrontList()) {
        if (location.m_ray == 1 && location.m_row < 0) {
            // The bead is hidden after SetTicks, so the rule has to heed the shown flag as it is
            // when asked.
            star.GetPart(0).GetBead(location.m_beadIndex).SetShown(false);
            EXPECT_FALSE(rule.IsBeadSelected(location.m_beadIndex));
            break;
        }
    }
}

TEST_F(ImportLocation, PodBySide) {
    CPattern pod = Geometric(KIND_POD, 4, 3);
    CImportLocationRule rule(&pod);
    ASSERT_TRUE(rule.IsPod());
    ASSERT_EQ(rule.GetSectorCount(), 3);
    rule.SetTicks({0, 1}, {}); // fewer ticks than sides: the third side is never taken
    for (int i = 0; i < pod.GetPart(0).GetBeadCount(); ++i) {
        CPoint pos;
        int side = -1;
        // Beads that have no cell in the map have no side to compare with.
        if (!pod.m_podCellMap.GetCellPos(i, pos, side))
            continue;
        EXPECT_EQ(rule.IsBeadSelected(i), side == 1) << i;
    }
}

} // namespace
