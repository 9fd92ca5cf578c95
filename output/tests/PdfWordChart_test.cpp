// The PDF word chart on the recording writer: the flat text, the ring table and text, honeycomb pieces, and the
// pouring of the flow into columns, pages and beside pictures.

#include "output/PdfExport.h"
#include "output/PdfWordChart.h"

#include "design/DesignParams.h"
#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PdfData.h"
#include "palette/PaletteColor.h"
#include "output/tests/OutputTestSupport.h"
#include "output/tests/RecordedPages.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/PdfRecorder.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using platform::pdf::PdfRecorder;

// Three colours named C0 to C2 with the symbols a, b and c. The expected texts further down rest
// on these: a bead of colour 0 is written as "a" when colorCoding is 0 and as "C0" when it is 1.
CColorSet Palette() {
    CColorSet palette;
    const COLORREF colors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        CPaletteColor color(CRgbColor(colors[i]), "C" + std::to_string(i), 0, i + 1);
        color.m_symbolCode = 'a' + i;
        palette.AddColor(color);
    }
    return palette;
}

// A polygon of `sides` sides and `rings` rings, every bead of colour 0.
CPattern Rings(int kind, int rings) {
    CPattern design;
    design.m_kind = kind;
    design.m_ringCount = rings;
    design.m_physicalWidth = design.m_physicalHeight = 1;
    design.m_areaWidth = design.m_areaHeight = 1;
    design.EnsurePart();
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    part.m_palette = Palette();
    const int sides = GetPolygonSidesOfKind(kind);
    // Ring k of a polygon holds k beads on each side, so the rings together hold sides * rings *
    // (rings + 1) / 2. Three sides and two rings give 3 * 2 * 3 / 2 = 9 beads: three in the first
    // ring and six in the second.
    for (int i = 0; i < sides * rings * (rings + 1) / 2; ++i) {
        CBeadCell bead(0.5, 0.5);
        CBeadSubCell sub;
        sub.m_colorIndex = 0;
        sub.m_shown = 1;
        bead.m_subCells.push_back(sub);
        part.m_beads.push_back(bead);
    }
    return design;
}

// A peyote design whose bead colours run 0, 1, 2, 0, 1, 2 by bead index. The creation is checked
// with EXPECT, because ASSERT needs a function that returns nothing. If it fails the loop runs
// over whatever beads there are.
CPattern Peyote(uint32_t columns, uint32_t rows) {
    CFlatDesignSize size;
    size.m_kind = 1;
    size.m_columns = columns;
    size.m_rows = rows;
    size.m_beadWidth = size.m_beadHeight = 0.1;
    CPattern design;
    EXPECT_TRUE(design.CreatePeyote(size, Palette(), 0, 1, 1));
    CBeadCells& beads = design.GetPart(0).m_beads;
    for (size_t i = 0; i < beads.size(); ++i)
        beads[i].m_subCells[0].m_colorIndex = static_cast<int>(i % 3);
    return design;
}

// The tests first call Make and then change m_data. The exporter was given the address of m_data,
// so a setting changed after Make still reaches it, while one changed before Make is lost, as Make
// copies the design's settings over it.
class PdfWordChart : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        // The test's own hooks go before the base class takes down its strings, the reverse of the
        // order in SetUp.
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    // Gives an exporter that writes to a recorder instead of a real document. The exporter owns
    // the recorder, so m_recorder can be read only while that exporter lives. A second call points
    // m_recorder at the new recorder and starts the settings afresh from the design.
    std::unique_ptr<CPdfExport> Make(CPattern& design) {
        m_design = &design;
        m_data = design.m_pdfData;
        m_data.headerText.clear(), m_data.footerText.clear();
        m_data.createBookmarks = 1;
        m_data.wordChartFont.m_size = 10;
        m_data.pageNumberFont.m_size = 10;
        m_data.colorSeparator = ", ";
        auto recorder = std::make_unique<PdfRecorder>();
        // The plain pointer has to be taken before the move below, which leaves the local
        // unique_ptr empty.
        m_recorder = recorder.get();
        return std::make_unique<CPdfExport>(&design, &m_data, &m_colors, std::move(recorder));
    }
    std::vector<std::string> FlowTexts() const {
        // The recorder joins a call's arguments with bars. The text is what follows the first bar,
        // so a bar inside the text itself stays part of it. Without any bar, npos + 1 wraps to 0
        // and the whole string is taken.
        std::vector<std::string> texts;
        for (const auto& c : m_recorder->CallsNamed("add_textflow"))
            texts.push_back(c.args.substr(c.args.find('|') + 1));
        return texts;
    }
    static int Column(const PdfRecorder::Call& cell) {
        // The column is the second argument and the row the third. stoi stops at the next bar, so
        // the rest of the string needs no cutting off.
        const size_t a = cell.args.find('|');
        return std::stoi(cell.args.substr(a + 1));
    }
    static int Row(const PdfRecorder::Call& cell) {
        const size_t a = cell.args.find('|'), b = cell.args.find('|', a + 1);
        return std::stoi(cell.args.substr(b + 1));
    }

    platform::HookSet m_hooks;
    CPattern* m_design = nullptr;
    CPdfData m_data;
    std::vector<CPaletteColor> m_colors;
    PdfRecorder* m_recorder = nullptr;
};

// A hexagon of three rings gives a header row and three ring rows, with one column for the ring
// number and six for the sides. The widths fill the table: 10% + 6 * 15% = 100%.
TEST_F(PdfWordChart, RingTableHasARowPerRingAndAColumnPerSide) {
    CPattern design = Rings(24, 3);
    auto exporter = Make(design);
    m_data.colorCoding = 0, m_data.cornerBrackets = 1, m_data.skipSingleCount = 1, m_data.symbolStyle = 0;
    ASSERT_TRUE(exporter->WriteRoundWordChartTable(design, m_data.wordChartFont, "", false));
    int rows = 0, columns = 0;
    for (const auto& cell : m_recorder->CallsNamed("add_table_cell")) {
        rows = std::max(rows, Row(cell)), columns = std::max(columns, Column(cell));
        if (Row(cell) > 1 && Column(cell) == 1) {
            EXPECT_NE(cell.options.find("colwidth=10%"), std::string::npos);
        }
        if (Row(cell) > 1 && Column(cell) > 1) {
            EXPECT_NE(cell.options.find("colwidth=15%"), std::string::npos) << cell.options;
        }
    }
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(columns, 7);
    // Ring 3: "3", then each side is one run of three: count and bracket, symbol, closing bracket.
    const std::vector<std::string> texts = FlowTexts();
    // The search compares whole pieces, so the count "3(" is not mistaken for the ring number "3".
    // The length check below it keeps the three pieces read after it inside the vector.
    const auto ring3 = std::find(texts.begin(), texts.end(), "3");
    ASSERT_NE(ring3, texts.end());
    ASSERT_GE(texts.end() - ring3, 4);
    EXPECT_EQ(std::vector<std::string>(ring3 + 1, ring3 + 4), (std::vector<std::string>{"3(", "a", ")"}));
    // Ring 1: one bead a side, the colour alone.
    const auto ring1 = std::find(texts.begin(), texts.end(), "1");
    ASSERT_NE(ring1, texts.end());
    // With skipSingleCount set, a lone bead has neither count nor bracket. The place of the
    // closing bracket is still written, as an empty piece.
    EXPECT_EQ(std::vector<std::string>(ring1 + 1, ring1 + 3), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(m_recorder->CallsNamed("delete_table").size(), 1u);
}

// Bead 1 of a three-bead ring is hidden. The table has to name it by the text for removed beads
// and in the font set for them, not by its colour code.
TEST_F(PdfWordChart, RingTableNamesAHiddenBeadInTheItalicFont) {
    CPattern design = Rings(21, 1);
    design.GetPart(0).m_beads[1].m_subCells[0].m_shown = 0;
    auto exporter = Make(design);
    m_data.colorCoding = 1, m_data.skipSingleCount = 1;
    m_data.removedBeadsFont.m_face = "Italic Face";
    ASSERT_TRUE(exporter->WriteRoundWordChartTable(design, m_data.wordChartFont, "T", true));
    // The recorder hands out font handles in the order of the load_font calls, so the index of the
    // call that loads the face is the handle to look for in the text options. It stays -1 if the
    // face was not loaded.
    int italic = -1;
    const auto fonts = m_recorder->CallsNamed("load_font");
    for (size_t i = 0; i < fonts.size(); ++i)
        if (fonts[i].args.rfind("Italic Face", 0) == 0)
            italic = static_cast<int>(i); // handles count from 0
    bool found = false;
    // The blank after the handle matters: without it "font=1" would also match "font=12".
    for (const auto& c : m_recorder->CallsNamed("add_textflow"))
        if (c.args.substr(c.args.find('|') + 1) == m_data.removedBeadsText)
            found = c.options.find("font=" + std::to_string(italic) + " ") != std::string::npos;
    EXPECT_TRUE(found);
    EXPECT_EQ(m_recorder->CallsNamed("create_bookmark").at(0).args.substr(0, 1), "T");
}

TEST_F(PdfWordChart, RingTextGroupsTheFirstRingAndLabelsEachRingOnce) {
    // Two rings of a triangle, with codes as text and brackets on. The ring number stands only
    // before the first group of its ring; the two later sides of ring 2 begin with an empty piece,
    // so their lines carry no number.
    CPattern design = Rings(21, 2);
    auto exporter = Make(design);
    m_data.colorCoding = 1, m_data.symbolStyle = 1, m_data.cornerBrackets = 1, m_data.codeBrackets = 0;
    m_data.skipSingleCount = 1, m_data.extraLineSpacing = 0;
    CWordChartJob job;
    job.m_design = &design;
    job.m_columns = 1;
    job.m_font = m_data.wordChartFont;
    ASSERT_TRUE(exporter->WriteRingWordChart(job));
    const std::vector<std::string> texts = FlowTexts();
    // Ring 1: three beads of one colour, one group. Ring 2: three sides of two beads, each a pair group. A blank
    // sets the ring number apart from the ring.
    const std::vector<std::string> expected = {"1", " (", "3", "C0", ")", "\n", "2", " (", "2", "C0", ")", "\n",
                                               "",  "(", "2", "C0", ")", "\n", "",  "(", "2", "C0", ")", "\n"};
    EXPECT_EQ(texts, expected);
    const auto calls = m_recorder->CallsNamed("add_textflow");
    // Pure red in the palette is written as 0.75 red. The opening bracket (call 1) and the code
    // (call 3) carry that colour, and the closing bracket (call 4) goes back to black, so the
    // colour does not run on into what follows.
    EXPECT_NE(calls[1].options.find("fillcolor={rgb 0.75 0.00 0.00}"), std::string::npos) << calls[1].options;
    EXPECT_NE(calls[3].options.find("fillcolor={rgb 0.75 0.00 0.00}"), std::string::npos) << calls[3].options;
    EXPECT_NE(calls[4].options.find("fillcolor={rgb 0.00 0.00 0.00}"), std::string::npos) << calls[4].options;
    EXPECT_EQ(calls[0].options.rfind("leftindent=0 ", 0), 0u);
    EXPECT_EQ(m_recorder->CallsNamed("delete_textflow").size(), 1u);
}

// The writer changes the design's kind while it draws the six parts, so the kind has to be put
// back on the way out, also when the PDF library throws halfway.
TEST_F(PdfWordChart, HoneycombPiecesNeedSixEqualPartsAndTheKindComesBack) {
    CPattern design = Rings(21, 1);
    design.m_kind = KIND_HONEYCOMB;
    auto exporter = Make(design);
    // Seven beads do not divide by six, so the chart is refused before any text is added. The 18
    // beads further down make six parts of three and get past that check.
    design.GetPart(0).m_beads.resize(7);
    EXPECT_FALSE(exporter->WriteRoundWordChart(false, 1));
    EXPECT_TRUE(m_recorder->CallsNamed("add_textflow").empty());

    design.GetPart(0).m_beads.resize(18);
    // A new exporter brings a new recorder, so the failure set on the next line belongs to this
    // second run alone.
    exporter = Make(design);
    m_recorder->FailOn("add_textflow", 20, 2100, "refused");
    // The exception is swallowed on purpose: what counts is the state of the design afterwards,
    // checked below whether or not the call threw.
    try {
        exporter->WriteRoundWordChart(false, 1);
    } catch (const CPdfLibException&) {
    }
    EXPECT_EQ(design.m_kind, KIND_HONEYCOMB);
}

// Rows 1 and 2 of a peyote design share the first header, and later rows have one each. Six rows
// therefore give the header at index 0 and four more for rows 3 to 6, which is the number the loop
// has to find.
TEST_F(PdfWordChart, ClassicChartWritesHeadersAndRowsOfAPeyoteDesign) {
    CPattern design = Peyote(4, 6);
    auto exporter = Make(design);
    m_data.colorCoding = 1, m_data.wordChartStyle = 2, m_data.wordChartColumns = 1;
    ASSERT_TRUE(exporter->WriteClassicWordChart(design.GetPart(0), m_data.wordChartFont));
    const std::vector<std::string> texts = FlowTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], Cp("Строка 1 2, справа налево\n"));
    // Every row ends with its line breaks, so the next header starts a line of its own.
    int headers = 0;
    for (size_t i = 1; i < texts.size(); ++i)
        if (texts[i].find(Cp("Строка")) == 0) {
            ++headers;
            EXPECT_NE(texts[i - 1].find("\n\n"), std::string::npos) << i;
        }
    EXPECT_EQ(headers, 4);
    EXPECT_EQ(m_recorder->CallsNamed("fit_textflow").size(), 1u);
}

// Looks for "fillcolor" in the text pieces themselves, not in the options of the calls: a colour
// command that slipped into the text would be printed as text or change the symbols' colour.
TEST_F(PdfWordChart, SymbolsTakeNoInlineColours) {
    CPattern design = Peyote(4, 6);
    auto exporter = Make(design);
    m_data.colorCoding = 0, m_data.wordChartStyle = 0;
    ASSERT_TRUE(exporter->WriteClassicWordChart(design.GetPart(0), m_data.wordChartFont));
    for (const std::string& text : FlowTexts())
        EXPECT_EQ(text.find("fillcolor"), std::string::npos) << text;
}

// The same chart goes through the real PDF writer and is read back as text. In the hexagon's third
// ring a side has three beads, written as a bracketed pair and a single one: "(2C0), C0", with the
// separator that Make sets.
TEST_F(PdfWordChart, RealDocumentsCarryTheChart) {
    platform::testing::TempFolder folder;
    struct Case {
        const char* name;
        CPattern design;
        int layout;
        const char* text;
    };
    std::vector<Case> cases;
    cases.push_back({"peyote", Peyote(4, 6), 0, "Строка 1 2, справа налево"});
    cases.push_back({"ring text", Rings(24, 3), 1, "3 (2C0), C0"});
    cases.push_back({"ring table", Rings(24, 3), 3, "№ ряда"});
    for (Case& c : cases) {
        // Make is called here for what it does to m_data, which it fills from this design. The
        // document itself is written by the second exporter below, which gets no recorder and so
        // produces a file.
        auto unused = Make(c.design);
        m_data.exportWordChart = 1;
        m_data.exportProperties = m_data.exportDesignImage = m_data.exportColorList = m_data.exportColorMap = 0;
        m_data.colorCoding = 1, m_data.wordChartLayout = c.layout, m_data.skipSingleCount = 1;
        m_data.cornerBrackets = 1, m_data.codeBrackets = 0;
        const std::string target = folder / "chart.pdf";
        CPdfExport exporter(&c.design, &m_data, &m_colors);
        ASSERT_TRUE(exporter.Export(target)) << c.name << exporter.GetErrorText();
        const std::string text = platform::testing::PdfText(target);
        EXPECT_NE(text.find(c.text), std::string::npos) << c.name << ": " << text;
    }
}

// The answers are what fit_textflow returns, in order; fits and pages are the numbers of calls and
// pages these answers should lead to.
struct PlaceCase {
    const char* name;
    std::vector<std::string> answers;
    int columns;
    size_t fits;
    int pages;
};

class PlaceFlow : public PdfWordChart, public ::testing::WithParamInterface<PlaceCase> {};

// A full column sends the flow to the next one, and a full last column to a new page. With three
// columns and three "_boxfull" answers, the fourth fit opens page 2 and ends the flow. However
// many pages there are, the chart gets one bookmark.
TEST_P(PlaceFlow, FillsColumnsThenPages) {
    const PlaceCase& c = GetParam();
    CPattern design = Rings(21, 1);
    auto exporter = Make(design);
    m_data.columnGap = 20;
    for (const std::string& answer : c.answers)
        m_recorder->QueueAnswer("fit_textflow", answer);
    // The flow is made straight on the recorder, so the pouring is tested apart from the chart's
    // text.
    const int flow = m_recorder->add_textflow(-1, "text", "fontsize=10");
    ASSERT_TRUE(exporter->PlaceWordChartFlow(flow, c.columns, "Title", false, nullptr));
    EXPECT_EQ(m_recorder->CallsNamed("fit_textflow").size(), c.fits);
    EXPECT_EQ(static_cast<int>(pdf_test::RecordedPageKinds(*m_recorder).size()), c.pages);
    EXPECT_EQ(m_recorder->CallsNamed("create_bookmark").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Columns, PlaceFlow,
                         ::testing::Values(PlaceCase{"ShortInThree", {"_stop"}, 3, 1, 1},
                                           PlaceCase{"LongInThree", {"_boxfull", "_boxfull", "_boxfull"}, 3, 4, 2},
                                           PlaceCase{"TwoPagesOfOne", {"_nextpage"}, 1, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mode 3 sets the picture at the bottom of the text's page; mode 1 gives it a page of its own,
// which makes two pages. A turned chart also turns the picture, by "orientate=west".
TEST_F(PdfWordChart, PicturesTakeTheirShareOrAPageOfTheirOwn) {
    platform::testing::TempFolder folder;
    const CString path = folder / "p.bmp";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // exporter looks at it. Two letters are enough because the recorder stands in for the library
    // that would decode the picture.
    std::ofstream(path) << "BM";
    CPattern design = Rings(21, 1);
    struct Case {
        int mode;
        bool turned;
        const char* box;
        int pages;
    };
    const double w = CPdfExport::GetPageWidth(), h = CPdfExport::GetPageHeight();
    for (const Case& c : {Case{3, false, "position={center bottom} fitmethod=meet", 1},
                          Case{1, false, "position={center} fitmethod=meet", 2}, Case{1, true, "orientate=west", 2}}) {
        auto exporter = Make(design);
        CWordChartPicture picture;
        picture.m_mode = c.mode;
        picture.m_path = path;
        const int flow = m_recorder->add_textflow(-1, "text", "fontsize=10");
        ASSERT_TRUE(exporter->PlaceWordChartFlow(flow, 1, "Title", c.turned, &picture));
        EXPECT_EQ(static_cast<int>(pdf_test::RecordedPageKinds(*m_recorder).size()), c.pages);
        const auto images = m_recorder->CallsNamed("fit_image");
        ASSERT_EQ(images.size(), 1u);
        EXPECT_NE(images[0].options.find(c.box), std::string::npos) << images[0].options;
        const auto fit = m_recorder->CallsNamed("fit_textflow").at(0);
        if (c.mode == 3) {
            // The first column's top moves down by 30 percent of the page.
            const double top = h - exporter->GetTopBand() - 30 * h / 100;
            EXPECT_NE(fit.args.find(std::to_string(static_cast<int>(top))), std::string::npos) << fit.args;
        }
        // On a turned page the box's width runs along the page height h. The 50 taken off is 5
        // times the page-number size of 10 that Make sets.
        if (c.turned) {
            // The picture box loses 5 and 10 page-number sizes; the page is turned.
            const int boxWidth = static_cast<int>(h - exporter->GetLeftMargin() - exporter->GetRightMargin() - 50);
            EXPECT_NE(images[0].options.find("boxsize={" + std::to_string(boxWidth) + " "), std::string::npos)
                << images[0].options;
            EXPECT_EQ(pdf_test::RecordedPageKinds(*m_recorder), (std::vector<int>{1, 1}));
        }
        (void)w;
    }
}

// Only neighbours with the same colour and the same flag are joined. The six items become colour 1
// twice, colour 1 flagged once, colour 2 flagged twice and colour 1 once; the last stays apart
// from the first although the two are alike.
TEST(PodRows, CompressBeadRunsJoinsEqualColourAndFlag) {
    std::vector<CPodBeadItem> items = {{1, 1, 0}, {1, 1, 0}, {1, 1, 1}, {2, 1, 1}, {2, 1, 1}, {1, 1, 0}};
    CompressBeadRuns(items);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].count, 2);
    EXPECT_EQ(items[1].flag, 1);
    EXPECT_EQ(items[2].count, 2);
    EXPECT_EQ(items[3].colorIndex, 1);
}

// The last two numbers of a run say whether it opens and closes a bracket. Runs 1 and 2 each had a
// bracket of their own and now share one: the first opens it and the second closes it. Run 3 has
// only an unbracketed neighbour left and keeps its own; it is not drawn into the finished pair.
TEST(PodRows, MergeBracketGroupsPairsOneRunGroups) {
    std::vector<CCellRun> runs = {{1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}, {4, 2}};
    MergeBracketGroups(runs);
    EXPECT_EQ(runs, (std::vector<CCellRun>{{1, 1, 1, 0}, {2, 1, 0, 1}, {3, 1, 1, 1}, {4, 2}}));
}

} // namespace
