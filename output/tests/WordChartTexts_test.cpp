// The line builders and bracket scanners of the PDF word chart.

#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "output/WordChart.h"
#include "output/WordChartTexts.h"
#include "output/tests/OutputTestSupport.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// Checks the text of the PDF word chart as exact strings, from bead runs to finished lines, from a
// line to font segments, and from settings to the title. The fixture gives each test a fresh
// three-colour palette, settings and design; a test then sets the kind, separator or colour coding
// and compares the result. Rows refer to colours by palette position, while the splitter looks
// them up by the code in brackets, so codes and the order of adding both matter to the expected
// strings.
class WordChartTexts : public WithProgramStrings {
protected:
    // The base set-up has to be called by hand, since this override replaces it.
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_store.Add(platform::testing::OwnSettingsStore());
        for (const auto& [color, code, symbol] : std::vector<std::tuple<COLORREF, const char*, int>>{
                 {RGB(255, 0, 0), "A1", 'x'}, {RGB(0, 255, 0), "B2", 'y'}, {RGB(0, 0, 255), "C3", 'z'}}) {
            CPaletteColor entry(CRgbColor(color), code);
            entry.m_mfgCode = code;
            entry.m_symbolCode = symbol;
            // The count is read before the colour is added, so the numbers are 10, 11 and 12,
            // distinct from the palette positions 0, 1 and 2.
            entry.m_index = m_palette.GetColorCount() + 10;
            m_palette.AddColor(entry);
        }
        m_settings.separatorChar = ' ';
        m_settings.colorCoding = 1;
        m_settings.removedBeadsText = "-";
    }
    // Undoes the set-up in reverse order: the store hooks go before the base fixture is torn down.
    void TearDown() override {
        m_store.Clear();
        WithProgramStrings::TearDown();
    }

    // Each run is a bead count and a palette position, with -1 standing for removed beads: {3, 0}
    // is three beads of A1.
    static CWordChartRow Row(std::vector<CWordChartRun> runs) {
        CWordChartRow row;
        row.m_runs = std::move(runs);
        return row;
    }

    CColorSet m_palette;
    CPdfData m_settings;
    CPattern m_design;

private:
    platform::HookSet m_store;
};

// The marker is the separator with a blank on either side, here three blanks. With kind 1 it
// follows every bead; with kind 2 every second one, counted across runs: B2 is the fourth bead and
// so gets it, while the third A1 gets a single blank. One more blank parts the runs.
TEST_F(WordChartTexts, MarkerFollowsEveryGroupOfThePeyotePeriod) {
    const CWordChartRow row = Row({{3, 0}, {1, 1}});
    CString line;
    m_design.m_kind = 1;
    BuildRunLine(m_palette, m_settings, false, row.m_runs, true, m_design, row, line);
    EXPECT_EQ(line, "(A1)   (A1)   (A1)    (B2)   ");
    m_design.m_kind = 2;
    BuildRunLine(m_palette, m_settings, false, row.m_runs, true, m_design, row, line);
    EXPECT_EQ(line, "(A1) (A1)   (A1)  (B2)   ");
}

TEST_F(WordChartTexts, BeadByBeadLineEndsInBlanksInsteadOfTheMarker) {
    m_settings.separatorChar = '|';
    m_design.m_kind = 2;
    CString line;
    // The second bead completes a group of two, but as the last of the row it gets three blanks
    // and no '|'. In the next row the marker does appear after the second bead, because a third
    // follows.
    BuildBeadByBeadLine(m_palette, m_settings, m_design, false, Row({{1, 0}, {1, -1}}), line);
    EXPECT_EQ(line, "(A1)  (-)   ");
    BuildBeadByBeadLine(m_palette, m_settings, m_design, false, Row({{3, 2}}), line);
    EXPECT_EQ(line, "(C3) (C3) | (C3) ");
}

TEST_F(WordChartTexts, RunsWithCountsAndColourTags) {
    m_design.m_kind = 1;
    const CWordChartRow row = Row({{2, 0}, {1, -1}});
    CString line;
    BuildRunLine(m_palette, m_settings, false, row.m_runs, false, m_design, row, line);
    EXPECT_EQ(line, "2(A1) 1(-)");
    BuildRunLine(m_palette, m_settings, true, row.m_runs, false, m_design, row, line);
    // The fill goes back to black before each closing bracket, so counts and brackets stay black.
    // A removed bead has no palette colour and is written in black too.
    EXPECT_EQ(line, "2(<fillcolor={rgb 1.000 0.000 0.000}>A1<fillcolor={rgb 0 0 0}>) "
                    "1(<fillcolor={rgb 0.000 0.000 0.000}>-<fillcolor={rgb 0 0 0}>)");
    m_settings.colorCoding = 2;
    BuildRunLine(m_palette, m_settings, false, row.m_runs, false, m_design, row, line);
    // Coding 2 writes the colour's own number, 10 for the first entry, but a removed bead keeps
    // its text.
    EXPECT_EQ(line, "2(10) 1(-)");
}

TEST_F(WordChartTexts, SplitCutsAtEachBracketedCode) {
    std::vector<CPdfTextSegment> segments;
    EXPECT_TRUE(SplitColorCodes("ab (A1), 2(Q9) end", m_palette, "base", "sym", false, segments));
    // A1 is found and becomes its symbol x; Q9 is not in the palette, so it keeps its text but
    // still takes the symbol options. Brackets and counts stay in the base segments.
    const std::vector<CPdfTextSegment> expected = {
        {"ab (", "base"}, {"x", "sym"}, {"), 2(", "base"}, {"Q9", "sym"}, {") end", "base"}};
    EXPECT_EQ(segments, expected);

    segments.clear();
    // Without a closing bracket nothing is cut: the whole text is one base segment, in black as
    // colouring is on.
    SplitColorCodes("2(B2", m_palette, "base", "sym", true, segments);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].m_text, "2(B2");
    EXPECT_EQ(segments[0].m_options, "base fillcolor={rgb 0.0 0.0 0.0}");

    segments.clear();
    SplitColorCodes("(B2)", m_palette, "b", "s", true, segments);
    ASSERT_EQ(segments.size(), 3u);
    // Segment 1 is the code between the two brackets, and only it carries the green of B2.
    EXPECT_EQ(segments[1].m_options, "s fillcolor={rgb 0.00 1.00 0.00}");
}

// By symbol, a name that begins with a digit comes in quotes in the text font, whether a symbol or the code of a
// colour without one; by code or by number (and by code for a coding of no meaning) the names stand as they are. A bracketed code of a flat row keeps
// its quotes round the symbol.
TEST_F(WordChartTexts, DigitNamesBySymbolComeInQuotes) {
    const auto color = [](int symbol, const char* mfg) {
        CPaletteColor entry(CRgbColor(RGB(1, 2, 3)), mfg);
        entry.m_symbolCode = symbol;
        entry.m_index = 7;
        return entry;
    };
    // The last expected value is true only where the symbol itself is the name; a code standing in
    // for a missing symbol gives false, even when it is quoted.
    const std::vector<std::tuple<CPaletteColor, int, CChartColorName>> cases = {
        {color('x', "A1"), 0, {"", "x", "", true}},
        {color('4', "A1"), 0, {"\xAB", "4", "\xBB", true}},
        {color(0, "401"), 0, {"\xAB", "401", "\xBB", false}},
        {color(0, "DB401"), 0, {"", "DB401", "", false}},
        {color('4', "401"), 1, {"", "401", "", false}},
        {color('4', "A1"), 2, {"", "7", "", false}},
        {color('4', "A1"), 3, {"", "A1", "", false}},
    };
    for (const auto& [entry, coding, expected] : cases)
        EXPECT_EQ(NameChartColor(entry, coding), expected) << entry.m_mfgCode << " " << coding;

    // Replaces the symbol y with a digit in this test's own palette, so the quotes become separate
    // base segments around it.
    m_palette.FindColorByMfg("B2")->m_symbolCode = '0';
    std::vector<CPdfTextSegment> segments;
    SplitColorCodes("12(B2) 3(A1)", m_palette, "base", "sym", false, segments);
    const std::vector<CPdfTextSegment> expected = {{"12(", "base"}, {"\xAB", "base"}, {"0", "sym"},
                                                   {"\xBB", "base"}, {") 3(", "base"}, {"x", "sym"},
                                                   {")", "base"}};
    EXPECT_EQ(segments, expected);
}

TEST_F(WordChartTexts, TitleNamesStyleOrderAndCoding) {
    CPattern loom;
    loom.m_kind = KIND_LOOM;
    m_settings.wordChartStyle = 2;
    m_settings.wordChartOrder = 0;
    m_settings.colorCoding = 0;
    EXPECT_EQ(BuildWordChartTitle(loom, m_settings, false),
              GetKindName(KIND_LOOM) +
                  Cp(":  словесное описание(наглядный): строчки слева направо переменно как символ"));
    // A style of 7 has no name, so the brackets of the title stay empty.
    m_settings.wordChartOrder = 6;
    m_settings.wordChartStyle = 7;
    EXPECT_EQ(BuildWordChartTitle(loom, m_settings, false),
              GetKindName(KIND_LOOM) + Cp(":  словесное описание(): кругами по часовой стрелке как символ"));

    CPattern square;
    square.m_kind = KIND_TWISTED_SQUARE;
    // This form of the title gives just the direction; the style and order set above no longer
    // show.
    m_settings.counterClockwise = 0;
    EXPECT_EQ(BuildWordChartTitle(square, m_settings, true),
              GetKindName(KIND_TWISTED_SQUARE) + Cp(":  словесное описание, по часам"));
    m_settings.counterClockwise = 1;
    EXPECT_EQ(BuildWordChartTitle(square, m_settings, true),
              GetKindName(KIND_TWISTED_SQUARE) + Cp(":  словесное описание, против часов"));
}

// The open scan takes the bracket along and returns the position after it; the close scan leaves
// the bracket out and returns its position. The next open scan from 5 thus begins with ")" and,
// with no further code, takes the rest and returns the length, 6. A failed scan returns -1 and
// leaves the piece untouched.
TEST_F(WordChartTexts, BracketScanners) {
    CString piece = "kept";
    EXPECT_EQ(TakeTextToOpenBracket("ab(cd)", 0, piece), 3);
    EXPECT_EQ(piece, "ab(");
    EXPECT_EQ(TakeTextToOpenBracket("ab(cd)", 5, piece), 6);
    EXPECT_EQ(piece, ")");
    piece = "kept";
    EXPECT_EQ(TakeTextToOpenBracket("abcd", 0, piece), -1);
    EXPECT_EQ(piece, "kept");
    EXPECT_EQ(TakeTextToCloseBracket("ab(cd)", 3, piece), 5);
    EXPECT_EQ(piece, "cd");
    EXPECT_EQ(TakeTextToCloseBracket("abcd", 0, piece), -1);
    // A start beyond the end of the text also gives -1.
    EXPECT_EQ(TakeTextToOpenBracket("ab", 7, piece), -1);
}

} // namespace
