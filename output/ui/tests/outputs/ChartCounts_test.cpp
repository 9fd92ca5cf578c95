// What a weaver is told to buy and to thread, read back from written documents with pdftotext: for every kind of
// design the wizard makes, the 3D ball, pods of two to four sides and the shipped samples, the beads the word
// chart names of each colour and the legend's count of each colour both equal the beads woven of that colour.
// Woven: every shown bead, and of a star every bead on either face; never the hole of a star, nor the second record
// of a bead two pod sides share (the pod's painting and its chart treat both records as one bead). The legend
// lists what the PDF sheet's colour list hands to the export when the user presses its OK.

#include "output/PdfExport.h"
#include "output/ui/PdfSheet.h"
#include "output/tests/WordChartTestDesigns.h"

#include "design/DesignFile.h"
#include "design/DesignParams.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/PdfData.h"
#include "design/WordChartRows.h"
#include "foundation/Texts.h"
#include "palette/ColorUsageStats.h"
#include "palette/PaletteColor.h"
#include "palette/SymbolSet.h"
#include "panels/PaletteSymbolsModel.h"
#include "panels/tests/PanelsTestSupport.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/testing/Artifacts.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/SettingsStore.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/tests/TestSupport.h"
#include "platform/ui/testing/DialogScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace {

using platform::uitest::CDialogScript;
using Counts = std::map<std::string, int>;

// Five colours with codes of the makers' form, so a code never reads as part of a count.
CColorSet CodedPalette() {
    CColorSet palette;
    const COLORREF colors[] = {RGB(200, 30, 30), RGB(30, 160, 30), RGB(30, 30, 200), RGB(220, 200, 40),
                               RGB(120, 60, 20)};
    for (int i = 0; i < 5; ++i) {
        CPaletteColor color(CRgbColor(colors[i]), FormatString("DB%04d", 101 + 7 * i), 0, i + 1);
        color.m_symbolCode = 'a' + i;
        palette.AddColor(color);
    }
    return palette;
}

// Colours in runs of one, two and three beads, so rows carry counts and groups.
void PaintRuns(CPattern& design) {
    for (int p = 0; p < design.GetPartCount(); ++p) {
        int color = 0, left = 1, length = 1;
        for (CBeadCell& bead : design.GetPart(p).m_beads) {
            for (CBeadSubCell& sub : bead.m_subCells)
                sub.m_colorIndex = color;
            if (--left == 0) {
                color = (color + 1) % 5;
                length = length % 3 + 1;
                left = length;
            }
        }
    }
}

// The beads woven of each colour, by code, from the design's own records.
Counts WovenBeads(const CPattern& design) {
    Counts woven;
    int rays = 0;
    const bool star = design.IsAnyStar(&rays);
    const int sides = design.m_kind == KIND_POD ? design.m_podCellMap.GetSideCount() : 0;
    const int perSide = design.m_ringCount * design.m_ringCount - 2;
    for (int p = 0; p < design.GetPartCount(); ++p) {
        const CDesignPart& part = design.GetPart(p);
        for (int b = 0; b < part.GetBeadCount(); ++b) {
            const CBeadCell& bead = part.GetBead(b);
            if (p == 0 && star) {
                const bool hole = design.IsStar() ? design.m_starCellMap.IsHidden(b)
                                                  : design.m_doubleStarCellMap.IsHidden(b);
                if ((bead.m_side & 3) == 0 || hole)
                    continue;
            }
            // A pod side's first cell, (1 - n, 0), is the bead the side before ends with.
            if (p == 0 && sides > 0 && b % perSide == 0)
                continue;
            for (const CBeadSubCell& sub : bead.m_subCells) {
                if (!star && sub.m_shown == 0)
                    continue;
                if (const CPaletteColor* color = part.m_palette.GetColor(sub.m_colorIndex))
                    ++woven[color->m_mfgCode];
            }
        }
    }
    return woven;
}

std::string Utf8(const CString& text) {
    return platform::Cp1251ToUtf8(text);
}

// The codes the document names, each with the count written with it; `counted` finds one naming.
Counts NamedBeads(const std::string& text, const std::regex& naming) {
    Counts named;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), naming); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        named[m[2].str()] += m[1].matched && m[1].length() > 0 ? std::stoi(m[1].str()) : 1;
    }
    return named;
}

std::string Show(const Counts& counts) {
    std::string text;
    for (const auto& [code, n] : counts)
        text += code + "=" + std::to_string(n) + " ";
    return text;
}

class ChartCounts : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
    }
    void TearDown() override {
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }

    // The document's text with only the legend or only the word chart, colours named by their codes.
    std::string Export(CPattern& design, bool legend, int coding = 1) {
        CPdfData data = design.m_pdfData;
        data.exportWordChart = legend ? 0 : 1;
        data.exportColorList = legend ? 1 : 0;
        data.exportProperties = data.exportDesignImage = data.exportColorMap = 0;
        data.colorCoding = coding;
        data.codeBrackets = 0;
        design.m_starRecord.m_pictureSizeCode = 0;
        design.m_3dBallBlock.m_pictureSizeCode = 0;
        // The legend lists the rows the export sheet hands over when the user presses its OK.
        std::vector<CPaletteColor> colors = SheetColors(design);
        const std::string target = m_folder / (legend ? "legend.pdf" : "chart.pdf");
        CPdfExport exporter(&design, &data, &colors);
        EXPECT_TRUE(exporter.Export(target)) << exporter.GetErrorText();
        return platform::testing::PdfText(target);
    }

    // The colour list of the PDF sheet's data page, as its OK hands it to the export.
    std::vector<CPaletteColor> SheetColors(CPattern& design) {
        const CPdfData before = design.m_pdfData;
        CPdfData& data = design.m_pdfData;
        data.exportColorList = 1;
        data.exportProperties = data.exportDesignImage = data.exportWordChart = data.exportColorMap = 0;
        data.targetFile = platform::FromOsPath(m_folder / "sheet.pdf");
        std::vector<CPaletteColor> colors;
        {
            CDialogScript script;
            script.When(CPdfSheet::IDS_CAPTION).Press(IDOK);
            EXPECT_EQ(RunPdfSheet(design, design.GetPart(0).m_palette, colors, nullptr), IDOK);
        }
        design.m_pdfData = before;
        return colors;
    }

    void Check(CPattern design, const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(design.HasParts());
        const Counts woven = WovenBeads(design);
        ASSERT_FALSE(woven.empty());
        // Flat charts write "2(DB0101)"; double stars "2 DB0101", where a line may end between the count and its
        // code; the other round charts "2DB0101", their row number set apart by a blank.
        const std::string code = "(DB[0-9]{4})";
        const std::regex naming = !design.IsRound()      ? std::regex("([0-9]+)\\(" + code + "\\)")
                                  : design.IsDoubleStar() ? std::regex("(?:([0-9]+)\\s+)?" + code)
                                                          : std::regex("([0-9]*)" + code);
        const Counts charted = NamedBeads(Export(design, false), naming);
        EXPECT_EQ(Show(charted), Show(woven)) << "the chart";
        CheckWalkedRows(design);
        // The legend: each colour's row gives its code, then its count.
        const std::string legend = Export(design, true);
        Counts listed;
        const std::regex row(code + "\\s+([0-9][0-9 ]*)\\n");
        for (auto it = std::sregex_iterator(legend.begin(), legend.end(), row); it != std::sregex_iterator(); ++it) {
            std::string digits = (*it)[2].str();
            std::erase(digits, ' ');
            listed[(*it)[1].str()] += std::stoi(digits);
        }
        EXPECT_EQ(Show(listed), Show(woven)) << "the legend";
        for (size_t i = m_boxesSeen; i < m_boxes.Boxes().size(); ++i)
            ADD_FAILURE() << "message box: " << Utf8(m_boxes.Boxes()[i].text);
        m_boxesSeen = m_boxes.Boxes().size();
    }

    // A bell's and a double star's rows are found by walking the design, and the windows number the same rows: each
    // bead they weave lies in exactly one row (a double star's hole as a skip), in either direction of the bell.
    // Equal counts alone would miss a bead named twice and another of its colour left out.
    static void CheckWalkedRows(const CPattern& design) {
        const CBeadCells& beads = design.GetPart(0).m_beads;
        std::vector<std::vector<std::vector<int>>> walks;
        if (design.m_kind == KIND_BELL) {
            for (const bool rightward : {false, true}) {
                std::vector<std::vector<int>> upper, lower;
                EXPECT_TRUE(design.BuildBellWordChart(upper, lower, rightward));
                upper.insert(upper.end(), lower.begin(), lower.end());
                walks.push_back(std::move(upper));
            }
        } else if (design.IsDoubleStar()) {
            const CStarRayRing ring(design.m_doubleStarCellMap);
            walks.emplace_back();
            for (int square = 0; square < ring.GetRayLength(); ++square)
                for (int row = 0; row < ring.GetRayCount(); ++row)
                    EXPECT_TRUE(ring.GetCell(row, square, walks.back().emplace_back()));
        }
        for (const auto& rows : walks) {
            std::vector<int> named(beads.size(), 0);
            for (const std::vector<int>& row : rows)
                for (int b : row)
                    ++named.at(static_cast<size_t>(b));
            std::string wrong;
            for (size_t b = 0; b < beads.size(); ++b)
                if (named[b] != (design.IsDoubleStar() || beads[b].IsShown() ? 1 : 0))
                    wrong += " " + std::to_string(b) + ":" + std::to_string(named[b]);
            EXPECT_EQ(wrong, "") << "beads named other than once (bead:times)";
        }
    }

    // The chart by symbol as a weaver reads it: digits are a count, the colour is the symbol after them. Each
    // colour of the design must come out with the beads woven of it, which fails as soon as a colour's symbol is a
    // digit (it reads as part of a count, or as a count of its own where a single bead's count is left out).
    void CheckReadBySymbol(CPattern design, const std::string& name) {
        SCOPED_TRACE(name);
        const CColorSet& palette = design.GetPart(0).m_palette;
        Counts woven;
        std::string symbols;
        for (const auto& [code, n] : WovenBeads(design)) {
            const CPaletteColor* color = palette.FindColorByMfg(code.c_str());
            ASSERT_NE(color, nullptr) << code;
            const CString symbol(1, static_cast<char>(color->m_symbolCode));
            woven[Utf8(symbol)] += n;
            if (symbol[0] < '0' || symbol[0] > '9')
                symbols += (symbols.empty() ? "" : "|") +
                           std::regex_replace(Utf8(symbol), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
        }
        ASSERT_FALSE(symbols.empty());
        const std::string symbol = "(" + symbols + ")";
        // Flat rows write "2(A)" or "(A)", round ones "2A" or "A", a group's first run after its bracket.
        const std::regex naming(design.IsRound() ? "([0-9]*)\\(?" + symbol : "([0-9]*)\\(" + symbol + "\\)");
        // The rows alone: section titles and page footers name no bead, and a round row's number stands before it.
        const std::regex notRows("словесное описание|Сторона [0-9]|Страница [0-9]|://|[0-9]{4}$");
        const std::regex rowNumber("^[0-9]+\\.?(?=[ (])");
        std::istringstream lines(Export(design, false, 0));
        std::string rows;
        for (std::string line; std::getline(lines, line);)
            if (!std::regex_search(line, notRows))
                rows += (design.IsRound() ? std::regex_replace(line, rowNumber, "") : line) + "\n";
        const Counts read = NamedBeads(rows, naming);
        EXPECT_EQ(Show(read), Show(woven)) << "the chart read by symbol";
    }

    // The chart by symbol, read as a weaver reads it, where colours carry digit symbols: a count is the digits
    // before a symbol, a digit symbol is read only where the chart sets it apart in quotes. Each colour must come
    // out with the beads woven of it.
    void CheckDigitSymbolsReadApart(CPattern design, const std::string& name) {
        SCOPED_TRACE(name);
        const CColorSet& palette = design.GetPart(0).m_palette;
        Counts woven;
        std::string symbols;
        for (const auto& [code, n] : WovenBeads(design)) {
            const CPaletteColor* color = palette.FindColorByMfg(code.c_str());
            ASSERT_NE(color, nullptr) << code;
            const CString symbol(1, static_cast<char>(color->m_symbolCode));
            woven[Utf8(symbol)] += n;
            const bool digit = symbol[0] >= '0' && symbol[0] <= '9';
            symbols += (symbols.empty() ? "" : "|") +
                       (digit ? "«" + Utf8(symbol) + "»"
                              : std::regex_replace(Utf8(symbol), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)"));
        }
        const std::string symbol = "(" + symbols + ")";
        const std::regex naming(design.IsRound() ? "([0-9]*)\\(?" + symbol : "([0-9]*)\\(" + symbol + "\\)");
        const std::regex notRows("словесное описание|Сторона [0-9]|Страница [0-9]|://|[0-9]{4}$");
        const std::regex rowNumber("^[0-9]+\\.?(?=[ (])");
        std::istringstream lines(Export(design, false, 0));
        // Kept for a look by eye.
        std::error_code ignored;
        std::filesystem::copy_file(m_folder / "chart.pdf",
                                   platform::testing::ArtifactsFolder("pdf") / ("digit-symbols-" + name + ".pdf"),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        std::string rows;
        for (std::string line; std::getline(lines, line);)
            if (!std::regex_search(line, notRows))
                rows += (design.IsRound() ? std::regex_replace(line, rowNumber, "") : line) + "\n";
        Counts read;
        for (auto it = std::sregex_iterator(rows.begin(), rows.end(), naming); it != std::sregex_iterator(); ++it) {
            std::string symbol = (*it)[2].str();
            if (symbol.rfind("«", 0) == 0)
                symbol = symbol.substr(std::string("«").size(), 1);
            read[symbol] += (*it)[1].length() > 0 ? std::stoi((*it)[1].str()) : 1;
        }
        EXPECT_EQ(Show(read), Show(woven)) << "the chart read by symbol";
    }

    platform::HookSet m_hooks;
    platform::uitest::CBoxesOnScreen m_boxes;
    size_t m_boxesSeen = 0;
    platform::testing::TempFolder m_folder;
};

CPattern Coded(CPattern design) {
    design.GetPart(0).m_palette = CodedPalette();
    PaintRuns(design);
    design.RebuildTopologyMaps();
    return design;
}

TEST_F(ChartCounts, EveryKindTheWizardMakes) {
    for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13})
        Check(Coded(wordchart_test::Flat(kind, 9, 6, CodedPalette())), "flat " + std::to_string(kind));
    for (int kind = 21; kind <= 31; ++kind)
        Check(Coded(wordchart_test::Geometric(kind, 4)), "ring " + std::to_string(kind));
    for (int kind = 39; kind <= 51; ++kind)
        Check(Coded(wordchart_test::Geometric(kind, 5)), "star " + std::to_string(kind));
    for (int kind = 110; kind <= 118; ++kind)
        Check(Coded(wordchart_test::Geometric(kind, 4)), "double star " + std::to_string(kind));
    Check(Coded(wordchart_test::Bell(CodedPalette())), "bell");
}

TEST_F(ChartCounts, StarsWithAHole) {
    Check(Coded(wordchart_test::Geometric(40, 7, 2)), "star with a hole");
    Check(Coded(wordchart_test::Geometric(112, 5, 1)), "double star with a hole");
}

// The legend's heading gives the bead size the design was made with, whatever unit its builder lays it out in.
TEST_F(ChartCounts, TheLegendPrintsTheBeadSizeChosen) {
    for (const int kind : {112, 31}) {
        SCOPED_TRACE(kind);
        CPattern design = wordchart_test::Geometric(kind, 7);
        CDesignParams params;
        params.m_kind = kind;
        params.m_ringCount = 7;
        params.m_beadWidth = params.m_beadHeight = 1.6 / 25.4;
        CFillSpec fill;
        fill.m_effect = 1;
        ASSERT_TRUE(design.CreateFromParams(params, design.GetPart(0).m_palette, fill));
        design = Coded(std::move(design));
        const std::string legend = Export(design, true);
        std::smatch size;
        ASSERT_TRUE(std::regex_search(legend, size, std::regex("\\(([0-9.]+) x ([0-9.]+) мм\\)"))) << legend;
        EXPECT_EQ(size[2].str(), "1.60");
        if (kind == 31) {
            EXPECT_EQ(size[1].str(), "1.60");
        }
    }
}

TEST_F(ChartCounts, PodsOfTwoToFourSides) {
    for (int sides : {2, 3, 4})
        Check(Coded(wordchart_test::Geometric(KIND_POD, 5, 0, sides)), "pod of " + std::to_string(sides));
}

TEST_F(ChartCounts, TheBall) {
    CPattern triangle = wordchart_test::Geometric(KIND_PEYOTE_TRIANGLE, 3);
    CPattern ball;
    ASSERT_TRUE(triangle.Build3dBall(0.01, 0.02, 0.005, ball));
    Check(Coded(ball), "ball");
}

TEST_F(ChartCounts, TheSamples) {
    int samples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(STITCHORA_BIN_DIR "/Design/Samples")) {
        CPattern design;
        CDesignLoadResult result;
        ASSERT_TRUE(LoadDesignFromFile(platform::Utf8ToCp1251(entry.path().string()), design, CSymbolSet(), result));
        // The samples' own colours, named by their makers' codes.
        Check(std::move(design), entry.path().stem().string());
        ++samples;
    }
    EXPECT_EQ(samples, 11);
}

// A colour painted after the design was made keeps the symbol it was given then, as the pencil leaves it: each
// shipped sample, and a design of every other kind whose word chart has its own builder, in the Delica palette
// and given its symbols by use as the wizard's finish gives them, gets thirty more colours of that palette on its
// beads. Its chart by symbol still reads back to the beads woven of every colour.
TEST_F(ChartCounts, ColoursPaintedLaterReadBackBySymbol) {
    std::vector<std::pair<std::string, CPattern>> designs;
    for (const auto& entry : std::filesystem::directory_iterator(STITCHORA_BIN_DIR "/Design/Samples")) {
        CPattern design;
        CDesignLoadResult result;
        ASSERT_TRUE(LoadDesignFromFile(platform::Utf8ToCp1251(entry.path().string()), design, CSymbolSet(), result));
        designs.emplace_back(entry.path().stem().string(), std::move(design));
    }
    ASSERT_EQ(designs.size(), 11u);
    const CColorSet delica = designs.front().second.GetPart(0).m_palette;
    const auto made = [&delica](CPattern design) {
        design.GetPart(0).m_palette = delica;
        for (CDesignPart& part : design.m_parts)
            for (CBeadCell& bead : part.m_beads)
                for (CBeadSubCell& sub : bead.m_subCells)
                    sub.m_colorIndex = 0;
        design.GetPart(0).m_palette.AssignSymbolsByUsage(design, 0);
        return design;
    };
    designs.emplace_back("loom", made(wordchart_test::Flat(KIND_LOOM, 12, 9, delica)));
    designs.emplace_back("brick", made(wordchart_test::Flat(KIND_BRICK, 12, 9, delica)));
    designs.emplace_back("sacred peyote", made(wordchart_test::Flat(KIND_SACRED_PEYOTE, 12, 9, delica)));
    designs.emplace_back("twisted square", made(wordchart_test::Geometric(KIND_TWISTED_SQUARE, 8)));
    designs.emplace_back("honeycomb", made(wordchart_test::Geometric(KIND_HONEYCOMB, 6)));
    designs.emplace_back("double star", made(wordchart_test::Geometric(112, 6)));
    designs.emplace_back("pod", made(wordchart_test::Geometric(KIND_POD, 7, 0, 3)));
    {
        CPattern triangle = wordchart_test::Geometric(KIND_PEYOTE_TRIANGLE, 8);
        CPattern ball;
        ASSERT_TRUE(triangle.Build3dBall(0.01, 0.02, 0.005, ball));
        designs.emplace_back("ball", made(std::move(ball)));
    }
    for (auto& [name, design] : designs) {
        CColorSet& palette = design.GetPart(0).m_palette;
        CColorUsageStats stats(design);
        ASSERT_TRUE(palette.CountDesignUsage(stats)) << name;
        std::vector<int> later;
        for (int i = 0; i < palette.GetColorCount() && later.size() < 30; ++i)
            if (palette.GetColor(i)->m_count == 0)
                later.push_back(i);
        // Every seventh bead, the new colours in turn.
        CBeadCells& beads = design.GetPart(0).m_beads;
        for (size_t b = 0, k = 0; b < beads.size(); b += 7, ++k)
            for (CBeadSubCell& sub : beads[b].m_subCells)
                sub.m_colorIndex = later[k % later.size()];
        CheckReadBySymbol(std::move(design), name);
    }
}

// Digits given by hand on the symbols sheet, as "4" for a colour of the shipped "Жучок", stay in the design and in
// the file it is saved to, and the charts of every kind set them apart from the counts: each shipped sample (peyote,
// triangle, polygons, stars, the star with a hole, the bell) and a design of each other kind whose chart has a
// writer of its own, its colours given "1".."9" and "0" in turn, saved, opened again and read back by symbol.
TEST_F(ChartCounts, DigitSymbolsGivenByHandReadApartFromCounts) {
    std::vector<std::pair<std::string, CPattern>> designs;
    for (const auto& entry : std::filesystem::directory_iterator(STITCHORA_BIN_DIR "/Design/Samples")) {
        CPattern design;
        CDesignLoadResult result;
        ASSERT_TRUE(LoadDesignFromFile(platform::Utf8ToCp1251(entry.path().string()), design, CSymbolSet(), result));
        designs.emplace_back(entry.path().stem().string(), std::move(design));
    }
    ASSERT_EQ(designs.size(), 11u);
    designs.emplace_back("loom", Coded(wordchart_test::Flat(KIND_LOOM, 9, 6, CodedPalette())));
    designs.emplace_back("brick", Coded(wordchart_test::Flat(KIND_BRICK, 9, 6, CodedPalette())));
    designs.emplace_back("sacred peyote", Coded(wordchart_test::Flat(KIND_SACRED_PEYOTE, 9, 6, CodedPalette())));
    designs.emplace_back("honeycomb", Coded(wordchart_test::Geometric(KIND_HONEYCOMB, 4)));
    designs.emplace_back("double star", Coded(wordchart_test::Geometric(112, 4)));
    designs.emplace_back("pod", Coded(wordchart_test::Geometric(KIND_POD, 5, 0, 3)));
    {
        CPattern triangle = wordchart_test::Geometric(KIND_PEYOTE_TRIANGLE, 3);
        CPattern ball;
        ASSERT_TRUE(triangle.Build3dBall(0.01, 0.02, 0.005, ball));
        designs.emplace_back("ball", Coded(ball));
    }
    for (auto& [name, design] : designs) {
        SCOPED_TRACE(name);
        panels_test::FakeHost host;
        host.design = std::move(design);
        host.design.UpdateColorCounts(0);
        bool manyColours = true;
        CPaletteSymbolsModel sheet(host, manyColours);
        std::map<std::string, int> given;
        const std::vector<int> used = GetUsedSymbolRows(sheet.GetCurPartColorSet());
        ASSERT_FALSE(used.empty());
        for (size_t k = 0; k < used.size() && k < 10; ++k) {
            const CString mfg = sheet.GetCurPartColorSet().GetColor(used[k])->m_mfgCode;
            const char digit = static_cast<char>('0' + (k + 1) % 10);
            ASSERT_TRUE(sheet.SetSymbolForMfg(mfg, CString(1, digit)));
            given[Utf8(mfg)] = digit;
        }
        sheet.OnOK();
        // The file keeps the symbols as given; the charts are made from the design opened from it.
        const CString path = platform::FromOsPath(m_folder / "digits.wvd");
        CDesignSaveResult saved;
        ASSERT_TRUE(WriteDesignFile(host.design, path, nullptr, saved));
        std::error_code ignored;
        std::filesystem::copy_file(m_folder / "digits.wvd",
                                   platform::testing::ArtifactsFolder("designs") / ("digit-symbols-" + name + ".wvd"),
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        CPattern opened;
        CDesignLoadResult loaded;
        ASSERT_TRUE(LoadDesignFromFile(path, opened, CSymbolSet(), loaded));
        for (const auto& [mfg, digit] : given) {
            const CPaletteColor* color = opened.GetPart(0).m_palette.FindColorByMfg(platform::Utf8ToCp1251(mfg));
            ASSERT_NE(color, nullptr) << mfg;
            EXPECT_EQ(color->m_symbolCode, digit) << mfg;
        }
        CheckDigitSymbolsReadApart(std::move(opened), name);
    }
}

} // namespace
