/*
 * Checks the ways of finding the nearest palette colour against fixed answers and against each
 * other. Small palettes first settle the rules: disabled colours are passed over, though not by
 * FindNearestAnyColor, ties go to the earlier entry, and -1 means no answer. Seeded palettes then
 * put the same queries to a plain scan and to the caches or the scan kernel, while the grid is
 * held to a scan written here in whole numbers. Palettes and queries come from fixed seeds, so a
 * failing query can be repeated.
 */
#include "palette/ColorSet.h"
#include "palette/NearestColor.h"
#include "palette/NearestColorGrid.h"
#include "palette/WeightedScanKernel.h"
#include "palette/tests/PaletteTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using palette_test::MakeColor;
using palette_test::PlainNearest;

TEST(NearestColor, AllDisabled) {
    CColorSet set;
    set.AddColor(MakeColor(10, 10, 10, "A"));
    set.AddColor(MakeColor(200, 200, 200, "B"));
    set.EnableAllColors(0);
    int distance = 0;
    // A value no colour here has, so the checks show that a failed search leaves the caller's
    // shape alone while distance becomes 100000.
    BYTE shape = 77;
    EXPECT_EQ(set.FindNearestColor(12, 12, 12, distance, &shape), -1);
    EXPECT_EQ(distance, 100000);
    EXPECT_EQ(shape, 77);
    CNearestColorCache cache(set);
    shape = 77;
    EXPECT_EQ(cache.FindNearest(RGB(12, 12, 12), shape), -1);
    EXPECT_EQ(shape, 77);
    EXPECT_EQ(set.FindNearestToColorRef(RGB(12, 12, 12)), -1);
    EXPECT_EQ(set.FindNearestToRgb(CRgbColor(12, 12, 12)), -1);
    EXPECT_EQ(set.FindNearestOfKindLab(CRgbColor(12, 12, 12), 0), -1);
    CPaletteColor found(CRgbColor(), "none");
    // This search ignores the enabled flag: both colours are off, and 190 still finds 200, entry
    // 1. On an empty set it too answers -1.
    EXPECT_EQ(set.FindNearestAnyColor(RGB(190, 190, 190), &found), 1);
    EXPECT_EQ(found.m_mfgCode, "B");
    EXPECT_EQ(CColorSet().FindNearestAnyColor(RGB(1, 1, 1), &found), -1);
}

TEST(NearestColor, TiesGoToTheEarlierColourInEveryMetric) {
    CColorSet set;
    set.AddColor(MakeColor(250, 0, 0, "far"));
    set.AddColor(MakeColor(40, 90, 60, "first"));
    set.AddColor(MakeColor(40, 90, 60, "second"));
    // The two equal colours differ in shape, so the shape shows that it was taken from the winner
    // and not from the last equal entry.
    set.m_colors[1].m_beadShape = 5;
    set.m_colors[2].m_beadShape = 6;
    const CRgbColor query(44, 80, 70);
    int distance = 0;
    BYTE shape = 0;
    EXPECT_EQ(set.FindNearestColor(44, 80, 70, distance, &shape), 1);
    EXPECT_EQ(shape, 5);
    EXPECT_EQ(CNearestColorCache(set).FindNearest(query.GetColorRef(), shape), 1);
    EXPECT_EQ(set.FindNearestColorOfKind(0, 44, 80, 70, distance), 1);
    EXPECT_EQ(set.FindNearestAnyColor(query.GetColorRef()), 1);
    for (int metric : {0, 1, 2}) {
        shape = 0;
        EXPECT_EQ(FindNearestColorOfKindInList(set.m_colors, query, 0, &shape, metric), 1) << metric;
        EXPECT_EQ(shape, 5);
    }
}

TEST(NearestColor, ListMatcherTruncatesDistances) {
    CColorSet set;
    set.AddColor(MakeColor(3, 1, 2, "3.79"));
    set.AddColor(MakeColor(3, 1, 0, "3.22"));
    BYTE shape = 0;
    EXPECT_EQ(CNearestColorCache(set).FindNearest(RGB(0, 0, 0), shape), 1);
    // Distances 3.79 and 3.22 both become 3 here, so the earlier entry wins although the later is
    // nearer; the cache above compares the fractions.
    EXPECT_EQ(FindNearestColorOfKindInList(set.m_colors, CRgbColor(0, 0, 0), 0, nullptr, 1), 0); // both 3
}

TEST(NearestColor, Kinds) {
    CColorSet set;
    set.AddColor(MakeColor(0, 0, 0, "bead"));
    set.AddColor(MakeColor(200, 200, 200, "floss"));
    set.m_colors[1].m_kind = 1;
    int distance = 0;
    // The kind filters before distance counts: the black bead matches exactly, but only entry 1
    // has kind 1.
    EXPECT_EQ(set.FindNearestColorOfKind(1, 0, 0, 0, distance), 1);
    EXPECT_EQ(set.FindNearestColorOfKind(0, 255, 255, 255, distance), 0);
    EXPECT_EQ(set.FindNearestColorOfKind(2, 0, 0, 0, distance), -1);
    EXPECT_EQ(distance, 100000);
    EXPECT_EQ(set.FindNearestOfKindLab(CRgbColor(0, 0, 0), 1), 1);
}

TEST(NearestColor, NNearest) {
    CColorSet set;
    // The greys share one code, so neighbours can be told apart only by index. From level 0 the
    // others follow as 10, 20, 50, 100, which are entries 2, 4, 3, 1.
    for (BYTE v : {0, 100, 10, 50, 20})
        set.AddColor(MakeColor(v, v, v, "G"));
    struct Case {
        int i, n;
        std::vector<int> before, after;
    } cases[] = {
        {0, 10, {}, {2, 4, 3, 1}}, // 5 colours: 4 others
        {0, 2, {}, {2, 4}},
        {0, 10, {4}, {4, 2, 3, 1}}, // entries already there are kept and count as taken
        {2, 1, {}, {0}},            // 0 and 20 lie 10 away: the earlier wins
        {5, 3, {}, {}},             // no colour 5
        {-1, 3, {1}, {1}},
        {0, 0, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> indices = c.before;
        set.FindNearestColors(1, c.i, c.n, indices);
        EXPECT_EQ(indices, c.after) << c.i << " " << c.n;
    }
    std::vector<int> byHue;
    set.FindNearestColors(2, 0, 10, byHue);
    // The colour itself is left out, so 10 wanted gives 5 - 1 = 4. Only the number is checked in
    // this mode.
    EXPECT_EQ(byHue.size(), 4u);
}

TEST(NearestColor, CachesRememberTheirFirstAnswer) {
    CColorSet set;
    set.AddColor(MakeColor(0, 0, 0, "black"));
    set.AddColor(MakeColor(255, 255, 255, "white"));
    set.m_colors[1].m_beadShape = 3;
    CNearestColorCache cache(set);
    CNearestKindColorCache kindCache(set.m_colors, 0, 0);
    BYTE shape = 0, kindShape = 0;
    EXPECT_EQ(cache.FindNearest(RGB(250, 250, 250), shape), 1);
    EXPECT_EQ(kindCache.FindNearest(RGB(250, 250, 250), kindShape), 1);
    // A new search would now have to answer 0, but a colour already asked for keeps its first
    // answer and shape. After changing the palette, build a new cache.
    set.m_colors[1].m_enabled = 0;
    shape = kindShape = 0;
    EXPECT_EQ(cache.FindNearest(RGB(250, 250, 250), shape), 1);
    EXPECT_EQ(shape, 3);
    EXPECT_EQ(kindCache.FindNearest(RGB(250, 250, 250), kindShape), 1);
    EXPECT_EQ(kindShape, 3);
}

TEST(NearestColor, CachesRememberNoAnswerWithTheCallersShape) {
    CColorSet set;
    set.AddColor(MakeColor(0, 0, 0, "off"));
    set.m_colors[0].m_enabled = 0;
    CNearestColorCache cache(set);
    CNearestKindColorCache kindCache(set.m_colors, 1, 1);
    BYTE shape = 77;
    EXPECT_EQ(cache.FindNearest(RGB(1, 2, 3), shape), -1);
    EXPECT_EQ(shape, 77);
    // The first call stored -1 together with the caller's 77; this one gets 77 written over its 5.
    // After -1 the shape therefore depends on who asked first.
    shape = 5;
    EXPECT_EQ(cache.FindNearest(RGB(1, 2, 3), shape), -1);
    EXPECT_EQ(shape, 77);
    shape = 66;
    EXPECT_EQ(kindCache.FindNearest(RGB(1, 2, 3), shape), -1);
    shape = 1;
    EXPECT_EQ(kindCache.FindNearest(RGB(1, 2, 3), shape), -1);
    EXPECT_EQ(shape, 66);
}

// (1, 17, 0) and (0, 13, 13) lie at different sums of squares from black (405.6 and 405.59998) whose roots are
// the same float: the earlier colour wins, wherever the two stand.
TEST(NearestColor, CacheKeepsTiesOfRoundedDistances) {
    // The figures fit weights of 1, 1.4 and 1 for red, green and blue: 1 + 1.4 * 289 = 405.6 and
    // 2.4 * 169 = 405.6. Comparing the sums instead of the rounded roots would pick the later
    // colour.
    const std::pair<int, int> places[] = {{0, 1}, {3, 12}, {9, 20}, {17, 40}, {30, 31}};
    for (auto [earlier, later] : places) {
        CColorSet set;
        for (int i = 0; i < 48; ++i)
            set.AddColor(MakeColor(255, 255, 255, "filler"));
        set.m_colors[earlier] = MakeColor(1, 17, 0, "earlier");
        set.m_colors[later] = MakeColor(0, 13, 13, "later");
        // If the two roots differed, the case would test no tie, so stop here.
        ASSERT_EQ(set.m_colors[earlier].m_color.GetDistance(0, 0, 0), set.m_colors[later].m_color.GetDistance(0, 0, 0));
        CNearestColorCache cache(set);
        BYTE shape = 0;
        EXPECT_EQ(cache.FindNearest(RGB(0, 0, 0), shape), earlier) << earlier << " " << later;
    }
}

// A 461-colour palette from a fixed seed, with repeated colours, disabled colours, both kinds and every shape byte.
CColorSet SeededPalette() {
    std::mt19937 random(20240611);
    CColorSet set;
    for (int i = 0; i < 461; ++i) {
        const uint32_t bits = random();
        CPaletteColor c = MakeColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF, "S" + std::to_string(i));
        // Entry 16 copies the colour of entry 8, entry 33 that of 16; i / 2 is below i, so the
        // source is already in the set.
        if (i % 17 == 16)
            c.m_color = set.m_colors[i / 2].m_color;
        c.m_enabled = i % 7 == 3 ? 0 : 1;
        c.m_kind = i % 5 == 1 ? 1 : 0;
        c.m_beadShape = static_cast<BYTE>(i % 45);
        set.AddColor(c);
    }
    return set;
}

// Queries from a fixed seed; every fourth repeats an earlier one, so answers also come from the memo.
std::vector<COLORREF> SeededQueries(int n, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<COLORREF> queries;
    // The first repeat comes at i = 3, when three queries exist, so the modulus is never 0. The
    // mask leaves the high byte of the COLORREF 0.
    for (int i = 0; i < n; ++i)
        queries.push_back(i % 4 == 3 ? queries[random() % queries.size()] : (random() & 0xFFFFFF));
    return queries;
}

TEST(NearestColor, WeightedCacheEqualsThePlainScan) {
    const CColorSet set = SeededPalette();
    CNearestColorCache cache(set);
    for (COLORREF q : SeededQueries(100000, 7)) {
        BYTE cachedShape = 99, plainShape = 99;
        const int plain = PlainNearest(set, GetRValue(q), GetGValue(q), GetBValue(q), &plainShape);
        ASSERT_EQ(cache.FindNearest(q, cachedShape), plain) << std::hex << q;
        ASSERT_EQ(cachedShape, plainShape) << std::hex << q;
    }
}

TEST(NearestColor, KindCacheEqualsThePlainScan) {
    const CColorSet set = SeededPalette();
    for (int metric : {0, 1, 2}) {
        for (int kind : {0, 1}) {
            CNearestKindColorCache cache(set.m_colors, kind, metric);
            // Lab conversions in the plain scan are slow: fewer queries there.
            for (COLORREF q : SeededQueries(metric == 0 ? 20000 : 100000, 11 + metric)) {
                BYTE cachedShape = 99, plainShape = 99;
                const int plain = FindNearestColorOfKindInList(set.m_colors, CRgbColor(q), kind, &plainShape, metric);
                ASSERT_EQ(cache.FindNearest(q, cachedShape), plain) << metric << " " << std::hex << q;
                ASSERT_EQ(cachedShape, plainShape);
            }
        }
    }
}

// The kernel as built for processors without AVX2 (this file is compiled for the baseline), over all colours.
TEST(NearestColor, BaselineScanKernelEqualsThePlainScan) {
    CColorSet set = SeededPalette();
    // The kernel takes bare channel values and no enabled flags; with colours switched off, the
    // plain scan would skip entries that the kernel sees.
    set.EnableAllColors(1);
    std::vector<float> red, green, blue;
    for (const CPaletteColor& c : set.m_colors) {
        red.push_back(c.m_color.GetRed());
        green.push_back(c.m_color.GetGreen());
        blue.push_back(c.m_color.GetBlue());
    }
    // Fill up to a multiple of kScanPadding. At 1.0e4 a filler is at least 9745 away in each
    // channel, farther than any real colour, so its index cannot win.
    while (red.size() % kScanPadding) {
        red.push_back(1.0e4f);
        green.push_back(1.0e4f);
        blue.push_back(1.0e4f);
    }
    std::vector<float> sums(red.size());
    for (COLORREF q : SeededQueries(20000, 5)) {
        const int r = GetRValue(q), g = GetGValue(q), b = GetBValue(q);
        ASSERT_EQ(ScanWeighted(red.data(), green.data(), blue.data(), red.size(), r, g, b, 1000.0f, sums.data()),
                  PlainNearest(set, r, g, b));
    }
}

// Colours packed close together, repeated, in a box of the cube: near the box nearly every answer is a close
// call between neighbours, and every cell edge of the grid is crossed.
std::vector<COLORREF> CrowdedColours(int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<COLORREF> colours;
    // Red lies in 60 to 83, green in 100 to 123, blue in 200 to 223. Entry 8 is the first repeat,
    // so there is something to copy.
    for (int i = 0; i < count; ++i)
        colours.push_back(i % 9 == 8 ? colours[random() % colours.size()]
                                     : RGB(60 + random() % 24, 100 + random() % 24, 200 + random() % 24));
    return colours;
}

TEST(NearestColor, GridOfWholeSquaresAnswersAsTheWholeScan) {
    // Every colour of a box around the crowd, and then of a lattice with many equal distances; then the same
    // grid over another list.
    const auto firstNearest = [](const std::vector<COLORREF>& keys, COLORREF c) {
        // Strict < keeps the first of equal distances, and an empty list leaves -1. The sums are
        // whole and at most 3 * 255 * 255 = 195075, so nothing is rounded.
        int best = -1, bestDistance = 0;
        for (size_t i = 0; i < keys.size(); ++i) {
            const int dr = GetRValue(keys[i]) - GetRValue(c), dg = GetGValue(keys[i]) - GetGValue(c);
            const int db = GetBValue(keys[i]) - GetBValue(c);
            const int d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < bestDistance) {
                best = static_cast<int>(i);
                bestDistance = d;
            }
        }
        return best;
    };
    const std::vector<COLORREF> crowd = CrowdedColours(40, 3);
    CNearestColorGrid grid(crowd, 1, 1, 1);
    // The box reaches 20 beyond the crowd on each side, so queries come from inside, from its rim
    // and from outside.
    for (int r = 40; r < 104; ++r)
        for (int g = 80; g < 144; g += 3)
            for (int b = 180; b < 244; b += 2)
                ASSERT_EQ(grid.Find(RGB(r, g, b), false).position, firstNearest(crowd, RGB(r, g, b)))
                    << r << " " << g << " " << b;
    std::vector<COLORREF> lattice;
    for (int r = 0; r < 256; r += 85)
        for (int g = 0; g < 256; g += 51)
            for (int b = 0; b < 256; b += 85)
                lattice.push_back(RGB(r, g, b));
    // There are 4 * 6 * 4 = 96 points; this repeats entry 7 as entry 96, and entry 7 must keep
    // winning.
    lattice.push_back(lattice[7]);
    grid.Reset(lattice);
    // The high byte set in the query must not change the answer: firstNearest reads only the three
    // channels.
    for (int r = 0; r < 256; r += 3)
        for (int g = 1; g < 256; g += 4)
            for (int b = 2; b < 256; b += 5)
                ASSERT_EQ(grid.Find(RGB(r, g, b) | 0x01000000, false).position, firstNearest(lattice, RGB(r, g, b)))
                    << r << " " << g << " " << b;
    grid.Reset({});
    EXPECT_EQ(grid.Find(RGB(1, 2, 3), false).position, -1);
}

TEST(NearestColor, WeightedCacheEqualsThePlainScanAroundACrowd) {
    CColorSet set;
    for (COLORREF c : CrowdedColours(60, 8))
        set.AddColor(MakeColor(GetRValue(c), GetGValue(c), GetBValue(c), "crowd"));
    // A disabled entry among close neighbours: the search must go on to the next nearest one.
    set.m_colors[4].m_enabled = 0;
    CNearestColorCache cache(set);
    for (int r = 40; r < 104; ++r)
        for (int g = 80; g < 144; g += 2)
            for (int b = 180; b < 244; b += 3) {
                BYTE shape = 0;
                ASSERT_EQ(cache.FindNearest(RGB(r, g, b), shape), PlainNearest(set, r, g, b))
                    << r << " " << g << " " << b;
            }
}

} // namespace
