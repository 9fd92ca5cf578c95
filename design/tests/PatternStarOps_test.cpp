/*
 * Tests how star beads are mirrored, swapped, copied and pasted between designs. StarOfSides
 * assembles bare designs from a list of side values, while PaintedStar goes through
 * CreateFromParams to get a complete star. The paste tests give source and target the same colours
 * in opposite order, so they compare the colours that BeadColour looks up and not the indexes. The
 * parameterised tests run once for each case in the list that follows them.
 */
#include "design/DesignParams.h"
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
            // Not zero, so that a change of sign shows when a bead is mirrored.
            bead.m_angle = 0.5f;
            bead.m_subCells.push_back(SubCell(static_cast<int>(i)));
            design.GetPart(0).m_beads.push_back(bead);
        }
        return design;
    }
};

// The field side is the argument of MirrorSharedStarBeads, and mirrored tells whether that call is
// expected to move the shared beads, those with side 3.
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
        // Must be worked out before first is updated, or the first shared bead would count as
        // moved. For the sides 1, 3, 2, 3, 3 bead 1 stays at 0.1, while beads 3 and 4 go to 0.7
        // and 0.6.
        const bool moved = c.mirrored && c.sides[i] == 3 && !first;
        first = first && c.sides[i] != 3;
        EXPECT_DOUBLE_EQ(beads[i].m_x, moved ? 1 - 0.1 * static_cast<double>(i) : 0.1 * static_cast<double>(i)) << i;
        // A float holds 0.5 exactly, so plain equality is enough for the angle.
        EXPECT_EQ(beads[i].m_angle, moved ? -0.5f : 0.5f) << i;
    }
}

// The last argument makes the case name part of the test name, so names must be unique and free of
// spaces.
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
    // Bead 2 now has four sub-cells against one in beads 0 and 1, so contents cannot be exchanged
    // one for one and both calls must refuse.
    for (int i = 0; i < 4; ++i)
        quartered.m_subCells.push_back(SubCell(20 + i, 1, 30 + i));
    EXPECT_FALSE(design.SwapBeadContents(0, 0, 2));
    EXPECT_FALSE(design.CopyBeadContents(0, 2, 0));
    EXPECT_EQ(design.GetPart(0).GetBead(0).GetColorIndex(), 0);
    // The three beads have the indexes 0 to 2, so 3 is just past the end. The next call names
    // valid beads but a part that does not exist.
    EXPECT_FALSE(design.SwapBeadContents(0, 0, 3));
    EXPECT_FALSE(design.SwapBeadContents(1, 0, 1));

    // Colour, shown flag and effect all differ from those of bead 0, so a swap that forgot one of
    // them would be noticed.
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

    // After the swap the beads hold the colours 0 and 7, so they can be equal only if the copy
    // worked.
    ASSERT_TRUE(design.CopyBeadContents(0, 1, 0));
    EXPECT_TRUE(design.GetPart(0).GetBead(0).HasSameSubCells(design.GetPart(0).GetBead(1)));
}

} // namespace

namespace {

// Stars as the wizard builds them, painted in runs of the palette's colours.
CPattern PaintedStar(int kind, int rings, int hole, const CColorSet& palette) {
    CDesignParams params;
    params.m_kind = kind;
    params.m_ringCount = rings;
    params.m_beadWidth = params.m_beadHeight = 0.1;
    params.m_hiddenRowCount = hole;
    CFillSpec fill;
    fill.m_effect = 1;
    CPattern design;
    EXPECT_TRUE(design.CreateFromParams(params, palette, fill)) << kind;
    int color = 0;
    for (CBeadCell& bead : design.GetPart(0).m_beads) {
        // All sub-cells of a bead get the same colour, and the index moves on once per bead.
        for (CBeadSubCell& sub : bead.m_subCells)
            sub.m_colorIndex = color;
        // Wraps round at the end of the palette, so bead 7 gets colour 2 of five. The palette must
        // not be empty, or this divides by zero.
        color = (color + 1) % palette.GetColorCount();
    }
    return design;
}

// Index i in one order is index 4 - i in the other, so only index 2 means the same colour in both.
// A paste that carried over bare indexes would turn the first colour into the last.
CColorSet FiveColours(bool reversed) {
    const COLORREF colors[] = {RGB(200, 20, 20), RGB(20, 180, 20), RGB(20, 20, 200), RGB(240, 220, 30),
                               RGB(90, 40, 120)};
    CColorSet palette;
    for (int i = 0; i < 5; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(colors[reversed ? 4 - i : i]), "C"));
    return palette;
}

// Looks the index up in the design's own palette, which makes beads of designs with different
// palettes comparable. An index without a palette entry gives CLR_INVALID, so two such beads
// compare as equal.
COLORREF BeadColour(const CPattern& design, int bead) {
    const int index = design.GetPart(0).GetBead(bead).GetColorIndex();
    const CPaletteColor* color = design.GetPart(0).m_palette.GetColor(index);
    return color != nullptr ? color->GetColorRef() : CLR_INVALID;
}

struct PasteCase {
    const char* name;
    int kind;
    int rings;
    int hole;
    int side; // the visible side of both
};

class StarPaste : public BeadMoves, public ::testing::WithParamInterface<PasteCase> {};

// Another palette order: every bead of the visible side keeps its colour, the other side keeps its own.
TEST_P(StarPaste, KeepsEveryBeadsColourThroughAnotherPalette) {
    const PasteCase& c = GetParam();
    CPattern source = PaintedStar(c.kind, c.rings, c.hole, FiveColours(false));
    CPattern target = PaintedStar(c.kind, c.rings, c.hole, FiveColours(true));
    source.SetVisibleStarSide(c.side);
    target.SetVisibleStarSide(c.side);
    // Taken after the visible side is set, so that any difference from it comes from the paste
    // alone.
    const CPattern before = target;
    ASSERT_TRUE(target.CanPasteStarLayout(source));
    ASSERT_TRUE(target.PasteStarSide(source));
    // Turns side 0 into bit 1 and side 1 into bit 2. A bead with side 3 has both bits and so
    // belongs to the visible side in either case.
    const int mask = c.side + 1;
    int pasted = 0;
    for (int i = 0; i < target.GetPart(0).GetBeadCount(); ++i) {
        const BYTE side = target.GetPart(0).GetBead(i).m_side;
        if ((side & mask) != 0) {
            EXPECT_EQ(BeadColour(target, i), BeadColour(source, i)) << "bead " << i;
            ++pasted;
        } else {
            EXPECT_EQ(BeadColour(target, i), BeadColour(before, i)) << "other side, bead " << i;
        }
    }
    // Without this the test would also pass if no bead had the visible side.
    EXPECT_GT(pasted, 0);
}

INSTANTIATE_TEST_SUITE_P(Stars, StarPaste,
                         ::testing::Values(PasteCase{"StarFront", 40, 5, 0, 0}, PasteCase{"StarBack", 40, 5, 0, 1},
                                           PasteCase{"StarWithAHole", 45, 7, 2, 0}),
                         [](const auto& info) { return info.param.name; });

// A double star's tips take the source's lower half into their upper one, so only a change is asserted here.
TEST_F(BeadMoves, ADoubleStarTakesThePasteThroughItsPalette) {
    const CPattern source = PaintedStar(112, 4, 0, FiveColours(false));
    const CPattern before = PaintedStar(112, 4, 0, FiveColours(true));
    CPattern target = before;
    ASSERT_TRUE(target.CanPasteStarLayout(source));
    ASSERT_TRUE(target.PasteStarSide(source));
    int kept = 0;
    // Both stars have the same kind and ring count, so bead i of one is the counterpart of bead i
    // of the other.
    for (int i = 0; i < target.GetPart(0).GetBeadCount(); ++i)
        if ((target.GetPart(0).GetBead(i).m_side & 1) != 0)
            kept += BeadColour(target, i) == BeadColour(source, i) ? 1 : 0;
    EXPECT_GT(kept, 0);
}

// With five rings against seven, equal bead numbers do not mean equal places. The target is
// therefore compared with its own earlier state and not with the source.
TEST_F(BeadMoves, AStarOfOtherRingsTakesThePaste) {
    const CPattern source = PaintedStar(40, 5, 0, FiveColours(false));
    const CPattern before = PaintedStar(40, 7, 0, FiveColours(true));
    CPattern target = before;
    ASSERT_TRUE(target.CanPasteStarLayout(source));
    ASSERT_TRUE(target.PasteStarSide(source));
    int changed = 0;
    for (int i = 0; i < target.GetPart(0).GetBeadCount(); ++i)
        changed += BeadColour(target, i) != BeadColour(before, i) ? 1 : 0;
    EXPECT_GT(changed, 0) << "the smaller star's colours reach the larger one";
}

TEST_F(BeadMoves, NoPasteBetweenOtherKindsOrRayCounts) {
    const CPattern source = PaintedStar(40, 5, 0, FiveColours(false));
    // The ring count matches the source in both cases, so the refusal must come from the kind.
    for (const int kind : {41, 112}) {
        CPattern target = PaintedStar(kind, 5, 0, FiveColours(true));
        const CPattern before = target;
        EXPECT_FALSE(target.CanPasteStarLayout(source)) << kind;
        EXPECT_FALSE(target.PasteStarSide(source)) << kind;
        for (int i = 0; i < target.GetPart(0).GetBeadCount(); ++i)
            EXPECT_EQ(target.GetPart(0).GetBead(i).GetColorIndex(), before.GetPart(0).GetBead(i).GetColorIndex());
    }
}

} // namespace
