/*
 * Checks how the beads of a double star are numbered, located and hidden. The walk is tested alone
 * on one ray, with a placer that records each call and deals out bead indices. The map tests build
 * whole stars and ask them both ways, from bead index to location and from location back to index.
 * They share one numbering, in which a ray's front beads form one run closed by its tip, and the
 * tip can also be reached from the back and as a shared bead. Hidden rows, oversized counts and
 * ray selection are then checked on the same numbering.
 */
#include "design/DoubleStarCellMap.h"
#include "design/DoubleStarWalk.h"
#include "design/tests/HiddenBeads.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using design_test::HiddenBeads;

// Past every bead of the double stars built here.
constexpr int kBeads = 100000;

// The arguments of one call to Place, kept so that a test can look at the first and last bead of a
// walk.
struct Placed {
    double x;
    double y;
    int type;
    BYTE side;
};

// Satisfies the walk's placer parameter by shape alone, without a base class. It returns the index
// of the first bead placed and moves on by two for type 0 and by one for other types, so after a
// walk its counter equals the number of beads.
class RecordingPlacer {
public:
    int Place(double x, double y, int type, BYTE side) {
        placed.push_back({x, y, type, side});
        const int first = next;
        next += type == 0 ? 2 : 1;
        return first;
    }
    std::vector<Placed> placed;
    int next = 0;
};

// Only the ring count varies between cases; the tests read no coordinates, so the measures are
// plain ones.
CDoubleStarGeometry Geometry(int rings) {
    CDoubleStarGeometry g;
    g.step = GetDoubleStarStep(8, 1.0);
    g.rowHeight = 1.0;
    g.originY = 0.5;
    g.ringCount = rings;
    return g;
}

// From two rings up the front has 2 * rings * rings - 2 beads and the back one fewer, as the tip
// is placed from the front: three rings give 16 and 15. A single ring has one bead on each side
// and no tip.
TEST(DoubleStarWalk, BeadsOfRayZero) {
    struct Case {
        int rings;
        int front;
        int back;
        bool tip;
    } cases[] = {{1, 1, 1, false}, {2, 6, 5, true}, {3, 16, 15, true}, {6, 70, 69, true}};
    for (const Case& c : cases) {
        for (int side : {0, 1}) {
            RecordingPlacer placer;
            std::vector<CDoubleStarCellLocation> list;
            // The -5 marks the location as untouched, so a walk without a tip can be seen to leave
            // it alone.
            CDoubleStarCellLocation tip(-5, 0, 0, -5, 0, 0);
            WalkDoubleStarRay(Geometry(c.rings), side, placer, list, &tip);
            EXPECT_EQ(placer.next, side == 0 ? c.front : c.back) << c.rings;
            EXPECT_EQ(static_cast<int>(list.size()), placer.next);
            // One location per bead, numbered in order.
            for (size_t i = 0; i < list.size(); ++i) {
                EXPECT_EQ(list[i].m_beadIndex, static_cast<int>(i));
                EXPECT_EQ(list[i].m_ray, 0);
                EXPECT_EQ(list[i].m_side, side);
            }
            EXPECT_EQ(placer.placed[0].type, 1); // the inner point: its upper bead only
            const bool hasTip = side == 0 && c.tip;
            EXPECT_EQ(tip.m_beadIndex, hasTip ? placer.next - 1 : -5);
            if (hasTip) {
                EXPECT_EQ(placer.placed.back().type, 2);
                EXPECT_EQ(placer.placed.back().side, 3);
                EXPECT_EQ(tip, CDoubleStarCellLocation(0, 0, c.rings - 1, placer.next - 1, 0, 0));
            }
        }
    }
}

// The mirror is count - ray, wrapped so that ray 0 stays itself: ray 3 of 8 becomes 5. A count of
// zero or less gives 0 instead of a division by zero.
TEST(DoubleStarCellMap, MirrorIndex) {
    struct Case {
        int ray;
        int count;
        int mirror;
    } cases[] = {{0, 8, 0}, {3, 8, 5}, {3, 0, 0}, {1, 16, 15}, {2, -1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MirrorIndex(c.ray, c.count), c.mirror) << c.ray << " " << c.count;
}

TEST(DoubleStarCellMap, FindCellOfFindLocation) {
    for (int rings : {2, 3, 6}) {
        for (int rays : {8, 11, 16}) {
            CDoubleStarCellMap map;
            map.Build(rings, rays, 0);
            // Front beads of one ray with the tip included; a ray's own back beads number b - 1.
            const int b = 2 * rings * rings - 2;
            ASSERT_EQ(map.GetPerRayFrontCount(), b);
            EXPECT_EQ(map.GetFrontList().size(), static_cast<size_t>(rays * b));
            EXPECT_EQ(map.GetBackList().size(), static_cast<size_t>(rays * (b - 1) + rays));
            EXPECT_EQ(map.GetSharedList().size(), static_cast<size_t>(rays));
            int found = 0;
            // Covers every index: rays * b front beads and rays * (b - 1) back beads, 248 for 3
            // rings and 8 rays.
            for (int bead = 0; bead < rays * (2 * b - 1); ++bead) {
                for (int side : {0, 1, 2}) {
                    CDoubleStarCellLocation loc;
                    if (!map.FindLocation(side, bead, loc))
                        continue;
                    ++found;
                    EXPECT_EQ(loc.m_beadIndex, bead);
                    // Starts at an index no bead has, so a lookup that succeeds without setting it
                    // fails the comparison.
                    int back = -1;
                    ASSERT_TRUE(map.FindCell(loc, back)) << rings << " " << rays << " " << bead << " " << side;
                    EXPECT_EQ(back, bead);
                }
            }
            // Front beads and tips from the front, back beads and tips from the back, tips as shared.
            EXPECT_EQ(found, rays * b + rays * b + rays);
        }
    }
}

TEST(DoubleStarCellMap, TipSeenFromTheBack) {
    CDoubleStarCellMap map;
    map.Build(3, 8, 0);
    const int b = 16;
    // Ray 3 starts at 3 * 16 = 48 and its tip is the last of 16, so the index is 63. Seen from the
    // back it stands on ray 8 - 3 = 5.
    const int tipOfRay3 = 3 * b + b - 1;
    CDoubleStarCellLocation loc;
    ASSERT_TRUE(map.FindLocation(1, tipOfRay3, loc));
    EXPECT_EQ(loc, CDoubleStarCellLocation(5, 0, 2, tipOfRay3, 1, 0));
    ASSERT_TRUE(map.FindLocation(0, tipOfRay3, loc));
    EXPECT_EQ(loc.m_ray, 3);
    ASSERT_TRUE(map.FindLocation(2, tipOfRay3, loc));
    EXPECT_EQ(loc, CDoubleStarCellLocation(3, 0, 2, tipOfRay3, 2, 0));
    // From the back the tip answers to the mirrored ray.
    int bead = -1;
    EXPECT_TRUE(map.FindCell(CDoubleStarCellLocation(5, 0, 2, -1, 1, 0), bead));
    EXPECT_EQ(bead, tipOfRay3);
    // Lookups take sides 0 to 2; side 3, which the walk passes to the placer for a tip, is refused
    // in both directions.
    EXPECT_FALSE(map.FindCell(CDoubleStarCellLocation(3, 0, 2, -1, 3, 0), bead));
    EXPECT_FALSE(map.FindLocation(3, tipOfRay3, loc));
}

// Rows run from 1 - rings at the inner point to rings - 1 at the tip. With 8 rays and both sides
// counted, the first half-row hides 16 beads, the second adds 32 and the third another 32, giving
// 16, 48 and 80.
TEST(DoubleStarCellMap, HiddenHalfRows) {
    const int rings = 4, rays = 8;
    struct Case {
        int count;
        int beads;
    } cases[] = {{0, 0}, {1, 2 * rays}, {2, 2 * rays + 4 * rays}, {3, 2 * rays + 8 * rays}};
    for (const Case& c : cases) {
        CDoubleStarCellMap map;
        map.Build(rings, rays, c.count);
        const std::vector<int> hidden = HiddenBeads(map, kBeads);
        EXPECT_EQ(static_cast<int>(hidden.size()), c.beads) << c.count;
        for (int bead : hidden) {
            CDoubleStarCellLocation loc;
            ASSERT_TRUE(map.FindLocation(0, bead, loc) || map.FindLocation(1, bead, loc));
            if (c.count == 1) {
                EXPECT_EQ(loc.m_row, 1 - rings); // the inner point
            } else if (c.count == 2 && loc.m_row != 1 - rings) {
                EXPECT_EQ(loc.m_row, 2 - rings);
                EXPECT_EQ(loc.m_half, 1); // the next row's lower beads
            }
        }
    }
    // More half-rows than a ray has (all but the tip row) hide every bead off the tip row once per side.
    CDoubleStarCellMap all;
    all.Build(rings, rays, 1000);
    const std::vector<int> list = HiddenBeads(all, kBeads);
    const std::set<int> hidden(list.begin(), list.end());
    for (const CDoubleStarCellLocation& loc : all.GetFrontList())
        EXPECT_EQ(hidden.count(loc.m_beadIndex) == 1, loc.m_row < rings - 1);
}

// The fourth argument of Build is the number of beads the part has, and a star needing more is
// left empty. For 46341 rings, 2 * rings * rings - 2 is 4294976560, which cut to 32 bits would be
// a believable 9264, so the size has to be worked out in a wider type.
TEST(DoubleStarCellMap, CountsThePartCannotHoldBuildNothing) {
    const struct {
        int rings, rays, hidden, beads;
    } cases[] = {
        {20'000'001, 8, 40'000'000, 200},
        {INT_MAX, 16, INT_MAX, INT_MAX}, // its bead count does not fit in 64 bits either
        {46341, 16, 100, INT_MAX},
        {3, 8, INT_MAX, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rings);
        CDoubleStarCellMap map;
        map.Build(c.rings, c.rays, c.hidden, c.beads);
        EXPECT_EQ(map.GetPerRayFrontCount(), 0);
        EXPECT_TRUE(HiddenBeads(map, kBeads).empty());
    }
    CDoubleStarCellMap real, all;
    // Exactly the 248 beads that 3 rings and 8 rays need, so the limit itself is still accepted;
    // the huge hidden count then acts like any other beyond the last half-row.
    real.Build(3, 8, INT_MAX, 8 * (2 * 16 - 1));
    all.Build(3, 8, 1000);
    EXPECT_GT(real.GetPerRayFrontCount(), 0);
    EXPECT_EQ(HiddenBeads(real, kBeads), HiddenBeads(all, kBeads));
}

TEST(DoubleStarCellMap, DegenerateAndSelection) {
    CDoubleStarCellMap one;
    // One ring gives 2 * 1 - 2 = 0 beads per ray, so the map stays empty and each lookup answers
    // false.
    one.Build(1, 8, 3);
    EXPECT_EQ(one.GetPerRayFrontCount(), 0);
    EXPECT_TRUE(one.GetFrontList().empty());
    EXPECT_TRUE(HiddenBeads(one, kBeads).empty());
    CDoubleStarCellLocation loc;
    EXPECT_FALSE(one.FindLocation(0, 0, loc));
    int bead = -1;
    EXPECT_FALSE(one.FindCell(CDoubleStarCellLocation(0, 0, 0, -1, 0, 0), bead));

    CDoubleStarCellMap map;
    map.Build(3, 8, 0);
    std::vector<BYTE> outer(8, 0), inner(8, 0);
    outer[1] = 1;
    inner[1] = inner[2] = 1;
    // Rows below 0 follow the inner flags and the rest follow the outer ones: ray 1 is selected
    // whole, ray 2 only in its inner part.
    for (const CDoubleStarCellLocation& l : map.GetFrontList()) {
        const bool expected = l.m_ray == 1 || (l.m_ray == 2 && l.m_row < 0);
        EXPECT_EQ(map.IsInRaySelection(0, outer, inner, l.m_beadIndex), expected);
    }
}

} // namespace
