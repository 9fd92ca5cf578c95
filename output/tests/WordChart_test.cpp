// The word chart of flat designs, on designs the tests create.

#include "design/DesignParams.h"
#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "output/WordChart.h"
#include "output/tests/OutputTestSupport.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The colours go in as black, white, red, and the tests name them by index: 2 is the red of the
// merging test and 1 the white.
CColorSet BlackWhiteRedPalette() {
    CColorSet palette;
    for (COLORREF color : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(250, 0, 0)})
        palette.AddColor(CPaletteColor(CRgbColor(color), "C"));
    return palette;
}

class WordChart : public WithProgramStrings {
protected:
    // The base class sets up first and the settings store is hooked in after it; TearDown undoes
    // the two in the opposite order, so the store is gone before the base class cleans up.
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_store.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_store.Clear();
        WithProgramStrings::TearDown();
    }

    // Columns and rows as the creators count them (half or third steps for the peyote kinds); bead i in colour i.
    static CPattern Flat(int kind, uint32_t columns, uint32_t rows) {
        // Bead width and height are both 0.1, so a test varies nothing but the kind and the two
        // counts.
        CFlatDesignSize size;
        size.m_kind = kind;
        size.m_columns = columns;
        size.m_rows = rows;
        size.m_beadWidth = size.m_beadHeight = 0.1;
        CPattern design;
        const CColorSet palette = BlackWhiteRedPalette();
        bool made = false;
        // Three creators cover the kinds: sacred peyote has its own, KIND_BRICK and 12 share the
        // brick creator, and any other number falls through to CreatePeyote. A test for a new kind
        // has to add its branch here if CreatePeyote is not the right creator.
        if (kind == KIND_SACRED_PEYOTE)
            made = design.CreateSacredPeyote(size, palette, 0, 1, 1);
        else if (kind == KIND_BRICK || kind == 12)
            made = design.CreateBrick(size, palette, 0, 1, 1);
        else
            made = design.CreatePeyote(size, palette, 0, 1, 1);
        // EXPECT and not ASSERT, because gtest's fatal assertions return without a value and so
        // can't stand in a function that returns a design. The kind is printed with the failure.
        EXPECT_TRUE(made) << kind;
        Paint(design);
        return design;
    }

    // The counts are handed over twice, as an area of count times bead size and as an explicit
    // CSize; 3 columns give an area width of 0.3.
    static CPattern Loom(int columns, int rows) {
        CPattern design;
        CDesignParams params;
        params.m_kind = KIND_LOOM;
        params.m_beadWidth = params.m_beadHeight = 0.1;
        params.m_withoutOriginal = 1;
        params.m_areaWidth = columns * 0.1;
        params.m_areaHeight = rows * 0.1;
        const CSize size(columns, rows);
        CColorSet palette = BlackWhiteRedPalette();
        EXPECT_TRUE(design.CreateLoom(params, palette, 0, 1, &size));
        Paint(design);
        return design;
    }

    // A colour of its own for each bead keeps neighbours from merging, so a run {1, 3} can be read
    // as "one bead, number 3". The indexes soon pass the three palette colours; the tests here
    // compare the numbers alone.
    static void Paint(CPattern& design) {
        CBeadCells& beads = design.GetPart(0).m_beads;
        for (size_t i = 0; i < beads.size(); ++i)
            beads[i].m_subCells[0].m_colorIndex = static_cast<int>(i);
    }

    // Per line: label, direction and the grid positions (column, depth) of its beads.
    struct Line {
        // The defaulted comparison lets a test compare a whole chart in one EXPECT_EQ, label,
        // direction and bead order together.
        std::string label;
        int direction;
        std::vector<std::pair<int, int>> positions;
        bool operator==(const Line&) const = default;
    };
    // Joins the chart's two parallel lists: entry i of the rows has the label and direction, entry
    // i of the bead lists the bead numbers, which the topology turns into positions.
    static std::vector<Line> Lines(const CPattern& design, const CWordChart& chart) {
        std::vector<Line> lines;
        const auto& rows = chart.GetRows();
        EXPECT_EQ(rows.size(), chart.GetBeadLists().size());
        // Bounded by both lists, because a size mismatch above is reported but does not stop the
        // function, and indexing the shorter one would run past its end.
        for (size_t i = 0; i < rows.size() && i < chart.GetBeadLists().size(); ++i) {
            Line& line = lines.emplace_back(Line{rows[i].m_label, rows[i].m_direction, {}});
            for (int bead : chart.GetBeadLists()[i]) {
                CGridPos pos;
                EXPECT_TRUE(design.m_topologyDetails.GetBeadPosFromBottom(bead, pos)) << bead;
                line.positions.emplace_back(pos.column, pos.row);
            }
        }
        return lines;
    }

private:
    platform::HookSet m_store;
};

// The grid is staggered: even columns hold even depths and odd columns odd ones, so 4 columns by 6
// depths give 12 beads. Line "1 2" takes four of them by zigzagging through depths 1 and 0, and
// the four later lines take two each.
TEST_F(WordChart, PeyoteOneReadsTheFirstTwoRowsThenEveryRowTurning) {
    const CPattern design = Flat(1, 4, 6);
    ASSERT_TRUE(design.IsTopologyBuilt());
    // The expected positions below hold for this grid size alone, so a different size ends the
    // test here instead of failing on each line.
    ASSERT_EQ(design.m_topologyDetails.GetMaxColumn(), 3);
    ASSERT_EQ(design.m_topologyDetails.GetMaxRow(), 5);
    const CWordChart chart(design, CWordChartOptions(design.m_pdfData));
    const std::vector<Line> expected = {
        {"1 2", 1, {{3, 1}, {2, 0}, {1, 1}, {0, 0}}},
        {"3", 0, {{0, 2}, {2, 2}}},
        {"4", 1, {{3, 3}, {1, 3}}},
        {"5", 0, {{0, 4}, {2, 4}}},
        {"6", 1, {{3, 5}, {1, 5}}},
    };
    EXPECT_EQ(Lines(design, chart), expected);
    // Direction 1 is worded as right to left and 0 as left to right, which ties the numbers in the
    // expected lines to the printed headers.
    EXPECT_EQ(chart.GetRows()[0].GetHeader(), Cp("Строка 1 2, справа налево\n"));
    EXPECT_EQ(chart.GetRows()[1].GetHeader(), Cp("Строка 3, слева направо\n"));
}

TEST_F(WordChart, BrickReadsColumnsTurning) {
    const CPattern design = Flat(KIND_BRICK, 6, 3);
    ASSERT_TRUE(design.IsTopologyBuilt());
    const CWordChart chart(design, CWordChartOptions());
    // Fatal, since rows 0 and 1 are indexed right after it.
    ASSERT_GE(chart.GetRows().size(), 2u);
    EXPECT_EQ(chart.GetRows()[0].GetHeader(), Cp("Столбец 1 2, сверху вниз\n"));
    EXPECT_EQ(chart.GetRows()[1].GetHeader(), Cp("Столбец 3, снизу вверх\n"));
    // The first line spans columns 0 and 1, so two beads in a row may have the same depth and the
    // check allows equality. The second line is column 2 alone, where the depth has to fall
    // strictly from bead to bead.
    const std::vector<Line> lines = Lines(design, chart);
    // The first column pair from the top, then column 3 from the bottom.
    for (size_t k = 1; k < lines[0].positions.size(); ++k)
        EXPECT_LE(lines[0].positions[k - 1].second, lines[0].positions[k].second);
    for (const auto& [column, depth] : lines[0].positions)
        EXPECT_LE(column, 1);
    for (size_t k = 1; k < lines[1].positions.size(); ++k)
        EXPECT_GT(lines[1].positions[k - 1].second, lines[1].positions[k].second);
    for (const auto& [column, depth] : lines[1].positions)
        EXPECT_EQ(column, 2);
}

// A line covers three depths, and the column modulo 3 tells which: column 4 stands at depth 1 in
// the first line and at 3 + 1 = 4 in the second. With five depths the second line is incomplete:
// columns 2 and 5 would need depth 5, so they give no bead, yet the label still reads "4 5 6".
TEST_F(WordChart, SacredPeyoteTakesThreeDepthsALine) {
    // Five depths: G = 4.
    const CPattern design = Flat(KIND_SACRED_PEYOTE, 6, 5);
    ASSERT_TRUE(design.IsTopologyBuilt());
    ASSERT_EQ(design.m_topologyDetails.GetMaxRow(), 4);
    const CWordChart chart(design, CWordChartOptions());
    const std::vector<Line> lines = Lines(design, chart);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].label, "1 2 3");
    EXPECT_EQ(lines[0].direction, 0);
    EXPECT_EQ(lines[1].label, "4 5 6");
    EXPECT_EQ(lines[1].direction, 1);
    for (const auto& [column, depth] : lines[0].positions)
        EXPECT_EQ(depth, column % 3);
    // Starts above any column of this design, so the first bead passes; from then on the columns
    // must fall strictly, which is what direction 1 means.
    int previous = 1 << 20;
    for (const auto& [column, depth] : lines[1].positions) {
        EXPECT_EQ(depth, 3 + column % 3);
        EXPECT_LE(depth, 4);
        EXPECT_LT(column, previous);
        previous = column;
    }
}

// Beads are numbered row by row from the top, so the bottom row of this 3 by 2 loom is 3, 4, 5 and
// comes first; the row above is read backwards as 2, 1, 0.
TEST_F(WordChart, LoomStartsAtTheBottomRowAndTurns) {
    const CPattern design = Loom(3, 2);
    const CWordChart chart(design, CWordChartOptions());
    ASSERT_EQ(chart.GetRows().size(), 2u);
    EXPECT_EQ(chart.GetBeadLists()[0], (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(chart.GetBeadLists()[1], (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(chart.GetRows()[0].GetHeader(), Cp("Строка 1, слева направо\n"));
    EXPECT_EQ(chart.GetRows()[1].GetHeader(), Cp("Строка 2, справа налево\n"));
    EXPECT_EQ(chart.GetRows()[0].m_runs, (std::vector<CWordChartRun>{{1, 3}, {1, 4}, {1, 5}}));
}

TEST_F(WordChart, RunsMergeOneColourAndAHiddenBeadStandsAlone) {
    CPattern design = Loom(5, 1);
    for (CBeadCell& bead : design.GetPart(0).m_beads)
        bead.m_subCells[0].m_colorIndex = 2;
    // Hiding the middle bead of five splits one run of 5 into 2, 1 and 2. The hidden bead gets
    // colour -1 in the runs but stays in the bead list, which still counts 5.
    design.GetPart(0).GetBead(2).SetShown(false);
    const CWordChart chart(design, CWordChartOptions());
    ASSERT_EQ(chart.GetRows().size(), 1u);
    EXPECT_EQ(chart.GetRows()[0].m_runs, (std::vector<CWordChartRun>{{2, 2}, {1, -1}, {2, 2}}));
    EXPECT_EQ(chart.GetBeadLists()[0].size(), 5u);

    // Two rows of one colour, read in opposite directions, must each give a single run of 4.
    CPattern one = Loom(4, 2);
    for (CBeadCell& bead : one.GetPart(0).m_beads)
        bead.m_subCells[0].m_colorIndex = 1;
    const CWordChart merged(one, CWordChartOptions());
    for (const CWordChartRow& row : merged.GetRows())
        EXPECT_EQ(row.m_runs, (std::vector<CWordChartRun>{{4, 1}}));
}

// Checks two sums for each kind: the run counts of a line against its bead list, and all lists
// together against the part's bead count. A bead left out or read twice shows up in the second
// sum.
TEST_F(WordChart, BeadListsCountWhatTheRunsCount) {
    for (const CPattern& design : {Flat(1, 4, 6), Flat(3, 6, 7), Flat(KIND_BRICK, 5, 4), Flat(12, 5, 4),
                                   Flat(KIND_SACRED_PEYOTE, 6, 6), Loom(4, 3)}) {
        // The loop shares its assertions between the designs, so the trace names the kind that
        // failed.
        SCOPED_TRACE(design.m_kind);
        const CWordChart chart(design, CWordChartOptions());
        ASSERT_FALSE(chart.GetRows().empty());
        ASSERT_EQ(chart.GetRows().size(), chart.GetBeadLists().size());
        size_t total = 0;
        for (size_t i = 0; i < chart.GetRows().size(); ++i) {
            int count = 0;
            for (const CWordChartRun& run : chart.GetRows()[i].m_runs)
                count += run.m_count;
            EXPECT_EQ(static_cast<size_t>(count), chart.GetBeadLists()[i].size()) << i;
            total += chart.GetBeadLists()[i].size();
        }
        EXPECT_EQ(total, static_cast<size_t>(design.GetPart(0).GetBeadCount()));
    }
}

TEST_F(WordChart, NoRowsWithoutAnOrder) {
    // The same design gives five lines in the first test; without its grid positions there is
    // nothing to order the beads by, and the chart stays without rows.
    CPattern ungridded = Flat(1, 4, 6);
    ungridded.m_topologyDetails.Clear();
    EXPECT_TRUE(CWordChart(ungridded, CWordChartOptions()).GetRows().empty());

    CPattern twisted;
    CDesignParams params;
    params.m_kind = KIND_TWISTED_SQUARE;
    params.m_ringCount = 3;
    params.m_beadWidth = params.m_beadHeight = 0.1;
    CFillSpec fill;
    ASSERT_TRUE(twisted.CreateFromParams(params, BlackWhiteRedPalette(), fill));
    EXPECT_TRUE(CWordChart(twisted, CWordChartOptions()).GetRows().empty());

    // A loom whose part is not a whole grid.
    CPattern broken = Loom(3, 2);
    // Five beads can't fill 3 columns by 2 rows, so the chart must give up rather than read a
    // short row.
    broken.GetPart(0).m_beads.pop_back();
    EXPECT_TRUE(CWordChart(broken, CWordChartOptions()).GetBeadLists().empty());
}

// Reverse has to turn both halves of a row: the order of its runs and its direction, here from 2
// to its counterpart 3.
TEST_F(WordChart, RowTurnsAndTexts) {
    CWordChartRow row;
    row.m_runs = {{1, 0}, {2, 1}};
    row.m_direction = 2;
    row.Reverse();
    EXPECT_EQ(row.m_direction, 3);
    EXPECT_EQ(row.m_runs, (std::vector<CWordChartRun>{{2, 1}, {1, 0}}));
    row.m_direction = 7;
    EXPECT_EQ(row.GetDirectionText(), "");

    // The style setting ends up as the numbering mode and the order setting as the reading scheme;
    // different values, 2 and 4, would expose a swap.
    CPdfData settings;
    settings.wordChartStyle = 2;
    settings.wordChartOrder = 4;
    const CWordChartOptions options(settings);
    EXPECT_EQ(options.m_numberingMode, 2);
    EXPECT_EQ(options.m_readingScheme, 4);
}

} // namespace
