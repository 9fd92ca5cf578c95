#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/PatternTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using design_test::SubCell;

class BeadMoves : public design_test::WithStringsAndStore {
protected:
    // Beads at x = 0.1 i with the sides given, each of colour i.
    static CPattern StarOfSides(int kind, const std::vector<BYTE>& sides) {
        CPattern design;
        design.Clear(CColorSet(), true);
        design.m_kind = kind;
        for (size_t i = 0; i < sides.size(); ++i) {
            CBeadCell bead(0.1 * static_cast<double>(i), 0.5);
            bead.m_side = sides[i];
            bead.m_angle = 0.5f;
            bead.m_subCells.push_back(SubCell(static_cast<int>(i)));
            design.GetPart(0).m_beads.push_back(bead);
        }
        return design;
    }
};

struct SharedCase {
    const char* name;
    int kind;
    std::vector<BYTE> sides;
    int side;
    bool mirrored;
};

class SharedBeads : public BeadMoves, public ::testing::WithParamInterface<SharedCase> {};

TEST_P(SharedBeads, MirrorEveryButTheFirstWhenTheSideTurns) {
    const SharedCase& c = GetParam();
    CPattern design = StarOfSides(c.kind, c.sides);
    design.MirrorSharedStarBeads(c.side);
    const CBeadCells& beads = design.GetPart(0).m_beads;
    bool first = true;
    for (size_t i = 0; i < beads.size(); ++i) {
        const bool moved = c.mirrored && c.sides[i] == 3 && !first;
        first = first && c.sides[i] != 3;
        EXPECT_DOUBLE_EQ(beads[i].m_x, moved ? 1 - 0.1 * static_cast<double>(i) : 0.1 * static_cast<double>(i)) << i;
        EXPECT_EQ(beads[i].m_angle, moved ? -0.5f : 0.5f) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, SharedBeads,
                         ::testing::Values(
                             // The first shared bead lies left of the second: orientation 0, so side 1 mirrors.
                             SharedCase{"BackOfStar", 40, {1, 3, 2, 3, 3}, 1, true},
                             SharedCase{"FrontOfStar", 40, {1, 3, 2, 3, 3}, 0, false},
                             SharedCase{"BackOfDoubleStar", 110, {3, 1, 3}, 1, true},
                             SharedCase{"BothSides", 40, {3, 3, 3}, 2, false},
                             SharedCase{"OneSharedBead", 40, {1, 3, 2}, 1, false},
                             SharedCase{"NotAStar", 22, {3, 3, 3}, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BeadMoves, SwapAndCopyNeedEqualSubCellCounts) {
    CPattern design = StarOfSides(40, {1, 1, 1});
    CBeadCell& quartered = design.GetPart(0).GetBead(2);
    quartered.m_subCells.clear();
    for (int i = 0; i < 4; ++i)
        quartered.m_subCells.push_back(SubCell(20 + i, 1, 30 + i));
    EXPECT_FALSE(design.SwapBeadContents(0, 0, 2));
    EXPECT_FALSE(design.CopyBeadContents(0, 2, 0));
    EXPECT_EQ(design.GetPart(0).GetBead(0).GetColorIndex(), 0);
    EXPECT_FALSE(design.SwapBeadContents(0, 0, 3));
    EXPECT_FALSE(design.SwapBeadContents(1, 0, 1));

    design.GetPart(0).GetBead(1).m_subCells[0] = SubCell(7, 0, 9);
    ASSERT_TRUE(design.SwapBeadContents(0, 0, 1));
    const CBeadCell& a = design.GetPart(0).GetBead(0);
    const CBeadCell& b = design.GetPart(0).GetBead(1);
    EXPECT_EQ(a.GetColorIndex(), 7);
    EXPECT_EQ(a.m_subCells[0].m_shown, 0);
    EXPECT_EQ(a.m_subCells[0].m_effect, 9);
    EXPECT_EQ(a.m_subCells[0].m_rgb, 21u);
    EXPECT_EQ(b.GetColorIndex(), 0);
    EXPECT_DOUBLE_EQ(a.m_x, 0); // positions stay

    ASSERT_TRUE(design.CopyBeadContents(0, 1, 0));
    EXPECT_TRUE(design.GetPart(0).GetBead(0).HasSameSubCells(design.GetPart(0).GetBead(1)));
}

TEST_F(BeadMoves, StarColoursAreCountedByManufacturerCodeOverBothSides) {
    CColorSet palette;
    palette.AddColor(CPaletteColor(CRgbColor(1, 1, 1), "A"));
    palette.AddColor(CPaletteColor(CRgbColor(2, 2, 2), "B"));
    palette.m_colors[0].m_mfgCode = "11";
    palette.m_colors[1].m_mfgCode = "22";
    CPattern design = StarOfSides(40, {1, 2, 3, 0, 1});
    design.GetPart(0).m_palette = palette;
    const int colors[] = {0, 1, 0, 0, 5}; // bead 3 has no side, bead 4 no palette colour
    for (int i = 0; i < 5; ++i)
        design.GetPart(0).GetBead(i).m_subCells[0] = SubCell(colors[i], i == 1 ? 0 : 1);

    std::vector<CPaletteColor> list;
    list.push_back(palette.m_colors[1]);
    list.back().m_count = 10;
    design.CollectStarColors(list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].m_mfgCode, "22");
    EXPECT_EQ(list[0].m_count, 11u); // hidden sub-cells count too
    EXPECT_EQ(list[1].m_mfgCode, "11");
    EXPECT_EQ(list[1].m_count, 2u);
}

} // namespace

namespace {

struct PasteSideCase {
    const char* name;
    int targetKind;
    std::vector<BYTE> targetSides;
    int sourceSide;
    bool pasted;
    // Beads (by index) that take the source's colour.
    std::vector<int> copied;
};

class PasteStarSideCases : public BeadMoves, public ::testing::WithParamInterface<PasteSideCase> {};

TEST_P(PasteStarSideCases, CopiesOnlyTheVisibleSideOfTheSameLayout) {
    const PasteSideCase& c = GetParam();
    CPattern source = StarOfSides(40, {1, 3, 2, 2});
    for (CBeadCell& bead : source.GetPart(0).m_beads)
        bead.m_subCells[0].m_colorIndex += 10;
    source.m_visibleSide = c.sourceSide;
    CPattern target = StarOfSides(c.targetKind, c.targetSides);
    EXPECT_EQ(target.PasteStarSide(source), c.pasted);
    const CBeadCells& beads = target.GetPart(0).m_beads;
    for (size_t i = 0; i < beads.size(); ++i) {
        const bool copied = std::find(c.copied.begin(), c.copied.end(), static_cast<int>(i)) != c.copied.end();
        EXPECT_EQ(beads[i].m_subCells[0].m_colorIndex, static_cast<int>(i) + (copied ? 10 : 0)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PasteStarSideCases,
                         ::testing::Values(PasteSideCase{"Front", 40, {1, 3, 2, 2}, 0, true, {0, 1}},
                                           PasteSideCase{"Back", 40, {1, 3, 2, 2}, 1, true, {1, 2, 3}},
                                           PasteSideCase{"OtherSides", 40, {1, 3, 2, 1}, 0, false, {}},
                                           PasteSideCase{"OtherCount", 40, {1, 3, 2}, 0, false, {}},
                                           PasteSideCase{"OtherKind", 41, {1, 3, 2, 2}, 0, false, {}}),
                         [](const auto& info) { return info.param.name; });

} // namespace
