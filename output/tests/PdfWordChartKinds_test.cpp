// The word chart of every kind of design the wizard makes, written as a real document and read back by the
// outside readers (qpdf, pdffonts, pdftotext), and counted on the recording writer: every bead of the design
// once, rows in their order.

#include "output/PdfExport.h"

#include "output/DoubleStarChart.h"
#include "output/tests/WordChartTestDesigns.h"

#include "design/BellTemplate.h"
#include "design/DesignParams.h"
#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PdfData.h"
#include "design/PodSideWalker.h"
#include "design/WordChartRows.h"
#include "palette/PaletteColor.h"
#include "platform/CodePage.h"
#include "platform/testing/MessageBoxRecorder.h"
#include "platform/SettingsStore.h"
#include "platform/testing/PdfRecorder.h"
#include "platform/testing/Artifacts.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::pdf::PdfRecorder;

// Four colours, symbols a..d, codes C0..C3.
CColorSet KindsPalette() {
    CColorSet palette;
    const COLORREF colors[] = {RGB(200, 30, 30), RGB(30, 160, 30), RGB(30, 30, 200), RGB(220, 200, 40)};
    for (int i = 0; i < 4; ++i) {
        CPaletteColor color(CRgbColor(colors[i]), "C" + std::to_string(i), 0, i + 1);
        color.m_symbolCode = 'a' + i;
        palette.AddColor(color);
    }
    return palette;
}

// Colours by bead index in runs of one, two and three beads, so rows carry counts and groups.
void PaintRuns(CPattern& design) {
    for (int p = 0; p < design.GetPartCount(); ++p) {
        CBeadCells& beads = design.GetPart(p).m_beads;
        int color = 0, left = 1, length = 1;
        for (CBeadCell& bead : beads) {
            for (CBeadSubCell& sub : bead.m_subCells)
                sub.m_colorIndex = color;
            if (--left == 0) {
                color = (color + 1) % 4;
                length = length % 3 + 1;
                left = length;
            }
        }
    }
}

CPattern Flat(int kind) {
    return wordchart_test::Flat(kind, 12, 8, KindsPalette());
}

CPattern Round(int kind, int rings, int podSides = 0) {
    CPattern design = wordchart_test::Geometric(kind, rings, 0, podSides);
    design.GetPart(0).m_palette = KindsPalette();
    return design;
}

CPattern Bell() {
    return wordchart_test::Bell(KindsPalette());
}

CPattern Ball() {
    CPattern triangle = Round(KIND_PEYOTE_TRIANGLE, 3);
    CPattern ball;
    EXPECT_TRUE(triangle.Build3dBall(0.01, 0.02, 0.005, ball));
    return ball;
}

struct Kind {
    std::string name;
    CPattern (*make)();
};

void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

template <int K> CPattern FlatOf() {
    return Flat(K);
}
template <int K, int R> CPattern RoundOf() {
    return Round(K, R);
}
CPattern Pod() {
    return Round(KIND_POD, 4, 3);
}

const Kind kKinds[] = {
    {"loom", FlatOf<0>},
    {"peyote-1", FlatOf<1>},
    {"peyote-2", FlatOf<2>},
    {"peyote-3", FlatOf<3>},
    {"peyote-4", FlatOf<4>},
    {"peyote-5", FlatOf<5>},
    {"peyote-6", FlatOf<6>},
    {"peyote-7", FlatOf<7>},
    {"peyote-8", FlatOf<8>},
    {"peyote-9", FlatOf<9>},
    {"brick-10", FlatOf<10>},
    {"brick-12", FlatOf<12>},
    {"sacred-peyote", FlatOf<13>},
    {"polygon-3", RoundOf<21, 4>},
    {"polygon-4", RoundOf<22, 4>},
    {"polygon-5", RoundOf<23, 4>},
    {"polygon-6", RoundOf<24, 4>},
    {"polygon-7", RoundOf<25, 4>},
    {"polygon-8", RoundOf<26, 4>},
    {"polygon-9", RoundOf<27, 4>},
    {"polygon-10", RoundOf<28, 4>},
    {"polygon-11", RoundOf<29, 4>},
    {"polygon-12", RoundOf<30, 4>},
    {"honeycomb", RoundOf<31, 4>},
    {"star-4", RoundOf<39, 5>},
    {"star-5", RoundOf<40, 5>},
    {"star-16", RoundOf<51, 5>},
    {"double-star-8", RoundOf<110, 4>},
    {"double-star-10", RoundOf<112, 4>},
    {"double-star-16", RoundOf<118, 4>},
    {"ball", Ball},
    {"pod", Pod},
    {"bell", Bell},
};

class WordChartKindsTest : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    // Chart and legend, colours named by their codes, every count written, no brackets round the codes.
    static void ChartSettings(CPattern& design, CPdfData& data) {
        data = design.m_pdfData;
        data.exportWordChart = data.exportColorList = 1;
        data.exportProperties = data.exportDesignImage = data.exportColorMap = 0;
        data.colorCoding = 1;
        data.skipSingleCount = 0;
        data.codeBrackets = 0;
        data.wordChartLayout = 0;
        design.m_starRecord.m_pictureSizeCode = 0;
        design.m_3dBallBlock.m_pictureSizeCode = 0;
    }

    platform::HookSet m_hooks;
    platform::CMessageBoxRecorder m_boxes;
};

class WordChartOfEveryKind : public WordChartKindsTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(WordChartOfEveryKind, WritesAReadableDocument) {
    const Kind& kind = GetParam();
    CPattern design = kind.make();
    ASSERT_TRUE(design.HasParts()) << kind.name;
    PaintRuns(design);
    CPdfData data;
    ChartSettings(design, data);
    data.colorCoding = 0; // symbols: the chart mixes the text font and the symbol font
    data.symbolStyle = 2;
    std::vector<CPaletteColor> colors;
    for (int i = 0; i < design.GetPart(0).m_palette.GetColorCount(); ++i)
        colors.push_back(*design.GetPart(0).m_palette.GetColor(i));
    const std::string target =
        (platform::testing::ArtifactsFolder("pdf") / ("wordchart-" + kind.name + ".pdf")).string();
    CPdfExport exporter(&design, &data, &colors);
    ASSERT_TRUE(exporter.Export(target)) << kind.name << ": " << exporter.GetErrorText();

    int code = -1;
    const std::string check = platform::testing::RunTool({"qpdf", "--check", target}, &code);
    EXPECT_EQ(code, 0) << check;
    const auto info = platform::testing::PdfInfo(target);
    ASSERT_TRUE(info.count("Pages")) << kind.name;
    EXPECT_GE(std::stoi(info.at("Pages")), 2) << "the legend and at least one chart page";
    const auto fonts = platform::testing::PdfFontsEmbedded(target);
    EXPECT_FALSE(fonts.empty());
    for (const auto& [name, embedded] : fonts)
        EXPECT_TRUE(embedded) << "not embedded: " << name;
    const std::string text = platform::testing::PdfText(target);
    // The chart's title in readable Russian: a pod's charts are titled by their sides.
    const char* title = kind.name == "pod" ? "Сторона 1 по часам" : "словесное описание";
    EXPECT_NE(text.find(title), std::string::npos) << kind.name << ": " << text.substr(0, 600);
    EXPECT_EQ(text.find("Ã"), std::string::npos) << "mojibake";
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

// The beads the chart names: on the recording writer, every piece that is a colour code, with the count piece
// written just before it (no count piece: one bead).
int CountedBeads(const PdfRecorder& recorder) {
    std::vector<std::string> pieces;
    for (const auto& c : recorder.CallsNamed("add_textflow")) {
        const size_t a = c.args.find('|');
        const size_t b = c.args.find('|', a + 1);
        pieces.push_back(c.args.substr(a + 1, b - a - 1));
    }
    const std::regex code("^ ?C[0-9]$"), count("^ ?([0-9]+) ?$");
    int beads = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!std::regex_match(pieces[i], code))
            continue;
        std::smatch m;
        if (i > 0 && std::regex_match(pieces[i - 1], m, count))
            beads += std::stoi(m[1]);
        else
            beads += 1;
    }
    return beads;
}

int ShownBeads(const CPattern& design) {
    int n = 0;
    for (const CBeadCell& bead : design.GetPart(0).m_beads)
        n += bead.IsShown() ? 1 : 0;
    return n;
}

TEST_P(WordChartOfEveryKind, CountsEveryBeadOnce) {
    const Kind& kind = GetParam();
    CPattern design = kind.make();
    if (!design.IsRound())
        GTEST_SKIP() << "flat charts are counted by their own tests";
    PaintRuns(design);
    CPdfData data;
    ChartSettings(design, data);
    int expected = ShownBeads(design);
    if (design.IsDoubleStar()) {
        // Each ray's rings, hidden beads left out.
        expected = 0;
        int rays = 0;
        design.IsDoubleStar(&rays);
        const CStarRayRing rings(design.m_doubleStarCellMap);
        for (int r = 0; r < rays; ++r)
            for (int k = 0; k < design.m_ringCount; ++k) {
                std::vector<int> colors;
                ASSERT_TRUE(rings.GetCellIndices(k, r, design.GetPart(0).m_beads, colors));
                for (int c : colors)
                    expected += c >= 0 ? 1 : 0;
            }
    }
    int rays = 0;
    if (design.IsStar(&rays)) {
        // Square by square, each the ray's beads in a square of its own; the squares share their edges, so the
        // star's beads count once per square that holds them. Both faces count, as the writer shows them.
        CPattern both = design;
        both.SetVisibleStarSide(2);
        CPattern square;
        int rings = 0;
        ASSERT_TRUE(both.MakeStarSquare(square, rings, 1.0, 1.0));
        expected = 0;
        for (int r = 0; r < rays; ++r) {
            ASSERT_TRUE(both.ExtractStarRay(square, r));
            expected += ShownBeads(square);
        }
    }
    if (design.m_kind == KIND_POD) {
        // The beads the side walks list, each of them once over all sides.
        const CPodSideWalker walker(design);
        std::set<int> beads;
        expected = 0;
        for (int side = 0; side < design.m_podCellMap.GetSideCount(); ++side) {
            std::vector<CPodSideWalker::Row> rows;
            ASSERT_TRUE(walker.WalkSide(side, rows));
            for (const auto& row : rows)
                for (const auto& item : row) {
                    EXPECT_TRUE(beads.insert(item.bead).second) << "bead " << item.bead << " walked twice";
                    ++expected;
                }
        }
    }
    // Named by codes; then by symbols from a palette that has none, where each colour falls back to its code
    // (a zero symbol once ended every row at its first colour).
    for (const bool symbols : {false, true}) {
        if (symbols) {
            data.colorCoding = 0;
            for (int i = 0; i < design.GetPart(0).m_palette.GetColorCount(); ++i)
                design.GetPart(0).m_palette.GetColor(i)->m_symbolCode = 0;
        }
        auto recorder = std::make_unique<PdfRecorder>();
        PdfRecorder* calls = recorder.get();
        std::vector<CPaletteColor> colors;
        CPdfExport exporter(&design, &data, &colors, std::move(recorder));
        ASSERT_TRUE(exporter.WriteRoundWordChart(false, 2)) << kind.name << " symbols " << symbols;
        EXPECT_EQ(CountedBeads(*calls), expected) << kind.name << " symbols " << symbols;
        for (const auto& c : calls->CallsNamed("add_textflow"))
            EXPECT_EQ(c.args.find('\0'), std::string::npos) << "a zero byte in " << kind.name;
    }
}

// A flat chart by symbols from a palette without symbols: every row carries all of its colours.
TEST_F(WordChartKindsTest, FlatChartOfAPaletteWithoutSymbolsNamesEveryColour) {
    CPattern design = Flat(1);
    PaintRuns(design);
    for (int i = 0; i < design.GetPart(0).m_palette.GetColorCount(); ++i)
        design.GetPart(0).m_palette.GetColor(i)->m_symbolCode = 0;
    CPdfData data;
    ChartSettings(design, data);
    data.colorCoding = 0;
    data.exportColorList = 0;
    std::vector<CPaletteColor> colors;
    platform::testing::TempFolder folder;
    const std::string target = folder / "flat.pdf";
    CPdfExport exporter(&design, &data, &colors);
    ASSERT_TRUE(exporter.Export(target)) << exporter.GetErrorText();
    const std::string text = platform::testing::PdfText(target);
    for (const char* code : {"C0", "C1", "C2", "C3"})
        EXPECT_NE(text.find(code), std::string::npos) << code << "\n" << text;
}

// The groups of a double star's rows: the first four colours of a segment in brackets, then pair by pair.
TEST(DoubleStarGroups, SegmentsHalvesAndQuarters) {
    using G = CChartGroup;
    using I = CChartItem;
    // a a b b c c d e -> (2a2b), 2c, de
    EXPECT_EQ(GroupRowSegment({0, 0, 1, 1, 2, 2, 3, 4}),
              (std::vector<G>{{I(0, 2, true, false), I(1, 2, false, true)}, {I(2, 2)}, {I(3, 1), I(4, 1)}}));
    EXPECT_EQ(GroupRowSegment({0, 0, 1, 1}), (std::vector<G>{{I(0, 2, true, false), I(1, 2, false, true)}}));
    EXPECT_TRUE(GroupRowSegment({0, 1, 2}).empty()) << "fewer than four";
    EXPECT_TRUE(GroupRowSegment({0, 1, 2, 3, 4}).empty()) << "an odd number after the four";
    std::vector<int> part;
    EXPECT_TRUE(TakeHalf({1, 2, 3, 4}, 1, part));
    EXPECT_EQ(part, (std::vector<int>{3, 4}));
    EXPECT_FALSE(TakeHalf({1, 2, 3}, 0, part));
    EXPECT_TRUE(TakeQuarter({1, 2, 3, 4, 5, 6, 7, 8}, 3, part));
    EXPECT_EQ(part, (std::vector<int>{7, 8}));
    EXPECT_FALSE(TakeQuarter({1, 2, 3, 4, 5, 6}, 0, part));
}

TEST(DoubleStarGroups, LastRowSidesSkipRoundTheCorners) {
    using G = CChartGroup;
    using I = CChartItem;
    // Three rings: 4 * 3 - 5 = 7 colours, one pair per long side.
    const std::vector<int> last = {0, 1, 1, 2, 3, 3, 4};
    EXPECT_EQ(GroupLastRowSide(last, 3, 0), (std::vector<G>{{I(-1, 3, true, false), I(0, 1, false, true)}, {I(1, 2)}}));
    EXPECT_EQ(GroupLastRowSide(last, 3, 1), (std::vector<G>{{I(-1, 4, true, true), I(-2, 1)}}));
    EXPECT_EQ(GroupLastRowSide(last, 3, 2), (std::vector<G>{{I(-1, 3, true, false), I(2, 1, false, true)}, {I(3, 2)}}));
    EXPECT_EQ(GroupLastRowSide(last, 3, 3),
              (std::vector<G>{{I(-1, 3, true, false), I(4, 1, false, true)}, {I(-2, 1)}}));
    EXPECT_TRUE(GroupLastRowSide({0, 1, 2}, 3, 0).empty()) << "a row of another length";
}

INSTANTIATE_TEST_SUITE_P(Kinds, WordChartOfEveryKind, ::testing::ValuesIn(kKinds), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-')
            c = '_';
    return name;
});

} // namespace
