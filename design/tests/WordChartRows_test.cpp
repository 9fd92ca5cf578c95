#include "design/CellRuns.h"

#include <gtest/gtest.h>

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
