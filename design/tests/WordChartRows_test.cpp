#include "design/CellRuns.h"
#include "design/Pattern.h"
#include "design/WordChartRows.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/PatternTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

static void PrintTo(const CCellRun& run, std::ostream* out) {
    *out << "(" << run.m_colorIndex << ", " << run.m_count << ", " << int(run.m_first) << int(run.m_second)
         << int(run.m_paired) << ")";
}

namespace {

using Runs = std::vector<CCellRun>;

struct BuildCase {
    const char* name;
    bool firstPair;
    std::vector<int> colors;
    Runs expected;
};

class BuildCellRunsTest : public ::testing::TestWithParam<BuildCase> {};

TEST_P(BuildCellRunsTest, GivesTheRunsAndMarks) {
    const BuildCase& c = GetParam();
    Runs runs;
    BuildCellRuns(c.firstPair, c.colors, runs);
    EXPECT_EQ(runs, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BuildCellRunsTest,
    ::testing::Values(BuildCase{"HiddenRunDropped", false, {5, 5, -1, 7}, {{5, 2, 1, 0}, {7, 1, 0, 1}}},
                      BuildCase{"PairOfEqualFirst", true, {4, 4, 4}, {{4, 2, 1, 1}, {4, 1}}},
                      BuildCase{"PairOfTwoColours", true, {1, 2, 2, 3}, {{1, 1, 1, 0}, {2, 1, 0, 1}, {2, 1}, {3, 1}}},
                      BuildCase{"PairAloneMakesNoRestRun", true, {6, 6}, {{6, 2, 1, 1}}},
                      BuildCase{"OneRunBothMarks", false, {3, 3, 3}, {{3, 3, 1, 1}}},
                      BuildCase{"TrailingHiddenKept", false, {2, -1, -1}, {{2, 1, 1, 0}, {-1, 2, 0, 1}}},
                      BuildCase{"EmptyRow", false, {}, {{-1, 0, 1, 1}}},
                      // With the flag and fewer than two beads the row is taken as without it.
                      BuildCase{"FlagOnOneBead", true, {9}, {{9, 1, 1, 1}}},
                      BuildCase{"FlagOnEmptyRow", true, {}, {{-1, 0, 1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildCellRuns, MarksOnlyTheRunsOfThisRow) {
    Runs runs{{8, 3, 1, 1}};
    BuildCellRuns(false, {1, 2}, runs);
    EXPECT_EQ(runs, (Runs{{8, 3, 1, 1}, {1, 1, 1, 0}, {2, 1, 0, 1}}));
}

struct CompactCase {
    const char* name;
    Runs input;
    Runs expected;
};

class CompactCellRunsTest : public ::testing::TestWithParam<CompactCase> {};

TEST_P(CompactCellRunsTest, JoinsPairsAndMergesPlainRuns) {
    Runs runs = GetParam().input;
    CompactCellRuns(runs);
    EXPECT_EQ(runs, GetParam().expected);
}

CCellRun Paired(int color) {
    return CCellRun(color, 1, 0, 0, 1);
}
CCellRun Plain(int color) {
    return CCellRun(color, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CompactCellRunsTest,
    ::testing::Values(
        CompactCase{
            "FivePairedOfOneColour", {Paired(3), Paired(3), Paired(3), Paired(3), Paired(3)}, {{3, 5, 1, 1, 1}}},
        CompactCase{"PairsAroundPlainRuns",
                    {Paired(1), Paired(1), Plain(2), Plain(2), Plain(4), Paired(5), Paired(6)},
                    {{1, 2, 1, 1, 1}, {2, 2}, {4, 1}, {5, 1, 1, 0, 1}, {6, 1, 0, 1, 1}}},
        // A last paired bead closes the ring with the first one of its colour.
        CompactCase{"LastPairedMatchesFirst",
                    {Paired(7), Paired(7), Plain(2), Paired(7)},
                    {{7, 2, 1, 1, 1}, {2, 1}, {7, 1, 1, 1, 1}}},
        CompactCase{
            "LastPairedUnmatched", {Paired(7), Paired(7), Plain(2), Paired(8)}, {{7, 2, 1, 1, 1}, {2, 1}, {8, 1}}},
        // Four paired beads of a colour do not make the five-bead run.
        CompactCase{
            "FourPairedStayPairs", {Paired(3), Paired(3), Paired(3), Paired(3)}, {{3, 2, 1, 1, 1}, {3, 2, 1, 1, 1}}},
        CompactCase{"FiveHiddenPairedNotJoined",
                    {Paired(-1), Paired(-1), Paired(-1), Paired(-1), Paired(-1)},
                    {{-1, 2, 1, 1, 1}, {-1, 2, 1, 1, 1}, {-1, 1, 1, 1, 1}}},
        CompactCase{"PlainCountsBecomeOneEach", {{4, 3}, {4, 2}}, {{4, 2}}}, CompactCase{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

class RingRowsTest : public design_test::WithStringsAndStore {};

struct RingWalkCase {
    const char* name;
    int kind;
    int ring;
    BYTE direction;
    std::vector<int> indices;
};

class RingWalkTest : public RingRowsTest, public ::testing::WithParamInterface<RingWalkCase> {};

TEST_P(RingWalkTest, WalksEveryBeadOnceFromTheSeam) {
    const RingWalkCase& c = GetParam();
    const CPattern design = design_test::DesignOfColours(c.kind, 2, c.kind == KIND_TWISTED_SQUARE ? 12 : 9);
    CRingRows rows(&design);
    rows.SetDirection(c.direction);
    std::vector<int> colors, indices;
    ASSERT_TRUE(rows.GetRingRow(c.ring, colors, indices));
    EXPECT_EQ(indices, c.indices);
    EXPECT_EQ(colors, c.indices); // colour i on bead i
}

INSTANTIATE_TEST_SUITE_P(Rings, RingWalkTest,
                         ::testing::Values(RingWalkCase{"SquareRing0Backward", 22, 0, 1, {3, 2, 1, 0}},
                                           RingWalkCase{"SquareRing0Forward", 22, 0, 0, {2, 3, 0, 1}},
                                           RingWalkCase{"SquareRing1Backward", 22, 1, 1, {10, 9, 8, 7, 6, 5, 4, 11}},
                                           RingWalkCase{"SquareRing1Forward", 22, 1, 0, {9, 10, 11, 4, 5, 6, 7, 8}},
                                           RingWalkCase{"TriangleRing0Backward", 21, 0, 1, {2, 1, 0}},
                                           RingWalkCase{"TriangleRing1Forward", 21, 1, 0, {6, 7, 8, 3, 4, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RingRowsTest, HiddenBeadsAreGapsOfTheRowAndLeaveNoTraceInTheChart) {
    CPattern design = design_test::DesignOfColours(KIND_TWISTED_SQUARE, 2, 12);
    design.GetPart(0).GetBead(9).SetShown(false);
    design.m_pdfData.counterClockwise = 1;
    CRingRows rows(&design);
    std::vector<int> colors, indices;
    // The design's counter-clockwise setting walks the ring backward.
    ASSERT_TRUE(rows.GetRingRow(1, colors, indices));
    EXPECT_EQ(indices, (std::vector<int>{10, -1, 8, 7, 6, 5, 4, 11}));
    EXPECT_EQ(colors, indices);

    std::vector<int> sector;
    ASSERT_TRUE(rows.GetRingSectorColors(1, 1, sector));
    EXPECT_EQ(sector, (std::vector<int>{8, 7}));
    EXPECT_FALSE(rows.GetRingSectorColors(1, 4, sector));
    EXPECT_FALSE(rows.GetRingSectorColors(2, 0, sector));
    EXPECT_FALSE(rows.GetRingRow(-1, colors, indices));

    std::vector<std::vector<int>> chart;
    ASSERT_TRUE(design.BuildRingWordChart(chart, 0));
    ASSERT_EQ(chart.size(), 2u);
    EXPECT_EQ(chart[0], (std::vector<int>{2, 3, 0, 1}));
    EXPECT_EQ(chart[1], (std::vector<int>{10, 11, 4, 5, 6, 7, 8}));

    CWordChartRows prepared(&design, &chart);
    EXPECT_EQ(prepared.GetRowCount(), 2);
    std::vector<int> rowColors, rowIndices;
    ASSERT_TRUE(prepared.GetRow(1, rowColors, rowIndices));
    EXPECT_EQ(rowIndices, chart[1]);
    EXPECT_EQ(rowColors, chart[1]);
    EXPECT_FALSE(prepared.GetRow(2, rowColors, rowIndices));
}

TEST_F(RingRowsTest, OnlyTrianglesAndSquaresHaveRingRows) {
    for (int kind : {23, 31, 39, 1, 1000}) {
        const CPattern design = design_test::DesignOfColours(kind, 2, 15);
        std::vector<std::vector<int>> chart;
        EXPECT_FALSE(design.BuildRingWordChart(chart, 0)) << kind;
        EXPECT_TRUE(chart.empty());
    }
    // A square whose part 0 lacks most of its outer ring: the missing beads are gaps.
    const CPattern cut = design_test::DesignOfColours(KIND_TWISTED_SQUARE, 2, 6);
    std::vector<int> colors, indices;
    ASSERT_TRUE(CRingRows(&cut).GetRingRow(1, colors, indices));
    EXPECT_EQ(indices, (std::vector<int>{-1, -1, -1, -1, -1, 5, 4, -1}));
}

// A 3D bell of C columns and R design rows on the one-drop peyote grid: bead (r, j) sits in column j and grid row
// 2R - 2r - 1 (even j) or 2R - 2r - 2 (odd j).
CPattern Bell(int columns, int rows) {
    CPattern bell = design_test::DesignOfColours(KIND_BELL, 0, columns * rows);
    EXPECT_TRUE(bell.m_topologyDetails.Build(KIND_BELL, columns * rows, columns, rows, columns, rows));
    return bell;
}

int BellBead(int columns, int r, int j) {
    return r * columns + j;
}

TEST_F(RingRowsTest, BellRowsRunRoundTheBellAndDownItsPieces) {
    CPattern bell = Bell(10, 3); // grid rows 0..5, columns 0..9
    std::vector<int> row;
    bell.CollectBellRow(BellBead(10, 0, 0), false, row);
    EXPECT_EQ(row, (std::vector<int>{0, 8, 6, 4, 2})); // grid row 5: the even columns, 0 first, then 9 down to 1
    row.clear();
    bell.CollectBellRow(BellBead(10, 0, 3), true, row);
    EXPECT_EQ(row, (std::vector<int>{3, 5, 7, 9, 1}));

    CPoint at;
    EXPECT_EQ(bell.FindFirstShownAtOrBelowRow(5, &at), 0);
    EXPECT_EQ(at, CPoint(0, 5));
    EXPECT_EQ(bell.NextBellRowStart(0, true, &at), 1);
    EXPECT_EQ(at, CPoint(1, 4));
    EXPECT_EQ(bell.NextBellRowStart(0, false), 9);
    EXPECT_EQ(bell.NextBellRowStart(BellBead(10, 2, 1), true), -1); // grid row 0 is the last

    // An empty grid row 2 splits the bell into two pieces.
    for (int j = 1; j < 10; j += 2)
        bell.GetPart(0).GetBead(BellBead(10, 1, j)).SetShown(false);
    std::vector<int> first, second;
    ASSERT_TRUE(bell.BuildBellRowStarts(first, second, true));
    EXPECT_EQ(first, (std::vector<int>{0, 1, 12}));
    EXPECT_EQ(second, (std::vector<int>{20, 21}));
    std::vector<std::vector<int>> firstRows, secondRows;
    ASSERT_TRUE(bell.BuildBellWordChart(firstRows, secondRows, true));
    ASSERT_EQ(firstRows.size(), 3u);
    EXPECT_EQ(firstRows[1], (std::vector<int>{1, 3, 5, 7, 9}));
    EXPECT_EQ(firstRows[2], (std::vector<int>{12, 14, 16, 18, 10}));
    ASSERT_EQ(secondRows.size(), 2u);
    EXPECT_EQ(secondRows[1], (std::vector<int>{21, 23, 25, 27, 29}));

    // Without a second piece there is no chart.
    CPattern whole = Bell(10, 3);
    EXPECT_FALSE(whole.BuildBellRowStarts(first, second, true));
    EXPECT_FALSE(whole.BuildBellWordChart(firstRows, secondRows, false));
    CPattern flat = Bell(10, 3);
    flat.m_kind = 1;
    EXPECT_FALSE(flat.BuildBellWordChart(firstRows, secondRows, true));
    CPattern unbuilt = design_test::DesignOfColours(KIND_BELL, 0, 30);
    EXPECT_EQ(unbuilt.FindFirstShownAtOrBelowRow(5), -1);
    EXPECT_FALSE(unbuilt.IsBellBorderBead(0));
}

TEST_F(RingRowsTest, BellBorderBeads) {
    // 20 columns: five sections of 4; columns 0, 1, 2, 3 of each section lie on a border (c mod 4 <= 1 or >= 2).
    CPattern bell = Bell(20, 4);
    for (int c = 0; c < 20; ++c)
        EXPECT_TRUE(bell.IsBellBorderBead(BellBead(20, 1, c))) << c;
    // 30 columns: sections of 6; columns 2 and 3 are inside when their neighbours are there and shown.
    CPattern wide = Bell(30, 4);
    EXPECT_TRUE(wide.IsBellBorderBead(BellBead(30, 1, 6)));  // a section's column 0
    EXPECT_TRUE(wide.IsBellBorderBead(BellBead(30, 1, 7)));  // column 1
    EXPECT_FALSE(wide.IsBellBorderBead(BellBead(30, 1, 8))); // column 2, grid row 5
    EXPECT_TRUE(wide.IsBellBorderBead(BellBead(30, 0, 8)));  // the top row lacks the row above
    wide.GetPart(0).GetBead(BellBead(30, 1, 9)).SetShown(false);
    EXPECT_TRUE(wide.IsBellBorderBead(BellBead(30, 1, 8))); // a neighbour hidden
    CPattern narrow = Bell(4, 4);
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(narrow.IsBellBorderBead(i)) << i;
}

TEST_F(RingRowsTest, DoubleStarRingsWalkTwoRaysOnBothSides) {
    CDoubleStarCellMap map;
    map.Build(2, 8, 0);
    const CStarRayRing cursor(map);
    EXPECT_EQ(cursor.GetRayCount(), 2);
    EXPECT_EQ(cursor.GetRayLength(), 8);
    auto bead = [&map](int ray, int p, int y, int side, int half) {
        int index = -1;
        EXPECT_TRUE(map.FindCell(CDoubleStarCellLocation(ray, p, y, -1, side, static_cast<BYTE>(half)), index))
            << ray << " " << p << " " << y << " " << side << " " << half;
        return index;
    };
    // Ring 0 of ray 7: the widest row's outer cells of rays 7 and 0 on the front, of rays 1 and 2 on the back.
    std::vector<int> ring;
    ASSERT_TRUE(cursor.GetCell(0, 7, ring));
    EXPECT_EQ(ring,
              (std::vector<int>{bead(7, 1, 0, 0, 0), bead(7, 1, 0, 0, 1), bead(0, -1, 0, 0, 1), bead(0, -1, 0, 0, 0),
                                bead(MirrorIndex(0, 8), 1, 0, 1, 0), bead(MirrorIndex(0, 8), 1, 0, 1, 1),
                                bead(1, -1, 0, 1, 1), bead(1, -1, 0, 1, 0)}));
    // The last ring: the next ray's inner point, then this ray's inner point and tip seen from the back.
    ring.clear();
    ASSERT_TRUE(cursor.GetCell(1, 2, ring));
    EXPECT_EQ(ring, (std::vector<int>{bead(3, 0, -1, 0, 0), bead(MirrorIndex(2, 8), 0, -1, 1, 0),
                                      bead(MirrorIndex(2, 8), 0, 1, 1, 0)}));
    EXPECT_FALSE(cursor.GetCell(2, 0, ring));
    EXPECT_FALSE(cursor.GetCell(0, 8, ring));
    EXPECT_FALSE(cursor.GetCell(-1, 0, ring));
}

TEST_F(RingRowsTest, DoubleStarRingsCoverEveryBeadOnceAndStartAtTheSeam) {
    const int rings = 4, rays = 8;
    CDoubleStarCellMap map;
    map.Build(rings, rays, 2);
    const CStarRayRing cursor(map);
    std::vector<int> all;
    for (int ray = 0; ray < rays; ++ray) {
        for (int k = 0; k < rings; ++k) {
            std::vector<int> ring;
            ASSERT_TRUE(cursor.GetCell(k, ray, ring));
            all.insert(all.end(), ring.begin(), ring.end());
        }
    }
    std::sort(all.begin(), all.end());
    const int b = 2 * rings * rings - 2;
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(all.size(), static_cast<size_t>(rays * b + rays * (b - 1)));

    // Ring 2 of a 4-ring star starts, after the turn, at the fifth bead of the walk.
    std::vector<int> ring;
    ASSERT_TRUE(cursor.GetCell(2, 0, ring));
    int index = -1;
    ASSERT_TRUE(map.FindCell(CDoubleStarCellLocation(0, 1, -2, -1, 0, 0), index));
    EXPECT_EQ(ring[0], index);

    // Colours per bead; the hidden list (the inner points and the lower beads next to them) reads -1.
    CBeadCells beads(rays * b + rays * (b - 1));
    for (size_t i = 0; i < beads.size(); ++i) {
        CBeadSubCell subCell;
        subCell.m_colorIndex = static_cast<int>(i);
        beads[i].m_subCells.push_back(subCell);
    }
    std::vector<int> colors;
    ASSERT_TRUE(cursor.GetCellIndices(rings - 1, 0, beads, colors));
    std::vector<int> cells;
    cursor.GetCell(rings - 1, 0, cells);
    ASSERT_EQ(colors.size(), cells.size());
    int hidden = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(colors[i], map.IsHidden(cells[i]) ? -1 : cells[i]);
        hidden += map.IsHidden(cells[i]);
    }
    EXPECT_GT(hidden, 0);
    beads.resize(3); // beads outside the list read -1
    colors.clear();
    ASSERT_TRUE(cursor.GetCellIndices(0, 0, beads, colors));
    EXPECT_EQ(std::count(colors.begin(), colors.end(), -1), static_cast<long>(colors.size()));
}

} // namespace
