#include "design/SymmetryAxes.h"
#include "foundation/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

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

std::vector<CLayoutBead> Layout(int kind, const CSymmetryParams& params, int podSides = 1, bool ringStart = false) {
    std::vector<CLayoutBead> beads(3); // replaced
    double podWidth = 0, podHeight = 0;
    CSymmetryAxes(kind, params).BuildLayout(beads, podSides, ringStart, podWidth, podHeight);
    return beads;
}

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

TEST(SymmetryAxes, RingStep) {
    struct Case {
        int kind;
        double w;
        double h;
    } cases[] = {{21, 1, 1}, {22, 0.5, 0.5}, {30, 2, 2}, {21, 0.1, 1}, {22, 1, 3}};
    for (const Case& c : cases) {
        CSymmetryAxes axes(c.kind, Params(2, c.w, c.h));
        std::vector<CLayoutBead> beads;
        double pw = 0, ph = 0;
        axes.BuildLayout(beads, 1, false, pw, ph);
        const double t = std::tan(GetPi() / axes.GetSectorCount());
        // The outward step is the larger of h / 2 and w / t, and the shift keeps the sides parallel.
        EXPECT_NEAR(axes.GetRingStep(), std::max(c.h / 2, c.w / t), 1e-12) << c.kind;
        EXPECT_NEAR(axes.GetRingShift(), axes.GetRingStep() * t, 1e-12) << c.kind;
        if (c.w == c.h) {
            EXPECT_NEAR(axes.GetRingStep(), c.w / t, 1e-12) << c.kind;
        }
    }
}

TEST(SymmetryAxes, HoneycombOfSixTriangles) {
    const std::vector<CLayoutBead> beads = Layout(31, Params(3));
    ASSERT_EQ(beads.size(), 108u);
    // Copy k is copy 0 turned by -k pi / 3 about the corner where the triangles meet.
    for (int k = 1; k < 6; ++k) {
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
    for (const CLayoutBead& bead : beads)
        places.insert({std::lround(bead.x * 1000), std::lround(bead.y * 1000)});
    EXPECT_EQ(places.size(), beads.size());
}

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
    for (size_t i = 0; i < 24; ++i) {
        EXPECT_EQ(turned[24 + i].x, beads[24 + (i + 6) % 24].x) << i;
        EXPECT_EQ(turned[24 + i].y, beads[24 + (i + 6) % 24].y) << i;
    }
}

TEST(SymmetryAxes, PodSides) {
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
    std::vector<CLayoutBead> beads(2);
    beads[0].x = -1;
    beads[0].y = 2;
    beads[1].x = 3;
    beads[1].y = -1;
    double width = 0, height = 0;
    NormalizeBeadPositions(beads, width, height, 3, 4); // half diagonal 2.5
    EXPECT_DOUBLE_EQ(width, 9);
    EXPECT_DOUBLE_EQ(height, 8);
    EXPECT_DOUBLE_EQ(beads[0].x, 2.5 / 9);
    EXPECT_DOUBLE_EQ(beads[0].y, 1 - 5.5 / 8);
    EXPECT_DOUBLE_EQ(beads[1].x, 6.5 / 9);
    EXPECT_DOUBLE_EQ(beads[1].y, 1 - 2.5 / 8);

    std::vector<CLayoutBead> none;
    width = height = 5;
    NormalizeBeadPositions(none, width, height, 1, 1);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

} // namespace
