/*
 * Checks the palette image, the plain form that CColorSet reads and writes through a
 * CMemoryStream, from version 0 up to the version 12 it writes. Record, PutRecord and Image lay
 * out images of a chosen version by hand, so that older layouts can be read as well. Some cases
 * compare what was read with the fields put in and then write it out again; others cut the image
 * short or falsify a count. The last rebuilds the source palettes from a small design class.
 */
#include "foundation/MemoryStream.h"
#include "palette/ColorSet.h"
#include "palette/PaletteDesign.h"
#include "palette/tests/PaletteFileSupport.h"
#include "palette/tests/PaletteTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using palette_test::Bytes;
using palette_test::ByteVector;
using palette_test::MakeColor;

// The buffer has exactly the size GetBinarySize gives, so a stream with nothing remaining shows
// that the stated size and the written bytes agree.
ByteVector WriteImage(const CColorSet& set) {
    ByteVector bytes(set.GetBinarySize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(set.WriteBinary(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    return bytes;
}

// Takes the bytes by value, which gives the stream a writable buffer of its own. Bytes left over
// after the read are not looked at.
bool ReadImage(CColorSet& set, ByteVector bytes) {
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return set.ReadBinary(stream);
}

// The fields of one hand-built colour record.
struct Record {
    // Several values differ on purpose from what the reader gives when a version lacks the field:
    // widths 2 and 3 against 1, size 80 against 100, grams 2.5 against 10. A default in the result
    // thus shows that the field was not read.
    int r = 10, g = 200, b = 255;
    std::string mfg = "M1";
    int shape = 3;
    int screenWidth = 2, outputWidth = 3, symbolSize = 80;
    int index = 7;
    float grams = 2.5f;
    int symbolCode = 'Q';
    int kind = 1;
};

// A colour record laid out as images of the version hold it.
void PutRecord(Bytes& out, uint32_t v, const Record& c) {
    // The tests of v below follow the order of the fields in the image. A field misplaced here
    // shifts everything behind it, in this record and in those that follow.
    out.Int(c.r | (c.g << 8) | (c.b << 16)).Text(c.mfg).Text("nick").Text("type").Text("/p/Pal.bpl").Byte(c.shape);
    if (v >= 10)
        out.Text("shine").Text("article");
    if (v >= 11)
        out.Rgb(1, 2, 3);
    // From version 7 on, this stretch and the fields just above stay at 32 bytes when the texts
    // are empty, as new fields use up reserved ones: 32 zeros, then two texts and 30 zeros in
    // version 10, then two texts, 3 colour bytes, 3 size bytes and 24 zeros.
    if (v < 7)
        out.Zeros(2);
    else if (v <= 9)
        out.Zeros(32);
    else if (v == 10)
        out.Zeros(30);
    else
        out.Byte(c.screenWidth).Byte(c.outputWidth).Byte(c.symbolSize).Zeros(24);
    // Versions up to 5 have one more number before the index. A reader that did not pass it would
    // give -12345 as the index.
    if (v <= 5)
        out.Int(-12345);
    out.Int(c.index).Byte(1).Int(1500).Int(250).Text("typeColor");
    if (v >= 2)
        out.Float(c.grams);
    if (v >= 3)
        out.Int(c.symbolCode);
    if (v >= 4)
        out.Byte(2);
    if (v >= 5)
        out.Text("dur").Text("safe").Text("misc");
    if (v >= 7)
        out.Int(c.kind);
    if (v >= 9)
        out.Rgb(9, 8, 7);
}

// A whole image of the version: the records, and from version 8 a tail with list A {4, 5}, from 12 lists B {6}
// and C {}, the text "note" and one source record.
ByteVector Image(uint32_t v, const std::vector<Record>& records, int64_t count = -1) {
    // A negative count stands for the number of records; any other value is written as it is, so a
    // case can state more records than there are.
    Bytes out;
    out.Int(v).Int(0x10).Int(33).Int(44).Text("t1").Text("t2");
    if (v >= 7)
        out.Int(1).Zeros(124);
    out.Text("/p/Image.bpl").Int(count < 0 ? static_cast<int64_t>(records.size()) : count);
    for (const Record& r : records)
        PutRecord(out, v, r);
    if (v >= 8) {
        out.Int(2).Int(4).Int(5);
        if (v >= 12)
            out.Int(1).Int(6).Int(0);
        // The source is its path, title, kind 1, colour count 9 and 32 reserved bytes. The last
        // 123 zeros belong to the image and not to the source.
        out.Text("note").Int(1).Text("/p/Src.bpl").Text("Src").Int(1).Int(9).Zeros(32).Zeros(123);
    }
    return out.Data();
}

// The empty image has 151 bytes up to and including the colour count: 16 of numbers, two empty
// texts, the kind, 124 reserved, an empty path and the count. Three list counts, an empty text,
// the source count and 123 reserved bytes add 140. A colour with empty texts takes 74.
TEST(PaletteImage, SizeIsWhatTheWriterWrites) {
    CColorSet empty;
    EXPECT_EQ(empty.GetBinarySize(), 291u);
    EXPECT_EQ(WriteImage(empty).size(), 291u);

    CColorSet one;
    one.AddColor(CPaletteColor(CRgbColor(), CString()));
    EXPECT_EQ(one.GetBinarySize(), 291u + 74u);
    EXPECT_EQ(WriteImage(one).size(), 365u);

    CColorSet full;
    full.m_versionBlock.m_text1 = "abc";
    full.m_path = "/x/y.bpl";
    full.AddColor(MakeColor(1, 2, 3, "code"));
    full.m_colors[0].m_durability = "long";
    full.m_listOrderA = {1, 2};
    full.m_listOrderC = {0};
    full.m_paletteText = "text";
    full.m_sources = {CSourcePalette("/x/y.bpl", 0, 1)};
    EXPECT_EQ(WriteImage(full).size(), full.GetBinarySize());
    // Added to the 291 are the version text and the path, one colour with two texts of 4, three
    // list entries of 4 bytes, the palette text, and a source with path (9), title (2) and 40
    // bytes of numbers and reserve: 451 in all.
    EXPECT_EQ(full.GetBinarySize(), 291u + 3 + 8 + (74 + 4 + 4) + 12 + 4 + (9 + 2 + 40));
}

TEST(PaletteImage, WrittenAsVersion12AndReadBack) {
    CColorSet set;
    // The writer does not go by this 9, as the first four bytes of the image show further down.
    set.m_versionBlock.m_version = 9;
    set.m_versionBlock.m_flags = 5;
    set.m_versionBlock.m_reserved1 = 77;
    set.m_versionBlock.m_reserved2 = -3;
    set.m_versionBlock.m_text1 = "v1";
    set.m_versionBlock.m_text2 = "v2";
    set.m_kind = 1;
    set.m_path = "/a/b.bpl";
    CPaletteColor c = MakeColor(10, 20, 30, "A1", 55);
    c.m_nick = "nick";
    c.m_colorType = "type";
    c.m_paletteName = "pal";
    c.m_beadShape = 5;
    c.m_shine = "shine";
    c.m_article = "art";
    c.m_symbolColor = CRgbColor(4, 5, 6);
    // 16, 32 and the symbol size 40 lie at the edge of what the reader accepts, so they come back
    // as they are.
    c.m_contourWidthScreen = 16;
    c.m_contourWidthExport = 32;
    c.m_symbolSize = 40;
    c.m_index = -4;
    c.m_enabled = 0;
    c.m_beadsTube = 1234;
    c.m_tubePriceCent = 999;
    c.m_typeColor = "tc";
    c.m_gramsTube = 3.25f;
    c.m_symbolCode = 'Z';
    c.m_symbolInk = 1;
    c.m_durability = "d";
    c.m_safeColor = "s";
    c.m_miscInfo = "m";
    c.m_kind = 1;
    c.m_contourColor = CRgbColor(7, 8, 9);
    set.AddColor(c);
    set.AddColor(MakeColor(200, 100, 0, "B2"));
    set.m_listOrderA = {1, 0};
    set.m_listOrderB = {0};
    set.m_listOrderC = {1};
    set.m_paletteText = "free text";
    set.m_sources = {CSourcePalette("/a/b.bpl", 1, 2), CSourcePalette("/c/d.bpl", 0, 5)};

    const ByteVector image = WriteImage(set);
    EXPECT_EQ(ByteVector(image.begin(), image.begin() + 4), (ByteVector{12, 0, 0, 0}));

    CColorSet read;
    ASSERT_TRUE(ReadImage(read, image));
    EXPECT_EQ(read.m_versionBlock.m_version, 12);
    EXPECT_EQ(read.m_versionBlock.m_loadedVersion, 12);
    EXPECT_EQ(read.m_versionBlock.m_flags, 5);
    EXPECT_EQ(read.m_versionBlock.m_reserved1, 77);
    EXPECT_EQ(read.m_versionBlock.m_reserved2, -3);
    EXPECT_EQ(read.m_versionBlock.m_text1, "v1");
    EXPECT_EQ(read.m_versionBlock.m_text2, "v2");
    EXPECT_EQ(read.m_kind, 1);
    EXPECT_EQ(read.m_path, "/a/b.bpl");
    EXPECT_EQ(read.m_sourceFormat, 1);
    ASSERT_EQ(read.GetColorCount(), 2);
    const CPaletteColor& r = read.m_colors[0];
    EXPECT_EQ(r.m_color, c.m_color);
    EXPECT_EQ(r.m_count, 0u); // never part of the image
    EXPECT_EQ(r.m_mfgCode, c.m_mfgCode);
    EXPECT_EQ(r.m_nick, c.m_nick);
    EXPECT_EQ(r.m_colorType, c.m_colorType);
    EXPECT_EQ(r.m_paletteName, c.m_paletteName);
    EXPECT_EQ(r.m_beadShape, c.m_beadShape);
    EXPECT_EQ(r.m_shine, c.m_shine);
    EXPECT_EQ(r.m_article, c.m_article);
    EXPECT_EQ(r.m_symbolColor, c.m_symbolColor);
    EXPECT_EQ(r.m_contourWidthScreen, 16);
    EXPECT_EQ(r.m_contourWidthExport, 32);
    EXPECT_EQ(r.m_symbolSize, 40);
    EXPECT_EQ(r.m_index, -4);
    EXPECT_EQ(r.m_enabled, 0);
    EXPECT_EQ(r.m_beadsTube, 1234u);
    EXPECT_EQ(r.m_tubePriceCent, 999u);
    EXPECT_EQ(r.m_typeColor, c.m_typeColor);
    EXPECT_EQ(r.m_gramsTube, 3.25f);
    EXPECT_EQ(r.m_symbolCode, 'Z');
    EXPECT_EQ(r.m_symbolInk, 1);
    EXPECT_EQ(r.m_durability, "d");
    EXPECT_EQ(r.m_safeColor, "s");
    EXPECT_EQ(r.m_miscInfo, "m");
    EXPECT_EQ(r.m_kind, 1);
    EXPECT_EQ(r.m_contourColor, c.m_contourColor);
    EXPECT_EQ(read.m_colors[1].m_mfgCode, "B2");
    EXPECT_EQ(read.m_listOrderA, set.m_listOrderA);
    EXPECT_EQ(read.m_listOrderB, set.m_listOrderB);
    EXPECT_EQ(read.m_listOrderC, set.m_listOrderC);
    EXPECT_EQ(read.m_paletteText, "free text");
    ASSERT_EQ(read.m_sources.size(), 2u);
    EXPECT_EQ(read.m_sources[1].m_path, "/c/d.bpl");
    // No title was passed for this source; "d" is made from its path.
    EXPECT_EQ(read.m_sources[1].m_title, "d");
    EXPECT_EQ(read.m_sources[1].m_colorCount, 5);
    // Equal bytes also cover the fields that were not compared one by one.
    EXPECT_EQ(WriteImage(read), image);
}

// What reading images of each version gives, starting from a palette that already holds kind 1, list orders
// and a source.
TEST(PaletteImage, OlderVersionsAreUpgraded) {
    // A column holds the reader's default up to the version that brings the field, then the value
    // Image() wrote. Versions 13 and 0xFFFFFFFF are read in the layout of 12, so the version is
    // compared as unsigned, though the loaded version is then kept as -1.
    const struct Case {
        uint32_t version;
        float grams;       // 10 before version 2
        int symbolCode;    // 0 before 3
        int symbolInk;     // 0 before 4
        const char* misc;  // empty before 5
        int colorKind;     // 0 before 7
        bool contourRead;  // version 9: else the complement of the colour
        const char* shine; // empty before 10
        bool widthsRead;   // version 11
        bool listsBC;      // version 12: else B and C kept
        int loadedVersion;
    } cases[] = {
        {0, 10.0f, 0, 0, "", 0, false, "", false, false, 0},
        {1, 10.0f, 0, 0, "", 0, false, "", false, false, 1},
        {2, 2.5f, 0, 0, "", 0, false, "", false, false, 2},
        {3, 2.5f, 'Q', 0, "", 0, false, "", false, false, 3},
        {4, 2.5f, 'Q', 2, "", 0, false, "", false, false, 4},
        {5, 2.5f, 'Q', 2, "misc", 0, false, "", false, false, 5},
        {6, 2.5f, 'Q', 2, "misc", 0, false, "", false, false, 6},
        {7, 2.5f, 'Q', 2, "misc", 1, false, "", false, false, 7},
        {8, 2.5f, 'Q', 2, "misc", 1, false, "", false, false, 8},
        {9, 2.5f, 'Q', 2, "misc", 1, true, "", false, false, 9},
        {10, 2.5f, 'Q', 2, "misc", 1, true, "shine", false, false, 10},
        {11, 2.5f, 'Q', 2, "misc", 1, true, "shine", true, false, 11},
        {12, 2.5f, 'Q', 2, "misc", 1, true, "shine", true, true, 12},
        {13, 2.5f, 'Q', 2, "misc", 1, true, "shine", true, true, 13},
        {0xFFFFFFFFu, 2.5f, 'Q', 2, "misc", 1, true, "shine", true, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CColorSet set;
        set.m_kind = 1;
        // None of these values is one that Image() writes, so what was kept, emptied or read can
        // be told apart afterwards.
        set.m_listOrderA = {9};
        set.m_listOrderB = {8};
        set.m_listOrderC = {7};
        set.m_sources = {CSourcePalette("/old.bpl", 0, 3)};
        const ByteVector bytes = Image(c.version, {Record{}, Record{}});
        ASSERT_TRUE(ReadImage(set, bytes));
        EXPECT_EQ(set.m_kind, 1); // kept before version 7, read (as 1) from 7 on
        EXPECT_EQ(set.m_versionBlock.m_version, 12);
        EXPECT_EQ(set.m_versionBlock.m_loadedVersion, c.loadedVersion);
        EXPECT_EQ(set.m_versionBlock.m_flags, 0x10);
        EXPECT_EQ(set.m_versionBlock.m_text2, "t2");
        EXPECT_EQ(set.m_path, "/p/Image.bpl");
        ASSERT_EQ(set.GetColorCount(), 2);
        // The second record is checked because it comes out right only if the first was read at
        // its exact length.
        const CPaletteColor& r = set.m_colors[1];
        EXPECT_EQ(r.m_color, CRgbColor(10, 200, 255));
        EXPECT_EQ(r.m_mfgCode, "M1");
        EXPECT_EQ(r.m_paletteName, "/p/Pal.bpl");
        EXPECT_EQ(r.m_beadShape, 3);
        EXPECT_EQ(r.m_index, 7);
        EXPECT_EQ(r.m_enabled, 1);
        EXPECT_EQ(r.m_beadsTube, 1500u);
        EXPECT_EQ(r.m_tubePriceCent, 250u);
        EXPECT_EQ(r.m_typeColor, "typeColor");
        EXPECT_EQ(r.m_gramsTube, c.grams);
        EXPECT_EQ(r.m_symbolCode, c.symbolCode);
        EXPECT_EQ(r.m_symbolInk, c.symbolInk);
        EXPECT_EQ(r.m_miscInfo, c.misc);
        EXPECT_EQ(r.m_kind, c.colorKind);
        // The complement is taken per channel: 10, 200, 255 gives 245, 55, 0.
        EXPECT_EQ(r.m_contourColor, c.contourRead ? CRgbColor(9, 8, 7) : CRgbColor(245, 55, 0));
        EXPECT_EQ(r.m_shine, c.shine);
        EXPECT_EQ(r.m_symbolColor, c.widthsRead ? CRgbColor(1, 2, 3) : CRgbColor(0, 0, 0));
        EXPECT_EQ(r.m_contourWidthScreen, c.widthsRead ? 2 : 1);
        EXPECT_EQ(r.m_contourWidthExport, c.widthsRead ? 3 : 1);
        EXPECT_EQ(r.m_symbolSize, c.widthsRead ? 80 : 100);
        if (c.version >= 8) {
            EXPECT_EQ(set.m_listOrderA, (std::vector<int32_t>{4, 5}));
            EXPECT_EQ(set.m_paletteText, "note");
            ASSERT_EQ(set.m_sources.size(), 1u);
            EXPECT_EQ(set.m_sources[0].m_title, "Src");
            EXPECT_EQ(set.m_sources[0].m_colorCount, 9);
        } else {
            // There is no tail before version 8, yet list A and the sources are emptied, while B
            // and C stay as they were.
            EXPECT_TRUE(set.m_listOrderA.empty());
            EXPECT_TRUE(set.m_sources.empty());
        }
        EXPECT_EQ(set.m_listOrderB, c.listsBC ? std::vector<int32_t>{6} : std::vector<int32_t>{8});
        EXPECT_EQ(set.m_listOrderC, c.listsBC ? std::vector<int32_t>{} : std::vector<int32_t>{7});

        // Written back, every version becomes a version 12 image with all three lists.
        const ByteVector again = WriteImage(set);
        CColorSet reread;
        ASSERT_TRUE(ReadImage(reread, again));
        EXPECT_EQ(reread.m_versionBlock.m_loadedVersion, 12);
        EXPECT_EQ(reread.m_listOrderB, set.m_listOrderB);
        EXPECT_EQ(reread.m_listOrderC, set.m_listOrderC);
        // The upgrade settles after one pass: reading and writing once more changes no byte.
        EXPECT_EQ(WriteImage(reread), again);
    }
}

TEST(PaletteImage, KindBeforeVersion7IsKept) {
    // Both kinds are tried, since one alone could pass for a default set by the reader.
    for (int kind : {0, 1}) {
        CColorSet set;
        set.m_kind = kind;
        ASSERT_TRUE(ReadImage(set, Image(6, {Record{}})));
        EXPECT_EQ(set.m_kind, kind);
    }
    // From version 7 the image's own kind, which Image() writes as 1.
    CColorSet set;
    ASSERT_TRUE(ReadImage(set, Image(7, {Record{}})));
    EXPECT_EQ(set.m_kind, 1);
}

// Accepted are 1 to 16 for the screen width, 1 to 32 for the output width and 40 to 200 for the
// symbol size; other values give 1, 1 and 100. The rows stand on both sides of the upper limits,
// such as 16 kept and 17 replaced.
TEST(PaletteImage, WidthsAndSymbolSizesOutOfRangeReadAsDefaults) {
    const struct {
        int screen, output, size;
        int wantScreen, wantOutput, wantSize;
    } cases[] = {
        {17, 33, 39, 1, 1, 100},    {0, 0, 201, 1, 1, 100},     {1, 1, 40, 1, 1, 40},
        {16, 32, 200, 16, 32, 200}, {255, 255, 255, 1, 1, 100},
    };
    for (const auto& c : cases) {
        Record r;
        r.screenWidth = c.screen;
        r.outputWidth = c.output;
        r.symbolSize = c.size;
        for (uint32_t version : {11u, 12u}) {
            CColorSet set;
            ASSERT_TRUE(ReadImage(set, Image(version, {r})));
            EXPECT_EQ(set.m_colors[0].m_contourWidthScreen, c.wantScreen) << c.screen;
            EXPECT_EQ(set.m_colors[0].m_contourWidthExport, c.wantOutput) << c.output;
            EXPECT_EQ(set.m_colors[0].m_symbolSize, c.wantSize) << c.size;
        }
    }
}

TEST(PaletteImage, NegativeCountsAreRefused) {
    // Image() takes a negative count to mean the true one, so these values have to be written over
    // the finished bytes.
    for (int32_t count : {-1, INT32_MIN}) {
        SCOPED_TRACE(count);
        // The colour count: nothing after it is read.
        ByteVector colours = Image(12, {});
        // After the version block (16 + "t1" + "t2"), kind, 124 reserved and the path.
        std::memcpy(&colours[16 + 3 + 3 + 4 + 124 + 13], &count, sizeof count);
        CColorSet set;
        set.AddColor(MakeColor(1, 1, 1, "old"));
        EXPECT_FALSE(ReadImage(set, colours));
        // The old colour is gone although the read failed: a failed read does not bring the former
        // palette back.
        EXPECT_EQ(set.GetColorCount(), 0);
        EXPECT_TRUE(set.m_paletteText.empty());

        // The source count, after the text "note".
        ByteVector bytes = Image(12, {Record{}});
        const ByteVector note = {'n', 'o', 't', 'e', 0};
        // The text takes 5 bytes with its zero, so this is the low byte of the source count, which
        // the next line checks to be 1.
        const auto at = std::search(bytes.begin(), bytes.end(), note.begin(), note.end()) - bytes.begin() + 5;
        ASSERT_EQ(bytes[at], 1);
        std::memcpy(&bytes[at], &count, sizeof count);
        CColorSet sources;
        EXPECT_FALSE(ReadImage(sources, bytes));
        EXPECT_TRUE(sources.m_sources.empty());
    }
}

TEST(PaletteImage, ShortImages) {
    const ByteVector whole = Image(12, {Record{}, Record{}, Record{}});
    // The colour count starts at byte 163 and the first record at 167. The size of a record is
    // measured as the difference between an image with one colour and one with none.
    const size_t head = 16 + 3 + 3 + 4 + 124 + 13 + 4;
    const size_t record = Image(12, {Record{}}).size() - Image(12, {}).size();
    const size_t tail = head + 3 * record;
    // The tail starts with 24 bytes of lists (A 12, B 8, C 4) and the 5 of the text, so the cut at
    // tail + 30 falls inside the source count.
    ASSERT_EQ(whole.size(), tail + 24 + 5 + 4 + 11 + 4 + 8 + 32 + 123);
    const struct {
        size_t cut;
        int colours; // what the palette holds after the failed read
    } cases[] = {
        {3, 0},
        {head - 1, 0},
        {head, 0},               // the count says 3 and no record follows
        {head + record + 10, 0}, // a cut record empties the palette
        {tail - 1, 0},
        {tail, 3}, // a cut tail keeps the colours
        {tail + 30, 3},
        {whole.size() - 1, 3}, // one reserved byte short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cut);
        CColorSet set;
        set.AddColor(MakeColor(1, 1, 1, "old"));
        // The 99 has to survive each failed read, so the loaded version may be set only once the
        // whole image is in.
        set.m_versionBlock.m_loadedVersion = 99;
        EXPECT_FALSE(ReadImage(set, ByteVector(whole.begin(), whole.begin() + c.cut)));
        EXPECT_EQ(set.GetColorCount(), c.colours);
        EXPECT_EQ(set.m_versionBlock.m_loadedVersion, 99);
    }
    CColorSet set;
    EXPECT_TRUE(ReadImage(set, whole));
}

// A design's palette of a thousand colours and more, in older versions' records and the newest, reads back whole
// into room made once.
TEST(PaletteImage, LongPalettesReadWholeIntoRoomMadeOnce) {
    for (const uint32_t v : {0u, 1u, 6u, 9u, 10u, 12u}) {
        std::vector<Record> records(1103);
        for (size_t i = 0; i < records.size(); ++i) {
            // Red and green together differ for every index: 1000 gives 232 and 3.
            records[i].r = static_cast<int>(i % 256);
            records[i].g = static_cast<int>(i / 256);
            // Every third code is short and the others are long, so the records differ in length
            // and a slip in one shows in the codes after it.
            records[i].mfg =
                i % 3 == 0 ? std::to_string(i) : "a colour code long enough to be kept apart " + std::to_string(i);
            records[i].index = static_cast<int>(i);
        }
        const ByteVector image = Image(v, records);
        CColorSet set;
        ASSERT_TRUE(ReadImage(set, image)) << v;
        ASSERT_EQ(set.GetColorCount(), 1103) << v;
        // An exact capacity points to room reserved from the count; growing step by step would
        // normally leave more than 1103.
        EXPECT_EQ(set.m_colors.capacity(), 1103u) << v;
        for (size_t i = 0; i < records.size(); ++i) {
            const CPaletteColor& c = set.m_colors[i];
            ASSERT_EQ(c.m_mfgCode, records[i].mfg) << v << " " << i;
            ASSERT_EQ(c.GetColorRef(), static_cast<COLORREF>(records[i].r | (records[i].g << 8) | (255 << 16))) << v;
            ASSERT_EQ(c.m_index, records[i].index) << v;
        }
        // Read again from what it writes, the same image.
        CColorSet again;
        ASSERT_TRUE(ReadImage(again, WriteImage(set))) << v;
        EXPECT_EQ(WriteImage(again), WriteImage(set)) << v;
        // A count one more than the records there is refused.
        CColorSet cut;
        EXPECT_FALSE(ReadImage(cut, Image(v, records, 1104))) << v;
    }
}

TEST(PaletteImage, HugeCountsDoNotAllocateAhead) {
    ByteVector bytes = Image(12, {Record{}});
    // The colour count field: after the version block (16 + "t1" + "t2"), kind, 124 reserved and the path.
    const size_t countAt = 16 + 3 + 3 + 4 + 124 + 13;
    // Makes the count 0x7FFFFFFF, the largest positive int32_t, which a check for negative counts
    // lets through. With one record present the read has to fail for want of bytes, and reserving
    // by the count alone would ask for room for two billion colours.
    bytes[countAt] = 0xFF;
    bytes[countAt + 1] = 0xFF;
    bytes[countAt + 2] = 0xFF;
    bytes[countAt + 3] = 0x7F;
    CColorSet set;
    EXPECT_FALSE(ReadImage(set, bytes));
    EXPECT_EQ(set.GetColorCount(), 0);
}

// One part whose sub-cells show the given colour indices (a negative entry: hidden).
class SubCellDesign : public IPaletteDesign {
public:
    // The outer list holds the cells and each inner one the entries of its sub-cells. The part
    // argument of the methods is ignored, as there is one part.
    explicit SubCellDesign(std::vector<std::vector<int>> cells) : m_cells(std::move(cells)) {}
    bool IsAnyStar() const override { return false; }
    bool IsStar() const override { return false; }
    int GetPartCount() const override { return 1; }
    int GetCellCount(int) const override { return static_cast<int>(m_cells.size()); }
    BYTE GetCellSide(int, int) const override { return 1; }
    int GetSubCellCount(int, int cell) const override { return static_cast<int>(m_cells[cell].size()); }
    int GetSubCellColorIndex(int, int cell, int sub) const override {
        // Entries below -100 are hidden ones with 1000 taken off: -997 comes back as index 3, and
        // GetSubCellShown gives 0 for it. An entry such as -1 passes unchanged and counts as
        // shown, so a design can hold an index outside the palette.
        const int v = m_cells[cell][sub];
        return v < -100 ? v + 1000 : v;
    }
    BYTE GetSubCellShown(int, int cell, int sub) const override { return m_cells[cell][sub] >= -100 ? 1 : 0; }
    bool IsCellWoven(int, int) const override { return true; }
    void AssignSymbolsInOrder(int, const std::vector<int>&) override {}

private:
    std::vector<std::vector<int>> m_cells;
};

TEST(PaletteImage, SourcePalettesRebuiltFromTheDesign) {
    CColorSet set;
    // Title and kind tell sources apart, not the full path: the first two colours, from different
    // folders, fall into one source, while the colour of kind 1 gets its own.
    const struct {
        const char* palette;
        int kind;
    } colours[] = {{"C:\\Pal\\Czech.bpl", 0}, {"/u/Czech.bpl", 0}, {"/u/Czech.npl", 1}, {"/u/Toho.bpl", 0}};
    for (const auto& c : colours) {
        CPaletteColor color = MakeColor(1, 2, 3, "x");
        color.m_paletteName = c.palette;
        color.m_kind = c.kind;
        set.AddColor(color);
    }
    set.m_listOrderA = {1};
    set.m_sources = {CSourcePalette("/old.bpl", 0, 1)};
    // Indices -1 and 4 lie outside the palette; -997 is colour 3 hidden.
    const SubCellDesign design({{0, 1}, {2, -1}, {4, 0}, {-997}});
    set.RebuildSourcePalettes(design);
    EXPECT_TRUE(set.m_listOrderA.empty());
    // Toho has no source because its colour appears only in the hidden sub-cell. The counts are of
    // sub-cells and not of colours: indices 0, 1 and 0 again make 3 for the first source, which
    // takes its path from colour 0.
    ASSERT_EQ(set.m_sources.size(), 2u);
    EXPECT_EQ(set.m_sources[0].m_path, "C:\\Pal\\Czech.bpl");
    EXPECT_EQ(set.m_sources[0].m_title, "Czech");
    EXPECT_EQ(set.m_sources[0].m_kind, 0);
    EXPECT_EQ(set.m_sources[0].m_colorCount, 3);
    EXPECT_EQ(set.m_sources[1].m_title, "Czech");
    EXPECT_EQ(set.m_sources[1].m_kind, 1);
    EXPECT_EQ(set.m_sources[1].m_colorCount, 1);

    // Without colours every index of the design is out of range, so the old source goes and none
    // replaces it.
    CColorSet empty;
    empty.m_sources = {CSourcePalette("/old.bpl", 0, 1)};
    empty.RebuildSourcePalettes(design);
    EXPECT_TRUE(empty.m_sources.empty());
}

} // namespace
