#include "design/StarCellMap.h"
#include "design/StarGeometry.h"
#include "design/SymmetryAxes.h"
#include "design/tests/HiddenBeads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

using design_test::HiddenBeads;
using design_test::PlacedBeads;

// Past every bead of the stars built here.
constexpr int kBeads = 100000;

CStarCellPlacement Cell(int ray, int row, int segment, int position) {
    CStarCellPlacement cell;
    cell.ray = ray;
    cell.row = row;
    cell.segment = segment;
    cell.position = position;
    return cell;
}

TEST(StarGridIndex, Numbering) {
    bool odd = false;
    const CStarGridIndex grid(5, 6, odd);
    ASSERT_TRUE(odd);
    EXPECT_EQ(grid.GetRowCount(), 3);
    EXPECT_EQ(grid.GetCellCount(), 144);
    // Rows start at 0, 4 and 12 of a ray; a ray holds 24 cells, so ray 1 starts at 24.
    EXPECT_EQ(grid.GetCellIndex(Cell(0, 0, 0, 0), false), 0);
    EXPECT_EQ(grid.GetCellIndex(Cell(0, 1, 0, 0), false), 4);
    EXPECT_EQ(grid.GetCellIndex(Cell(0, 2, 0, 0), false), 12);
    EXPECT_EQ(grid.GetCellIndex(Cell(1, 0, 0, 0), false), 24);

    struct Case {
        CStarCellPlacement cell;
        bool mirrored;
        int index;
    } cases[] = {{Cell(2, 1, 3, 0), false, 58},  {Cell(2, 1, 3, 0), true, 59},  {Cell(0, 0, 0, 0), false, 0},
                 {Cell(5, 2, 3, 2), false, 143}, {Cell(6, 0, 0, 0), false, -1}, {Cell(-1, 0, 0, 0), false, -1},
                 {Cell(0, 3, 0, 0), false, -1},  {Cell(0, 1, 4, 0), false, -1}, {Cell(0, 1, 0, 2), false, -1},
                 {Cell(0, 1, 0, -1), true, -1},  {Cell(0, 1, 0, 2), true, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(grid.GetCellIndex(c.cell, c.mirrored), c.index);
        CStarCellPlacement cell = c.cell;
        EXPECT_EQ(grid.ResolveCell(cell, c.mirrored), c.index >= 0);
        EXPECT_EQ(cell.beadIndex, c.index);
    }

    for (int n : {4, 0, -2}) {
        const CStarGridIndex even(n, 6, odd);
        EXPECT_FALSE(odd) << n;
        EXPECT_EQ(even.GetCellIndex(Cell(0, 0, 0, 0), false), -1);
    }
}

TEST(StarRayMirror, Rays) {
    const CStarRayMirror five(40);
    std::vector<int> mirrored;
    for (int ray = 0; ray < 5; ++ray)
        mirrored.push_back(five.Mirror(ray));
    EXPECT_EQ(mirrored, (std::vector<int>{0, 4, 3, 2, 1}));
    // Kind 51 has 16 rays; a kind that is no star has none, so every ray but 0 mirrors outside.
    EXPECT_EQ(CStarRayMirror(51).Mirror(1), 15);
    EXPECT_EQ(CStarRayMirror(110).Mirror(1), -1);
}

struct Keys {
    std::vector<CStarCellLocation> front, back, tips;
};

Keys StarKeys(int rings, int rays) {
    CSymmetryParams params;
    params.beadWidth = params.beadHeight = 1;
    params.ringCount = rings;
    Keys keys;
    CSymmetryAxes(rays + 35, params).BuildStarCellLocations(keys.front, keys.back, keys.tips);
    return keys;
}

TEST(StarCellLocations, OneKeyPerPlacedBead) {
    struct Case {
        int rings;
        int rays;
    } cases[] = {{5, 6}, {1, 4}, {7, 5}, {3, 16}};
    for (const Case& c : cases) {
        const Keys keys = StarKeys(c.rings, c.rays);
        const int h = (c.rings + 1) / 2;
        const int perRay = 2 * h * (h + 1);
        // Every record but 2 H + 1 a ray is placed once: the front holds H * H - 1 a ray, the back H * H.
        EXPECT_EQ(keys.front.size(), static_cast<size_t>(c.rays * (h * h - 1))) << c.rings;
        EXPECT_EQ(keys.back.size(), static_cast<size_t>(c.rays * h * h));
        ASSERT_EQ(keys.tips.size(), static_cast<size_t>(c.rays));
        std::set<int> beads;
        for (const auto* list : {&keys.front, &keys.back}) {
            for (const CStarCellLocation& loc : *list) {
                EXPECT_TRUE(beads.insert(loc.m_beadIndex).second) << loc.m_beadIndex;
                EXPECT_GE(loc.m_beadIndex, 0);
                EXPECT_LT(loc.m_beadIndex, perRay * c.rays);
                EXPECT_LE(std::abs(loc.m_position), h - 1);
                EXPECT_LE(std::abs(loc.m_row), (c.rings - 1) / 2);
            }
        }
        EXPECT_EQ(beads.size(), static_cast<size_t>(c.rays * (perRay - 2 * h - 1)));
        for (const CStarCellLocation& loc : keys.front)
            EXPECT_EQ(loc.m_side, 0);
        int tipsInBack = 0;
        for (const CStarCellLocation& loc : keys.back) {
            if (loc.m_side == 2) {
                ++tipsInBack;
                EXPECT_EQ(loc.m_position, 0);
                EXPECT_EQ(loc.m_row, (c.rings - 1) / 2);
            } else {
                EXPECT_EQ(loc.m_side, 1);
            }
        }
        EXPECT_EQ(tipsInBack, c.rays);
    }
    // N = 1: the tips are the only beads placed.
    const Keys one = StarKeys(1, 6);
    EXPECT_TRUE(one.front.empty());
    EXPECT_EQ(one.back.size(), 6u);
    // An even ring count gives no keys at all.
    const Keys even = StarKeys(4, 6);
    EXPECT_TRUE(even.front.empty() && even.back.empty() && even.tips.empty());
}

TEST(StarCellLocations, TipKeysRenumbered) {
    const int rays = 6, rings = 5, perRay = 24, lastRowStart = 12;
    const Keys keys = StarKeys(rings, rays);
    // v[k] is the back tip of ray k; tip key 0 takes v[1], key 1 v[0], key k v[R - k + 1].
    const int takes[] = {1, 0, 5, 4, 3, 2};
    for (int k = 0; k < rays; ++k) {
        EXPECT_EQ(keys.tips[k].m_beadIndex, takes[k] * perRay + lastRowStart) << k;
        EXPECT_EQ(keys.tips[k].m_ray, (rays - k) % rays);
        EXPECT_EQ(keys.tips[k].m_side, 2);
    }
}

TEST(StarCellMap, FindCellOfFindLocation) {
    for (int rings : {1, 3, 5, 9}) {
        for (int rays : {4, 5, 6, 16}) {
            CStarCellMap map;
            map.Build(rings, rays, 0);
            ASSERT_TRUE(map.IsBuilt());
            EXPECT_EQ(map.GetRayCount(), rays);
            EXPECT_EQ(map.GetRingCount(), rings);
            const int h = (rings + 1) / 2;
            int found = 0;
            for (int bead = 0; bead < 2 * h * (h + 1) * rays; ++bead) {
                for (int side : {0, 1}) {
                    CStarCellLocation loc;
                    if (!map.FindLocation(side, bead, loc))
                        continue;
                    ++found;
                    EXPECT_EQ(loc.m_beadIndex, bead);
                    if (loc.m_side == 2)
                        continue; // a shared tip seen from the back
                    int back = -1;
                    ASSERT_TRUE(map.FindCell(loc, back)) << rings << " " << rays << " " << bead;
                    EXPECT_EQ(back, bead);
                }
            }
            // Front beads and tips from the front, back beads and tips from the back.
            EXPECT_EQ(found, 2 * rays * h * h);
        }
    }
}

TEST(StarCellMap, SharedLookups) {
    CStarCellMap map;
    map.Build(5, 6, 0);
    // The tips both faces share: seen from the back they keep their own side.
    const std::vector<CStarCellLocation> back = PlacedBeads(map, 1, kBeads);
    std::vector<CStarCellLocation> tips;
    std::set<int> shared;
    for (const CStarCellLocation& loc : back) {
        if (loc.m_side == 2) {
            tips.push_back(loc);
            shared.insert(loc.m_beadIndex);
        }
    }
    ASSERT_EQ(shared.size(), 6u);
    int hits = 0;
    for (const auto* list : {&map.GetFrontList(), &back}) {
        for (CStarCellLocation key : *list) {
            key.m_side = 2;
            int bead = -1;
            if (map.FindCell(key, bead)) {
                EXPECT_TRUE(shared.count(bead)) << bead;
                ++hits;
            }
        }
    }
    EXPECT_GT(hits, 0);
    // Each tip ends the front list too, one ray further on than the shared cell that finds it.
    const std::vector<CStarCellLocation>& front = map.GetFrontList();
    ASSERT_GE(front.size(), tips.size());
    std::vector<CStarCellLocation> copies;
    for (const CStarCellLocation& tip : tips) {
        int sharedRay = -1;
        for (int ray = 0; ray < 6; ++ray) {
            int bead = -1;
            if (map.FindCell(CStarCellLocation(ray, tip.m_position, tip.m_row, -1, 2), bead) && bead == tip.m_beadIndex)
                sharedRay = ray;
        }
        ASSERT_GE(sharedRay, 0) << tip.m_beadIndex;
        copies.emplace_back((sharedRay + 1) % 6, tip.m_position, tip.m_row, tip.m_beadIndex, 0);
    }
    std::vector<CStarCellLocation> tail(front.end() - static_cast<std::ptrdiff_t>(tips.size()), front.end());
    const auto byBead = [](const CStarCellLocation& a, const CStarCellLocation& b) {
        return a.m_beadIndex < b.m_beadIndex;
    };
    std::sort(tail.begin(), tail.end(), byBead);
    EXPECT_EQ(tail, copies);
    // Keys off the lattice, out of range or with an unknown side find nothing.
    int bead = 77;
    EXPECT_FALSE(map.FindCell(CStarCellLocation(0, 0, -1, -1, 0), bead)); // wrong parity
    EXPECT_FALSE(map.FindCell(CStarCellLocation(6, 0, -2, -1, 0), bead));
    EXPECT_FALSE(map.FindCell(CStarCellLocation(0, 3, 1, -1, 0), bead));
    EXPECT_FALSE(map.FindCell(CStarCellLocation(0, 0, 4, -1, 1), bead));
    EXPECT_EQ(bead, 77);
    CStarCellLocation loc;
    EXPECT_FALSE(map.FindLocation(0, -1, loc));
    EXPECT_FALSE(map.FindLocation(1, 144, loc));
}

TEST(StarCellMap, HiddenRows) {
    const int rings = 7, rays = 5;
    CStarCellMap all;
    all.Build(rings, rays, rings);
    std::set<int> placed;
    for (int side : {0, 1}) {
        for (const CStarCellLocation& loc : PlacedBeads(all, side, kBeads))
            placed.insert(loc.m_beadIndex);
    }
    // Every row once hides every placed bead; a larger count adds nothing more.
    const std::vector<int> hidden = HiddenBeads(all, kBeads);
    EXPECT_EQ(std::set<int>(hidden.begin(), hidden.end()), placed);
    CStarCellMap more;
    more.Build(rings, rays, rings + 5);
    EXPECT_EQ(HiddenBeads(more, kBeads), hidden);

    CStarCellMap none;
    EXPECT_EQ(none.Build(rings, rays, 0), 0);
    EXPECT_TRUE(HiddenBeads(none, kBeads).empty());

    // One row: the innermost bead of every ray on both faces.
    CStarCellMap one;
    EXPECT_EQ(one.Build(rings, rays, 1), 2 * rays);
    EXPECT_EQ(HiddenBeads(one, kBeads).size(), static_cast<size_t>(2 * rays));
    for (int bead : HiddenBeads(one, kBeads)) {
        CStarCellLocation loc;
        ASSERT_TRUE(one.FindLocation(0, bead, loc) || one.FindLocation(1, bead, loc));
        EXPECT_EQ(loc.m_row, -3);
        EXPECT_EQ(loc.m_position, 0);
    }
    EXPECT_FALSE(one.IsHidden(-1));
    EXPECT_FALSE(one.IsHidden(100000));
    // Two rows add the next row's two beads on each ray and face.
    CStarCellMap two;
    EXPECT_EQ(two.Build(rings, rays, 2), 6 * rays);
}

TEST(StarCellMap, RaySelection) {
    CStarCellMap map;
    map.Build(5, 4, 0);
    const std::vector<BYTE> outer{1, 1, 0, 0}, inner{1, 0, 1, 0};
    int checked = 0;
    for (const CStarCellLocation& loc : map.GetFrontList()) {
        bool expected = false;
        switch (loc.m_ray) {
        case 0:
            expected = true;
            break;
        case 1:
            expected = loc.m_row >= 0;
            break;
        case 2:
            expected = loc.m_row < 0;
            break;
        default:
            expected = false;
        }
        EXPECT_EQ(map.IsInRaySelection(0, outer, inner, loc.m_beadIndex), expected) << loc.m_beadIndex;
        ++checked;
    }
    EXPECT_GT(checked, 0);
    EXPECT_FALSE(map.IsInRaySelection(0, {}, {}, 0));
    EXPECT_FALSE(map.IsInRaySelection(0, outer, inner, -4));
}

TEST(StarCellMap, CountsThePartCannotHoldBuildNothing) {
    // Rings and hidden rows far beyond the beads: no cells, no hidden list, and no work for the claim (a loop over
    // the claimed rows would run for hours).
    const struct {
        int rings, rays, hidden, beads;
    } cases[] = {
        {20'000'001, 5, 40'000'000, 200},
        {20'000'000, 5, 40'000'000, 200}, // even
        {INT_MAX, 16, INT_MAX, INT_MAX},
        {7, 5, INT_MAX, 10}, // a real star's counts, but too few beads
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rings);
        CStarCellMap map;
        EXPECT_EQ(map.Build(c.rings, c.rays, c.hidden, c.beads), 0);
        EXPECT_TRUE(map.GetFrontList().empty());
        EXPECT_TRUE(HiddenBeads(map, kBeads).empty());
    }
    // Enough beads: the hidden rows stop at the star's own rows, whatever the count.
    CStarCellMap real;
    real.Build(7, 5, INT_MAX, 5 * 2 * 4 * 5);
    EXPECT_FALSE(real.GetFrontList().empty());
    CStarCellMap all;
    all.Build(7, 5, 7);
    EXPECT_EQ(HiddenBeads(real, kBeads), HiddenBeads(all, kBeads));
}

TEST(StarCellMap, EvenRingCountAndClear) {
    CStarCellMap map;
    EXPECT_EQ(map.Build(4, 6, 3), 0);
    EXPECT_TRUE(map.IsBuilt());
    EXPECT_TRUE(map.GetFrontList().empty());
    int bead = -1;
    EXPECT_FALSE(map.FindCell(CStarCellLocation(0, 0, 0, -1, 0), bead));
    map.Build(5, 6, 1);
    map.Clear();
    EXPECT_FALSE(map.IsBuilt());
    EXPECT_EQ(map.GetRayCount(), 0);
    EXPECT_EQ(map.GetRingCount(), 0);
    EXPECT_TRUE(HiddenBeads(map, kBeads).empty());
    EXPECT_FALSE(map.FindCell(CStarCellLocation(0, 0, -2, -1, 0), bead));
}

} // namespace
