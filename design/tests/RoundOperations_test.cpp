/*
 * Checks the operations on round patterns: turning, reflecting, copying to the other side,
 * resizing, cutting out pieces, pasting and changing the spacing. Many tests build a small design
 * in which each bead's colour index is its own bead index, keep a copy, run one operation and read
 * colours back, so that a colour tells which bead it came from. Star beads are looked up through
 * the design's cell maps by side, ray, p and y, not by storage position. Some operations change
 * the design in place, while others fill a pattern passed in.
 */
#include "design/Pattern.h"
#include "design/WordChartRows.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/HiddenBeads.h"
#include "design/tests/PatternTestSupport.h"
#include "design/tests/SavedParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The order sets the indices the tests rely on: 1 is the white that Geometric fills with, and 2 is
// the red that the paste test expects as the nearest match. Indices above 3, which Number hands
// out, have no palette entry and serve only as tags.
CColorSet FourColourPalette() {
    CColorSet palette;
    const COLORREF colors[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(250, 0, 0), RGB(0, 250, 0)};
    for (COLORREF color : colors)
        palette.AddColor(CPaletteColor(CRgbColor(color), "C"));
    return palette;
}

class RoundOperations : public design_test::WithStore {
protected:
    // A geometric design whose every bead has colour index = its bead index (fill colour index 1 first).
    static CPattern Geometric(int kind, int rings, int hiddenRows = 0, bool number = true) {
        CPattern design;
        CDesignParams params;
        params.m_kind = kind;
        params.m_ringCount = rings;
        params.m_beadWidth = 0.1;
        params.m_beadHeight = 0.1;
        params.m_hiddenRowCount = hiddenRows;
        CFillSpec fill;
        fill.m_fillColor = RGB(255, 255, 255);
        fill.m_colorIndex = 1;
        fill.m_effect = 1;
        fill.m_side = kind == KIND_TWISTED_SQUARE ? 1 : 0;
        // A helper that returns a value cannot use ASSERT, so a failed build is recorded here and
        // the test goes on with whatever design came out.
        EXPECT_TRUE(design.CreateFromParams(params, FourColourPalette(), fill)) << kind;
        if (number)
            Number(design);
        return design;
    }
    static void Number(CPattern& design) {
        CBeadCells& beads = design.GetPart(0).m_beads;
        for (size_t i = 0; i < beads.size(); ++i) {
            for (CBeadSubCell& subCell : beads[i].m_subCells)
                subCell.m_colorIndex = static_cast<int>(i);
        }
    }
    static std::vector<int> Colours(const CPattern& design) {
        std::vector<int> colors;
        // -2 stands for a bead without sub-cells and so stays apart from -1, the index of a
        // sub-cell without colour.
        for (const CBeadCell& bead : design.GetPart(0).m_beads)
            colors.push_back(bead.m_subCells.empty() ? -2 : bead.GetColorIndex());
        return colors;
    }
    static int StarColour(const CPattern& design, int side, int ray, int p, int y) {
        int index = -1;
        // A cell unknown to the map gives -100, which no bead index, missing colour (-1) or
        // missing sub-cell (-2) can be mistaken for. The test of the shared tips uses it to ask
        // whether a cell exists.
        if (!design.m_starCellMap.FindCell(CStarCellLocation(ray, p, y, -1, side), index))
            return -100;
        return design.GetPart(0).GetBead(index).GetColorIndex();
    }
    // Rows between the two ends can hold two beads at the same p and y; half 0 is the upper one
    // and half 1 the lower one.
    static int DoubleStarColour(const CPattern& design, int side, int ray, int p, int y, int half) {
        int index = -1;
        if (!design.m_doubleStarCellMap.FindCell(CDoubleStarCellLocation(ray, p, y, -1, side, static_cast<BYTE>(half)),
                                                 index))
            return -100;
        return design.GetPart(0).GetBead(index).GetColorIndex();
    }
    // Every cell (p, y) of a ray of half-height h.
    template <class Visit> static void ForEachCell(int h, Visit visit) {
        for (int y = -h; y <= h; ++y) {
            const int w = h - std::abs(y);
            // Steps of two give w + 1 cells in a row. For h = 3, row 0 has p = -3, -1, 1, 3 and
            // rows 3 and -3 have only p = 0, which makes 16 cells in all.
            for (int p = -w; p <= w; p += 2)
                visit(p, y);
        }
    }
};

TEST_F(RoundOperations, AFailedGeometricBuildLeavesTheDesignAsItWas) {
    CPattern design = Geometric(KIND_TWISTED_SQUARE, 3);
    const CPattern before = design;
    CDesignParams params;
    params.m_kind = KIND_3D_BALL;
    // The build is refused for this kind. Kind, ring count, guid, parts and cell map are all
    // compared afterwards, because a build that failed halfway would leave a map that no longer
    // fits the beads.
    EXPECT_FALSE(design.BuildGeometric(params, FourColourPalette(), CFillSpec()));
    EXPECT_EQ(design.m_kind, KIND_TWISTED_SQUARE);
    EXPECT_EQ(design.m_ringCount, 3);
    EXPECT_EQ(design.m_guid, before.m_guid);
    EXPECT_TRUE(design_test::SavedParts(design) == design_test::SavedParts(before));
    EXPECT_TRUE(design.m_ringCellMap.IsValid());
}

TEST_F(RoundOperations, GeometricDesignsTakeTheFillAndTheirMaps) {
    // The kind fixes the number of rays: 40 to 44 are stars of 5 to 9 rays, so 44 gives 9, and
    // double stars start at 110 with 8 rays, so 113 has 11.
    const CPattern star = Geometric(44, 5, 1, false);
    EXPECT_EQ(star.m_ringCount, 5);
    EXPECT_EQ(star.m_starHiddenRows, 1);
    EXPECT_EQ(star.m_starRecord.m_rayCount, 9);
    EXPECT_EQ(star.m_beadEffect, 1);
    EXPECT_EQ(star.m_withoutOriginal, 1);
    EXPECT_EQ(star.m_frontFill, 0);
    EXPECT_TRUE(star.m_starCellMap.IsBuilt());
    EXPECT_EQ(star.m_physicalWidth, star.m_areaWidth);
    int shown = 0;
    for (const CBeadCell& bead : star.GetPart(0).m_beads) {
        EXPECT_EQ(bead.GetColorIndex(), 1);
        shown += bead.IsShown() && (bead.m_side & 1) != 0;
    }
    // Keeps the count honest: a star with every bead hidden would pass the colour check above and
    // the hidden-bead check below.
    EXPECT_GT(shown, 0);
    for (int hidden : design_test::HiddenBeads(star.m_starCellMap, star.GetPart(0).GetBeadCount()))
        EXPECT_FALSE(star.GetPart(0).GetBead(hidden).IsShown());

    const CPattern doubleStar = Geometric(110, 3, 0, false);
    EXPECT_EQ(doubleStar.m_starRecord.m_rayCount, 8);
    EXPECT_EQ(doubleStar.GetPart(0).GetBeadCount(), 8 * 16 + 8 * 15);
    EXPECT_EQ(doubleStar.m_doubleStarCellMap.GetRingCount(), 3);

    const CPattern square = Geometric(KIND_TWISTED_SQUARE, 3);
    // Four sectors with 1 + 2 + 3 beads each.
    EXPECT_EQ(square.GetPart(0).GetBeadCount(), 24);
    EXPECT_EQ(square.GetPart(0).m_beadWidth, 0.1);
    EXPECT_EQ(square.GetPartCount(), 1);
}

struct TurnCase {
    const char* name;
    int kind;
    int rings;
    // Single turns in a full circle, which equals the number of sectors or rays: 4 for the square,
    // 11 for kind 113.
    int turns;
};

class Turns : public RoundOperations, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(Turns, AFullTurnAndATurnBackAreTheIdentity) {
    const TurnCase& c = GetParam();
    CPattern design = Geometric(c.kind, c.rings);
    const std::vector<int> start = Colours(design);
    ASSERT_TRUE(design.CanRotate());
    ASSERT_TRUE(design.Rotate(true));
    // Without this check, a Rotate that did nothing would pass all the comparisons with the start.
    EXPECT_NE(Colours(design), start);
    ASSERT_TRUE(design.Rotate(false));
    EXPECT_EQ(Colours(design), start);
    for (int i = 0; i < c.turns; ++i)
        ASSERT_TRUE(design.Rotate(true)) << i;
    EXPECT_EQ(Colours(design), start);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Turns,
                         ::testing::Values(TurnCase{"Square", 22, 4, 4}, TurnCase{"Hexagon", 24, 3, 6},
                                           TurnCase{"Star5", 40, 7, 5}, TurnCase{"Star8", 43, 5, 8},
                                           TurnCase{"DoubleStar8", 110, 3, 8}, TurnCase{"DoubleStar11", 113, 4, 11}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoundOperations, TurningAStarMovesTheFrontForwardAndTheBackBackward) {
    CPattern star = Geometric(40, 7);
    const CPattern before = star;
    ASSERT_TRUE(star.Rotate(true));
    ForEachCell(3, [&](int p, int y) {
        // The front moves one ray up, so ray 1 now shows the old ray 0. The back is numbered the
        // other way round as seen from the front, so its ray 0 goes one down and wraps to ray 4 of
        // 5.
        EXPECT_EQ(StarColour(star, 0, 1, p, y), StarColour(before, 0, 0, p, y)) << p << " " << y;
        EXPECT_EQ(StarColour(star, 1, 4, p, y), StarColour(before, 1, 0, p, y)) << p << " " << y;
    });
    CPattern square = Geometric(KIND_TWISTED_SQUARE, 3);
    const CPattern squareBefore = square;
    ASSERT_TRUE(square.RotatePolygon(true));
    int moved = -1, from = -1;
    // The arguments are sector, offset from the sector's middle, and ring. After one turn, sector
    // 1 must hold what sector 0 held at the same offset and ring; as each bead was coloured with
    // its own index, the expected colour is simply the source index.
    ASSERT_TRUE(square.m_ringCellMap.FindCell(1, -1, 1, moved));
    ASSERT_TRUE(square.m_ringCellMap.FindCell(0, -1, 1, from));
    EXPECT_EQ(Colours(square)[moved], from);
    CPattern flat;
    EXPECT_FALSE(flat.Rotate(true));
    EXPECT_FALSE(flat.CanRotate());
}

TEST_F(RoundOperations, ReflectingAStarMirrorsTheAxisRaysAndSwapsTheOthers) {
    CPattern star = Geometric(41, 7); // 6 rays
    const CPattern before = star;
    // Although the name reads like a question, the call carries out the reflection and changes the
    // design. The result only tells whether the design was of a suitable kind.
    ASSERT_TRUE(star.IsStarReflectionSymmetric());
    const int h0 = 3;
    for (int side : {0, 1}) {
        // Target ray and source ray: ray r takes from (6 - r) % 6. Rays 0 and 3 lie on the axis
        // and take from themselves, with p reversed.
        const int pairs[][2] = {{0, 0}, {3, 3}, {1, 5}, {2, 4}, {5, 1}, {4, 2}};
        for (const auto& pair : pairs) {
            ForEachCell(h0 - 1, [&](int p, int y) {
                EXPECT_EQ(StarColour(star, side, pair[0], p, y), StarColour(before, side, pair[1], -p, y))
                    << side << " " << pair[0] << " " << p << " " << y;
            });
        }
    }
    ASSERT_TRUE(star.IsStarReflectionSymmetric());
    EXPECT_EQ(Colours(star), Colours(before));

    CPattern doubleStar = Geometric(110, 3);
    const CPattern doubleBefore = doubleStar;
    ASSERT_TRUE(doubleStar.IsDoubleStarReflectionSymmetric());
    // With 8 rays, ray 1 takes from ray 7 and p = 1 from p = -1; the row and the half stay as they
    // are.
    EXPECT_EQ(DoubleStarColour(doubleStar, 0, 1, 1, 0, 1), DoubleStarColour(doubleBefore, 0, 7, -1, 0, 1));
    ASSERT_TRUE(doubleStar.IsDoubleStarReflectionSymmetric());
    EXPECT_EQ(Colours(doubleStar), Colours(doubleBefore));
    EXPECT_FALSE(doubleStar.IsStarReflectionSymmetric());
}

TEST_F(RoundOperations, TopBottomMirrorKeepsRowZeroAndSwapsTheTips) {
    CPattern star = Geometric(40, 7);
    const CPattern before = star;
    ASSERT_TRUE(star.MirrorStarRayTopBottom(0, 2));
    ForEachCell(3, [&](int p, int y) {
        EXPECT_EQ(StarColour(star, 0, 2, p, y), StarColour(before, 0, 2, p, -y)) << p << " " << y;
    });
    EXPECT_EQ(StarColour(star, 0, 2, 0, 3), StarColour(before, 0, 2, 0, -3));
    ASSERT_TRUE(star.MirrorStarRayLeftRight(0, 2));
    // This mirror works on the result of the one before. Cell (-2, 1) takes from (2, 1), which the
    // first mirror had filled from (2, -1), so both signs differ from the original.
    EXPECT_EQ(StarColour(star, 0, 2, -2, 1), StarColour(before, 0, 2, 2, -1));

    CPattern doubleStar = Geometric(110, 3);
    const CPattern doubleBefore = doubleStar;
    ASSERT_TRUE(doubleStar.MirrorDoubleStarRayTopBottom(0, 1));
    // The lower bead of row -1 becomes the upper bead of row 1; the two ends change places.
    EXPECT_EQ(DoubleStarColour(doubleStar, 0, 1, 1, 1, 0), DoubleStarColour(doubleBefore, 0, 1, 1, -1, 1));
    EXPECT_EQ(DoubleStarColour(doubleStar, 0, 1, 0, 0, 1), DoubleStarColour(doubleBefore, 0, 1, 0, 0, 0));
    // The end rows 2 and -2 hold a single bead, found as half 0, so here the half does not change
    // with the row as it does in the rows between.
    EXPECT_EQ(DoubleStarColour(doubleStar, 0, 1, 0, 2, 0), DoubleStarColour(doubleBefore, 0, 1, 0, -2, 0));
}

TEST_F(RoundOperations, CopyingToTheOtherSideWithTheReflection) {
    CPattern star = Geometric(42, 7); // 7 rays
    const CPattern before = star;
    // With the reflection, ray r lands on ray (7 - r) % 7 of the back with p reversed: ray 2 goes
    // to ray 5, and ray 0 stays ray 0. Without it, as in the plain copy below, ray and p are kept.
    star.CopyStarToOtherSide(true);
    ForEachCell(3, [&](int p, int y) {
        if (std::abs(y) == 3)
            return; // the tips are shared
        EXPECT_EQ(StarColour(star, 1, 5, -p, y), StarColour(before, 0, 2, p, y)) << p << " " << y;
        EXPECT_EQ(StarColour(star, 1, 0, -p, y), StarColour(before, 0, 0, p, y)) << p << " " << y;
    });
    CPattern plain = before;
    plain.CopyStarToOtherSide(false);
    EXPECT_EQ(StarColour(plain, 1, 2, 1, 0), StarColour(before, 0, 2, 1, 0));
    // Both sides shown: the shared tips are read and the front is written. Ray 0 goes first, before any write.
    CPattern both = before;
    both.m_visibleSide = 2;
    both.CopyStarToOtherSide(false);
    for (int y : {-3, 3}) {
        // A tip that the map does not know on side 2 has nothing to compare and is passed over.
        if (StarColour(before, 2, 0, 0, y) != -100) {
            EXPECT_EQ(StarColour(both, 0, 0, 0, y), StarColour(before, 2, 0, 0, y)) << y;
        }
    }
    EXPECT_NE(Colours(both), Colours(before));
    for (int ray = 0; ray < 7; ++ray) {
        ForEachCell(2, [&](int p, int y) {
            EXPECT_EQ(StarColour(both, 0, ray, p, y), StarColour(before, 0, ray, p, y)) << ray << " " << p << " " << y;
            EXPECT_EQ(StarColour(both, 1, ray, p, y), StarColour(before, 1, ray, p, y)) << ray << " " << p << " " << y;
        });
    }
    CPattern flat;
    flat.CopyStarToOtherSide(true); // nothing to do
}

TEST_F(RoundOperations, SelectedRaysOfTheOutputRecord) {
    CPattern star = Geometric(40, 5);
    EXPECT_EQ(star.CountSelectedStarRays(), 5);
    // A new star has all its rays selected; clearing one flag takes exactly that ray out of the
    // count.
    star.m_starRecord.m_rayFlags[1] = 0;
    EXPECT_EQ(star.CountSelectedStarRays(), 4);
    EXPECT_EQ(Geometric(KIND_TWISTED_SQUARE, 3).CountSelectedStarRays(), 0);
}

TEST_F(RoundOperations, ResizingAStarAlignsTheRaysAtTheirFirstRow) {
    const CPattern small = Geometric(40, 7);
    CPattern large;
    // The half-height grows from 3 to 4, so the first row moves from -3 to -4 and each source row
    // shifts by -1. The highest source row, 3, ends on row 2; rows 3 and 4 and the outer cells of
    // the other rows are new and get the colour index passed in, here 3.
    ASSERT_TRUE(small.ResizeStarRings(9, 0, RGB(0, 250, 0), 3, large));
    EXPECT_EQ(large.m_ringCount, 9);
    EXPECT_EQ(large.m_kind, 40);
    for (int side : {0, 1}) {
        for (int ray = 0; ray < 5; ++ray) {
            // Source row y lands on target row y - 1; the diamond of half-height 3 is carried.
            ForEachCell(3, [&](int p, int y) {
                EXPECT_EQ(StarColour(large, side, ray, p, y - 1), StarColour(small, side, ray, p, y))
                    << side << " " << ray << " " << p << " " << y;
            });
        }
    }
    EXPECT_EQ(StarColour(large, 0, 0, 0, 4), 3); // a new outer cell keeps the fill colour index
    EXPECT_EQ(StarColour(large, 0, 0, 4, 0), 3);

    CPattern shrunk;
    ASSERT_TRUE(large.ResizeStarRings(7, 0, 0, 0, shrunk));
    // Source row -4 lands on row -3; rows 3 and 4 of the larger star are lost.
    EXPECT_EQ(StarColour(shrunk, 0, 1, 0, -3), StarColour(large, 0, 1, 0, -4));
    // Going from 9 rings to 7 shifts by +1 instead, so the last row that still fits is source row
    // 2.
    EXPECT_EQ(StarColour(shrunk, 0, 1, 0, 3), StarColour(large, 0, 1, 0, 2));

    const CPattern square = Geometric(KIND_TWISTED_SQUARE, 3);
    EXPECT_FALSE(square.ResizeStarRings(9, 0, 0, 0, shrunk));
    // The refused call must leave the target alone, so it still holds the 7-ring star from before.
    EXPECT_EQ(shrunk.m_ringCount, 7);
}

TEST_F(RoundOperations, ResizingADoubleStarCarriesTheTipToALowerBead) {
    const CPattern small = Geometric(110, 3);
    CPattern large;
    // With 3 rings the rows run from -2 to 2, with 5 rings from -4 to 4, so each source row shifts
    // by -2. The tip needs a rule of its own: it is a single bead, but row 0 of the larger star
    // has two beads at that place, and the lower one takes it.
    ASSERT_TRUE(small.ResizeDoubleStarRings(5, 0, 0, 2, large));
    EXPECT_EQ(large.m_ringCount, 5);
    // The old tip (row 2) lands on the lower bead of row 2 - (5 - 3) = 0.
    EXPECT_EQ(DoubleStarColour(large, 0, 3, 0, 0, 1), DoubleStarColour(small, 0, 3, 0, 2, 0));
    // The inner points stay aligned.
    EXPECT_EQ(DoubleStarColour(large, 0, 3, 0, -4, 0), DoubleStarColour(small, 0, 3, 0, -2, 0));
    EXPECT_EQ(DoubleStarColour(large, 1, 2, 1, -1, 1), DoubleStarColour(small, 1, 2, 1, 1, 1));
    EXPECT_EQ(DoubleStarColour(large, 0, 0, 0, 4, 0), 2);

    CPattern back;
    // The way back uses the same rule in reverse: rows shift by +2, and the new tip on row 2 takes
    // the lower bead of row 0.
    ASSERT_TRUE(large.ResizeDoubleStarRings(3, 0, 0, 2, back));
    EXPECT_EQ(DoubleStarColour(back, 0, 3, 0, 2, 0), DoubleStarColour(large, 0, 3, 0, 0, 1));
    EXPECT_EQ(DoubleStarColour(back, 0, 5, 1, 1, 1), DoubleStarColour(large, 0, 5, 1, -1, 1));
    // Each carried bead is shown, even one hidden in the source.
    for (const CBeadCell& bead : back.GetPart(0).m_beads)
        EXPECT_TRUE(bead.IsShown() || bead.GetColorIndex() == 2);
}

TEST_F(RoundOperations, ResizingTrianglesAndSquaresKeepsTheCentre) {
    const CPattern square = Geometric(KIND_TWISTED_SQUARE, 3);
    CPattern larger;
    ASSERT_TRUE(square.ResizeRingDesign(5, 0, 2, larger));
    ASSERT_EQ(larger.GetPart(0).GetBeadCount(), 2 * 5 * 6);
    EXPECT_TRUE(larger.m_ringCellMap.IsValid());
    for (int ring = 0; ring < 5; ++ring) {
        int index = -1;
        // Offsets are even in even rings and odd in odd rings, so the cell nearest the middle is 0
        // in one case and 1 in the other. Rings 0 to 2 exist in the source and keep their colours;
        // rings 3 and 4 are new and carry colour index 2.
        ASSERT_TRUE(larger.m_ringCellMap.FindCell(2, ring % 2 == 0 ? 0 : 1, ring, index));
        int source = -1;
        const bool inSource = square.m_ringCellMap.FindCell(2, ring % 2 == 0 ? 0 : 1, ring, source);
        EXPECT_EQ(larger.GetPart(0).GetBead(index).GetColorIndex(), inSource ? source : 2) << ring;
    }
    const CPattern honeycomb = Geometric(KIND_HONEYCOMB, 3);
    CPattern target;
    target.m_name = "untouched";
    EXPECT_FALSE(honeycomb.ResizeRingDesign(4, 0, 0, target));
    EXPECT_EQ(target.m_name, "untouched");
    EXPECT_FALSE(target.HasParts());
}

TEST_F(RoundOperations, StarPiecesForTheLegends) {
    CPattern star = Geometric(40, 5); // middle ring 3
    CPattern square;
    int rings = 0;
    // The square gets as many rings as the star's middle ring number, (5 + 1) / 2 = 3, and so 24
    // beads, the same number as one ray of the star. ExtractStarRay later fills this square.
    ASSERT_TRUE(star.MakeStarSquare(square, rings, 0.2, 0.1));
    EXPECT_EQ(rings, 3);
    EXPECT_EQ(square.m_kind, KIND_TWISTED_SQUARE);
    ASSERT_EQ(square.GetPart(0).GetBeadCount(), 24);
    EXPECT_EQ(square.GetPart(0).m_beadWidth, 0.2);
    EXPECT_FALSE(square.ExtractStarRay(square, 0)); // not a star
    // Rays are numbered from 0 to 4, so 5 is the first one out of range.
    EXPECT_FALSE(star.ExtractStarRay(square, 5));
    ASSERT_TRUE(star.ExtractStarRay(square, 2));
    const float pi = static_cast<float>(3.141592654);
    // Ring j of the square consists of four runs of j beads, and each run has one angle. The rings
    // add up to 4 + 8 + 12 = 24 beads. Ray 2 starts at bead 2 * 24 = 48 of the star, so the square
    // must carry the colours 48 to 71 in order.
    const float runs[] = {3 * pi / 2, pi, pi / 2, 0};
    int i = 0;
    for (int j = 1; j <= 3; ++j) {
        for (float angle : runs) {
            for (int k = 0; k < j; ++k, ++i) {
                EXPECT_FLOAT_EQ(square.GetPart(0).GetBead(i).m_angle, angle) << i;
                EXPECT_EQ(square.GetPart(0).GetBead(i).GetColorIndex(), 2 * 24 + i);
            }
        }
    }

    CPattern notStar = Geometric(KIND_TWISTED_SQUARE, 3);
    EXPECT_FALSE(notStar.MakeStarSquare(square, rings, 0.1, 0.1));
    EXPECT_FALSE(notStar.MakeDoubleStarPiece(square, 0));
    // A double star without parts has no bead size to build from.
    CPattern empty;
    empty.m_kind = 110;
    EXPECT_FALSE(empty.MakeDoubleStarPiece(square, 0));
}

TEST_F(RoundOperations, DoubleStarPieceTakesTheRayRingsInCursorOrder) {
    CPattern star = Geometric(110, 3, 1);
    CPattern piece;
    ASSERT_TRUE(star.MakeDoubleStarPiece(piece, 0));
    EXPECT_EQ(piece.m_kind, KIND_DOUBLE_STAR_PIECE);
    EXPECT_EQ(piece.GetPart(0).m_beadWidth, star.GetPart(0).m_beadHeight);
    ASSERT_TRUE(star.ExtractDoubleStarRay(piece, 4));

    // GetCell adds to the list, so after three calls it holds the beads of all three rings of ray
    // 4 in the order in which the piece must present them.
    const CStarRayRing cursor(star.m_doubleStarCellMap);
    std::vector<int> expected;
    for (int k = 0; k < 3; ++k)
        cursor.GetCell(k, 4, expected);
    std::vector<int> got;
    std::vector<bool> shown;
    for (const CBeadCell& bead : piece.GetPart(0).m_beads) {
        // The piece also has places without a bead; leaving them out makes its list comparable
        // with the cursor's.
        if (bead.IsEmpty())
            continue;
        got.push_back(bead.GetColorIndex());
        shown.push_back(bead.IsShown());
    }
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        // For a cell hidden in the star only the hidden state is compared; its colour is not
        // looked at.
        if (star.m_doubleStarCellMap.IsHidden(expected[i])) {
            EXPECT_FALSE(shown[i]) << i;
        } else {
            EXPECT_EQ(got[i], expected[i]) << i;
            EXPECT_TRUE(shown[i]) << i;
        }
    }
    EXPECT_FALSE(star.ExtractDoubleStarRay(piece, 8));
}

TEST_F(RoundOperations, HexagonOfSixTriangles) {
    CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 3);
    triangle.m_name = "T";
    ASSERT_EQ(triangle.GetPart(0).GetBeadCount(), 18);
    CPattern hexagon;
    // The hexagon holds six copies of the 18 triangle beads, one after the other, so bead 40 is
    // bead 40 - 36 = 4 of the third copy and has colour 4.
    triangle.MakeHexagonFromTriangle(hexagon);
    ASSERT_EQ(hexagon.GetPartCount(), 1);
    ASSERT_EQ(hexagon.GetPart(0).GetBeadCount(), 108);
    for (int i = 0; i < 108; ++i)
        EXPECT_EQ(hexagon.GetPart(0).GetBead(i).GetColorIndex(), i % 18) << i;
    EXPECT_EQ(hexagon.m_kind, KIND_HONEYCOMB);
    EXPECT_EQ(hexagon.m_ringCount, 3);
    EXPECT_EQ(hexagon.m_name, "6 T");
    EXPECT_TRUE(hexagon.IsModified());
    EXPECT_EQ(hexagon.m_physicalWidth, hexagon.m_areaWidth);

    CPattern untouched;
    Geometric(KIND_TWISTED_SQUARE, 3).MakeHexagonFromTriangle(untouched);
    EXPECT_FALSE(untouched.HasParts());
}

TEST_F(RoundOperations, PastingAnotherStarMatchesColoursToThisPalette) {
    CPattern target = Geometric(40, 7, 0, false);
    CPattern source = Geometric(40, 5, 0, false);
    // The source palette: a dark red the target lacks, and a sub-cell without colour.
    source.GetPart(0).m_palette = CColorSet();
    // Pasting has to match by colour and not by index: index 0 is dark red here but black in the
    // target's palette.
    source.GetPart(0).m_palette.AddColor(CPaletteColor(CRgbColor(200, 10, 10), "R"));
    for (CBeadCell& bead : source.GetPart(0).m_beads)
        bead.m_subCells[0].m_colorIndex = 0;
    int hole = -1;
    ASSERT_TRUE(source.m_starCellMap.FindCell(CStarCellLocation(1, 0, 0, -1, 0), hole));
    source.GetPart(0).GetBead(hole).m_subCells[0].m_colorIndex = -1;

    CPattern other = Geometric(41, 5);
    const CPattern before = target;
    // The name hides that a match also pastes: the call copies the other star's beads into this
    // design. With a different ray count, or with a double star, it returns false and must leave
    // the colours unchanged.
    EXPECT_FALSE(target.IsSameStarLayout(other));
    EXPECT_FALSE(target.IsSameStarLayout(Geometric(110, 3)));
    EXPECT_EQ(Colours(target), Colours(before));

    ASSERT_TRUE(target.IsSameStarLayout(source));
    // The smaller source's row -2 lands on the target's row -3.
    EXPECT_EQ(StarColour(target, 0, 0, 0, -3), 2); // the palette's nearest to dark red
    // The uncoloured bead sat on row 0 of ray 1. Rows shift by -1, because the half-height is 2 in
    // the source and 3 in the target, so it arrives on row -1. It keeps index -1 instead of
    // getting a nearest colour, and the bead is hidden.
    EXPECT_EQ(StarColour(target, 0, 1, 0, -1), -1);
    int index = -1;
    ASSERT_TRUE(target.m_starCellMap.FindCell(CStarCellLocation(1, 0, -1, -1, 0), index));
    EXPECT_FALSE(target.GetPart(0).GetBead(index).IsShown());
    EXPECT_EQ(StarColour(target, 0, 0, 0, 3), 1); // beyond the source: unchanged

    // A double star pasted into a smaller one: the target's tip takes the source's lower bead.
    CPattern doubleTarget = Geometric(110, 3);
    CPattern doubleSource = Geometric(110, 4);
    // With equal palettes the colour matching leaves the indices 0 and 3 as they are, so the
    // checks below test only where the beads land.
    doubleSource.GetPart(0).m_palette = doubleTarget.GetPart(0).m_palette;
    for (CBeadCell& bead : doubleSource.GetPart(0).m_beads)
        bead.m_subCells[0].m_colorIndex = 0;
    int lower = -1;
    ASSERT_TRUE(doubleSource.m_doubleStarCellMap.FindCell(CDoubleStarCellLocation(2, 0, 1, -1, 0, 1), lower));
    // Four rings run from row -3 to 3 and three rings from -2 to 2, so rows shift by +1. The
    // marked lower bead on row 1 therefore arrives at the target's tip on row 2, and the inner end
    // takes source row -3 with index 0.
    doubleSource.GetPart(0).GetBead(lower).m_subCells[0].m_colorIndex = 3;
    ASSERT_TRUE(doubleTarget.IsSameStarLayout(doubleSource));
    EXPECT_EQ(DoubleStarColour(doubleTarget, 0, 2, 0, 2, 0), 3);
    EXPECT_EQ(DoubleStarColour(doubleTarget, 0, 2, 0, -2, 0), 0);
}

} // namespace

TEST_F(RoundOperations, TheTwistedSquareTogglesBetweenItsTwoSpacings) {
    CPattern design = Geometric(KIND_TWISTED_SQUARE, 4);
    ASSERT_TRUE(design.HasTwistedSquareHalfSpacing()) << "built with the half spacing";
    // This has to be a copy, since the toggle moves the beads in place. The reference taken after
    // the toggle follows the design, so the distances must be measured before the second toggle.
    const CBeadCells half = design.GetPart(0).m_beads;
    ASSERT_TRUE(design.ToggleTwistedSquareSpacing());
    EXPECT_FALSE(design.HasTwistedSquareHalfSpacing());
    EXPECT_TRUE(design.IsModified());
    const CBeadCells& whole = design.GetPart(0).m_beads;
    ASSERT_EQ(whole.size(), half.size());
    double moved = 0;
    for (size_t i = 0; i < half.size(); ++i)
        moved = std::max(moved, std::abs(whole[i].m_y - half[i].m_y) + std::abs(whole[i].m_x - half[i].m_x));
    EXPECT_GT(moved, 0.01) << "the inner rings move out";
    ASSERT_TRUE(design.ToggleTwistedSquareSpacing());
    EXPECT_TRUE(design.HasTwistedSquareHalfSpacing());
    for (size_t i = 0; i < half.size(); ++i) {
        // The positions are calculated anew by each toggle, so they are compared with a tolerance
        // and not for exact equality.
        EXPECT_NEAR(design.GetPart(0).m_beads[i].m_x, half[i].m_x, 1e-9) << i;
        EXPECT_NEAR(design.GetPart(0).m_beads[i].m_y, half[i].m_y, 1e-9) << i;
    }
    CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 3);
    const CPattern before = triangle;
    // Other kinds are refused, and the saved parts must be the same as before the call.
    EXPECT_FALSE(triangle.ToggleTwistedSquareSpacing());
    EXPECT_TRUE(design_test::SavedParts(triangle) == design_test::SavedParts(before));
}
