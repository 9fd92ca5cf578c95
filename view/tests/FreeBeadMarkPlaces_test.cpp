// The places of the marks of a block of beads in no grid, worked out four beads at a time where the processor has
// AVX2 and eight at a time (blocks inside the area) where it has AVX-512, against the same worked out a bead at a
// time: the same cells to the bit, over edges that fall on a half cell and just beside it, beads of less than a
// cell, blocks inside the area (near the window's corner and far from it) and at its edge (centres outside the span
// or the reach, no numbers, too far out to be rounded plainly), and the last few beads of a block.

#include "view/FreeBeadMarkPlaces.h"

#include "foundation/CpuFeatures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Centres whose edges fall on half cells and beside them, where a rounding of another kind would differ.
std::vector<double> HalfCellCentres(double origin, double size, double half, std::mt19937& random) {
    std::vector<double> centres;
    std::uniform_int_distribution<int> cell(-40, 2000);
    for (int i = 0; i < 24; ++i) {
        const double edge = cell(random) + 0.5;
        for (const double at : {edge + half, edge - half}) {
            const double centre = (at - origin) / size;
            centres.push_back(centre);
            centres.push_back(std::nextafter(centre, HUGE_VAL));
            centres.push_back(std::nextafter(centre, -HUGE_VAL));
        }
    }
    return centres;
}

} // namespace

TEST(FreeMarkPlaces, FourAndEightAtATimeSameAsOneAtATime) {
    // The builds of several beads at a time the processor has; the eights place blocks inside the area only.
    struct Wide {
        const char* name;
        bool edges;
        int (*place)(const double*, const double*, int, const CFreeMarkPlacing&, bool, CFreeMarkPlaces&);
    };
    std::vector<Wide> wides;
    if (CpuHasAvx2())
        wides.push_back({"four at a time", true, PlaceFreeMarksAvx2});
    if (CpuHasAvx512f())
        wides.push_back({"eight at a time", false,
                         [](const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing, bool,
                            CFreeMarkPlaces& places) {
                             return PlaceFreeMarksInsideAvx512(xs, ys, count, placing, places);
                         }});
    if (wides.empty())
        GTEST_SKIP() << "neither AVX2 nor AVX-512";
    std::vector<int> laidBeads(wides.size(), 0);
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int round = 0; round < 400; ++round) {
        CFreeMarkPlacing placing{};
        // Plain placings (whole origins, a size of one) put edges on half cells exactly; others any number.
        const bool plain = round % 4 == 0;
        placing.originX = plain ? std::floor(unit(random) * 400 - 200) : unit(random) * 4000 - 2000;
        placing.originY = plain ? std::floor(unit(random) * 400 - 200) : unit(random) * 4000 - 2000;
        placing.width = plain ? 1 : (round % 7 == 3 ? -1 : 1) * (unit(random) * 30000 + 10);
        placing.height = plain ? 1 : unit(random) * 30000 + 10;
        // Beads of a quarter cell to a few dozen cells; some so small that an edge lies an ulp below a half cell
        // (a half added before the cut would round it up).
        const double tiny = std::ldexp(1.0, -54);
        placing.halfWidth = plain ? (round % 8 == 0 ? tiny : 0.25 * (1 + round % 5)) : unit(random) * 20 + 0.1;
        placing.halfHeight = plain ? (round % 8 == 0 ? tiny : 0.25 * (1 + round % 3)) : unit(random) * 20 + 0.1;
        placing.left = plain ? -240 : static_cast<int32_t>(unit(random) * 200) - 100;
        placing.top = plain ? -240 : static_cast<int32_t>(unit(random) * 200) - 100;
        placing.right = placing.left + 1 + static_cast<int32_t>(unit(random) * 2000);
        placing.bottom = placing.top + 1 + static_cast<int32_t>(unit(random) * 1200);
        placing.stride = placing.right - placing.left + static_cast<int32_t>(unit(random) * 8);
        // Areas far from the window's corner, where a row's offset from the corner overflows 32 bits before the
        // area's corner is taken off.
        if (round % 10 == 6) {
            const int32_t far = 1 << 21;
            placing.top += far, placing.bottom += far, placing.originY += far;
            placing.left += far / 2, placing.right += far / 2, placing.originX += far / 2;
        }
        placing.spanLeft = unit(random) * 0.4 - 0.1, placing.spanRight = placing.spanLeft + unit(random);
        placing.spanTop = unit(random) * 0.4 - 0.1, placing.spanBottom = placing.spanTop + unit(random);
        placing.reachX = placing.halfWidth + 2, placing.reachY = placing.halfHeight + 2;
        placing.shownLeft = placing.left, placing.shownTop = placing.top;
        placing.shownRight = placing.right, placing.shownBottom = placing.bottom;
        placing.culled = round % 3 != 0;
        const bool edge = round % 2 != 0;
        // Blocks inside the area take centres whose marks lie in it; blocks at its edge take any.
        std::vector<double> xs, ys;
        const auto add = [&](double x, double y) { xs.push_back(x), ys.push_back(y); };
        const auto inside = [&](double low, double high, double origin, double size, double half) {
            const double cell = low + half + 3 + unit(random) * std::max(0.0, high - low - 2 * half - 8);
            return (cell - origin) / size;
        };
        std::vector<double> halfX = HalfCellCentres(placing.originX, placing.width, placing.halfWidth, random);
        std::vector<double> halfY = HalfCellCentres(placing.originY, placing.height, placing.halfHeight, random);
        // Centres on the half cells next to zero, whose edges lie an ulp to either side of them.
        for (int k = -3; plain && k <= 3; ++k) {
            halfX.insert(halfX.begin(), k + 0.5 - placing.originX);
            halfY.insert(halfY.begin(), k + 0.5 - placing.originY);
        }
        for (size_t i = 0; i < halfX.size() && xs.size() < 200; ++i) {
            const double x = halfX[i], y = halfY[(i * 7) % halfY.size()];
            if (edge) {
                add(x, y);
                continue;
            }
            // Inside, the same edges on half cells where they fall in the area.
            const double cx = placing.originX + placing.width * x, cy = placing.originY + placing.height * y;
            if (cx - placing.halfWidth - 2 >= placing.left && cx + placing.halfWidth + 4 <= placing.right &&
                cy - placing.halfHeight - 2 >= placing.top && cy + placing.halfHeight + 4 <= placing.bottom)
                add(x, y);
        }
        for (int i = 0; i < 120; ++i) {
            if (edge)
                add(unit(random) * 1.6 - 0.3, unit(random) * 1.6 - 0.3);
            else
                add(inside(placing.left, placing.right, placing.originX, placing.width, std::fabs(placing.halfWidth)),
                    inside(placing.top, placing.bottom, placing.originY, placing.height, placing.halfHeight));
        }
        if (edge) {
            for (const double odd : {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL, 1e12, -3e9})
                add(odd, 0.5), add(0.5, odd);
        }
        for (size_t first = 0; first < xs.size(); first += kFreeMarkBlock) {
            // Blocks of every length up to a whole one, so that the last few beads are met too.
            const int count =
                static_cast<int>(std::min<size_t>(xs.size() - first, 1 + (first + round) % kFreeMarkBlock));
            CFreeMarkPlaces one{};
            const int mostOne = PlaceFreeMarksPlain(xs.data() + first, ys.data() + first, count, placing, edge, one);
            for (size_t w = 0; w < wides.size(); ++w) {
                if (edge && !wides[w].edges)
                    continue;
                CFreeMarkPlaces wide{};
                const int mostWide = wides[w].place(xs.data() + first, ys.data() + first, count, placing, edge, wide);
                const std::string at = std::string(wides[w].name) + ", round " + std::to_string(round) + " from " +
                                       std::to_string(first);
                ASSERT_EQ(mostOne, mostWide) << at;
                for (int i = 0; i < count; ++i) {
                    const std::string bead = at + " bead " + std::to_string(i) + " at " +
                                             std::to_string(xs[first + i]) + ", " + std::to_string(ys[first + i]);
                    if (edge)
                        ASSERT_EQ(one.state[i], wide.state[i]) << bead;
                    ASSERT_EQ(one.rowCells[i], wide.rowCells[i]) << bead;
                    ASSERT_EQ(one.columnCells[i], wide.columnCells[i]) << bead;
                    if (edge && one.state[i] != CFreeMarkPlaces::kLaid)
                        continue;
                    ++laidBeads[w];
                    ASSERT_EQ(one.row[i], wide.row[i]) << bead;
                    ASSERT_EQ(one.column[i], wide.column[i]) << bead;
                }
            }
        }
    }
    for (size_t w = 0; w < wides.size(); ++w)
        EXPECT_GT(laidBeads[w], 5000) << wides[w].name;
}
