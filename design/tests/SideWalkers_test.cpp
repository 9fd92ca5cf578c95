// The pod side walker, the pod side piece and the star square walker, on small designs built here.

#include "design/DesignParams.h"
#include "design/Pattern.h"
#include "design/PodSideWalker.h"
#include "design/StarSquareWalker.h"
#include "design/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

namespace {

using design_test::BlackWhiteRedPalette;

// A walked bead as its pod position: x, y, side, corner flag.
using Step = std::tuple<int, int, int, int>;

// Shared base for the walks below. Geometric marks the beads of a fresh design so that each can be
// recognised after it is copied elsewhere, and Positions turns walker output into coordinates that
// can be written out by hand.
class SideWalkers : public design_test::WithStore {
protected:
    // A geometric design whose bead i has colour index i + 1.
    static CPattern Geometric(int kind, int rings, int hiddenRows = 0, int podSides = 0) {
        CPattern design;
        CDesignParams params;
        params.m_kind = kind;
        params.m_ringCount = rings;
        params.m_beadWidth = 0.1;
        params.m_beadHeight = 0.2;
        params.m_hiddenRowCount = hiddenRows;
        CFillSpec fill;
        fill.m_colorIndex = 1;
        fill.m_effect = 1;
        fill.m_pod = podSides;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // stand in a function that returns a CPattern. A failed creation is reported with its
        // kind, and the code then goes on to part 0.
        EXPECT_TRUE(design.CreateFromParams(params, BlackWhiteRedPalette(), fill)) << kind;
        CBeadCells& beads = design.GetPart(0).m_beads;
        for (size_t i = 0; i < beads.size(); ++i) {
            // All subcells of a bead get the same number, so it serves as an identity and not as a
            // real palette choice: bead 0 carries 1, bead 12 carries 13. The tests get back to the
            // source cell by subtracting 1.
            for (CBeadSubCell& subCell : beads[i].m_subCells)
                subCell.m_colorIndex = static_cast<int>(i) + 1;
        }
        return design;
    }

    // Keeps the order of rows and of beads within a row, since the order is what the walks are
    // tested for. A bead with no pod position is reported but still adds a step, so the row keeps
    // its length.
    static std::vector<std::vector<Step>> Positions(const CPattern& pod, const std::vector<CPodSideWalker::Row>& rows) {
        std::vector<std::vector<Step>> result;
        for (const CPodSideWalker::Row& row : rows) {
            std::vector<Step>& steps = result.emplace_back();
            for (const CPodSideWalker::Item& item : row) {
                CPoint pos;
                int side = -1;
                EXPECT_TRUE(pod.m_podCellMap.GetCellPos(item.bead, pos, side)) << item.bead;
                steps.emplace_back(pos.x, pos.y, side, item.corner);
            }
        }
        return result;
    }
};

// One walk and its full expected result. The coordinates run down from x = rings - 1 at the apex,
// so the first step is (3, 0) for four rings and (2, 0) for three.
struct PodCase {
    const char* name;
    int rings;
    int sides;
    int side;
    bool reversed;
    std::vector<std::vector<Step>> rows;
};

// WithParamInterface is used instead of TestWithParam because SideWalkers already brings in
// ::testing::Test; a second copy of that base would make the fixture ambiguous.
class PodWalks : public SideWalkers, public ::testing::WithParamInterface<PodCase> {};

TEST_P(PodWalks, RowsAreLoopsRoundTheApexThenTheNextSidesMiddleColumn) {
    const PodCase& c = GetParam();
    const CPattern pod = Geometric(KIND_POD, c.rings, 0, c.sides);
    const CPodSideWalker walker(pod);
    // One row fewer than rings: four rings give two loops and the closing column, three rings give
    // one loop and a single bead.
    EXPECT_EQ(walker.GetRowCount(), c.rings - 1);
    std::vector<CPodSideWalker::Row> rows;
    ASSERT_TRUE(c.reversed ? walker.WalkSideReversed(c.side, rows) : walker.WalkSide(c.side, rows));
    // Comparing positions and not cell indexes keeps the expected rows independent of how the pod
    // numbers its cells.
    EXPECT_EQ(Positions(pod, rows), c.rows);
}

// Each walk covers a side and the one after it, (side + 1) % sides: side 2 of 3 leads into 0, and
// a lone side leads into itself. A reversed walk visits the same places with y negated, so (2, 1)
// becomes (2, -1) as the second step. With four rings the corner flag is 0 just for (-1, 0) and
// (1, 0), the second loop's beads on the axis.
INSTANTIATE_TEST_SUITE_P(
    Sides, PodWalks,
    ::testing::Values(
        PodCase{"FourRings",
                4,
                4,
                0,
                false,
                {{{3, 0, 0, 1}, {2, 1, 0, 1}, {-2, 1, 1, 1}, {-2, -1, 1, 1}, {2, -1, 0, 1}},
                 {{1, 2, 0, 1}, {-1, 2, 1, 1}, {-1, 0, 1, 0}, {-1, -2, 1, 1}, {1, -2, 0, 1}, {1, 0, 0, 0}},
                 {{0, 1, 1, 1}, {0, -1, 1, 1}}}},
        PodCase{"FourRingsReversed",
                4,
                4,
                1,
                true,
                {{{3, 0, 1, 1}, {2, -1, 1, 1}, {-2, -1, 2, 1}, {-2, 1, 2, 1}, {2, 1, 1, 1}},
                 {{1, -2, 1, 1}, {-1, -2, 2, 1}, {-1, 0, 2, 0}, {-1, 2, 2, 1}, {1, 2, 1, 1}, {1, 0, 1, 0}},
                 {{0, -1, 2, 1}, {0, 1, 2, 1}}}},
        PodCase{"ThreeRings",
                3,
                2,
                0,
                false,
                {{{2, 0, 0, 1}, {1, 1, 0, 1}, {-1, 1, 1, 1}, {-1, -1, 1, 1}, {1, -1, 0, 1}}, {{0, 0, 1, 1}}}},
        PodCase{"LastSideWalksIntoSideZero",
                3,
                3,
                2,
                false,
                {{{2, 0, 2, 1}, {1, 1, 2, 1}, {-1, 1, 0, 1}, {-1, -1, 0, 1}, {1, -1, 2, 1}}, {{0, 0, 0, 1}}}},
        PodCase{"OneSideIsItsOwnNext",
                3,
                1,
                0,
                true,
                {{{2, 0, 0, 1}, {1, -1, 0, 1}, {-1, -1, 0, 1}, {-1, 1, 0, 1}, {1, 1, 0, 1}}, {{0, 0, 0, 1}}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SideWalkers, PodWalkRefusesWhatThePodLacks) {
    const CPattern pod = Geometric(KIND_POD, 4, 0, 2);
    const CPodSideWalker walker(pod);
    std::vector<CPodSideWalker::Row> rows;
    // Sides count from 0, so a pod of two sides has 0 and 1, and 2 is the first one refused.
    EXPECT_FALSE(walker.WalkSide(2, rows));
    EXPECT_FALSE(walker.WalkSideReversed(-1, rows));
    // Two rings leave no room for the first loop.
    const CPattern small = Geometric(KIND_POD, 2, 0, 1);
    EXPECT_FALSE(CPodSideWalker(small).WalkSide(0, rows));
    // A design that is no pod has no pod cells.
    const CPattern square = Geometric(KIND_TWISTED_SQUARE, 3);
    EXPECT_FALSE(CPodSideWalker(square).WalkSide(0, rows));
}

TEST_F(SideWalkers, PodSidePieceTakesTheWalkedBeadsInCellOrder) {
    // The flag on the pod picks the reading direction of the piece: 0 must match WalkSide, 1 must
    // match WalkSideReversed.
    for (const BYTE counterClockwise : {0, 1}) {
        SCOPED_TRACE(counterClockwise);
        CPattern pod = Geometric(KIND_POD, 4, 0, 4);
        pod.m_pdfData.counterClockwise = counterClockwise;
        CPattern piece = pod;
        ASSERT_TRUE(piece.MakePodSidePiece(pod, 3));
        EXPECT_EQ(piece.m_kind, 994);
        EXPECT_EQ(piece.m_ringCount, 4);
        ASSERT_EQ(piece.GetPartCount(), 1);
        const CDesignPart& part = piece.GetPart(0);
        // The piece lies across the pod's bead direction, so width and height change places: beads
        // of 0.1 by 0.2 become 0.2 by 0.1.
        EXPECT_DOUBLE_EQ(part.m_beadWidth, 0.2);
        EXPECT_DOUBLE_EQ(part.m_beadHeight, 0.1);
        EXPECT_DOUBLE_EQ(piece.m_physicalWidth, 5 * 0.2);
        EXPECT_DOUBLE_EQ(piece.m_physicalHeight, 3.5 * 0.1);

        std::vector<CPodSideWalker::Row> rows;
        const CPodSideWalker walker(pod);
        // Side 3 is the last of four, so this walk also crosses the wrap into side 0.
        ASSERT_TRUE(counterClockwise ? walker.WalkSideReversed(3, rows) : walker.WalkSide(3, rows));
        std::vector<int> expected;
        // The piece stores its beads row after row, as the walk gives them. With four rings the
        // rows hold 5, 6 and 2 beads, 13 in all.
        for (const CPodSideWalker::Row& row : rows) {
            for (const CPodSideWalker::Item& item : row)
                expected.push_back(item.bead + 1);
        }
        std::vector<int> colors;
        for (const CBeadCell& bead : part.m_beads) {
            // Must hold before the first subcell is read below.
            ASSERT_EQ(bead.m_subCells.size(), 1u);
            colors.push_back(bead.m_subCells[0].m_colorIndex);
        }
        EXPECT_EQ(colors, expected);
        // The apex sits in the middle; the first loop starts one step towards the reading direction.
        EXPECT_DOUBLE_EQ(part.m_beads[0].m_x, 0.5);
        EXPECT_DOUBLE_EQ(part.m_beads[0].m_y, 1.5 / 3.5);
        // Positions are fractions of the piece's size. The piece is 5 beads wide, so one bead is
        // 0.2: the second step lands at 0.7 when read forward and at 0.3 when reversed. Vertically
        // the unit is 1 / 3.5, which puts the last bead's centre half a bead from the far edge.
        EXPECT_DOUBLE_EQ(part.m_beads[1].m_x, counterClockwise ? 0.5 - 0.2 : 0.5 + 0.2);
        EXPECT_DOUBLE_EQ(part.m_beads.back().m_y, 1 - 0.5 / 3.5);
    }
}

TEST_F(SideWalkers, PodSidePieceKindsAndRefusals) {
    const CPattern pod = Geometric(KIND_POD, 3, 0, 4);
    // The kinds are not side + 990 throughout: side 3 gives 994 and 993 is passed over.
    for (const auto& [side, kind] : std::vector<std::pair<int, int>>{{0, 990}, {1, 991}, {2, 992}, {3, 994}}) {
        CPattern piece;
        ASSERT_TRUE(piece.MakePodSidePiece(pod, side)) << side;
        EXPECT_EQ(piece.m_kind, kind);
        // The apex, the four other beads of the first loop and the single closing bead of a
        // three-ring walk.
        EXPECT_EQ(piece.GetPart(0).GetBeadCount(), 1 + 4 + 1);
    }
    // Starts as a full pod so that the checks at the end can show that three refused calls changed
    // neither its kind nor its bead count.
    CPattern untouched = pod;
    EXPECT_FALSE(untouched.MakePodSidePiece(pod, 4));
    EXPECT_FALSE(untouched.MakePodSidePiece(pod, -1));
    // A side the pod does not have fails its walk.
    const CPattern twoSides = Geometric(KIND_POD, 3, 0, 2);
    // Side 3 has a piece kind, so the number itself is acceptable here; what fails is walking it
    // on a pod that has just sides 0 and 1.
    EXPECT_FALSE(untouched.MakePodSidePiece(twoSides, 3));
    EXPECT_EQ(untouched.m_kind, KIND_POD);
    EXPECT_EQ(untouched.GetPart(0).GetBeadCount(), pod.GetPart(0).GetBeadCount());
}

TEST_F(SideWalkers, SquareSidesAreReadFromTheRingMap) {
    const CPattern square = Geometric(KIND_TWISTED_SQUARE, 3);
    std::set<int> seen;
    for (int side = 0; side < 4; ++side) {
        for (int ring = 0; ring < 3; ++ring) {
            std::vector<int> beads;
            ASSERT_TRUE(square.CollectSquareSide(side, ring, beads)) << side << " " << ring;
            ASSERT_EQ(beads.size(), static_cast<size_t>(ring + 1));
            for (size_t k = 0; k < beads.size(); ++k) {
                CSectorLocation loc;
                ASSERT_TRUE(square.m_ringCellMap.FindLocation(beads[k], loc));
                EXPECT_EQ(loc.m_sector, side);
                EXPECT_EQ(loc.m_ring, ring);
                // Ring r holds r + 1 beads on a side, and their offsets fall from r to -r in steps
                // of 2: ring 2 gives 2, 0, -2, ring 0 just 0.
                EXPECT_EQ(loc.m_offset, ring - 2 * static_cast<int>(k));
                seen.insert(beads[k]);
            }
        }
    }
    // Filled beforehand so that the check sees a refused call empty the list and not merely leave
    // it alone.
    std::vector<int> beads{7};
    EXPECT_FALSE(square.CollectSquareSide(4, 1, beads));
    EXPECT_TRUE(beads.empty());
    EXPECT_FALSE(square.CollectSquareSide(0, 3, beads));
}

// The mirror of ray r among n rays is (n - r) % n. With eight rays 1 and 7 swap while 0 and 4 stay
// put; with seven, 3 goes to 4 and no middle ray exists. A number outside 0 to n - 1 gives -1.
TEST_F(SideWalkers, MirrorRayKeepsRayZeroAndTheMiddleRay) {
    const CStarSquareWalker eight(Geometric(43, 3, 1));
    EXPECT_EQ(eight.MirrorRay(0), 0);
    EXPECT_EQ(eight.MirrorRay(1), 7);
    EXPECT_EQ(eight.MirrorRay(4), 4);
    EXPECT_EQ(eight.MirrorRay(7), 1);
    EXPECT_EQ(eight.MirrorRay(8), -1);
    EXPECT_EQ(eight.MirrorRay(-1), -1);
    const CStarSquareWalker seven(Geometric(42, 3, 1));
    EXPECT_EQ(seven.MirrorRay(3), 4);
}

TEST_F(SideWalkers, StarSquareCarriesTheRayBothWays) {
    const CPattern star = Geometric(41, 5, 1);
    CStarSquareWalker walker(star);
    CPattern square;
    // The bead lookups further down take no ray, so the square for ray 2 is built before they are
    // used.
    ASSERT_TRUE(walker.BuildSquare(2, square));
    EXPECT_EQ(square.m_kind, KIND_TWISTED_SQUARE);
    const int q = square.m_ringCount;
    ASSERT_EQ(q, 3);

    int corner = -1;
    // Sector 0, offset -2, ring 2: the last bead of side 0 in the outermost ring, the lowest
    // offset that ring has.
    ASSERT_TRUE(square.m_ringCellMap.FindCell(0, -(q - 1), q - 1, corner));
    const CDesignPart& part = square.GetPart(0);
    for (int side = 0; side < 4; ++side) {
        for (int ring = 0; ring < q; ++ring) {
            std::vector<int> beads;
            ASSERT_TRUE(square.CollectSquareSide(side, ring, beads));
            for (int bead : beads) {
                const int starBead = walker.SquareToStar(bead);
                ASSERT_GE(starBead, 0) << side << " " << ring << " " << bead;
                // Asks just that a way back exists, not that it leads to this same square bead.
                EXPECT_EQ(walker.StarToSquare(starBead) >= 0, true);
                // Hidden beads are compared too, so they must carry their star bead's colour
                // although they are not shown.
                EXPECT_EQ(part.GetBead(bead).m_subCells[0].m_colorIndex, starBead + 1);
                // Four beads of the square are hidden: the three on side 2 in the outermost ring
                // and the corner bead of side 0.
                const bool hidden = (side == 2 && ring == q - 1) || bead == corner;
                EXPECT_EQ(part.GetBead(bead).IsShown(), !hidden) << side << " " << ring << " " << bead;
            }
        }
    }
    EXPECT_EQ(walker.SquareToStar(-5), -1);
    EXPECT_EQ(walker.StarToSquare(100000), -1);
}

TEST_F(SideWalkers, StarSquareRefusals) {
    const CPattern star = Geometric(41, 5, 1);
    CStarSquareWalker walker(star);
    CPattern square;
    EXPECT_FALSE(walker.BuildSquare(6, square));
    EXPECT_FALSE(walker.BuildSquare(-1, square));
    const CPattern pod = Geometric(KIND_POD, 3, 0, 1);
    CStarSquareWalker notStar(pod);
    // A pod is refused whatever the ray, even for numbers a star accepts.
    for (int ray : {0, 1, 2})
        EXPECT_FALSE(notStar.BuildSquare(ray, square)) << ray;
}

} // namespace
