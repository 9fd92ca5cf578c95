/*
 * Exercises loading and saving of picture files through CImage inside temporary folders. File
 * contents come from SavedBytes, which saves a painted picture and reads the file back, or are put
 * together by hand with ByteImage. Loading goes by the extension or, for some failures, through a
 * general fallback, and the bit depth of the result tells which of the two delivered it. Saving
 * goes by the target's extension and is checked by loading the file again or by reading fields
 * straight from its bytes.
 */
#include "imaging/ImageBMP.h"
#include "imaging/tests/PictureFixtures.h"
#include "platform/imagekit/KitCodecs.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace imaging_test;

// Eight stripes of distinct colours, so orientation and colours both show.
CImage Stripes(int width = 16, int height = 8) {
    // 16 x 8 gives 128 colours, few enough for a GIF palette to hold them all. The products stay
    // within a byte up to x = 17 and y = 8.
    return Painted(width, height, [](int x, int y) { return RGB(x * 15, y * 30, 200); });
}

// The extension in name picks the format. Callers get plain bytes that they can write again under
// another name.
std::vector<BYTE> SavedBytes(CImage image, const std::string& name) {
    TempFolder folder;
    EXPECT_TRUE(image.SaveAs(folder / name)) << name;
    return ReadBytes(folder / name);
}

// Extensions are given without their dot and match in any letter case. "jpeg" and "tiff" are not
// in this table and give -1.
TEST(PictureTypes, ExtensionTable) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"bmp", 0}, {"Bmp", 0}, {"jpg", 1}, {"gif", 2},  {"xpm", 3},  {"png", 4},   {"tif", 5},   {"psd", 6},
        {"tga", 7}, {"pcx", 8}, {"emf", 9}, {"clc", 10}, {"CLC", 10}, {"jpeg", -1}, {"tiff", -1}, {"wbmp", -1},
    };
    for (const auto& [extension, type] : cases) {
        EXPECT_EQ(TypeFromExtension(extension), type) << extension;
    }
    EXPECT_EQ(GetFileExtension("x."), nullptr);
    EXPECT_EQ(GetFileExtension("x"), nullptr);
    // TypeFromExtension has to accept the null that GetFileExtension gives for a name without an
    // extension.
    EXPECT_EQ(TypeFromExtension(GetFileExtension("x.")), -1);
    EXPECT_STREQ(GetFileExtension("a.b.Png"), "Png");
}

TEST(PictureLoading, DispatchByExtensionWithItsFallbacks) {
    TempFolder folder;
    const std::vector<BYTE> jpeg = SavedBytes(Stripes(), "s.jpg");
    const std::vector<BYTE> png = SavedBytes(Stripes(), "s.png");
    const std::vector<BYTE> gif = SavedBytes(Stripes(), "s.gif");
    const std::vector<BYTE> tiff = SavedBytes(Stripes(), "s.tif");
    const std::vector<BYTE> bmp = SavedBytes(Stripes(), "s.bmp");
    ByteImage tga;
    tga.bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 200, 100, 50});
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        bool ok;
        // In these cases 24 or 8 bits come from the reader chosen by extension and 32 from the
        // fallback, so bits shows the path taken.
        int type, bits, width;
    };
    // The type code follows the name, not the bytes: PNG data called png.jpg gets 1, and a.psd
    // gets 6 although it fails. The loader takes long spellings too, so a.JPEG gets 1 while the
    // extension table gives -1 for it. Of the icon's two images the larger one is loaded.
    const std::vector<Case> cases = {
        {"a.JPEG", jpeg, true, 1, 24, 16},
        {"a.jpg", jpeg, true, 1, 24, 16},
        {"a.TIFF", tiff, true, 5, 24, 16},
        {"a.png", png, true, 4, 24, 16},
        {"a.gif", gif, true, 2, 8, 16},
        {"a.bmp", bmp, true, 0, 24, 16},
        {"a.tga", tga.v, true, 7, 24, 1},
        {"no extension", jpeg, true, -1, 32, 16}, // LoadFile fails, the fallback reads it
        {"damaged.gif", png, true, 2, 32, 16},    // the GIF reader fails, the fallback reads it
        {"jpeg.dat", jpeg, true, -1, 32, 16},
        {"gif.dat", gif, true, -1, 32, 16},
        {"tiff.dat", tiff, true, -1, 32, 16},
        {"bmp.dat", bmp, true, -1, 32, 16},
        {"icon.ico", IconFile({{16, RGB(255, 0, 0)}, {32, RGB(0, 0, 255)}}), true, -1, 32, 32},
        {"junk.dat", std::vector<BYTE>(100, 7), false, -1, 0, 0},
        {"png.jpg", png, true, 1, 24, 16}, // the kit goes by the bytes
        {"a.psd", png, false, 6, 0, 0},
        {"a.clc", png, false, 10, 0, 0},
        {"a.emf", std::vector<BYTE>(100, 7), false, 9, 0, 0},
        {"png.emf", png, true, 9, 24, 16}, // the kit detects what it reads
        {"png.pcx", png, true, 8, 24, 16},
        {"a.pcx", std::vector<BYTE>(100, 7), false, 8, 0, 0},
        {"missing.png", {}, false, 4, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string path = folder / c.name;
        // Empty bytes stand for a file that does not exist.
        if (!c.bytes.empty()) {
            ASSERT_TRUE(WriteBytes(path, c.bytes));
        }
        // Starts as the opposite of the expected result, so the constructor has to write it.
        bool ok = !c.ok;
        CImage image(path, &ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        EXPECT_EQ(image.GetTypeCode(), c.type) << c.name;
        EXPECT_EQ(image.GetBitsPerPixel(), c.bits) << c.name;
        EXPECT_EQ(image.GetWidth(), c.width) << c.name;
        EXPECT_EQ(image.GetFilePath(), path) << c.name;
    }
}

TEST(PictureLoading, FallbackKeepsColoursAndOrientation) {
    TempFolder folder;
    ASSERT_TRUE(WriteBytes(folder / "a.dat", SavedBytes(Stripes(), "s.png")));
    ASSERT_TRUE(WriteBytes(folder / "i.ico", IconFile({{16, RGB(255, 0, 0)}, {32, RGB(0, 0, 255)}})));
    bool ok = false;
    const CImage image(folder / "a.dat", &ok);
    ASSERT_TRUE(ok);
    // 3 * 15 = 45 and 5 * 30 = 150; a picture upside down or with red and blue swapped would give
    // another colour here.
    EXPECT_EQ(PixelTopDown(image, 3, 5), RGB(45, 150, 200));
    const CImage icon(folder / "i.ico", &ok);
    ASSERT_TRUE(ok);
    // Column 31 exists only in the icon's larger image.
    EXPECT_EQ(PixelTopDown(icon, 31, 0), RGB(0, 0, 255));
}

TEST(PictureLoading, TiffGivesTheFirstPageAndFailsWhenReadingStopsHalfway) {
    TempFolder folder;
    // The pages differ in both size and colour, so taking the wrong one shows.
    ASSERT_TRUE(WriteTiffPages(folder / "two.tif", {{3, 2, RGB(255, 0, 0)}, {5, 5, RGB(0, 0, 255)}}));
    bool ok = false;
    const CImage first(folder / "two.tif", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(first.GetWidth(), 3);
    EXPECT_EQ(first.GetHeight(), 2);
    EXPECT_EQ(PixelTopDown(first, 2, 1), RGB(255, 0, 0));

    // 4 x 4 grey in two strips of two rows; the second strip lies past the end of the file.
    ByteImage t;
    t.text("II").le16(42).le32(8);
    const int entries = 8;
    t.le16(entries);
    // One directory entry is 12 bytes: tag, type, count and a 4-byte value field. Two 16-bit
    // values fit that field directly, the first in its low half.
    auto entry = [&](int tag, int type, int count, int64_t value) { t.le16(tag).le16(type).le32(count).le32(value); };
    // Header 8, entry count 2, eight entries of 12 and the closing 4-byte offset put the first
    // strip at 110.
    const int stripOffset = 8 + 2 + entries * 12 + 4;
    entry(256, 3, 1, 4);                                    // width
    entry(257, 3, 1, 4);                                    // height
    entry(258, 3, 1, 8);                                    // bits per sample
    entry(259, 3, 1, 1);                                    // no compression
    entry(262, 3, 1, 1);                                    // black is zero
    // 60000 shifted by 16 bits exceeds a 32-bit int, hence the 64-bit operand.
    entry(273, 3, 2, stripOffset | (int64_t{60000} << 16)); // strip offsets
    entry(278, 3, 1, 2);                                    // rows per strip
    entry(279, 3, 2, 8 | (8 << 16));                        // strip byte counts
    t.le32(0);
    // Only the first strip is written, 2 rows of 4 one-byte pixels, so the file ends at 118, far
    // below 60000.
    t.fill(8, 0x80);
    ASSERT_TRUE(WriteBytes(folder / "cut.tif", t.v));
    CImage cut(folder / "cut.tif", &ok);
    // One readable strip is not enough: the load fails as a whole and leaves no half-filled
    // picture.
    EXPECT_FALSE(ok);
    EXPECT_EQ(cut.GetTypeCode(), 5);
    EXPECT_FALSE(cut.IsValid());

    // The same with both strips present loads.
    ByteImage whole = t;
    // The strip offsets are entry 5, which starts at 10 + 5 * 12 = 70. Its value field is at 78
    // and the second 16-bit half at 80 and 81. The new offset 118 fits the low byte, so the high
    // byte stays 0.
    whole.v[8 + 2 + 5 * 12 + 10] = 0; // second offset: stripOffset + 8
    whole.v[8 + 2 + 5 * 12 + 11] = 0;
    whole.v[8 + 2 + 5 * 12 + 10] = static_cast<BYTE>(stripOffset + 8);
    whole.fill(8, 0x40);
    ASSERT_TRUE(WriteBytes(folder / "whole.tif", whole.v));
    const CImage loaded(folder / "whole.tif", &ok);
    ASSERT_TRUE(ok);
    // Row 0 lies in the first strip and row 3 in the second, so both offsets are proved.
    EXPECT_EQ(PixelTopDown(loaded, 0, 0), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(PixelTopDown(loaded, 3, 3), RGB(0x40, 0x40, 0x40));
}

TEST(PictureSaving, ByTypeCode) {
    TempFolder folder;
    ASSERT_TRUE(WriteBytes(folder / "in.gif", SavedBytes(Stripes(), "s.gif")));
    ASSERT_TRUE(WriteBytes(folder / "in.tif", SavedBytes(Stripes(), "s.tif")));
    ASSERT_TRUE(WriteBytes(folder / "in.png", SavedBytes(Stripes(), "s.png")));
    struct Case {
        const char* source;
        const char* target;
        bool ok;
        int bitsBack; // bits per pixel when the saved file is loaded again; 0: no file
    };
    // GIF saved as BMP stays at 8 bits, whereas TIFF comes back with 24 even from a GIF. Saving
    // refuses .tiff and .tga, which loading takes.
    for (const Case& c : {Case{"in.gif", "out.bmp", true, 8}, Case{"in.tif", "out1.tif", true, 24},
                          Case{"in.png", "out2.tif", true, 24}, Case{"in.gif", "out3.tif", true, 24},
                          Case{"in.png", "out.tga", false, 0}, Case{"in.png", "out.psd", false, 0},
                          Case{"in.png", "out.tiff", false, 0}, Case{"in.png", "out.xpm", false, 0},
                          Case{"in.png", "out.jpg", true, 24}, Case{"in.tif", "out.gif", true, 8},
                          Case{"in.png", "out.png", true, 24}}) {
        bool ok = false;
        CImage image(folder / c.source, &ok);
        ASSERT_TRUE(ok) << c.source;
        const CImage before(image);
        EXPECT_EQ(image.SaveAs(folder / c.target), c.ok) << c.target;
        // The raster is kept whatever happened.
        EXPECT_EQ(PixelTopDown(image, 5, 3), PixelTopDown(before, 5, 3)) << c.target;
        // A refused save must leave no bytes under the target's name.
        if (c.bitsBack == 0) {
            EXPECT_FALSE(platform::testing::ReadAll(folder / c.target).size()) << c.target;
            continue;
        }
        const CImage back(folder / c.target, &ok);
        ASSERT_TRUE(ok) << c.target;
        EXPECT_EQ(back.GetBitsPerPixel(), c.bitsBack) << c.target;
        // JPEG changes colours, so only its bit depth is checked. GIF keeps them, as the 128
        // colours fit its palette.
        if (std::string(c.target).find(".jpg") == std::string::npos) {
            EXPECT_EQ(PixelTopDown(back, 5, 3), PixelTopDown(before, 5, 3)) << c.target;
        }
    }
}

TEST(PictureSaving, ResolutionGoesIntoJpegAndPng) {
    TempFolder folder;
    CImage image = Stripes();
    const int dpi[2] = {300, 300};
    const BYTE quality = 75;
    ASSERT_TRUE(image.SaveAs(folder / "a.jpg", -1, &quality, dpi));
    // Saved without a resolution, both formats are expected to carry 96 dots per inch.
    ASSERT_TRUE(image.SaveAs(folder / "b.jpg"));
    ASSERT_TRUE(image.SaveAs(folder / "a.png", -1, nullptr, dpi));
    ASSERT_TRUE(image.SaveAs(folder / "b.png"));
    // Reads the header at its fixed place: the unit at byte 13, then two big-endian 16-bit
    // densities.
    auto jfif = [](const std::vector<BYTE>& j) {
        EXPECT_EQ(std::string(j.begin() + 6, j.begin() + 10), "JFIF");
        EXPECT_EQ(j[13], 1); // dots per inch
        return std::pair{(j[14] << 8) | j[15], (j[16] << 8) | j[17]};
    };
    // Offsets count from the chunk's name: 4 bytes of name, two big-endian densities of 4 bytes
    // each, then the unit at 12. Searching for the name saves walking the chunks before it.
    auto phys = [](const std::vector<BYTE>& p) {
        const std::string s(p.begin(), p.end());
        const size_t at = s.find("pHYs");
        EXPECT_NE(at, std::string::npos);
        auto be32 = [&](size_t i) { return (p[i] << 24) | (p[i + 1] << 16) | (p[i + 2] << 8) | p[i + 3]; };
        EXPECT_EQ(p[at + 12], 1); // per metre
        return std::pair{be32(at + 4), be32(at + 8)};
    };
    EXPECT_EQ(jfif(ReadBytes(folder / "a.jpg")), std::pair(300, 300));
    EXPECT_EQ(jfif(ReadBytes(folder / "b.jpg")), std::pair(96, 96));
    // PNG stores pixels per metre: 300 / 0.0254 = 11811.02 and 96 / 0.0254 = 3779.53, each rounded
    // to the nearest whole number.
    EXPECT_EQ(phys(ReadBytes(folder / "a.png")), std::pair(11811, 11811));
    EXPECT_EQ(phys(ReadBytes(folder / "b.png")), std::pair(3780, 3780));
}

TEST(PictureSaving, GifKeepsUpTo256ColoursAndCutsMore) {
    TempFolder folder;
    struct Case {
        int colours;
        size_t back;
    };
    for (const Case& c : {Case{300, 256}, Case{256, 256}, Case{5, 5}}) {
        // Each pixel gets a colour of its own: red counts from 0 to 255 and starts again with
        // green at 100, so x = 299 gives (43, 100, 7).
        CImage image = Painted(c.colours, 1, [](int x, int) { return RGB(x % 256, x / 256 * 100, 7); });
        const std::string path = folder / ("c" + std::to_string(c.colours) + ".gif");
        ASSERT_TRUE(image.SaveAs(path));
        bool ok = false;
        const CImage back(path, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(DistinctColours(back).size(), c.back) << c.colours;
        // Beyond 256 colours some have to be replaced, so only their number is checked there.
        if (c.colours <= 256) {
            EXPECT_EQ(DistinctColours(back), DistinctColours(image));
        }
    }
}

} // namespace
