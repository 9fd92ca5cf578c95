/*
 * Builds old-format export records byte by byte in memory and checks what CPdfExportData makes of
 * them. BuildLegacy writes the fields in stream order and leaves out those a version lacks; Read
 * feeds the bytes to the record and, on success, expects none to be left over. One test walks the
 * versions, the other gives odd and damaged input.
 */
#include "design/PdfExportData.h"
#include "design/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

namespace {

using design_test::ByteWriter;

struct LegacyOptions {
    // Decides which sections are written: from 2 the design image font, from 3 the inner block,
    // from 4 the colour list. Higher numbers give the same bytes as 4.
    int version = 4;
    CString symbolFace = "Sym";
    int blockLength = 2; // of the first byte block
    CString fontFace = "Verdana";
};

// A legacy record with a distinct value in every field that the checks below look at.
std::vector<BYTE> BuildLegacy(const LegacyOptions& o) {
    ByteWriter w;
    for (int i = 0; i < CPdfExportData::FONT_COUNT; ++i) {
        // Later fonts keep their own number, so the colour list font has size 25 even when this
        // one is missing.
        if (i == CPdfExportData::FONT_DESIGN_IMAGE && o.version < 2)
            continue;
        w.Font(i == 0 ? o.fontFace : CString("Century"), 20 + i, i % 2, 0x100 * i);
    }
    w.Byte(0).Byte(0).Byte(0).Byte(0).Byte(1).Byte(2).Byte(0).Byte(5); // switches a..h, mode between
    w.Dword(3).Byte(0).Byte(6).Dword(0x00020001).Dword(44).Byte(1).Dword(12).Byte(0).Byte(0);
    w.Text("header").Text("footer").Text(o.symbolFace).Text("m").Text("n");
    w.Dword(o.blockLength);
    // Any positive length gets just two bytes, so 100000 promises far more than the stream holds;
    // -1 gets none.
    if (o.blockLength > 0)
        w.Byte(0xAA).Byte(0xBB);
    for (int i = 1; i < 8; ++i)
        w.Dword(0);
    w.Text("creator").Text("author").Text("title").Byte(9);
    if (o.version >= 3) {
        w.Dword(77).Text("t1").Text("t2").Text("t3");
        for (int i = 0; i < 3; ++i)
            w.Font("Arial,Bold", 8 + i);
        w.Zeros(32);
    }
    w.Byte(10).Byte(11).Byte(12);
    if (o.version >= 4) {
        CColorListData list(0);
        // One column is left, so a list read from the stream differs from the four columns
        // expected below version 4.
        list.m_columns.erase(list.m_columns.begin() + 1, list.m_columns.end());
        std::vector<BYTE> bytes(list.GetSaveSize());
        CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_TRUE(list.SaveTo(stream));
        w.Bytes(bytes);
    }
    w.Byte(13).Zeros(3);
    return w.Get();
}

bool Read(std::vector<BYTE> bytes, int version, CPdfExportData& record) {
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const bool ok = record.Read(stream, version);
    // A failed read may stop anywhere, so leftover bytes count only after success.
    if (ok) {
        EXPECT_EQ(stream.GetRemaining(), 0u);
    }
    return ok;
}

TEST(PdfExportData, VersionsOneToFour) {
    const CPdfExportData defaults;
    for (int version = 1; version <= 7; ++version) {
        SCOPED_TRACE(version);
        LegacyOptions options;
        options.version = version;
        CPdfExportData record;
        ASSERT_TRUE(Read(BuildLegacy(options), version, record));
        EXPECT_EQ(record.m_fonts[0].m_face, "Verdana");
        if (version < 2)
            EXPECT_TRUE(record.m_fonts[CPdfExportData::FONT_DESIGN_IMAGE] ==
                        defaults.m_fonts[CPdfExportData::FONT_DESIGN_IMAGE]);
        else
            EXPECT_EQ(record.m_fonts[CPdfExportData::FONT_DESIGN_IMAGE].m_size, 24);
        EXPECT_EQ(record.m_fonts[CPdfExportData::FONT_COLOR_LIST].m_size, 25);
        EXPECT_EQ(record.m_colorTableMode, 2);
        EXPECT_EQ(record.m_switchH, 5);
        EXPECT_EQ(record.m_readingScheme, 3);
        EXPECT_EQ(record.m_byteJ, 6);
        EXPECT_EQ(record.m_listColumns, 0x00020001);
        EXPECT_EQ(record.m_wordChartValue, 44);
        EXPECT_EQ(record.m_margin, 12);
        EXPECT_EQ(record.m_symbolFace, "Sym");
        // The block's two bytes are passed over whole: the title after them reads right.
        EXPECT_EQ(record.m_title, "title");
        EXPECT_EQ(record.m_inner.m_value, version >= 3 ? 77 : 3);
        EXPECT_EQ(record.m_inner.m_texts[2], version >= 3 ? "t3" : "");
        EXPECT_EQ(record.m_byteP, 10);
        EXPECT_EQ(record.m_byteR, 12);
        EXPECT_EQ(record.m_colorList.m_columns.size(), version >= 4 ? 1u : 4u);
        EXPECT_EQ(record.m_byteS, 13);
    }
}

TEST(PdfExportData, DamagedRecords) {
    struct Case {
        const char* name;
        LegacyOptions options;
        bool cut;
        bool ok;
    } cases[] = {
        {"empty symbol face", {4, "", 2, "Verdana"}, false, true},
        {"unknown face", {4, "Sym", 2, "Courier"}, false, true},
        {"block longer than the rest", {4, "Sym", 100000, "Verdana"}, false, false},
        {"negative block length", {4, "Sym", -1, "Verdana"}, false, false},
        {"cut short", {4, "Sym", 2, "Verdana"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BYTE> bytes = BuildLegacy(c.options);
        // The lost byte is the last of the three closing zeros: every value checked here is still
        // present, yet the read must fail.
        if (c.cut)
            bytes.pop_back();
        CPdfExportData record;
        EXPECT_EQ(Read(bytes, c.options.version, record), c.ok);
        if (!c.ok) {
            // The stream holds 12 and Verdana. Finding 30 and Arial shows that a failed read, even
            // one failing at the last byte, leaves no half-read values in these fields.
            EXPECT_EQ(record.m_margin, 30);
            EXPECT_EQ(record.m_fonts[0].m_face, "Arial");
            continue;
        }
        EXPECT_EQ(record.m_symbolFace, c.options.symbolFace.empty() ? "Symbol" : "Sym");
        // An unknown face becomes Tahoma, not the Arial that a failed read leaves, so the two
        // outcomes can be told apart.
        EXPECT_EQ(record.m_fonts[0].m_face, c.options.fontFace == "Courier" ? "Tahoma" : "Verdana");
    }
}

} // namespace
