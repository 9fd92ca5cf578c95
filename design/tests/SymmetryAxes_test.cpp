/*
 * Checks the bead positions that a symmetry kind and its parameters produce, from the raw layout
 * to finished bead cells. The first half works on the layout beads: counts, ring spacing, turned
 * sides, emptied beads and the pod's grid, and ends with the scaling into relative coordinates.
 * The second half builds whole designs and looks at their size, fill, angles and star sides, then
 * at the re-spacing of the twisted square. Many expectations rest on the bead order, which runs
 * ring by ring, then side by side, then along the side.
 */
#include "design/BeadCell.h"
#include "design/SymmetryAxes.h"
#include "foundation/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// The fill effect is wider than a byte on purpose: 0x105 must end up as 5 in the finished beads.
CSymmetryParams Params(int rings, double w = 1.0, double h = 1.0) {
    CSymmetryParams params;
    params.beadWidth = w;
    params.beadHeight = h;
    params.ringCount = rings;
    params.fillFirstValue = 0x123456;
    params.fillColorIndex = 7;
    params.fillEffect = 0x105;
    return params;
}

// The list starts with three beads, so a build that appended to it, or left it alone for a ring
// count of zero, would give a wrong count.
std::vector<CLayoutBead> Layout(int kind, const CSymmetryParams& params, int podSides = 1, bool ringStart = false) {
    std::vector<CLayoutBead> beads(3); // replaced
    double podWidth = 0, podHeight = 0;
    CSymmetryAxes(kind, params).BuildLayout(beads, podSides, ringStart, podWidth, podHeight);
    return beads;
}

// The count starts at -5 to prove that it is written even when the call fails: an unknown kind
// returns false and still sets 3. For the kinds from 21 to 30 tested here the count is the kind
// less 18, so 27 gives 9.
TEST(SymmetryAxes, SideCounts) {
    struct Case {
        int kind;
        bool ok;
        int count;
    } cases[] = {{39, true, 1},   {45, true, 1},   {51, true, 1}, {61, true, 1},  {21, true, 3},  {31, true, 3},
                 {22, true, 4},   {130, true, 4},  {23, true, 5}, {27, true, 9},  {30, true, 12}, {62, false, 3},
                 {110, false, 3}, {118, false, 3}, {0, false, 3}, {38, false, 3}, {52, false, 3}, {1000, false, 3}};
    for (const Case& c : cases) {
        int count = -5;
        EXPECT_EQ(GetSymmetrySideCount(c.kind, count), c.ok) << c.kind;
        EXPECT_EQ(count, c.count) << c.kind;
    }
}

// The width is 2 h tan(pi / rays). Kind 39 has 4 rays and tan(pi / 4) is 1, which gives 0.6 for a
// height of 0.3; kinds that are no star give 0.
TEST(SymmetryAxes, StarWidthFromHeight) {
    const double h = 0.3;
    struct Case {
        int kind;
        double width;
    } cases[] = {{39, 2 * h},
                 {51, 2 * h * std::tan(GetPi() / 16)},
                 {110, 2 * h * std::tan(GetPi() / 8)},
                 {118, 2 * h * std::tan(GetPi() / 16)},
                 {21, 0},
                 {61, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(StarWidthFromHeight(c.kind, h), c.width, 1e-9) << c.kind;
}

// A polygon of n sides and r rings holds n * r * (r + 1) / 2 beads: kind 22 with 5 rings has 4 *
// 15 = 60. Kind 31 is six triangles, so 3 rings give 6 * 18 = 108, and kind 130 has 8 beads more
// on each ring than on the one before, so 8 + 16 + 24 = 48.
TEST(SymmetryAxes, BeadCountsOfTheLayouts) {
    struct Case {
        int kind;
        int rings;
        size_t beads;
    } cases[] = {{21, 4, 30}, {21, 1, 3},   {22, 5, 60}, {24, 3, 36}, {30, 2, 36}, {31, 3, 108},
                 {31, 1, 18}, {130, 3, 48}, {130, 1, 8}, {21, 0, 0},  {31, -2, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Layout(c.kind, Params(c.rings)).size(), c.beads) << c.kind << " " << c.rings;
}

// Ring i holds i + 1 beads on each of the n sides: side 0 level above the centre, each further side the one before
// turned by -2 pi / n, with the angle grown by as much.
TEST(SymmetryAxes, PolygonRingsSideBySide) {
    for (int kind : {21, 22, 26}) {
        const CSymmetryParams params = Params(4, 1.0, 1.4);
        const std::vector<CLayoutBead> beads = Layout(kind, params);
        int n = 0;
        GetSymmetrySideCount(kind, n);
        const double a = 2 * GetPi() / n;
        size_t at = 0;
        for (int ring = 0; ring < 4; ++ring) {
            const size_t side0 = at;
            for (int j = 0; j <= ring; ++j) {
                EXPECT_NEAR(beads[side0 + j].y, beads[side0].y, 1e-9);
                EXPECT_GT(beads[side0 + j].y, 0);
                EXPECT_EQ(beads[side0 + j].angle, 0.0f);
            }
            // The index at runs on through sides and rings without a gap. For kind 21, ring 1
            // starts at bead 3 and its side 1 at bead 5, which is compared with bead 3 turned by
            // -2 pi / 3.
            for (int k = 0; k < n; ++k) {
                const CRotation turn(-k * a);
                for (int j = 0; j <= ring; ++j, ++at) {
                    const CDoublePoint expected =
                        turn.RotatePoint(CDoublePoint(beads[side0 + j].x, beads[side0 + j].y));
                    EXPECT_NEAR(beads[at].x, expected.x, 1e-9) << kind << " " << ring << " " << k;
                    EXPECT_NEAR(beads[at].y, expected.y, 1e-9);
                    EXPECT_NEAR(beads[at].angle, k * a, 1e-5);
                }
            }
        }
        EXPECT_EQ(at, beads.size());
    }
}

// Two rings hold n + 2n = 3n beads. For kind 21, tan(pi / 3) is about 1.732: a 1 x 1 bead gives a
// step of 1 / 1.732 = 0.577, above h / 2 = 0.5, while a 0.1 x 1 bead gives only 0.058, so h / 2
// decides.
TEST(SymmetryAxes, RingStep) {
    struct Case {
        int kind;
        int sectors;
        double w;
        double h;
    } cases[] = {{21, 3, 1, 1}, {22, 4, 0.5, 0.5}, {30, 12, 2, 2}, {21, 3, 0.1, 1}, {22, 4, 1, 3}};
    for (const Case& c : cases) {
        CSymmetryAxes axes(c.kind, Params(2, c.w, c.h));
        std::vector<CLayoutBead> beads;
        double pw = 0, ph = 0;
        axes.BuildLayout(beads, 1, false, pw, ph);
        const int n = c.sectors;
        const double t = std::tan(GetPi() / n);
        ASSERT_EQ(beads.size(), static_cast<size_t>(3 * n)) << c.kind;
        // Ring 1's first side (beads n and n + 1) lies one step out from ring 0's bead 0, shifted a step each way.
        const double step = beads[n].y - beads[0].y, shift = beads[0].x - beads[n].x;
        // The outward step is the larger of h / 2 and w / t, and the shift keeps the sides parallel.
        EXPECT_NEAR(step, std::max(c.h / 2, c.w / t), 1e-12) << c.kind;
        EXPECT_NEAR(shift, step * t, 1e-12) << c.kind;
        EXPECT_NEAR(beads[n + 1].x - beads[n].x, 2 * shift, 1e-12) << c.kind;
        EXPECT_NEAR(beads[n + 1].y, beads[n].y, 1e-12) << c.kind;
        // For square beads w / t always wins, because it is below h / 2 only when t is over 2, and
        // the largest t, for three sides, is 1.732.
        if (c.w == c.h) {
            EXPECT_NEAR(step, c.w / t, 1e-12) << c.kind;
        }
    }
}

TEST(SymmetryAxes, HoneycombOfSixTriangles) {
    const std::vector<CLayoutBead> beads = Layout(31, Params(3));
    ASSERT_EQ(beads.size(), 108u);
    // Copy k is copy 0 turned by -k pi / 3 about the corner where the triangles meet.
    for (int k = 1; k < 6; ++k) {
        // One triangle of 3 rings has 3 * 6 = 18 beads, so bead i of copy k is found at k * 18 +
        // i.
        const CRotation turn(-k * GetPi() / 3);
        for (size_t i = 0; i < 18; ++i) {
            const CDoublePoint p = turn.RotatePoint(CDoublePoint(beads[i].x, beads[i].y));
            EXPECT_NEAR(beads[k * 18 + i].x, p.x, 1e-9);
            EXPECT_NEAR(beads[k * 18 + i].y, p.y, 1e-9);
            EXPECT_NEAR(beads[k * 18 + i].angle, beads[i].angle + k * GetPi() / 3, 1e-5);
        }
    }
    // No two beads of the honeycomb share a place.
    std::set<std::pair<long, long>> places;
    // Coordinates are rounded to thousandths before they are compared, since two beads on the same
    // place could still differ in their last digits.
    for (const CLayoutBead& bead : beads)
        places.insert({std::lround(bead.x * 1000), std::lround(bead.y * 1000)});
    EXPECT_EQ(places.size(), beads.size());
}

// Rings 0 and 1 hold 8 + 16 beads, so the last ring is 24 to 47 and the emptied beads all belong
// to it.
TEST(SymmetryAxes, DoubleStarPieceEmptiesSeventeenOfTheLastRing) {
    const std::vector<CLayoutBead> beads = Layout(130, Params(3));
    ASSERT_EQ(beads.size(), 48u);
    std::set<int> empty;
    for (size_t i = 0; i < beads.size(); ++i) {
        if (beads[i].empty)
            empty.insert(static_cast<int>(i));
    }
    EXPECT_EQ(empty, (std::set<int>{24, 28, 29, 30, 31, 32, 33, 34, 35, 36, 41, 42, 43, 44, 45, 46, 47}));

    // The ring-start flag turns only the last ring further.
    const std::vector<CLayoutBead> turned = Layout(130, Params(3), 1, true);
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(turned[i].x, beads[i].x);
        EXPECT_EQ(turned[i].y, beads[i].y);
    }
    // The last ring moves on by 6 of its 24 places, a quarter of the ring, and wraps round: bead
    // 42 lands where bead 24 was.
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(turned[24 + i].x, beads[24 + (i + 6) % 24].x) << i;
        EXPECT_EQ(turned[24 + i].y, beads[24 + (i + 6) % 24].y) << i;
    }
}

TEST(SymmetryAxes, PodSides) {
    // With s sides and r rings the pod has s * r + s - 1 columns, one spare column between sides,
    // and 2 * r - 3 rows: 2 sides of 5 rings give 11 and 7. Asking for 0 sides gives the beads of
    // one side and 9 those of four (4 * 7 = 28). One ring leaves no rows, hence no beads and no
    // size.
    struct Case {
        int rings;
        int sides;
        size_t beads;
        double width;
        double height;
    } cases[] = {{5, 2, 46, 11 * 0.2, 7 * 0.3},
                 {3, 0, 7, 3 * 0.2, 3 * 0.3},
                 {3, 9, 28, 15 * 0.2, 3 * 0.3},
                 {2, 1, 2, 2 * 0.2, 0.3},
                 {1, 1, 0, 0, 0}};
    for (const Case& c : cases) {
        std::vector<CLayoutBead> beads;
        double width = 0, height = 0;
        CSymmetryAxes(61, Params(c.rings, 0.2, 0.3)).BuildLayout(beads, c.sides, false, width, height);
        EXPECT_EQ(beads.size(), c.beads) << c.rings << " " << c.sides;
        EXPECT_NEAR(width, c.width, 1e-12);
        EXPECT_NEAR(height, c.height, 1e-12);
        std::set<long> rows;
        // The positions are fractions of the pod's size, so starting from the opposite ends, 1 and
        // 0, lets the first bead replace both.
        double left = 1, right = 0;
        for (const CLayoutBead& bead : beads) {
            left = std::min(left, bead.x);
            right = std::max(right, bead.x);
            rows.insert(std::lround(bead.y * 1000));
        }
        if (c.rings == 5 && c.sides == 2) {
            EXPECT_EQ(rows.size(), 7u);
            // Eleven columns: the outermost bead centres lie half a column inside the edges.
            EXPECT_NEAR(left, 0.5 / 11, 1e-12);
            EXPECT_NEAR(right, 10.5 / 11, 1e-12);
        }
    }
}

TEST(SymmetryAxes, NormalisationIntoTheArea) {
    CBeadCells beads{CBeadCell(-1, 2), CBeadCell(3, -1)};
    double width = 0, height = 0;
    // Half a diagonal is added on all four sides, as far as a bead can reach at whatever angle:
    // the width is 4 + 2 * 2.5 = 9 and the height 3 + 5 = 8. Positions become fractions of that
    // area and y is flipped, so the bead with the larger y ends nearer the top: 1 - 5.5 / 8.
    NormalizeBeadPositions(beads, width, height, 3, 4); // half diagonal 2.5
    EXPECT_DOUBLE_EQ(width, 9);
    EXPECT_DOUBLE_EQ(height, 8);
    EXPECT_DOUBLE_EQ(beads[0].m_x, 2.5 / 9);
    EXPECT_DOUBLE_EQ(beads[0].m_y, 1 - 5.5 / 8);
    EXPECT_DOUBLE_EQ(beads[1].m_x, 6.5 / 9);
    EXPECT_DOUBLE_EQ(beads[1].m_y, 1 - 2.5 / 8);

    CBeadCells none;
    width = height = 5;
    // An empty list must clear the size instead of leaving the old 5.
    NormalizeBeadPositions(none, width, height, 1, 1);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

} // namespace

namespace {

struct Built {
    CBeadCells beads;
    double width = 0;
    double height = 0;
};

// Like Layout, but goes on to the finished bead cells and keeps the total size. The two beads put
// in first must be gone afterwards.
Built Build(int kind, const CSymmetryParams& params, int podSides = 1, bool ringStart = false) {
    Built built;
    built.beads.assign(2, CBeadCell(0.5, 0.5)); // replaced
    CSymmetryAxes(kind, params).GetMirroredPositions(built.beads, built.width, built.height, podSides, ringStart);
    return built;
}

TEST(SymmetryAxes, MirroredPositionsMakeFilledBeadsInTheArea) {
    struct Case {
        int kind;
        int rings;
        size_t beads;
    } cases[] = {{21, 4, 30}, {24, 3, 36}, {31, 3, 108}, {130, 3, 48}, {61, 5, 46}, {45, 5, 10 * 24}, {22, 3, 24}};
    for (const Case& c : cases) {
        const Built built = Build(c.kind, Params(c.rings, 0.25, 0.3), 2);
        ASSERT_EQ(built.beads.size(), c.beads) << c.kind;
        EXPECT_GT(built.width, 0);
        EXPECT_GT(built.height, 0);
        for (const CBeadCell& bead : built.beads) {
            EXPECT_GE(bead.m_x, 0);
            EXPECT_LE(bead.m_x, 1);
            EXPECT_GE(bead.m_y, 0);
            EXPECT_LE(bead.m_y, 1);
            ASSERT_EQ(bead.m_subCells.size(), 1);
            // Emptied beads, as in kind 130, still need a place inside the area and one sub-cell,
            // but their colour is not checked.
            if (bead.IsEmpty())
                continue;
            EXPECT_EQ(bead.m_subCells[0].m_rgb, 0x123456u);
            EXPECT_EQ(bead.m_subCells[0].m_colorIndex, 7);
            EXPECT_EQ(bead.m_subCells[0].m_effect, 5); // the low byte of the fill effect
        }
    }
    // The rings' beads keep their layout angle; the double-star piece starts at -pi / 2.
    const Built triangle = Build(21, Params(2));
    // Bead 3 opens ring 1 on side 0, which is not turned; bead 1 is side 1 of ring 0, turned by a
    // third of a circle.
    EXPECT_EQ(triangle.beads[3].m_angle, 0.0f);
    EXPECT_NEAR(triangle.beads[1].m_angle, 2 * GetPi() / 3, 1e-6);
    const Built piece = Build(130, Params(3));
    EXPECT_NEAR(piece.beads[0].m_angle, -GetPi() / 2, 1e-6);
    int empty = 0;
    for (const CBeadCell& bead : piece.beads)
        empty += bead.IsEmpty() ? 1 : 0;
    EXPECT_EQ(empty, 17);
    // The pod is laid out in relative positions and sized by its rows and columns.
    const Built pod = Build(61, Params(5, 0.2, 0.3), 2);
    EXPECT_NEAR(pod.width, 11 * 0.2, 1e-12);
    EXPECT_NEAR(pod.height, 7 * 0.3, 1e-12);

    for (int rings : {0, -1}) {
        const Built none = Build(21, Params(rings));
        EXPECT_TRUE(none.beads.empty());
        EXPECT_EQ(none.width, 0);
        EXPECT_EQ(none.height, 0);
    }
}

// A star has kind - 35 rays, and with H = (rings + 1) / 2 a ray has 2 H (H + 1) records, 2 H + 1
// of them unplaced. Kind 41 with 5 rings: H = 3, so 6 * 24 = 144 records and 6 * 7 = 42 unplaced.
// An unplaced record keeps its slot with side 0, so indices stay regular; side 3 marks the tips,
// one a ray.
TEST(SymmetryAxes, StarBeads) {
    struct Case {
        int kind;
        int rings;
        size_t records;
        int unplaced;
    } cases[] = {{41, 5, 144, 42}, {39, 1, 16, 12}, {51, 3, 16 * 12, 16 * 5}, {40, 7, 5 * 40, 5 * 9}};
    for (const Case& c : cases) {
        const Built star = Build(c.kind, Params(c.rings, 0.2, 0.3));
        ASSERT_EQ(star.beads.size(), c.records) << c.kind;
        int unplaced = 0, tips = 0;
        for (const CBeadCell& bead : star.beads) {
            if (!bead.IsShown()) {
                ++unplaced;
                EXPECT_EQ(bead.m_side, 0);
                continue;
            }
            EXPECT_TRUE(bead.m_side >= 1 && bead.m_side <= 3);
            tips += bead.m_side == 3 ? 1 : 0;
        }
        EXPECT_EQ(unplaced, c.unplaced) << c.kind;
        EXPECT_EQ(tips, c.kind - 35);
    }
    // N = 1: only the tips are placed.
    const Built one = Build(41, Params(1));
    for (const CBeadCell& bead : one.beads)
        EXPECT_EQ(bead.IsShown(), bead.m_side == 3);
    // An even ring count builds no beads.
    EXPECT_TRUE(Build(41, Params(4)).beads.empty());
}

// With 4 sides the rings start at beads 0, 4, 12 and 24 and end at 40, which is where the indices
// below come from.
TEST(SymmetryAxes, TwistedSquareRespacing) {
    CSymmetryParams params = Params(4, 1, 1);
    const Built plain = Build(22, params);
    CSymmetryAxes axes(22, params);
    CBeadCells once = plain.beads, twice;
    axes.RespaceTwistedSquare(once, plain.height, 1);
    twice = once;
    axes.RespaceTwistedSquare(twice, plain.height, 1);
    // Half a bead height as a fraction of the design's height. Relative y grows downwards, so
    // moving the top side inwards adds to it.
    const double g = 1 / plain.height / 2;
    // Side 0 of ring 2 lies half a bead height inside ring 3, ring 1 one more step in; the last ring keeps its place.
    EXPECT_NEAR(once[12].m_y, plain.beads[24].m_y + g, 1e-12);
    EXPECT_NEAR(once[4].m_y, plain.beads[24].m_y + 2 * g, 1e-12);
    for (size_t i = 24; i < 40; ++i) {
        EXPECT_EQ(once[i].m_x, plain.beads[i].m_x);
        EXPECT_EQ(once[i].m_y, plain.beads[i].m_y);
    }
    // Every side is side 0 turned about the centre, so the centre stays and a second pass changes nothing (but
    // for the rounding of the program's pi).
    for (size_t i = 0; i < once.size(); ++i) {
        EXPECT_NEAR(twice[i].m_x, once[i].m_x, 1e-9) << i;
        EXPECT_NEAR(twice[i].m_y, once[i].m_y, 1e-9) << i;
    }
    // Starts again from the plain beads, because the call changes the list in place. With 0 as the
    // last argument the rings lie a whole bead height apart, 2 * g, instead of half.
    CBeadCells whole = plain.beads;
    axes.RespaceTwistedSquare(whole, plain.height, 0);
    EXPECT_NEAR(whole[12].m_y, plain.beads[24].m_y + 2 * g, 1e-12);

    // The twist flag re-spaces the new design by half a bead height.
    params.twistFlag = 1;
    const Built twisted = Build(22, params);
    for (size_t i = 0; i < once.size(); ++i)
        EXPECT_NEAR(twisted.beads[i].m_y, once[i].m_y, 1e-12);

    // Beads that do not hold the rings stay as they are.
    CBeadCells part(plain.beads.begin(), plain.beads.begin() + 39);
    const CBeadCells before = part;
    axes.RespaceTwistedSquare(part, plain.height, 1);
    for (size_t i = 0; i < part.size(); ++i)
        EXPECT_EQ(part[i].m_y, before[i].m_y);
    // The same call for the triangle, kind 21, must not move the first bead either.
    CSymmetryAxes(21, params).RespaceTwistedSquare(part, plain.height, 1);
    EXPECT_EQ(part[0].m_y, before[0].m_y);
}

} // namespace
