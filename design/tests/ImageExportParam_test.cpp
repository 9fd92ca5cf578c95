/*
 * Checks the image export settings: their byte layout, the older short form, the corrections made
 * on reading, and the sizes computed from resolution. Most tests turn a set into bytes with
 * StreamOf and either look at fixed offsets or read the bytes back under a version number, which
 * decides the form expected. The fixture tests then build a set from a design, where the stored
 * code rule, the screen bead size and the colour mix come in from outside.
 */
#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "platform/testing/OwnSettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

namespace {

using design_test::StreamOf;

// Copies the bytes out because fields lie at unaligned offsets, such as the 32-bit one at 177; the
// caller keeps offset plus size within the buffer.
template <class T> T At(const std::vector<BYTE>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, &bytes[offset], sizeof value);
    return value;
}

TEST(ImageExportParam, FreshSet) {
    const CImageExportParam param;
    const std::vector<BYTE> bytes = StreamOf(param);
    // Each font takes 60 bytes, with the height first, the character set at 23 and the face name
    // at 28. The description font starts at 24, so these are at 47 and 52; the header font starts
    // at 88 and ends where its colour begins, at 148.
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
    // Moved off its default so that the comparison below fails unless the read really replaces it.
    read.m_swatchSize = 5;
    ASSERT_TRUE(read.Read(stream, 22));
    EXPECT_EQ(StreamOf(read), bytes);
}

// Versions 13 and 19 are read in the short form, 20 and 22 in the full one. What the short form
// lacks has to be supplied by the reader.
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
    // The first 84 bytes end with the description font; the jump to 152 passes over 4 + 60 + 4
    // bytes, and the one from 256 to 258 over a single word. 84 + 104 + 10 + 22 makes 220.
    bytes.insert(bytes.end(), full.begin() + 152, full.begin() + 256);
    bytes.insert(bytes.end(), full.begin() + 258, full.begin() + 268);
    bytes.insert(bytes.end(), 22, 0);
    ASSERT_EQ(bytes.size(), 220u);

    CImageExportParam read;
    // A value left from earlier use must not survive a short read; it is expected to come back as
    // 0.
    read.m_gapBetweenPalettes = 9.0f;
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(read.Read(stream, 19));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    EXPECT_STREQ(read.m_headerFont.lfFaceName, "Tahoma");
    // The swatch size of 40 plus one.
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

    // The header font is one larger than the stored swatch size, except at the largest int.
    for (const auto& [swatch, header] : {std::pair{-7, -6}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}}) {
        std::vector<BYTE> sized = bytes;
        // The swatch size is stored at offset 6. Adding one to the largest int would overflow, so
        // there the height stays at that value.
        std::memcpy(&sized[6], &swatch, sizeof swatch);
        CMemoryStream sizedStream(sized.data(), static_cast<uint32_t>(sized.size()));
        CImageExportParam largest;
        ASSERT_TRUE(largest.Read(sizedStream, 13)) << swatch;
        EXPECT_EQ(largest.m_headerFont.lfHeight, header) << swatch;
    }

    // One byte short of 220 must fail the read, although the missing byte is only closing filler.
    bytes.pop_back();
    CMemoryStream cut(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_FALSE(CImageExportParam().Read(cut, 19));

    // Version 20 wants the whole full form.
    std::vector<BYTE> almost(full.begin(), full.end() - 1);
    CMemoryStream shortFull(almost.data(), static_cast<uint32_t>(almost.size()));
    EXPECT_FALSE(CImageExportParam().Read(shortFull, 20));
}

TEST(ImageExportParam, ReadCorrections) {
    // Each row sets one or a few odd values, sends the set through StreamOf and Read, and checks
    // what comes back. The limits are narrow: a sheet count of (0, 0) turns into (1, 2), but (0,
    // 3) returns as stored, and a resolution of 0 becomes 300 while 9000 is kept.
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
        // A fresh object, so the result depends on the bytes and not on the values set in the
        // stored one.
        CImageExportParam read;
        ASSERT_TRUE(read.Read(stream, 22));
        c.check(read);
    }
}

TEST(ImageExportParam, SizesAndResolution) {
    CImageExportParam param;
    param.SetResolution(70000);
    // The resolution is held to the largest value of its 16-bit stream field instead of wrapping
    // to 4464.
    EXPECT_EQ(param.GetResolution(), 65535);
    param.SetResolution(300);
    // 25.4 mm is one inch, so the result equals the resolution.
    EXPECT_EQ(param.MmToPixels(25.4), 300);
    EXPECT_EQ(param.MmToPixels(0.0), 0);
    param.SetResolution(96);
    // 10 / 25.4 * 96 = 37.8 rounds to 38, and a negative length rounds to the same size with its
    // sign kept.
    EXPECT_EQ(param.MmToPixels(10), 38);
    EXPECT_EQ(param.MmToPixels(-10), -38);
    param.SetResolution(300);
    EXPECT_EQ(param.GetColorMapBeadSize(0.1), 30); // mode 0: the swatch size
    // The default swatch size of 30 equals 0.1 inch at 300 dpi, so another size is needed to tell
    // the two modes apart.
    param.m_swatchSize = 12;
    EXPECT_EQ(param.GetColorMapBeadSize(0.1), 12);
    param.m_swatchSizeMode = 1;
    EXPECT_EQ(param.GetColorMapBeadSize(0.1), 30);
    EXPECT_EQ(param.ApplyOmitName("ABCDEF"), "ABCDEF");
    // With this rule the last three of the six characters remain; the default rule above leaves
    // the code whole.
    param.m_codeRule = COmitName(0, 3, 1);
    EXPECT_EQ(param.ApplyOmitName("ABCDEF"), "DEF");
    param.SetErrorText("here");
    EXPECT_EQ(param.GetErrorText(), "here");
    param.SetError("");
    EXPECT_EQ(param.GetErrorText(), "here");
}

class ImageExportParamOfDesign : public design_test::WithStringsAndStore {
protected:
    // One part per colour kind, each with one bead of that part's one colour.
    static CPattern Design(const std::vector<int>& kinds, UINT pixelWidth, UINT pixelHeight) {
        CPattern design;
        for (int kind : kinds) {
            CDesignPart part;
            CPaletteColor color(CRgbColor(1, 2, 3), "x");
            color.m_kind = kind;
            part.m_palette.AddColor(color);
            CBeadCell bead(0.5, 0.5);
            CBeadSubCell subCell;
            subCell.m_colorIndex = 0;
            subCell.m_shown = 1;
            bead.m_subCells.push_back(subCell);
            part.m_beads.push_back(bead);
            design.m_parts.push_back(part);
        }
        design.m_beadPixelWidth = pixelWidth;
        design.m_beadPixelHeight = pixelHeight;
        return design;
    }
};

TEST_F(ImageExportParamOfDesign, TakesTheStoredRuleAndTheDesignsScreenBeadAndMix) {
    const struct {
        const char* name;
        bool storeRule;
        COmitName rule;
        std::vector<int> kinds;
        UINT pixelWidth, pixelHeight;
        // Expected mix: 0 for bead colours only, 1 for floss only, 2 for both. A design without
        // colours counts as 1.
        BYTE mix;
    } cases[] = {
        {"no stored rule, bead colours", false, COmitName(0, 0, 0), {0}, 7, 9, 0},
        {"stored rule, floss only", true, COmitName(1, 2, 1), {1}, 12, 5, 1},
        {"stored rule, both kinds", true, COmitName(0, 3, 0), {0, 1}, 1, 1, 2},
        {"no colour at all", true, COmitName(1, 4, 0), {}, 0, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each row, so a rule saved by one row cannot be found by the next. The
        // rule has to be saved before the set is constructed, since the constructor picks it up.
        const auto store = platform::testing::OwnSettingsStore();
        if (c.storeRule) {
            ASSERT_TRUE(c.rule.SaveToRegistry());
        }
        CImageExportParam param(Design(c.kinds, c.pixelWidth, c.pixelHeight));
        EXPECT_FALSE(param.m_codeRule != c.rule);
        EXPECT_EQ(param.m_beadSizeAtExport, CSize(c.pixelWidth, c.pixelHeight));
        EXPECT_EQ(param.m_colorClassMix, c.mix);
        EXPECT_EQ(param.m_requestedSize, CSize(0, 0));
        EXPECT_EQ(param.GetErrorText(), "");
        EXPECT_EQ(param.GetSystemErrorText(), "");

        // Every other field keeps its default: only the rule and the screen bead differ in the stream.
        CImageExportParam expected;
        // The mix is left at its default here and the images still match for all three mixes,
        // which shows that it is not part of the stream.
        expected.m_codeRule = c.rule;
        expected.m_beadSizeAtExport = CSize(c.pixelWidth, c.pixelHeight);
        EXPECT_EQ(StreamOf(param), StreamOf(expected));
    }
}

TEST_F(ImageExportParamOfDesign, ColorMapBeadSizeFromThePartsBeadHeight) {
    CPattern design = Design({0, 0}, 1, 1);
    // The heights differ by a factor of two, so taking the wrong part changes the answer: at 300
    // dpi part 0 gives 0.05 * 300 = 15 and part 1 gives 30.
    design.m_parts[0].m_beadHeight = 0.05;
    design.m_parts[1].m_beadHeight = 0.1;
    const struct {
        int mode, resolution, part, size;
    } cases[] = {
        {0, 300, 1, 30},                  // the swatch size whatever the part
        {0, 300, 9, 30},                  // a missing part is not looked at in mode 0
        {1, 300, 1, 30},                  // 0.1 inch at 300 dpi
        {1, 300, 0, 15},                  // the part asked for, not the first
        {1, 600, 0, 30}, {1, 250, 0, 13}, // 12.5 rounds away from zero
    };
    for (const auto& c : cases) {
        CImageExportParam param;
        param.m_swatchSizeMode = c.mode;
        param.SetResolution(c.resolution);
        EXPECT_EQ(param.GetColorMapBeadSize(design, c.part), c.size) << c.mode << " " << c.resolution << " " << c.part;
    }
}

} // namespace
