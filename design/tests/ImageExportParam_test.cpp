#include "design/ImageExportParam.h"
#include "design/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using design_test::StreamOf;

template <class T> T At(const std::vector<BYTE>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, &bytes[offset], sizeof value);
    return value;
}

TEST(ImageExportParam, FreshSet) {
    const CImageExportParam param;
    const std::vector<BYTE> bytes = StreamOf(param);
    ASSERT_EQ(bytes.size(), 364u);
    EXPECT_EQ(At<int32_t>(bytes, 14), 1); // image type
    EXPECT_EQ(bytes[47], 204);            // description font's character set
    EXPECT_STREQ(reinterpret_cast<const char*>(&bytes[52]), "Arial");
    EXPECT_EQ(At<int32_t>(bytes, 24), 30); // description font's height
    EXPECT_EQ(At<int32_t>(bytes, 88), 31); // header font's height
    EXPECT_EQ(At<uint32_t>(bytes, 148), 0x004060u);
    EXPECT_EQ(At<int32_t>(bytes, 177), 2);   // sheets down
    EXPECT_EQ(At<uint16_t>(bytes, 262), 14); // mark height
    EXPECT_EQ(At<uint16_t>(bytes, 266), 300);
    EXPECT_EQ(At<float>(bytes, 272), 3.0f);
    EXPECT_EQ(At<float>(bytes, 290), 0.1f);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 294, bytes.end()), std::vector<BYTE>(70, 0));

    std::vector<BYTE> copy = bytes;
    CMemoryStream stream(copy.data(), static_cast<uint32_t>(copy.size()));
    CImageExportParam read;
    read.m_swatchSize = 5;
    ASSERT_TRUE(read.Read(stream, 22));
    EXPECT_EQ(StreamOf(read), bytes);
}

TEST(ImageExportParam, ShortForm) {
    CImageExportParam source;
    source.m_swatchSize = 40;
    source.m_codeRule = COmitName(1, 2, 1);
    source.m_sheetCount = CSize(3, 4);
    source.m_markHeight = 20;
    source.SetResolution(600);
    const std::vector<BYTE> full = StreamOf(source);
    // The short form: the full form without the description colour, header font and colour, reserved word B and
    // the float fields, closed by 22 zero bytes.
    std::vector<BYTE> bytes(full.begin(), full.begin() + 84);
    bytes.insert(bytes.end(), full.begin() + 152, full.begin() + 256);
    bytes.insert(bytes.end(), full.begin() + 258, full.begin() + 268);
    bytes.insert(bytes.end(), 22, 0);
    ASSERT_EQ(bytes.size(), 220u);

    CImageExportParam read;
    read.m_gapBetweenPalettes = 9.0f;
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(read.Read(stream, 19));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    EXPECT_STREQ(read.m_headerFont.lfFaceName, "Tahoma");
    EXPECT_EQ(read.m_headerFont.lfHeight, 41);
    EXPECT_EQ(read.m_headerFont.lfCharSet, 204);
    EXPECT_EQ(read.m_columnsPerBlock, 2);
    EXPECT_EQ(read.m_gapBetweenColumns, 2.0f);
    EXPECT_EQ(read.m_gapCodeToConsumption, 1.5f);
    EXPECT_EQ(read.m_gapBetweenPalettes, 0.0f);
    EXPECT_EQ(read.m_reservedWordB, 25);
    EXPECT_FALSE(read.m_codeRule != COmitName(1, 2, 1));
    EXPECT_EQ(read.m_sheetCount, CSize(3, 4));
    EXPECT_EQ(read.m_markHeight, 20);
    EXPECT_EQ(read.GetResolution(), 600);

    bytes.pop_back();
    CMemoryStream cut(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(CImageExportParam().Read(cut, 19));

    // Version 20 wants the whole full form.
    std::vector<BYTE> almost(full.begin(), full.end() - 1);
    CMemoryStream shortFull(almost.data(), static_cast<uint32_t>(almost.size()));
    EXPECT_FALSE(CImageExportParam().Read(shortFull, 20));
}

TEST(ImageExportParam, ReadCorrections) {
    struct Case {
        const char* name;
        std::function<void(CImageExportParam&)> stored;
        std::function<void(const CImageExportParam&)> check;
    } cases[] = {
        {"sheets (0, 0)", [](CImageExportParam& p) { p.m_sheetCount = CSize(0, 0); },
         [](const CImageExportParam& p) { EXPECT_EQ(p.m_sheetCount, CSize(1, 2)); }},
        {"sheets (0, 3)", [](CImageExportParam& p) { p.m_sheetCount = CSize(0, 3); },
         [](const CImageExportParam& p) { EXPECT_EQ(p.m_sheetCount, CSize(0, 3)); }},
        {"resolution 0", [](CImageExportParam& p) { p.SetResolution(0); },
         [](const CImageExportParam& p) { EXPECT_EQ(p.GetResolution(), 300); }},
        {"resolution 9000", [](CImageExportParam& p) { p.SetResolution(9000); },
         [](const CImageExportParam& p) { EXPECT_EQ(p.GetResolution(), 9000); }},
        {"mark height -5", [](CImageExportParam& p) { p.m_markHeight = -5; },
         [](const CImageExportParam& p) { EXPECT_EQ(p.m_markHeight, 14); }},
        {"reserved words and font size 0",
         [](CImageExportParam& p) {
             p.m_reservedWordA = 0;
             p.m_reservedWordB = -1;
             p.m_numberingFontSize = 0;
         },
         [](const CImageExportParam& p) {
             EXPECT_EQ(p.m_reservedWordA, 23);
             EXPECT_EQ(p.m_reservedWordB, 25);
             EXPECT_EQ(p.m_numberingFontSize, 12);
         }},
        {"reserved flag 2", [](CImageExportParam& p) { p.m_reservedFlag = 2; },
         [](const CImageExportParam& p) { EXPECT_EQ(p.m_reservedFlag, 0); }},
        {"gap outside 0..800 kept", [](CImageExportParam& p) { p.m_gapPictureToMap = 900.0f; },
         [](const CImageExportParam& p) { EXPECT_EQ(p.m_gapPictureToMap, 900.0f); }},
        {"rule side 2", [](CImageExportParam& p) { p.m_codeRule = COmitName(1, 200, 2); },
         [](const CImageExportParam& p) { EXPECT_FALSE(p.m_codeRule != COmitName(1, 200, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageExportParam stored;
        c.stored(stored);
        std::vector<BYTE> bytes = StreamOf(stored);
        CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        CImageExportParam read;
        ASSERT_TRUE(read.Read(stream, 22));
        c.check(read);
    }
}

TEST(ImageExportParam, SizesAndResolution) {
    CImageExportParam param;
    param.SetResolution(70000);
    EXPECT_EQ(param.GetResolution(), 65535);
    param.SetResolution(300);
    EXPECT_EQ(param.MmToPixels(25.4), 300);
    EXPECT_EQ(param.MmToPixels(0.0), 0);
    EXPECT_EQ(param.GetColorMapBeadSize(0.1), 30); // mode 0: the swatch size
    param.m_swatchSize = 12;
    EXPECT_EQ(param.GetColorMapBeadSize(0.1), 12);
    param.m_swatchSizeMode = 1;
    EXPECT_EQ(param.GetColorMapBeadSize(0.1), 30);
    EXPECT_EQ(param.ApplyOmitName("ABCDEF"), "ABCDEF");
    param.m_codeRule = COmitName(0, 3, 1);
    EXPECT_EQ(param.ApplyOmitName("ABCDEF"), "DEF");
    param.SetErrorText("here");
    EXPECT_EQ(param.GetErrorText(), "here");
    param.SetError("");
    EXPECT_EQ(param.GetErrorText(), "here");
}

} // namespace
