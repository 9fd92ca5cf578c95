// The data the build puts into the program folder beside the programs: the Delica palettes read back as the
// programs read them, every sample design and bell template loaded and the samples drawn into
// <build>/artifacts/content/ for a look by eye, and the manuals' RTF. Also the bead list's reader and the manual
// converter on small inputs.
#include "design/BellTemplate.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/tests/DesignTestSupport.h"
#include "imaging/Image.h"
#include "imaging/ImageType.h"
#include "palette/ColorSet.h"
#include "palette/SymbolSet.h"
#include "platform/CodePage.h"
#include "platform/testing/Artifacts.h"
#include "programs/content/ContentManual.h"
#include "programs/content/ContentPalettes.h"
#include "setup/SetupTexts.h"
#include "view/ExportRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path kProgramFolder(STITCHORA_BIN_DIR);

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

CString Cp(const fs::path& path) {
    return platform::Utf8ToCp1251(path.string());
}

class ShippedContent : public design_test::WithStore {};

TEST_F(ShippedContent, TheDelicaPalettesReadBackWithEveryColouredBead) {
    for (const char* name : {"Delica", "Miyuki Delica 11"}) {
        CColorSet palette;
        CString error;
        ASSERT_TRUE(palette.ReadPaletteFile(Cp(kProgramFolder / "Palettes/Bead" / (std::string(name) + ".bpl")), error))
            << name << ": " << platform::Cp1251ToUtf8(error);
        // 1,104 beads in the list, one without a colour.
        ASSERT_EQ(palette.GetColorCount(), 1103) << name;
        const CPaletteColor* first = palette.GetColor(0);
        EXPECT_EQ(first->m_mfgCode, "DB0001");
        EXPECT_EQ(first->m_nick, "Gunmetal");
        EXPECT_EQ(first->GetColorRef(), RGB(0x1b, 0x1d, 0x25));
        EXPECT_EQ(first->m_paletteName, name);
        int shape = -1;
        EXPECT_TRUE(palette.GetCommonBeadShape(shape));
        EXPECT_EQ(shape, kDelicaShapeByte);
        EXPECT_EQ(palette.FindColorIndexByMfg("DB0271"), -1);
        EXPECT_EQ(palette.GetColor(palette.GetColorCount() - 1)->m_mfgCode, "DB2104");
    }
}

struct SampleCase {
    const char* title;
    int kind; // -1: any flat peyote kind
    int columns, rows; // the bead counts across and down the saved size gives
};

const SampleCase kSamples[] = {{"Треугольник мозаики", KIND_PEYOTE_TRIANGLE, 32, 28},
                               {"Снежинки", -1, 44, 56},
                               {"Семиугольник", 25, 62, 61},
                               {"Снежная королева", 24, 63, 56},
                               {"OM", -1, 56, 64},
                               {"Женщина в шляпке", -1, 48, 60},
                               {"Будда", -1, 44, 58},
                               {"Солнце как 6-ти конечная звезда", 41, 27, 36},
                               {"Жучок", -1, 40, 48},
                               {"Новогодний колокольчик от Ортинеллы", KIND_BELL, 90, 32},
                               {"Звезда с отверстием", 40, 26, 37}};

TEST_F(ShippedContent, EverySampleOpensInItsTopologyWithAPicture) {
    const fs::path artifacts = platform::testing::ArtifactsFolder("content");
    for (const SampleCase& sample : kSamples) {
        const fs::path path = kProgramFolder / "Design/Samples" / (std::string(sample.title) + ".wvd");
        CPattern design;
        CSymbolSet symbols;
        CDesignLoadResult result;
        ASSERT_TRUE(LoadDesignFromFile(Cp(path), design, symbols, result)) << sample.title;
        if (sample.kind < 0)
            EXPECT_TRUE(IsPeyoteKind(design.m_kind)) << sample.title << " " << design.m_kind;
        else
            EXPECT_EQ(design.m_kind, sample.kind) << sample.title;
        EXPECT_EQ(platform::Cp1251ToUtf8(design.m_name), sample.title);
        EXPECT_GT(design.GetShownBeadCount(), 150) << sample.title;
        // A picture, not one fill colour: several Delicas, none of them on nearly every bead.
        std::map<int, int> uses;
        for (const CBeadCell& bead : design.GetPart(0).m_beads)
            if (bead.IsShown())
                ++uses[bead.GetColorIndex()];
        EXPECT_GE(uses.size(), 4u) << sample.title;
        for (const auto& [index, count] : uses)
            EXPECT_LT(count, design.GetShownBeadCount() * 9 / 10) << sample.title << " colour " << index;

        double width = 0, height = 0;
        design.GetPhysicalSize(width, height);
        const CSize size(800, static_cast<int>(std::lround(800 * height / width)));
        std::unique_ptr<CBitmap> bitmap;
        ASSERT_TRUE(CreateScaledPatternBitmap(nullptr, design, size, 4, bitmap, RGB(255, 255, 255), nullptr, nullptr,
                                              nullptr, false, 1))
            << sample.title;
        CImage picture(bitmap.get());
        EXPECT_TRUE(picture.SaveAs(Cp(artifacts / (std::string(sample.title) + ".png")), ImageTypeCode::Png));
    }
}

// The bead counts come from the saved physical size and bead size: a change in how they are counted must not
// move a saved design's beads to other rows and columns.
TEST_F(ShippedContent, EverySampleKeepsTheBeadCountsOfItsSavedSize) {
    for (const SampleCase& sample : kSamples) {
        CPattern design;
        CSymbolSet symbols;
        CDesignLoadResult result;
        ASSERT_TRUE(LoadDesignFromFile(Cp(kProgramFolder / "Design/Samples" / (std::string(sample.title) + ".wvd")),
                                       design, symbols, result))
            << sample.title;
        EXPECT_EQ(design.GetColumnCount(), sample.columns) << sample.title;
        EXPECT_EQ(design.GetRowCount(), sample.rows) << sample.title;
    }
}

TEST_F(ShippedContent, TheBellTemplatesLoadWithTheirSizesAndShapedEdges) {
    for (const auto& [name, columns, top] : {std::tuple{"18_x_24", 18, 24}, std::tuple{"23_x_31", 23, 31}}) {
        CBellTemplate bell;
        ASSERT_TRUE(bell.LoadFile(Cp(kProgramFolder / "3dBellTemplate" / (std::string(name) + ".belltpl")))) << name;
        EXPECT_EQ(bell.m_columns, columns);
        EXPECT_EQ(bell.m_topRows, top);
        EXPECT_GT(bell.m_middleRows, 0);
        EXPECT_GT(bell.m_bottomRows, 0);
        ASSERT_EQ(bell.m_topEdge.size(), static_cast<size_t>(columns));
        // The outer columns are shortened, the middle one keeps its full height.
        EXPECT_GT(bell.m_topEdge.front(), 0) << name;
        EXPECT_EQ(bell.m_topEdge[columns / 2], -1) << name;
        EXPECT_GT(bell.m_bottomEdge.front(), 0) << name;
    }
    EXPECT_TRUE(m_boxes.Boxes().empty()); // a damaged template would have asked to be deleted
}

TEST_F(ShippedContent, TheManualsAreRussianRtfDocuments) {
    for (const char* manual : {"stitchora_ru.doc", "tintarium_ru.doc"}) {
        const std::string rtf = ReadText(kProgramFolder / "DOC" / manual);
        EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u) << manual;
        EXPECT_EQ(rtf.back(), '\n');
        EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '{'), std::count(rtf.begin(), rtf.end(), '}')) << manual;
        // Read as the set-up reads its agreement: Russian text, the menu item both manuals explain among it, and no
        // picture data leaking into the text.
        std::string text;
        for (const RtfRun& run : ReadRtf(std::span(reinterpret_cast<const BYTE*>(rtf.data()), rtf.size())))
            text += run.text;
        EXPECT_NE(text.find("«Описание программы»"), std::string::npos) << manual;
        EXPECT_EQ(text.find("89504e47"), std::string::npos) << manual;
    }
}

TEST(ContentSources, TheBeadListReaderNamesTheBadLine) {
    const fs::path folder = fs::temp_directory_path() / ("stitchora-content-" + std::to_string(getpid()));
    fs::create_directories(folder);
    struct Case {
        const char* list;
        bool ok;
        const char* error; // the part the message must hold
        int colours;
    };
    const Case cases[] = {
        {"code\tname\tcolour\nDB1\tRed\t#ff0000\nDB2\t\t\nDB3\t\t#00FF00\n", true, "", 2},
        {"code\tname\tcolour\nDB1\tRed\t#ff0000\nDB2\tBlue\n", false, "line 3", 0},
        {"code\tname\tcolour\nDB1\tRed\t#ff00zz\n", false, "line 2: bad colour", 0},
        {"code\tname\tcolour\n", false, "no bead", 0},
    };
    for (const Case& c : cases) {
        const fs::path list = folder / "list.tsv";
        std::ofstream(list, std::ios::binary) << c.list;
        CColorSet palette;
        CString error;
        EXPECT_EQ(ReadDelicaList(Cp(list), "Delica", palette, error), c.ok) << c.list;
        EXPECT_NE(error.find(c.error), CString::npos) << platform::Cp1251ToUtf8(error);
        if (c.ok) {
            ASSERT_EQ(palette.GetColorCount(), c.colours);
            EXPECT_EQ(palette.GetColor(1)->GetColorRef(), RGB(0, 255, 0));
            EXPECT_EQ(palette.GetColor(1)->m_index, 2);
        }
    }
    fs::remove_all(folder);
}

TEST(ContentSources, TheManualTextBecomesRtf) {
    std::string rtf, error;
    ASSERT_TRUE(ConvertManualToRtf("# Заголовок {1}\n\nПервая строка\nвторая строка.\n- пункт \\ один\n", ".", rtf, error));
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    // Cyrillic letters as Unicode with their cp1251 byte; braces and backslashes escaped; lines joined.
    EXPECT_NE(rtf.find("\\u1047\\'c7"), std::string::npos);
    EXPECT_NE(rtf.find("\\{1\\}"), std::string::npos);
    EXPECT_NE(rtf.find("\\'e0 \\u1074\\'e2"), std::string::npos); // "строка" and "вторая" joined by a blank
    EXPECT_NE(rtf.find(" \\\\ "), std::string::npos);
    EXPECT_NE(rtf.find("\\u8226"), std::string::npos); // the list item's bullet

    EXPECT_FALSE(ConvertManualToRtf("![missing.png]\n", ".", rtf, error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
}

} // namespace
