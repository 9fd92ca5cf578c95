/*
 * Pins down how a colour set counts the sub-cells of a design per colour and what it derives from
 * the counts and the design. A test builds a small FakeDesign and a palette, wraps the design in a
 * CColorUsageStats and calls CountDesignUsage, which fills m_count in the palette and the totals
 * in the stats. UpdateUsedColorOrder takes the same stats object and rewrites m_listOrderC,
 * answering true when nothing had to change. Tests of symbol lookups and of sorting write m_count
 * by hand and need no design.
 */
#include "palette/ColorSet.h"
#include "palette/ColorUsageStats.h"
#include "palette/PaletteDesign.h"
#include "palette/tests/PaletteTestSupport.h"

#include <gtest/gtest.h>

namespace {

using palette_test::MakeColor;

// index is a position in the palette; tests also use 3 and -1 with a palette of three, so it may
// lie outside. shown is 0 for a hidden sub-cell.
struct SubCell {
    int index;
    BYTE shown;
};
// side 0 means the cell shows no side, which takes it out of the count in a star but not in a flat
// design.
struct Cell {
    BYTE side;
    std::vector<SubCell> subCells;
};

// 0 flat, 1 star, 2 double star.
class FakeDesign : public IPaletteDesign {
public:
    FakeDesign(int topology, std::vector<std::vector<Cell>> parts) : m_topology(topology), m_parts(std::move(parts)) {}

    bool IsAnyStar() const override { return m_topology != 0; }
    bool IsStar() const override { return m_topology == 1; }
    int GetPartCount() const override { return static_cast<int>(m_parts.size()); }
    // at() throws on a bad part, cell or sub-cell, so a walk that runs past the end fails the test
    // instead of reading stray memory.
    int GetCellCount(int part) const override { return static_cast<int>(m_parts.at(part).size()); }
    BYTE GetCellSide(int part, int cell) const override { return m_parts.at(part).at(cell).side; }
    int GetSubCellCount(int part, int cell) const override {
        return static_cast<int>(m_parts.at(part).at(cell).subCells.size());
    }
    int GetSubCellColorIndex(int part, int cell, int sub) const override {
        return m_parts.at(part).at(cell).subCells.at(sub).index;
    }
    BYTE GetSubCellShown(int part, int cell, int sub) const override {
        return m_parts.at(part).at(cell).subCells.at(sub).shown;
    }
    bool IsCellWoven(int, int) const override { return true; }
    void AssignSymbolsInOrder(int part, const std::vector<int>& order) override {
        m_assigned.emplace_back(part, order);
    }

    std::vector<std::pair<int, std::vector<int>>> m_assigned;

private:
    int m_topology;
    std::vector<std::vector<Cell>> m_parts;
};

// Colour i gets red i and the code 'A' + i, so codes differ and Palette(3) holds A, B and C.
CColorSet Palette(int n) {
    CColorSet set;
    for (int i = 0; i < n; ++i)
        set.AddColor(MakeColor(static_cast<BYTE>(i), 0, 0, CString(1, static_cast<char>('A' + i))));
    return set;
}

std::vector<DWORD> Counts(const CColorSet& set) {
    std::vector<DWORD> counts;
    for (const CPaletteColor& c : set.m_colors)
        counts.push_back(c.m_count);
    return counts;
}

// Cell 0 shows a side with a shown sub-cell of colour 0 and a hidden one of colour 1; cell 1 shows no side and
// has a shown sub-cell of colour 2.
std::vector<std::vector<Cell>> HiddenSubCellParts() {
    return {{Cell{1, {{0, 1}, {1, 0}}}, Cell{0, {{2, 1}}}}};
}

TEST(ColorUsage, WhatCountsByTopology) {
    struct Case {
        int topology;
        std::vector<DWORD> counts;
        std::vector<int32_t> orderC;
    } cases[] = {
        {0, {1, 0, 1}, {0, 2}}, // flat: shown sub-cells
        {1, {1, 1, 0}, {0, 1}}, // star: every sub-cell of a cell showing a side
        {2, {1, 1, 0}, {0, 2}}, // double star: counts as a star, orders as a flat design
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topology);
        FakeDesign design(c.topology, HiddenSubCellParts());
        CColorSet set = Palette(3);
        CColorUsageStats stats(design);
        EXPECT_TRUE(set.CountDesignUsage(stats));
        EXPECT_EQ(Counts(set), c.counts);
        EXPECT_EQ(stats.m_beadsCounted, 2);
        EXPECT_EQ(stats.m_colorsInUse, 2);
        EXPECT_TRUE(set.CountDesignUsage(stats)); // counted again from 0
        EXPECT_EQ(Counts(set), c.counts);
        // False because the order grew from empty. For the double star it becomes {0, 2} while the
        // counts say {1, 1, 0}: the order comes from a walk of its own, not from m_count.
        EXPECT_FALSE(set.UpdateUsedColorOrder(stats));
        EXPECT_EQ(set.m_listOrderC, c.orderC);
    }
}

TEST(ColorUsage, NoParts) {
    FakeDesign design(0, {});
    CColorSet set = Palette(2);
    // Leftover figures, so the zeros below show that counting clears old values even when there is
    // nothing to walk.
    set.m_colors[1].m_count = 5;
    set.m_listOrderC = {1};
    CColorUsageStats stats(design);
    stats.m_colorsInUse = 9;
    EXPECT_TRUE(set.CountDesignUsage(stats));
    EXPECT_EQ(Counts(set), (std::vector<DWORD>{0, 0}));
    EXPECT_EQ(stats.m_colorsInUse, 0);
    EXPECT_EQ(stats.m_beadsCounted, 0);
    EXPECT_FALSE(set.UpdateUsedColorOrder(stats)); // order C had an entry
    EXPECT_TRUE(set.m_listOrderC.empty());
    EXPECT_TRUE(set.UpdateUsedColorOrder(stats));
}

TEST(ColorUsage, IndexOutsideThePalette) {
    for (int bad : {3, -1}) {
        FakeDesign design(0, {{Cell{0, {{0, 1}, {bad, 1}, {1, 1}}}}});
        CColorSet set = Palette(3);
        set.m_listOrderC = {1, 0};
        CColorUsageStats stats(design);
        EXPECT_FALSE(set.CountDesignUsage(stats));
        EXPECT_EQ(Counts(set), (std::vector<DWORD>{1, 0, 0})); // as far as it got
        EXPECT_EQ(stats.m_beadsCounted, 1);
        // The order is still built from what can be read.
        EXPECT_FALSE(set.UpdateUsedColorOrder(stats));
        // Colour 1 stood first before but is met only after the bad index, so it loses its place
        // and ends up behind 0.
        EXPECT_EQ(set.m_listOrderC, (std::vector<int32_t>{0, 1}));
    }
}

TEST(ColorUsage, UsedColorOrderKeepsTheUsersOrder) {
    struct Case {
        std::vector<int32_t> before;
        std::vector<int> walk; // colour indices of shown sub-cells, in walk order
        std::vector<int32_t> after;
        bool unchanged;
    } cases[] = {
        {{2, 0}, {1, 0}, {0, 1}, false},                              // 2 no longer used, 1 newly met
        {{1, 0}, {0, 1, 0}, {1, 0}, true},                            // nothing to change
        {{}, {2, 2, 0}, {2, 0}, false},    {{0, 7}, {0}, {0}, false}, // 7 lies outside the palette
        {{0, 0}, {0}, {0, 0}, true},                                  // kept as stored
    };
    for (const Case& c : cases) {
        std::vector<Cell> cells;
        for (int index : c.walk)
            cells.push_back(Cell{0, {{index, 1}}});
        FakeDesign design(0, {cells});
        CColorSet set = Palette(3);
        set.m_listOrderC = c.before;
        CColorUsageStats stats(design);
        // No CountDesignUsage first: the update needs no counts. Entries still in use keep their
        // relative order, others drop out, and newly met colours follow in walk order: {2, 0} with
        // walk {1, 0} leaves 0, then appends 1.
        EXPECT_EQ(set.UpdateUsedColorOrder(stats), c.unchanged);
        EXPECT_EQ(set.m_listOrderC, c.after);
    }
}

TEST(ColorUsage, SymbolUsage) {
    CColorSet set = Palette(4);
    const DWORD counts[] = {5, 0, 3, 1};
    const BYTE symbols[] = {33, 7, 34, 35};
    for (int i = 0; i < 4; ++i) {
        set.m_colors[i].m_count = counts[i];
        set.m_colors[i].m_symbolCode = symbols[i];
    }
    // A symbol's usage is the count of its colour. 7 belongs to a colour counted 0 times and 99 to
    // no colour; both give 0.
    EXPECT_EQ(set.GetSymbolUsage(34), 3u);
    EXPECT_EQ(set.GetSymbolUsage(7), 0u);
    EXPECT_EQ(set.GetSymbolUsage(99), 0u);
    EXPECT_TRUE(set.IsSymbolUsed(33));
    EXPECT_FALSE(set.IsSymbolUsed(7));
}

TEST(ColorUsage, IndicesByCount) {
    CColorSet set = Palette(5);
    const DWORD counts[] = {5, 7, 5, 0, 5};
    for (int i = 0; i < 5; ++i)
        set.m_colors[i].m_count = counts[i];
    std::vector<int> order = {42};
    set.GetIndicesByCount(order);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 4, 3})); // equal counts keep palette order
    // Colour 4 now shares code A with colour 0, so the last 5 reports index 0 again: the list can
    // repeat an index and leave another out.
    set.m_colors[4].m_mfgCode = set.m_colors[0].m_mfgCode;
    set.GetIndicesByCount(order);
    EXPECT_EQ(order, (std::vector<int>{1, 0, 2, 0, 3})); // a shared code maps to its first colour
}

TEST(ColorUsage, SymbolsByUsage) {
    FakeDesign design(0, {{Cell{0, {{2, 1}}}, Cell{0, {{2, 1}}}, Cell{0, {{0, 1}}}}, {}});
    CColorSet set = Palette(3);
    set.AssignSymbolsByUsage(design, 2);
    set.AssignSymbolsByUsage(design, -1);
    EXPECT_TRUE(design.m_assigned.empty());
    set.AssignSymbolsByUsage(design, 1);
    ASSERT_EQ(design.m_assigned.size(), 1u);
    EXPECT_EQ(design.m_assigned[0].first, 1);
    // Part 1 has no cells, yet its order follows the counts {1, 0, 2} taken from part 0, and the
    // unused colour 1 comes last instead of being left out.
    EXPECT_EQ(design.m_assigned[0].second, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(Counts(set), (std::vector<DWORD>{1, 0, 2})); // the whole design was counted
}

TEST(ColorUsage, SymbolsByMfgCode) {
    CColorSet set = Palette(2);
    set.AddColor(MakeColor(9, 9, 9, "B"));
    set.m_colors[0].m_symbolCode = 'x';
    EXPECT_TRUE(set.SetSymbolByMfg("B", '#'));
    EXPECT_EQ(set.m_colors[1].m_symbolCode, '#');
    EXPECT_EQ(set.m_colors[2].m_symbolCode, 0);
    // An unknown code answers false and changes nothing.
    EXPECT_FALSE(set.SetSymbolByMfg("Z", '#'));
    EXPECT_EQ(set.m_colors[0].m_symbolCode, 'x');
}

TEST(ColorUsage, SymbolSamplePalette) {
    CColorSet set = Palette(3);
    CPaletteColor sample = MakeColor(1, 2, 3, "S");
    FillSymbolSamplePalette(sample, set);
    // A space, the digits 1 to 9 and two alphabets make 1 + 9 + 26 + 26 = 62. The three colours
    // already in the set do not add to it.
    ASSERT_EQ(set.GetColorCount(), 62);
    const std::pair<int, int> expected[] = {{0, ' '}, {1, '1'}, {9, '9'}, {10, 'A'}, {35, 'Z'}, {36, 'a'}, {61, 'z'}};
    for (auto [i, symbol] : expected)
        EXPECT_EQ(set.m_colors[i].m_symbolCode, symbol) << i;
    EXPECT_EQ(set.m_colors[61].m_color, CRgbColor(1, 2, 3));
}

} // namespace
