/*
 * Writes workbooks and judges them from outside the writer. Cell contents go through Save and are
 * read back by the xls2csv program as CSV text, while details that CSV cannot show, such as cell
 * types, fonts and fills, are looked up as byte patterns in the result of BuildStream. Fonts are
 * added before the formats that take their index, and formats before the cells that name them.
 * Files live in a TempFolder made for each test that saves.
 */
#include "platform/xls/Workbook.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

using namespace platform::xls;
using platform::testing::TempFolder;

namespace {

// The path goes to the shell in single quotes, so it must not hold one itself. Error output is
// merged in, so a complaint from the converter spoils the comparison; if the pipe cannot be opened
// the result is empty.
std::string ReadBack(const std::string& path) {
    std::string command = "xls2csv -d utf-8 -q 1 '" + path + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            out.append(buffer.data(), n);
        pclose(pipe);
    }
    return out;
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Contains(const std::vector<unsigned char>& hay, const std::vector<unsigned char>& needle) {
    return std::search(hay.begin(), hay.end(), needle.begin(), needle.end()) != hay.end();
}

} // namespace

TEST(XlsWorkbook, ReadsBackTextAndNumbersAsAnotherProgramSeesThem) {
    TempFolder folder;
    CWorkbook book;
    CWorksheet& sheet = book.AddSheet(u"Лист1");
    const int bold = book.AddFormat({book.AddFont({"Arial", 200, 700, kColorAutomatic}), 0, 64});
    ASSERT_TRUE(sheet.SetText(0, 0, u"Код", bold));
    ASSERT_TRUE(sheet.SetText(0, 1, u"Кол-во", bold));
    ASSERT_TRUE(sheet.SetText(1, 0, u"A-12"));
    ASSERT_TRUE(sheet.SetNumber(1, 1, 1200));
    ASSERT_TRUE(sheet.SetText(2, 0, u"Ж 7"));
    ASSERT_TRUE(sheet.SetNumber(2, 1, 2.5));
    // Rows and columns count from zero, so the limits themselves are the first values out of
    // range. The exact comparison below also shows that the refused calls left no cell.
    EXPECT_FALSE(sheet.SetNumber(CWorksheet::kMaxRows, 0, 1));
    EXPECT_FALSE(sheet.SetNumber(0, CWorksheet::kMaxColumns, 1));
    const std::string path = folder / "book.xls";
    ASSERT_TRUE(book.Save(path));
    EXPECT_EQ(ReadBack(path), "Код,Кол-во\nA-12,1200\n\"Ж 7\",2.5\n\f");
    // The counts are number cells, not texts that read alike.
    const std::vector<unsigned char> stream = book.BuildStream();
    // Row 1 and column 1 are those of the 1200 set above; the eight bytes of the double follow as
    // they lie in memory, which needs a little-endian machine.
    std::vector<unsigned char> number = {0x03, 0x02, 0x0E, 0x00, 1, 0, 1, 0, 0x0F, 0};
    const double value = 1200;
    number.insert(number.end(), reinterpret_cast<const unsigned char*>(&value),
                  reinterpret_cast<const unsigned char*>(&value) + 8);
    EXPECT_TRUE(Contains(stream, number));
}

TEST(XlsWorkbook, ManyStringsGoOnInContinueRecords) {
    TempFolder folder;
    CWorkbook book;
    CWorksheet& sheet = book.AddSheet(u"S");
    std::string expected;
    // Every text differs, so sharing equal strings saves nothing: 1500 prefixes of 11 characters
    // and 4890 digits make 21390 UTF-16 units, or 42780 bytes, far past the 8224 that one BIFF8
    // record can hold.
    for (int row = 0; row < 1500; ++row) {
        std::u16string text = u"Цвет номер ";
        for (char c : std::to_string(row))
            text += static_cast<char16_t>(c);
        sheet.SetText(row, 0, text);
        expected += "\"Цвет номер " + std::to_string(row) + "\"\n";
    }
    const std::string path = folder / "many.xls";
    ASSERT_TRUE(book.Save(path));
    EXPECT_EQ(ReadBack(path), expected + "\f");
}

TEST(XlsWorkbook, HighlightFormatCarriesBoldColouredFontAndSolidFill) {
    CWorkbook book;
    CWorksheet& sheet = book.AddSheet(u"S");
    const int font = book.AddFont({"Arial", 200, 700, kColorRed});
    const int format = book.AddFormat({font, kFillSolid, kColorYellow});
    sheet.SetText(0, 0, u"x", format);
    const std::vector<unsigned char> stream = book.BuildStream();
    // FONT ("Arial"): height 200, no attributes, colour 2, weight 700.
    EXPECT_TRUE(Contains(stream, {0x31, 0x00, 0x15, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x02, 0x00, 0xBC, 0x02}));
    // XF on that font (index 5: the fifth font does not exist); the fill word, then pattern colour 5.
    std::vector<unsigned char> xfHead = {0xE0, 0x00, 0x14, 0x00, static_cast<unsigned char>(font), 0x00};
    auto at = std::search(stream.begin(), stream.end(), xfHead.begin(), xfHead.end());
    ASSERT_NE(at, stream.end());
    // Skips the four bytes of record header, so the offsets below count from the start of the
    // record's data.
    const size_t data = static_cast<size_t>(at - stream.begin()) + 4;
    const uint32_t fill = stream[data + 14] | stream[data + 15] << 8 | stream[data + 16] << 16 |
                          static_cast<uint32_t>(stream[data + 17]) << 24;
    EXPECT_EQ(fill & 0xFC000000u, kFillSolid);
    EXPECT_EQ(stream[data + 18] & 0x7F, kColorYellow);
    // The cell names the format.
    EXPECT_TRUE(Contains(stream, {0xFD, 0x00, 0x0A, 0x00, 0, 0, 0, 0, static_cast<unsigned char>(format), 0}));
}

TEST(XlsWorkbook, FailedSaveLeavesTheOldFileAsItWas) {
    TempFolder folder;
    const std::string path = folder / "old.xls";
    {
        std::ofstream(path) << "older workbook";
    }
    // Mode 0444 bars writing into the file but would not stop a rename over it; Save must return
    // false all the same.
    chmod(path.c_str(), 0444);
    CWorkbook book;
    book.AddSheet(u"S").SetNumber(0, 0, 1);
    EXPECT_FALSE(book.Save(path));
    EXPECT_EQ(FileText(path), "older workbook");
    EXPECT_FALSE(book.Save(folder / "missing/x.xls"));
    // An exact listing, so neither failed save may leave a temporary file behind.
    EXPECT_EQ(TempFolder::List(folder.Path()), std::vector<std::string>{"old.xls"});
}
