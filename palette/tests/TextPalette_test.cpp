/*
 * Checks how palettes are read from their text form and from ".btc" files, how they survive a
 * binary save, how they are exported as XML, and what symbol text a colour gives. Text cases go
 * through ReadText straight from memory, while ".btc" cases are assembled byte by byte, written to
 * a temporary folder and read back from disk. Many cases sit in tables whose rows each get a fresh
 * palette. The expected values follow from the builders, BtcColours and XmlPalette, so a change to
 * the data they make has to be matched in the tests that compare it.
 */
#include "palette/ColorSet.h"
#include "palette/TextPieceReader.h"
#include "palette/tests/PaletteFileSupport.h"
#include "palette/tests/PaletteTestSupport.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using palette_test::Bytes;
using palette_test::ByteVector;
using palette_test::Cp;
using palette_test::MakeColor;
using platform::testing::ReadAll;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

// The reader gets the size of the text along with the pointer, so a zero byte inside the text
// reaches it as data instead of ending the input. It points into the string, which therefore has
// to live until the read returns.
bool ReadText(CColorSet& set, const std::string& text, CString& error) {
    CTextPieceReader reader(reinterpret_cast<const BYTE*>(text.data()), text.size());
    return set.ReadTextPaletteFile(reader, error);
}

TEST(TextPalette, Lines) {
    const CString mfgError = "Invalid line 2 of the palette file (mfg code)\n";
    const CString priceError = "Invalid line 2 of the palette file (price)\n";
    const CString plainError = "Invalid line 2 of the palette file\n";
    const struct {
        const char* line;
        const char* error; // the message before the line itself; null when the line is read
        int index, r, g, b;
        const char* mfg;
        int enabled;
        // A row whose optional marks are absent, empty or not numeric expects 2000 beads, price 0
        // and 10 grams. Marks that hold numbers replace them: |1500| sets the beads, =250= the
        // price and ~7.5~ the grams.
        DWORD beads, price;
        float grams;
    } cases[] = {
        {"5 255 0 10 {A12} (x)\n", nullptr, 5, 255, 0, 10, "A12", 1, 2000, 0, 10.0f},
        {"{A12} 5 255 0 10 (x)\n", "mfg", 0, 0, 0, 0, "", 0, 0, 0, 0},
        {"5 255 0 10 {A12}\n", "price", 0, 0, 0, 0, "", 0, 0, 0, 0},
        {"5 255 0 (x) {A12}\n", "plain", 0, 0, 0, 0, "", 0, 0, 0, 0},
        {"5 255 0 10 {A12\n", "mfg", 0, 0, 0, 0, "", 0, 0, 0, 0},
        {"5 255 0 10 {", "mfg", 0, 0, 0, 0, "", 0, 0, 0, 0}, // a brace as the last character
        {"5 255 0 10 {} (x)", nullptr, 5, 255, 0, 10, "", 1, 2000, 0, 10.0f},
        {"5 255 0 10 {A} (x) [no]\n", nullptr, 5, 255, 0, 10, "A", 1, 2000, 0, 10.0f},
        {"5 255 0 10 {A} (x) [NO]\n", nullptr, 5, 255, 0, 10, "A", 0, 2000, 0, 10.0f},
        {"5 255 0 10 {A} (x) [NO ]\n", nullptr, 5, 255, 0, 10, "A", 1, 2000, 0, 10.0f},
        {"1 2 3 4 {11 22} (x)\n", nullptr, 1, 2, 3, 4, "11 22", 1, 2000, 0, 10.0f},
        {"1 2 3 4 {M} (x) |1500| =250= ~7.5~\n", nullptr, 1, 2, 3, 4, "M", 1, 1500, 250, 7.5f},
        {"1 2 3 4 {M} (x) |abc| =x= ~y~\n", nullptr, 1, 2, 3, 4, "M", 1, 2000, 0, 10.0f},
        {"1 2 3 4 {M} (x) || == ~~\n", nullptr, 1, 2, 3, 4, "M", 1, 2000, 0, 10.0f},
        {"1 2 3 4 {M} (x) | 12| = +7= ~ -0.25~\n", nullptr, 1, 2, 3, 4, "M", 1, 12, 7, -0.25f},
        {"-1 256 -1 511 {M} (x)\n", nullptr, -1, 0, 255, 255, "M", 1, 2000, 0, 10.0f},
        {"\n", "mfg", 0, 0, 0, 0, "", 0, 0, 0, 0},
    };
    // The row with "-1 256 -1 511" keeps its index of -1, while each channel keeps only its low
    // byte: 256 becomes 0, and -1 and 511 both become 255.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CColorSet set;
        CString error;
        const bool ok = ReadText(set, std::string("title\n") + c.line, error);
        EXPECT_EQ(ok, c.error == nullptr);
        if (!c.error) {
            EXPECT_EQ(error, "");
            // This has to be an ASSERT, since the next line takes the first element and an empty
            // palette would make that an invalid access.
            ASSERT_EQ(set.GetColorCount(), 1);
            const CPaletteColor& color = set.m_colors[0];
            EXPECT_EQ(color.m_index, c.index);
            EXPECT_EQ(color.m_color, CRgbColor(c.r, c.g, c.b));
            EXPECT_EQ(color.m_mfgCode, c.mfg);
            EXPECT_EQ(color.m_enabled, c.enabled);
            EXPECT_EQ(color.m_beadsTube, c.beads);
            EXPECT_EQ(color.m_tubePriceCent, c.price);
            EXPECT_EQ(color.m_gramsTube, c.grams);
            EXPECT_EQ(color.m_count, 0u);
            EXPECT_EQ(color.m_beadShape, 0);
            EXPECT_EQ(color.m_nick, "");
        } else {
            // The table holds a short key instead of the whole message. The key picks the opening,
            // and the rejected line follows it exactly as given, with its line break if it had
            // one.
            const std::string kind = c.error;
            const CString head = kind == "mfg" ? mfgError : kind == "price" ? priceError : plainError;
            EXPECT_EQ(error, head + c.line);
            EXPECT_EQ(set.GetColorCount(), 0);
        }
    }
}

// Whole texts instead of single lines: an empty one or a bare title is a valid palette without
// colours. A bad line ends the reading at once, so the good line after it is not added, but
// colours read before it stay in the palette.
TEST(TextPalette, Files) {
    const std::string good = "5 255 0 10 {A12} (x)\n";
    // The first colour takes 15 characters and the padding brings it to 510, so the second colour
    // starts exactly where the next piece does. If the first text changes length, the 15 has to
    // change with it.
    const std::string longLine = "1 2 3 4 {A} (x)" + std::string(510 - 15, ' ') + "5 6 7 8 {B} (y)\n";
    const std::string longBad = "1 2 3 4 {A} (x)" + std::string(510 - 15, ' ') + "no colour\n";
    const struct {
        std::string text;
        bool ok;
        int colours;
        const char* error;
    } cases[] = {
        {"", true, 0, ""},
        {"only a title", true, 0, ""},
        {"title\n", true, 0, ""},
        {"title\r\n" + good + good, true, 2, ""},
        {"title\n" + good + "1 2 3 {B} (x)\n" + good, false, 1, "Invalid line 3 of the palette file\n1 2 3 {B} (x)\n"},
        // A line longer than 510 characters is read as two.
        {"title\n" + longLine, true, 2, ""},
        {"title\n" + longBad, false, 1, "Invalid line 3 of the palette file (mfg code)\nno colour\n"},
        {"title\r\n" + good + "\r\n", false, 1, "Invalid line 3 of the palette file (mfg code)\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        CColorSet set;
        // The old colour and the old error text must both be gone afterwards, even for an empty
        // input. A reader that appended to the palette, or left the error alone on success, would
        // fail here.
        set.AddColor(MakeColor(1, 1, 1, "old"));
        set.m_sourceFormat = 3;
        CString error = "old";
        EXPECT_EQ(ReadText(set, c.text, error), c.ok);
        EXPECT_EQ(set.GetColorCount(), c.colours);
        EXPECT_EQ(error, c.error);
    }
    CColorSet set;
    CString error;
    // The count alone would not show that the second piece was parsed from its first character, so
    // its code and index are checked as well.
    ASSERT_TRUE(ReadText(set, "title\n" + longLine, error));
    EXPECT_EQ(set.m_colors[1].m_mfgCode, "B");
    EXPECT_EQ(set.m_colors[1].m_index, 5);
}

// A palette that stops reading after the given number of lines.
class StoppingPalette : public CColorSet {
public:
    explicit StoppingPalette(int lastLine) : m_lastLine(lastLine) {}
    bool OnReadProgress(int number) override {
        m_lines.push_back(number);
        return number < m_lastLine;
    }
    std::vector<int> m_lines;

private:
    int m_lastLine;
};

TEST(TextPalette, ProgressHookStopsTheReading) {
    const std::string line = "5 255 0 10 {A12} (x)\n";
    StoppingPalette set(3);
    CString error;
    const std::string text = "title\n" + line + line + line + "bad\n";
    ASSERT_TRUE(ReadText(set, text, error));
    EXPECT_EQ(set.GetColorCount(), 2);
    EXPECT_EQ(set.m_lines, (std::vector<int>{2, 3}));
}

// ".btc" files.

// Colour i: (i, 2i, 3i) (each byte modulo 256), two skipped bytes, code "C1" and nick "n" with its last digits.
ByteVector BtcColours(int count) {
    Bytes b;
    for (int i = 0; i < count; ++i) {
        b.Rgb(i, 2 * i, 3 * i).Byte(0xEE).Byte(0xEE);
        // The bytes 4 and 2 are text lengths, so code and nick must keep a fixed size. Adding 100
        // to i % 100 gives three digits for any i here: colour 7 has "C107" and "n7", colour 1023
        // has "C123" and "n3".
        b.Byte(4).Raw("C" + std::to_string(100 + i % 100)).Byte(2).Raw("n" + std::to_string(i % 10));
    }
    return b.Data();
}

// The count in the header and the number of colours really written are separate arguments, so a
// file can promise more colours than it holds.
ByteVector BtcA(char variant, uint32_t count, int colours) {
    Bytes b;
    // Variant 'L' has one more filler byte than the others, which moves the count from offset 20 -
    // 1 = 19 to offset 20 and shifts all that follows.
    b.Byte(0x62).Byte(0x74).Byte(0x63).Byte(0x40).Byte(variant).Zeros(variant == 'L' ? 15 : 14).BigEndian(count);
    b.Byte(5).Raw("Brand").Byte(0).Raw(BtcColours(colours));
    return b.Data();
}

ByteVector BtcB(uint32_t count, int colours) {
    Bytes b;
    // Here the count starts at offset 16, after four leading bytes and twelve zeros. Unlike the
    // other layout, the brand is empty and the author is filled, so swapped texts would be
    // noticed.
    b.Byte(0x40).Byte(0x40).Byte(0).Byte(0).Zeros(12).BigEndian(count).Byte(0).Byte(6).Raw("Author");
    b.Raw(BtcColours(colours));
    return b.Data();
}

TEST(BtcPalette, Layouts) {
    // Losing one byte cuts the last colour's nick, whose length byte still says 2.
    ByteVector cut = BtcA('F', 3, 3);
    cut.pop_back();
    // With no colours written, the file ends on the author's length byte. Setting that to 200
    // announces a text of which not one byte exists.
    ByteVector textPastTheEnd = BtcA('F', 1, 0);
    textPastTheEnd.back() = 200; // the author's length byte, now the last byte
    // Counts from 1 to 1024 are accepted. The rows with 0 and 1025 do hold colour records, so it
    // is the count itself that gets them refused and not a lack of data.
    const struct {
        const char* what;
        ByteVector file;
        bool ok;
        int colours;
        int format;
        const char* brand;
        const char* author;
    } cases[] = {
        {"A, F", BtcA('F', 3, 3), true, 3, 3, "Brand", ""},
        {"A, other letter", BtcA('x', 2, 2), true, 2, 3, "Brand", ""},
        {"A, L", BtcA('L', 3, 3), true, 3, 3, "Brand", ""},
        {"B", BtcB(2, 2), true, 2, 4, "", "Author"},
        {"A, count 0", BtcA('F', 0, 1), false, 0, 0, "", ""},
        {"A, count 1025", BtcA('F', 1025, 1025), false, 0, 0, "", ""},
        {"A, count 1024", BtcA('F', 1024, 1024), true, 1024, 3, "Brand", ""},
        {"B, count 1025", BtcB(1025, 1025), false, 0, 0, "", ""},
        {"A, more colours counted than there are", BtcA('F', 4, 3), false, 0, 0, "", ""},
        {"A, cut last colour", cut, false, 0, 0, "", ""},
        {"A, no colours after the texts", BtcA('F', 1, 0), false, 0, 0, "", ""},
        {"A, text past the end", textPastTheEnd, false, 0, 0, "", ""},
        {"magic only", {0x62, 0x74, 0x63, 0x40}, false, 0, 0, "", ""},
        {"3 bytes", {0x62, 0x74, 0x63}, false, 0, 0, "", ""},
        {"empty", {}, false, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TempFolder folder;
        WriteAll(folder / "p.btc", std::string(c.file.begin(), c.file.end()));
        CColorSet set;
        set.AddColor(MakeColor(1, 1, 1, "old"));
        std::vector<CPaletteColor> colours;
        EXPECT_EQ(set.ReadBtcFile(platform::FromOsPath(folder / "p.btc"), colours), c.ok);
        // A failed read must hand back an empty list: the file cut in its last colour gives 0
        // colours, not the 2 that were still whole.
        EXPECT_EQ(static_cast<int>(colours.size()), c.colours);
        if (c.ok) {
            EXPECT_EQ(set.m_sourceFormat, c.format);
            EXPECT_EQ(set.m_brand, c.brand);
            EXPECT_EQ(set.m_author, c.author);
            // Checking the last colour covers the ones before it too. Records follow each other
            // without separators, so one wrongly measured record would shift the last one. The
            // list is not empty here, as the accepted rows have at least two colours.
            const CPaletteColor& last = colours.back();
            const int i = c.colours - 1;
            EXPECT_EQ(last.m_color,
                      CRgbColor(static_cast<BYTE>(i), static_cast<BYTE>(2 * i), static_cast<BYTE>(3 * i)));
            EXPECT_EQ(last.m_mfgCode, "C" + std::to_string(100 + i % 100));
            EXPECT_EQ(last.m_nick, "n" + std::to_string(i % 10));
            // The file carries no index, bead count, price or weight. The index is the position in
            // the file, and the other values are fixed ones given to each colour.
            EXPECT_EQ(last.m_index, i);
            EXPECT_EQ(last.m_enabled, 1);
            EXPECT_EQ(last.m_beadsTube, 1000u);
            EXPECT_EQ(last.m_tubePriceCent, 100u);
            EXPECT_EQ(last.m_gramsTube, 10.0f);
            EXPECT_EQ(last.m_count, 0u);
        }

        // Through the entry point: the palette's colours are replaced only on success.
        CString error = "untouched";
        // The error text must stay as it was even when the read fails, so for this kind of file
        // only the return value tells the caller.
        EXPECT_EQ(set.ReadPaletteFile(platform::FromOsPath(folder / "p.btc"), error), c.ok);
        EXPECT_EQ(set.GetColorCount(), c.ok ? c.colours : 1);
        EXPECT_EQ(error, "untouched");
    }
}

// Saves the palette as a binary file and reads it back.
void ExpectSavedAndReadBackEqual(CColorSet& set, const std::string& path) {
    // A failed ASSERT leaves only this function, and the calling test carries on with its next
    // step.
    ASSERT_TRUE(set.CreateBinaryFile(platform::FromOsPath(path)));
    CColorSet read;
    ASSERT_TRUE(palette_test::ReadPalette(read, platform::FromOsPath(path)));
    ASSERT_EQ(read.GetColorCount(), set.GetColorCount());
    for (int i = 0; i < set.GetColorCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read.m_colors[i].m_mfgCode, set.m_colors[i].m_mfgCode);
        EXPECT_EQ(read.m_colors[i].m_nick, set.m_colors[i].m_nick);
        EXPECT_EQ(read.m_colors[i].m_color, set.m_colors[i].m_color);
        EXPECT_EQ(read.m_colors[i].m_index, set.m_colors[i].m_index);
    }
}

TEST(PaletteTexts, AZeroByteEndsATextAndTheSavedPaletteReadsBack) {
    using namespace std::string_literals;
    const TempFolder folder;
    // A text palette whose code holds a zero byte.
    CColorSet text;
    CString error;
    // The s suffix keeps the characters after the zero byte, where a plain literal would end at
    // it. The second colour proves that the zero ends the code only and not the line or the whole
    // text.
    ASSERT_TRUE(ReadText(text, "title\n5 255 0 10 {A1\0junk} (x)\n6 1 2 3 {B2} (y)\n"s, error));
    ASSERT_EQ(text.GetColorCount(), 2);
    EXPECT_EQ(text.m_colors[0].m_mfgCode, "A1");
    ExpectSavedAndReadBackEqual(text, folder / "text.bpl");

    // A .btc palette whose first code and brand hold one.
    ByteVector btc = BtcA('F', 2, 2);
    const std::string brand = "Brand", code = "C100";
    const auto at = [&btc](const std::string& what) {
        return std::search(btc.begin(), btc.end(), what.begin(), what.end()) - btc.begin();
    };
    // The zeros overwrite letters, while the length bytes before the texts stay 5 and 4. The
    // reader has to cut the text at the zero yet still skip its full length, or the nick "n0" and
    // the next code "C101" would be misread.
    btc[at(brand) + 2] = 0;
    btc[at(code) + 1] = 0;
    WriteAll(folder / "p.btc", std::string(btc.begin(), btc.end()));
    CColorSet fromBtc;
    ASSERT_TRUE(fromBtc.ReadPaletteFile(platform::FromOsPath(folder / "p.btc"), error));
    ASSERT_EQ(fromBtc.GetColorCount(), 2);
    EXPECT_EQ(fromBtc.m_brand, "Br");
    EXPECT_EQ(fromBtc.m_colors[0].m_mfgCode, "C");
    EXPECT_EQ(fromBtc.m_colors[0].m_nick, "n0");
    EXPECT_EQ(fromBtc.m_colors[1].m_mfgCode, "C101");
    ExpectSavedAndReadBackEqual(fromBtc, folder / "btc.bpl");

    // A text that holds one however it got there is written up to it, as it is read back.
    CColorSet set;
    // This palette is made directly, without a reader that could have cut the code at the zero.
    // The colour after it shows that what is written stays in step with what is read back.
    set.AddColor(MakeColor(1, 2, 3, "X\0Y"s));
    set.AddColor(MakeColor(4, 5, 6, "Z"));
    ASSERT_TRUE(set.CreateBinaryFile(platform::FromOsPath(folder / "made.bpl")));
    CColorSet made;
    ASSERT_TRUE(palette_test::ReadPalette(made, platform::FromOsPath(folder / "made.bpl")));
    ASSERT_EQ(made.GetColorCount(), 2);
    EXPECT_EQ(made.m_colors[0].m_mfgCode, "X");
    EXPECT_EQ(made.m_colors[1].m_mfgCode, "Z");
    EXPECT_EQ(made.m_colors[1].m_color, CRgbColor(4, 5, 6));
}

TEST(BtcPalette, ExtensionWithoutCase) {
    const TempFolder folder;
    // A file of the second layout is used so that format 4 confirms that the upper-case name led
    // to the ".btc" reader.
    const ByteVector file = BtcB(2, 2);
    WriteAll(folder / "P.BTC", std::string(file.begin(), file.end()));
    CColorSet set;
    CString error;
    EXPECT_TRUE(set.ReadPaletteFile(platform::FromOsPath(folder / "P.BTC"), error));
    EXPECT_EQ(set.GetColorCount(), 2);
    EXPECT_EQ(set.m_sourceFormat, 4);
}

// The XML export.

CColorSet XmlPalette() {
    CColorSet set;
    // The first colour fills every text attribute, with Cyrillic letters, signs outside ASCII and
    // characters that XML must escape. The second leaves the texts other than its code empty, to
    // show that empty attributes are still written.
    CPaletteColor a = MakeColor(255, 0, 10, Cp("Красный"), 12);
    a.m_nick = Cp("ёлка & <дом>");
    a.m_index = 5;
    a.m_colorType = "opaque";
    a.m_typeColor = "\"round\"";
    a.m_durability = "good";
    a.m_safeColor = "yes";
    a.m_miscInfo = Cp("№1 «x»");
    a.m_beadsTube = 1500;
    a.m_tubePriceCent = 250;
    a.m_gramsTube = 7.5f;
    set.AddColor(a);
    CPaletteColor b = MakeColor(1, 2, 3, "B", 0);
    // The export writes the index as an unsigned 32-bit number, so -1 is expected as 4294967295.
    b.m_index = -1;
    set.AddColor(b);
    return set;
}

TEST(XmlPalette, Text) {
    const CColorSet set = XmlPalette();
    const CPaletteXmlInfo info{"Stitchora", "Oct  7 2025", "https://example.org/?a=1&b=2", false};
    const std::string head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Palette numColors=\"2\" software=\"Stitchora\" "
        "VersionID=\"Oct  7 2025\" weblink=\"https://example.org/?a=1&amp;b=2\"><Colors>";
    // Code and nick are expected in Latin letters, while MiscInfo in the next string keeps its
    // signs as UTF-8. Each colour is split after the index because the optional count attribute
    // goes there.
    const std::string a1 = "<Color mfg=\"Krasnii\" nick=\"elka &amp; &lt;dom&gt;\" index=\"5\"";
    // The literal is broken after \x96 because a hex escape takes in all hex digits that follow
    // and would swallow the 1.
    const std::string a2 = " rgb=\"255,0,10\" ColorType=\"opaque\" TypeColor=\"&quot;round&quot;\" Durability=\"good\" "
                           "SafeColor=\"yes\" MiscInfo=\"\xE2\x84\x96"
                           "1 \xC2\xAB"
                           "x\xC2\xBB\" BeadsTube=\"1500\" TubePriceCent=\"250\" GramsBead=\"7.50000\"/>";
    const std::string b1 = "<Color mfg=\"B\" nick=\"\" index=\"4294967295\"";
    const std::string b2 = " rgb=\"1,2,3\" ColorType=\"\" TypeColor=\"\" Durability=\"\" SafeColor=\"\" MiscInfo=\"\" "
                           "BeadsTube=\"2000\" TubePriceCent=\"14000\" GramsBead=\"10.00000\"/>";
    const std::string tail = "</Colors></Palette>";
    const struct {
        bool counts;
        std::string text;
    } cases[] = {
        {false, head + a1 + a2 + b1 + b2 + tail},
        {true, head + a1 + " count=\"12\"" + a2 + b1 + " count=\"0\"" + b2 + tail},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.counts);
        const TempFolder folder;
        const std::string path = folder / "p.xml";
        // A file already stands at the path, so an export that appended to it would fail the exact
        // comparison below.
        WriteAll(path, "an older export that is longer than the new one will be, surely, by a long way......");
        CPaletteXmlInfo withCounts = info;
        withCounts.m_withCounts = c.counts;
        ASSERT_TRUE(set.ExportXml(platform::FromOsPath(path), withCounts));
        const std::string written = ReadAll(path);
        EXPECT_EQ(written, c.text);
        std::string check;
        EXPECT_TRUE(platform::Utf8ToCp1251Strict(written, check));
    }
}

TEST(XmlPalette, FailedExportLeavesTheOldFile) {
    const TempFolder folder;
    EXPECT_FALSE(XmlPalette().ExportXml(platform::FromOsPath(folder / "none/p.xml"), CPaletteXmlInfo{}));
    WriteAll(folder / "p.xml", "old");
    // Mode 0444 takes away the right to write but leaves the file readable for the comparison at
    // the end.
    ASSERT_EQ(chmod((folder / "p.xml").c_str(), 0444), 0);
    EXPECT_FALSE(XmlPalette().ExportXml(platform::FromOsPath(folder / "p.xml"), CPaletteXmlInfo{}));
    EXPECT_EQ(ReadAll(folder / "p.xml"), "old");
}

// An empty palette, an index of -1 and a symbol code of 0 all give an empty text. An index equal
// to the number of colours gives the first colour's symbol. Code 0xC0 comes back as that single
// byte, not as UTF-8.
TEST(SymbolText, OneCharacterOfTheCode) {
    CColorSet set;
    EXPECT_EQ(set.GetSymbolText(0), "");
    set.AddColor(MakeColor(1, 1, 1, "a"));
    set.AddColor(MakeColor(1, 1, 1, "b"));
    set.m_colors[0].m_symbolCode = 'A';
    set.m_colors[1].m_symbolCode = 0xC0;
    EXPECT_EQ(set.GetSymbolText(0), "A");
    EXPECT_EQ(set.GetSymbolText(1), "\xC0");
    EXPECT_EQ(set.GetSymbolText(2), "A");
    EXPECT_EQ(set.GetSymbolText(-1), "");
    set.m_colors[0].m_symbolCode = 0;
    EXPECT_EQ(set.GetSymbolText(0), "");
}

} // namespace
