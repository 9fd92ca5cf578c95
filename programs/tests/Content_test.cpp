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
#include "platform/Files.h"
#include "platform/testing/Artifacts.h"
#include "platform/testing/PdfReadBack.h"
#include "platform/tests/TestSupport.h"
#include "programs/content/ContentManual.h"
#include "programs/content/ContentPalettes.h"
#include "setup/SetupTexts.h"
#include "view/ExportRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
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

// Runs of blanks and line breaks as one blank, none at either end.
std::string Squeezed(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t';
        if (blank && (out.empty() || out.back() == ' '))
            continue;
        out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// unrtf's HTML as text: tags dropped, character references resolved (the named ones of code page 1251's
// punctuation; another name stays as it is, so a check on it fails visibly).
std::string HtmlText(const std::string& html) {
    static const std::map<std::string, char32_t> kNames = {
        {"amp", '&'},       {"lt", '<'},       {"gt", '>'},       {"quot", '"'},     {"nbsp", ' '},
        {"laquo", 0xAB},    {"raquo", 0xBB},   {"mdash", 0x2014}, {"ndash", 0x2013}, {"bull", 0x2022},
        {"hellip", 0x2026}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"bdquo", 0x201E}, {"lsquo", 0x2018},
        {"rsquo", 0x2019},  {"deg", 0xB0},     {"times", 0xD7},   {"sect", 0xA7},    {"plusmn", 0xB1},
        {"middot", 0xB7},   {"copy", 0xA9},    {"reg", 0xAE},     {"trade", 0x2122}, {"euro", 0x20AC}};
    std::string out;
    for (size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            const size_t end = html.find('>', i);
            if (end == std::string::npos)
                break;
            // A line break or paragraph end reads as a blank between words.
            out += ' ';
            i = end;
            continue;
        }
        const size_t semicolon = html[i] == '&' ? html.find(';', i) : std::string::npos;
        if (semicolon != std::string::npos && semicolon - i < 10) {
            const std::string name = html.substr(i + 1, semicolon - i - 1);
            char32_t ch = 0;
            if (name.size() > 1 && name[0] == '#')
                ch = static_cast<char32_t>(std::stoul(name.substr(1)));
            else if (const auto it = kNames.find(name); it != kNames.end())
                ch = it->second;
            if (ch != 0) {
                platform::AppendUtf8Char(out, ch);
                i = semicolon;
                continue;
            }
        }
        out += html[i];
    }
    return out;
}

// What two document readers of a Debian desktop show of a ".doc" manual, blanks squeezed: catdoc (the reader
// behind wordview) and unrtf.
struct ReadersText {
    std::string catdoc;
    std::string unrtf;
};
ReadersText ReadThroughReaders(const fs::path& document) {
    int catdocCode = -1, unrtfCode = -1;
    ReadersText text;
    text.catdoc = Squeezed(platform::testing::RunTool({"catdoc", "-w", "-d", "utf-8", document.string()}, &catdocCode));
    text.unrtf = Squeezed(HtmlText(platform::testing::RunTool({"unrtf", "--html", document.string()}, &unrtfCode)));
    EXPECT_EQ(catdocCode, 0) << "catdoc on " << document;
    EXPECT_EQ(unrtfCode, 0) << "unrtf on " << document;
    return text;
}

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
    int kind;          // -1: any flat peyote kind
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

// The offset of the first byte in which two files differ, or -1 when they are the same.
long FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b) {
    const auto [at, other] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    return at == a.end() && other == b.end() ? -1 : static_cast<long>(at - a.begin());
}

// Every record of a sample is read and written again: a field that the writer puts and the reader does not
// take, or the other way round, moves every byte after it.
TEST_F(ShippedContent, EverySampleAndBellTemplateSavesAgainByteForByte) {
    platform::testing::TempFolder folder;
    for (const SampleCase& sample : kSamples) {
        const CString path = Cp(kProgramFolder / "Design/Samples" / (std::string(sample.title) + ".wvd"));
        CPattern design;
        CSymbolSet symbols;
        CDesignLoadResult loaded;
        ASSERT_TRUE(LoadDesignFromFile(path, design, symbols, loaded)) << sample.title;
        CDesignSaveResult saved;
        const CString copy = Cp(fs::path(folder / "copy.wvd"));
        ASSERT_TRUE(WriteDesignFile(design, copy, loaded.m_originalImage.get(), saved)) << sample.title;
        std::vector<BYTE> before, after;
        ASSERT_TRUE(platform::ReadFileBytes(path, before) && platform::ReadFileBytes(copy, after)) << sample.title;
        EXPECT_EQ(FirstDifference(before, after), -1)
            << sample.title << ": " << before.size() << " bytes before, " << after.size() << " after";
    }
    for (const char* name : {"18_x_24", "23_x_31"}) {
        const CString path = Cp(kProgramFolder / "3dBellTemplate" / (std::string(name) + ".belltpl"));
        CBellTemplate bell;
        ASSERT_TRUE(bell.LoadFile(path)) << name;
        const CString copy = Cp(fs::path(folder / "copy.belltpl"));
        ASSERT_TRUE(bell.SaveFile(copy)) << name;
        std::vector<BYTE> before, after;
        ASSERT_TRUE(platform::ReadFileBytes(path, before) && platform::ReadFileBytes(copy, after)) << name;
        EXPECT_EQ(FirstDifference(before, after), -1) << name;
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
    for (const char* manual : {"stitchora_ru", "tintarium_ru"}) {
        SCOPED_TRACE(manual);
        const fs::path document = kProgramFolder / "DOC" / (std::string(manual) + ".doc");
        const std::string rtf = ReadText(document);
        EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1251", 0), 0u);
        EXPECT_EQ(rtf.back(), '\n');
        EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '{'), std::count(rtf.begin(), rtf.end(), '}'));
        // Read as the set-up reads its agreement: Russian text, the menu item both manuals explain among it, and no
        // picture data leaking into the text.
        std::string text;
        for (const RtfRun& run : ReadRtf(std::span(reinterpret_cast<const BYTE*>(rtf.data()), rtf.size())))
            text += run.text;
        EXPECT_NE(text.find("«Описание программы»"), std::string::npos);
        EXPECT_EQ(text.find("89504e47"), std::string::npos);

        // Read as a desktop's document readers show it: every heading of the source as it was written, and the
        // palette folder with its backslash.
        const ReadersText shown = ReadThroughReaders(document);
        std::ifstream source(fs::path(STITCHORA_SOURCE_DIR) / "resources/manuals" / (std::string(manual) + ".txt"));
        std::string line;
        int headings = 0;
        while (std::getline(source, line)) {
            if (line.empty() || line[0] != '#')
                continue;
            const std::string heading = Squeezed(line.substr(line.find(' ') + 1));
            ++headings;
            EXPECT_NE(shown.catdoc.find(heading), std::string::npos) << "catdoc: " << heading;
            EXPECT_NE(shown.unrtf.find(heading), std::string::npos) << "unrtf: " << heading;
        }
        EXPECT_GT(headings, 0);
        EXPECT_NE(shown.catdoc.find("Palettes\\Bead"), std::string::npos);
        EXPECT_NE(shown.unrtf.find("Palettes\\Bead"), std::string::npos);
        EXPECT_NE(shown.catdoc.find("«Описание программы»"), std::string::npos);
        EXPECT_NE(shown.unrtf.find("«Описание программы»"), std::string::npos);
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

// The main menu of a program as its resource text gives it: every path of menu and item texts, joined by '\n'
// ("Файл\nОткрыть..."), and the top-level menus.
struct MenuPaths {
    std::set<std::string> paths;
    std::set<std::string> tops;
};
MenuPaths ReadMainMenu(const fs::path& menus, const std::string& menuId) {
    MenuPaths menu;
    std::ifstream in(menus);
    std::string line;
    bool inside = false;
    std::vector<std::string> open; // the popups above the current line
    while (std::getline(in, line)) {
        if (line.rfind("MENU\t", 0) == 0) {
            inside = line.substr(5, line.find_first_of(" \t", 5) - 5) == menuId;
            continue;
        }
        const size_t depth = line.find_first_not_of('\t');
        if (!inside || depth == std::string::npos || depth == 0)
            continue;
        std::vector<std::string> fields;
        for (size_t at = depth; at <= line.size();) {
            const size_t tab = std::min(line.find('\t', at), line.size());
            fields.push_back(line.substr(at, tab - at));
            at = tab + 1;
        }
        const bool popup = fields[0] == "POPUP";
        if (!popup && fields[0] != "ITEM")
            continue;
        std::string text = fields.at(popup ? 1 : 2);
        for (size_t at = text.find("\\\\"); at != std::string::npos; at = text.find("\\\\", at + 1))
            text.erase(at, 1);
        open.resize(depth - 1);
        std::string path;
        for (const std::string& above : open)
            path += above + "\n";
        menu.paths.insert(path + text);
        if (depth == 1)
            menu.tops.insert(text);
        if (popup)
            open.push_back(text);
    }
    return menu;
}

// Every menu path a manual names, as a reader shows it: names in «» joined by " — " («Файл» — «Открыть...»), and
// a single name after the word "меню".
std::vector<std::vector<std::string>> NamedMenuPaths(const std::string& text) {
    static const std::string kOpen = "«", kClose = "»", kJoin = " — ";
    std::vector<std::vector<std::string>> named;
    for (size_t at = text.find(kOpen); at != std::string::npos;) {
        const bool afterMenuWord =
            at >= 9 && (text.compare(at - 9, 9, "меню ") == 0 || text.compare(at - 9, 9, "Меню ") == 0);
        std::vector<std::string> path;
        size_t next = at;
        while (true) {
            const size_t close = text.find(kClose, next);
            if (close == std::string::npos)
                break;
            path.push_back(text.substr(next + kOpen.size(), close - next - kOpen.size()));
            next = close + kClose.size();
            if (text.compare(next, kJoin.size() + kOpen.size(), kJoin + kOpen) != 0)
                break;
            next += kJoin.size();
        }
        if (path.size() > 1 || (afterMenuWord && !path.empty()))
            named.push_back(path);
        at = text.find(kOpen, std::max(next, at + 1));
    }
    return named;
}

// The manuals send the user to menus the programs have: every path they name is a path of the program's main
// menu, or of the other program's when it starts with a menu only that one has.
TEST(ContentSources, EveryMenuPathTheManualsNameIsInTheProgramsMenus) {
    const fs::path resources = fs::path(STITCHORA_SOURCE_DIR) / "resources";
    const MenuPaths stitchora = ReadMainMenu(resources / "Stitchora_RU/menus.txt", "128");
    const MenuPaths tintarium = ReadMainMenu(resources / "QZ_RU/menus.txt", "127");
    ASSERT_TRUE(stitchora.paths.count("Параметры\nРедактор палитры..."));
    ASSERT_TRUE(tintarium.paths.count("Правка\nКолонки..."));
    struct Manual {
        const char* name;
        const MenuPaths& own;
        const MenuPaths& other;
    };
    for (const Manual& manual :
         {Manual{"stitchora_ru", stitchora, tintarium}, Manual{"tintarium_ru", tintarium, stitchora}}) {
        SCOPED_TRACE(manual.name);
        const ReadersText shown = ReadThroughReaders(kProgramFolder / "DOC" / (std::string(manual.name) + ".doc"));
        const auto named = NamedMenuPaths(shown.catdoc);
        EXPECT_GT(named.size(), 10u);
        for (const std::vector<std::string>& path : named) {
            std::string joined;
            for (const std::string& name : path)
                joined += (joined.empty() ? "" : "\n") + name;
            const MenuPaths& menu = manual.own.tops.count(path[0]) ? manual.own : manual.other;
            EXPECT_TRUE(menu.paths.count(joined)) << "no menu path «" << joined << "»";
        }
    }
}

// Written manuals read in catdoc and unrtf as their text was written: no letter doubled, backslashes, braces
// and the list's bullet kept, the lines of a paragraph joined.
TEST(ContentSources, TheManualTextReadsRightInDocumentReaders) {
    const fs::path folder = fs::temp_directory_path() / ("stitchora-manual-" + std::to_string(getpid()));
    fs::create_directories(folder);
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"# Редактор {1}\n", "Редактор {1}"},
        {"Первая строка\nвторая строка.\n", "Первая строка вторая строка."},
        {"- палитры в папке Palettes\\Bead; «ё» — №5\n", "• палитры в папке Palettes\\Bead; «ё» — №5"},
        {"## Путь C:\\Программы\\{x}\n", "Путь C:\\Программы\\{x}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string rtf, error;
        ASSERT_TRUE(ConvertManualToRtf(c.text, folder, rtf, error)) << error;
        const fs::path document = folder / "manual.doc";
        std::ofstream(document, std::ios::binary | std::ios::trunc) << rtf;
        const ReadersText shown = ReadThroughReaders(document);
        EXPECT_EQ(shown.catdoc, c.shown);
        EXPECT_EQ(shown.unrtf, c.shown);
    }

    // What no reader could show right is refused with its place: a letter code page 1251 lacks, a missing picture.
    std::string rtf, error;
    EXPECT_FALSE(ConvertManualToRtf("Знак ☺ здесь\n", folder, rtf, error));
    EXPECT_NE(error.find("☺"), std::string::npos) << error;
    EXPECT_FALSE(ConvertManualToRtf("![missing.png]\n", folder, rtf, error));
    EXPECT_NE(error.find("missing.png"), std::string::npos);
    fs::remove_all(folder);
}

} // namespace
