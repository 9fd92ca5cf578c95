/*
 * Checks the kit's PNG, JPEG, TGA and PCX codecs and its picture effects against values small
 * enough to work out by hand. The codec tests build a file's bytes in memory, decode them into a
 * KitImage and compare pixels; damaged or oversized input has to be refused. The effect tests
 * paint a picture, change it in place and read pixels back. Two row orders are in play: KitPixel
 * counts y from the top, while SetPixelColor and GetPixelColor count it from the bottom, in
 * storage order.
 */
#include "imaging/tests/PictureFixtures.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/KitEffects.h"
#include "platform/imagekit/Limits.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace imaging_test;
using platform::KitImage;

constexpr COLORREF Grey(int v) {
    return RGB(v, v, v);
}

TEST(KitPng, EveryColourTypeGivesItsColours) {
    const std::vector<png_color> palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {200, 210, 220}};
    struct Case {
        const char* name;
        PngLayout layout;
        std::vector<COLORREF> expected; // the first row, left to right
    };
    // Samples are packed from the high bits down and low depths are stretched to the full range:
    // 0x1B at 2 bits is 0, 1, 2, 3 and gives 0, 85, 170, 255. Samples of 16 bits come out as their
    // high byte, so 0x12 0x34 gives 0x12. In the same way 0xE4 is palette entries 3, 2, 1, 0,
    // whose colours must show although their transparency is 0.
    const std::vector<Case> cases = {
        {"grey 1", {4, 1, PNG_COLOR_TYPE_GRAY, 1, {{0xA0}}}, {Grey(255), Grey(0), Grey(255), Grey(0)}},
        {"grey 2", {4, 1, PNG_COLOR_TYPE_GRAY, 2, {{0x1B}}}, {Grey(0), Grey(85), Grey(170), Grey(255)}},
        {"grey 4", {4, 1, PNG_COLOR_TYPE_GRAY, 4, {{0x0F, 0x5A}}}, {Grey(0), Grey(255), Grey(85), Grey(170)}},
        {"grey 8", {4, 1, PNG_COLOR_TYPE_GRAY, 8, {{0, 100, 200, 255}}}, {Grey(0), Grey(100), Grey(200), Grey(255)}},
        {"grey 16",
         {4, 1, PNG_COLOR_TYPE_GRAY, 16, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF, 0x00, 0x80}}},
         {Grey(0x12), Grey(0xAB), Grey(0xFF), Grey(0)}},
        {"grey alpha 8",
         {4, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{10, 0, 20, 255, 30, 128, 40, 7}}},
         {Grey(10), Grey(20), Grey(30), Grey(40)}},
        {"grey alpha 16",
         {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {{0x50, 1, 0, 0, 0x60, 2, 0xFF, 0xFF}}},
         {Grey(0x50), Grey(0x60)}},
        {"rgb 8", {2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 250, 128, 7}}}, {RGB(1, 2, 3), RGB(250, 128, 7)}},
        {"rgb 16",
         {2, 1, PNG_COLOR_TYPE_RGB, 16, {{1, 9, 2, 9, 3, 9, 0xFE, 0, 0x80, 0, 0x7F, 0xFF}}},
         {RGB(1, 2, 3), RGB(0xFE, 0x80, 0x7F)}},
        {"rgba 8, alpha 0 ignored",
         {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{9, 8, 7, 0, 60, 70, 80, 255}}},
         {RGB(9, 8, 7), RGB(60, 70, 80)}},
        {"rgba 16", {1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {{0x11, 0, 0x22, 0, 0x33, 0, 0, 0}}}, {RGB(0x11, 0x22, 0x33)}},
        {"palette 1",
         {3, 1, PNG_COLOR_TYPE_PALETTE, 1, {{0x40}}, {palette[0], palette[1]}},
         {RGB(10, 20, 30), RGB(40, 50, 60), RGB(10, 20, 30)}},
        {"palette 2 with transparency",
         {4, 1, PNG_COLOR_TYPE_PALETTE, 2, {{0xE4}}, palette, {0, 0, 0, 0}},
         {RGB(200, 210, 220), RGB(70, 80, 90), RGB(40, 50, 60), RGB(10, 20, 30)}},
        {"palette 4", {2, 1, PNG_COLOR_TYPE_PALETTE, 4, {{0x21}}, palette}, {RGB(70, 80, 90), RGB(40, 50, 60)}},
        {"palette 8", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{3, 0}}, palette}, {RGB(200, 210, 220), RGB(10, 20, 30)}},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> png = MakePng(c.layout);
        ASSERT_FALSE(png.empty()) << c.name;
        KitImage image;
        ASSERT_TRUE(platform::DecodePng(png, image)) << c.name;
        // Fatal on a mismatch, because the loop below reads one pixel for each expected column.
        ASSERT_EQ(image.GetWidth(), c.layout.width) << c.name;
        for (size_t x = 0; x < c.expected.size(); ++x) {
            EXPECT_EQ(KitPixel(image, static_cast<int>(x), 0), c.expected[x]) << c.name << " x " << x;
        }
    }
}

TEST(KitPng, InterlacedRowsLandTopDown) {
    // Nine rows reach past the 8-row block of Adam7 interlacing, and three columns leave its
    // second pass, which starts at column 4, without pixels.
    PngLayout layout{3, 9, PNG_COLOR_TYPE_RGB, 8, {}, {}, {}, true};
    for (int y = 0; y < 9; ++y) {
        // Row y holds red y, green y and blue y from left to right, so a row or column put in the
        // wrong place changes a colour.
        layout.rows.push_back({static_cast<BYTE>(y), 0, 0, 0, static_cast<BYTE>(y), 0, 0, 0, static_cast<BYTE>(y)});
    }
    KitImage image;
    ASSERT_TRUE(platform::DecodePng(MakePng(layout), image));
    for (int y = 0; y < 9; ++y) {
        EXPECT_EQ(KitPixel(image, 0, y), RGB(y, 0, 0));
        EXPECT_EQ(KitPixel(image, 2, y), RGB(0, 0, y));
    }
}

TEST(KitPng, RefusesDamageAndPicturesOutsideLimits) {
    PngLayout layout{40, 30, PNG_COLOR_TYPE_GRAY, 8, std::vector<std::vector<BYTE>>(30, std::vector<BYTE>(40, 7))};
    const std::vector<BYTE> png = MakePng(layout);
    KitImage image;
    // A picture of a known size, so that a failed decode that touched its target would show in the
    // width.
    image.Create(2, 2);
    std::vector<BYTE> cut(png.begin(), png.begin() + png.size() / 2);
    EXPECT_FALSE(platform::DecodePng(cut, image));
    std::vector<BYTE> badCrc = png;
    // The signature (8 bytes), the chunk's length and type (8) and the width (4) come first, so
    // byte 20 is the top byte of the height. The chunk's CRC no longer matches it.
    badCrc[20] ^= 0xFF; // inside IHDR
    EXPECT_FALSE(platform::DecodePng(badCrc, image));
    {
        // The limits hold as long as the returned object lives, hence the block. Width 40 is over
        // the side limit of 32, while 1200 pixels are far below the pixel limit, so the side alone
        // causes the refusal.
        const auto limits = platform::InstallLimits({32, 1 << 20});
        EXPECT_FALSE(platform::DecodePng(png, image));
    }
    EXPECT_EQ(image.GetWidth(), 2); // unchanged by every failure
    // The same bytes decode once the block has ended, which shows that the tighter limits went
    // with it.
    EXPECT_TRUE(platform::DecodePng(png, image));
    EXPECT_EQ(KitPixel(image, 39, 29), Grey(7));
}

// libpng's own whole-picture reader, as the resource library once decoded its pictures: red, green, blue and
// alpha, rows top-down.
std::vector<BYTE> LibpngRgba(const std::vector<BYTE>& bytes) {
    png_image png{};
    // libpng's simplified reader turns down a structure whose version is not set before the first
    // call.
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        // An empty result cannot equal the pixels of a decoded picture, so a failure in this
        // reader fails the comparison instead of passing unnoticed.
        return {};
    }
    // The format has to be chosen after the header is read and before the size is taken:
    // PNG_IMAGE_SIZE multiplies width, height and the 4 bytes per pixel that this format needs.
    png.format = PNG_FORMAT_RGBA;
    std::vector<BYTE> pixels(PNG_IMAGE_SIZE(png));
    // No background colour is passed because the alpha is kept, a stride of 0 means rows without
    // padding, and the colour map is null because RGBA has none.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&png);
        return {};
    }
    return pixels;
}

// One PNG reader serves the kit and the resource library: the same colours, the alpha kept only for the
// resources, where 8-bit pictures come out as libpng's own RGBA reading gives them.
TEST(KitPng, TheResourceFormKeepsTransparencyAndTheKitsColours) {
    const std::vector<png_color> palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {200, 210, 220}};
    struct Case {
        const char* name;
        PngLayout layout;
    };
    // The palette case gives transparency for three of its four entries; PNG treats the rest as
    // opaque. Its indices 3, 2, 1, 0 therefore carry alpha 255, 255, 50, 0.
    std::vector<Case> cases = {
        {"grey 2", {4, 1, PNG_COLOR_TYPE_GRAY, 2, {{0x1B}}}},
        {"grey alpha", {2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{10, 0, 20, 255}}}},
        {"rgb", {2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 250, 128, 7}}}},
        {"rgba", {2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {{9, 8, 7, 0, 60, 70, 80, 128}}}},
        {"palette with transparency", {4, 1, PNG_COLOR_TYPE_PALETTE, 2, {{0xE4}}, palette, {0, 50, 255}}},
        {"palette", {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{3, 0}}, palette}},
        {"interlaced", {3, 9, PNG_COLOR_TYPE_RGB, 8, {}, {}, {}, true}},
    };
    for (int y = 0; y < 9; ++y) {
        // Fills the interlaced case, which has to stay last in the list for back() to find it.
        // Nine bytes are three RGB pixels, and the largest value, 8 * 20 = 160, fits a byte.
        cases.back().layout.rows.push_back(std::vector<BYTE>(9, static_cast<BYTE>(y * 20)));
    }
    const platform::Limits limits{64, 64 * 64};
    for (const Case& c : cases) {
        const std::vector<BYTE> png = MakePng(c.layout);
        ASSERT_FALSE(png.empty()) << c.name;
        int width = 0, height = 0;
        std::vector<BYTE> rgba;
        ASSERT_TRUE(platform::DecodePngRgba(png, limits, width, height, rgba)) << c.name;
        EXPECT_EQ(width, c.layout.width) << c.name;
        EXPECT_EQ(height, c.layout.height) << c.name;
        // Compares size, colours and alpha in one step, byte for byte.
        EXPECT_EQ(rgba, LibpngRgba(png)) << c.name;
        KitImage kit;
        ASSERT_TRUE(platform::DecodePng(png, kit)) << c.name;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // Four bytes per pixel, rows top-down without padding: in a picture 3 wide, pixel
                // 1 of row 2 starts at (2 * 3 + 1) * 4 = 28.
                const BYTE* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                // The fourth byte stays out of the comparison, since the kit's form has no use for
                // the alpha: even a pixel with alpha 0 must show its stored colour there.
                EXPECT_EQ(KitPixel(kit, x, y), RGB(p[0], p[1], p[2])) << c.name << " at " << x << ", " << y;
            }
        }
    }
}

TEST(KitPng, TheResourceFormRefusesDamageAndPicturesOutsideItsLimits) {
    const std::vector<BYTE> png =
        MakePng({40, 30, PNG_COLOR_TYPE_GRAY, 8, std::vector<std::vector<BYTE>>(30, std::vector<BYTE>(40, 7))});
    // Values that no successful decode of this picture would leave, so that a failure which writes
    // to any of the three outputs is noticed.
    int width = 5, height = 6;
    std::vector<BYTE> rgba = {1};
    EXPECT_FALSE(platform::DecodePngRgba(png, platform::Limits{32, 1 << 20}, width, height, rgba));
    // Both sides fit within 64 here, but 1200 pixels are one more than allowed, so the pixel limit
    // is tested by itself.
    EXPECT_FALSE(platform::DecodePngRgba(png, platform::Limits{64, 40 * 30 - 1}, width, height, rgba));
    EXPECT_FALSE(platform::DecodePngRgba(std::vector<BYTE>(png.begin(), png.begin() + png.size() / 2),
                                         platform::Limits{}, width, height, rgba));
    EXPECT_FALSE(platform::DecodePngRgba({}, platform::Limits{}, width, height, rgba));
    EXPECT_EQ(width, 5); // unchanged by every failure
    EXPECT_EQ(height, 6);
    EXPECT_EQ(rgba, std::vector<BYTE>{1});
    // Both limits are inclusive: a side of exactly 40 and exactly 1200 pixels still pass.
    ASSERT_TRUE(platform::DecodePngRgba(png, platform::Limits{40, 40 * 30}, width, height, rgba));
    EXPECT_EQ(rgba.size(), size_t{40 * 30 * 4});
    // The last pixel starts at byte 4 * 1200 - 4 = 4796 with its red; its alpha at 4799 is 255
    // because a plain grey picture is opaque.
    EXPECT_EQ(rgba[4 * (40 * 30) - 4], 7);
    EXPECT_EQ(rgba[4 * (40 * 30) - 1], 255);
}

// Blocks of 8 x 8 of one stored CMYK value each, so the lossless-looking quality 100 keeps them close.
TEST(KitJpeg, CmykAndYcckAreReadAsAdobeInvertedInks) {
    const std::vector<std::array<int, 4>> inks = {{255, 0, 128, 255}, {200, 100, 50, 128}, {0, 0, 0, 0}};
    // Each colour is the stored ink times the stored black over 255: 200 * 128 / 255 is about 100,
    // and a stored black of 0 turns the whole pixel black.
    const std::vector<COLORREF> expected = {RGB(255, 0, 128), RGB(100, 50, 25), RGB(0, 0, 0)};
    // Each ink gets a block 8 pixels wide, the size JPEG transforms at a time, so its values are
    // flat within the block.
    const int width = 8 * static_cast<int>(inks.size()), height = 8;
    std::vector<BYTE> samples;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 4; ++c) {
                samples.push_back(static_cast<BYTE>(inks[x / 8][c]));
            }
        }
    }
    // The samples handed over are CMYK both times; just the colour space stored in the file
    // differs, so both passes must give the same colours.
    for (const bool ycck : {false, true}) {
        KitImage image;
        ASSERT_TRUE(
            platform::DecodeJpeg(MakeJpeg({width, height, 4, JCS_CMYK, ycck ? JCS_YCCK : JCS_CMYK, samples}), image))
            << ycck;
        for (size_t i = 0; i < inks.size(); ++i) {
            // Reads the middle of the block, away from its neighbours; the tolerance of 3 allows
            // for JPEG's rounding.
            const COLORREF c = KitPixel(image, static_cast<int>(i) * 8 + 4, 4);
            EXPECT_NEAR(GetRValue(c), GetRValue(expected[i]), 3) << ycck << " block " << i;
            EXPECT_NEAR(GetGValue(c), GetGValue(expected[i]), 3) << ycck << " block " << i;
            EXPECT_NEAR(GetBValue(c), GetBValue(expected[i]), 3) << ycck << " block " << i;
        }
    }
}

TEST(KitJpeg, RoundTripKeepsColoursAndOrientation) {
    KitImage image;
    ASSERT_TRUE(image.Create(32, 16));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            image.SetPixelColor(x, y, y < 8 ? RGB(200, 30, 30) : RGB(20, 40, 220)); // y in storage order
        }
    }
    std::vector<BYTE> jpeg;
    ASSERT_TRUE(platform::EncodeKitImage(image, platform::KitFormat::Jpeg, jpeg));
    KitImage back;
    ASSERT_TRUE(platform::DecodeJpeg(jpeg, back));
    // Rows here count from the bottom, so row 2 lies in the red half and row 13 in the blue one. A
    // flip in just the encoder or just the decoder would swap them.
    const RGBQUAD bottom = back.GetPixelColor(4, 2), top = back.GetPixelColor(4, 13);
    EXPECT_NEAR(bottom.rgbRed, 200, 6);
    EXPECT_NEAR(bottom.rgbBlue, 30, 6);
    EXPECT_NEAR(top.rgbBlue, 220, 6);
    EXPECT_NEAR(top.rgbRed, 20, 6);
    // Damage after the header: refused or decoded, never outside the buffer.
    std::vector<BYTE> cut(jpeg.begin(), jpeg.begin() + jpeg.size() / 3);
    platform::DecodeJpeg(cut, back);
    // A start-of-image marker and the marker of an application segment, with nothing after them:
    // there is no picture to decode.
    EXPECT_FALSE(platform::DecodeJpeg(std::vector<BYTE>{0xFF, 0xD8, 0xFF, 0xE0}, back));
}

TEST(KitJpeg, QualityIsClampedToOneToHundred) {
    KitImage image;
    ASSERT_TRUE(image.Create(64, 64));
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // A busy pattern, so that the quality has detail to discard and shows in the encoded
            // size.
            image.SetPixelColor(x, y, RGB((x * 37) & 255, (y * 91) & 255, (x * y) & 255));
        }
    }
    // Encodes the one shared picture at the given quality and returns the number of bytes. The
    // quality is stored as a byte, so 255 is the largest value that can be asked for.
    auto size = [&](int quality) {
        image.SetJpegQuality(static_cast<BYTE>(quality));
        std::vector<BYTE> out;
        EXPECT_TRUE(platform::EncodeKitImage(image, platform::KitFormat::Jpeg, out));
        return out.size();
    };
    // Equal sizes stand for equal qualities: 0 must act as 1 and 255 as 100. The last check shows
    // that the size does respond to the quality, without which the first two would prove nothing.
    EXPECT_EQ(size(0), size(1));
    EXPECT_EQ(size(255), size(100));
    EXPECT_LT(size(10), size(90));
}

TEST(KitTga, HandBuiltPicturesOfEachKind) {
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        // The bottom row stays empty for pictures of a single row, and its loop is then skipped.
        std::vector<COLORREF> topRow, bottomRow;
    };
    // 24-bit, bottom-left origin: the first stored row is the bottom one.
    ByteImage plain;
    // Pixels are stored blue, green, red, so the bytes 1, 2, 3 are RGB(3, 2, 1).
    plain.append(TgaHeader(2, 0, 0, 2, 2, 24, 0)).bytes({1, 2, 3, 4, 5, 6}).bytes({7, 8, 9, 10, 11, 12});
    // Run-length, top-left origin: a run of 3 red that crosses into the second row, then one raw blue.
    ByteImage rle;
    // The high bit of a packet byte marks a run and the low seven bits hold the count less one:
    // 0x82 is a run of 3, and 0x00 is one literal pixel.
    rle.append(TgaHeader(10, 0, 0, 2, 2, 24, 0x20)).bytes({0x82, 0, 0, 255}).bytes({0x00, 255, 0, 0});
    // Colour-mapped 8-bit with a 24-bit map, run-length coded.
    ByteImage mapped;
    // The map's entries are blue, green, red too: entry 0 is green and entry 1 is RGB(30, 20, 10).
    // Packet 0x01 holds two literal indices, 1 and then 0.
    mapped.append(TgaHeader(9, 2, 24, 2, 1, 8, 0x20)).bytes({0, 255, 0, 10, 20, 30}).bytes({0x01, 1, 0});
    // Plain colour-mapped with a 16-bit map entry and an index past the map (black).
    ByteImage mapped16;
    // 0x7C00 sets the five red bits alone, which widen to 255.
    mapped16.append(TgaHeader(1, 1, 16, 2, 1, 8, 0)).le16(0x7C00).bytes({0, 5});
    // Grey, and 16-bit true colour (x-5-5-5).
    ByteImage grey;
    grey.append(TgaHeader(3, 0, 0, 2, 1, 8, 0)).bytes({0, 200});
    ByteImage rgb16;
    // 0x03E0 is full green and 0x001F full blue; each 5-bit 31 has to become 255, not 248.
    rgb16.append(TgaHeader(2, 0, 0, 2, 1, 16, 0)).le16(0x03E0).le16(0x001F);
    ByteImage rgba32;
    // Descriptor 0x28 is a top-left origin with 8 alpha bits. The alpha here is 0 and must not
    // change the colour.
    rgba32.append(TgaHeader(2, 0, 0, 1, 1, 32, 0x28)).bytes({50, 60, 70, 0});
    // Right-to-left origins: each stored line is read from the right end; bottom-right and top-right.
    ByteImage bottomRight;
    // The same pixel bytes as the plain picture with the right-to-left bit set, so each row must
    // come out mirrored.
    bottomRight.append(TgaHeader(2, 0, 0, 2, 2, 24, 0x10)).bytes({1, 2, 3, 4, 5, 6}).bytes({7, 8, 9, 10, 11, 12});
    ByteImage topRightRle;
    // Two literal pixels and a run of 4 red fill two lines of 3. The run ends the first line and
    // fills the second; read from the right, the first line becomes red, RGB(6, 5, 4), RGB(3, 2,
    // 1).
    topRightRle.append(TgaHeader(10, 0, 0, 3, 2, 24, 0x30)).bytes({0x01, 1, 2, 3, 4, 5, 6}).bytes({0x83, 0, 0, 255});
    const std::vector<Case> cases = {
        {"plain bottom-up", plain.v, {RGB(9, 8, 7), RGB(12, 11, 10)}, {RGB(3, 2, 1), RGB(6, 5, 4)}},
        {"rle top-down", rle.v, {RGB(255, 0, 0), RGB(255, 0, 0)}, {RGB(255, 0, 0), RGB(0, 0, 255)}},
        {"colour-mapped rle", mapped.v, {RGB(30, 20, 10), RGB(0, 255, 0)}, {}},
        {"colour-mapped 16", mapped16.v, {RGB(255, 0, 0), RGB(0, 0, 0)}, {}},
        {"grey", grey.v, {Grey(0), Grey(200)}, {}},
        {"16-bit", rgb16.v, {RGB(0, 255, 0), RGB(0, 0, 255)}, {}},
        {"32-bit", rgba32.v, {RGB(70, 60, 50)}, {}},
        {"bottom-right origin", bottomRight.v, {RGB(12, 11, 10), RGB(9, 8, 7)}, {RGB(6, 5, 4), RGB(3, 2, 1)}},
        {"top-right origin rle",
         topRightRle.v,
         {RGB(255, 0, 0), RGB(6, 5, 4), RGB(3, 2, 1)},
         {RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0)}},
    };
    for (const Case& c : cases) {
        KitImage image;
        ASSERT_TRUE(platform::DecodeTga(c.bytes, image)) << c.name;
        for (size_t x = 0; x < c.topRow.size(); ++x) {
            EXPECT_EQ(KitPixel(image, static_cast<int>(x), 0), c.topRow[x]) << c.name << " top " << x;
        }
        for (size_t x = 0; x < c.bottomRow.size(); ++x) {
            EXPECT_EQ(KitPixel(image, static_cast<int>(x), image.GetHeight() - 1), c.bottomRow[x])
                << c.name << " bottom " << x;
        }
    }
}

TEST(KitTga, RefusesWhatItCannotRead) {
    ByteImage shortRows;
    // 4 x 4 pixels of 3 bytes need 48 bytes, and 20 are there.
    shortRows.append(TgaHeader(2, 0, 0, 4, 4, 24, 0)).fill(20);
    ByteImage endlessRuns;
    // One run of 128 pixels, where 90000 are needed.
    endlessRuns.append(TgaHeader(10, 0, 0, 300, 300, 24, 0)).bytes({0xFF, 1, 2, 3});
    ByteImage huge;
    // Read as run packets of 4 bytes and 128 pixels each, 100000 bytes give 3.2 million pixels at
    // the most, against the 900 million the header declares.
    huge.append(TgaHeader(10, 0, 0, 30000, 30000, 24, 0)).fill(100000, 0xFF);
    // The cases made of a bare header each have one field that rules the picture out, such as a
    // colour-mapped type with a map of no entries. The last one has 10 bytes, fewer than the 18 of
    // a TGA header.
    const std::vector<std::pair<const char*, std::vector<BYTE>>> cases = {
        {"short rows", shortRows.v},
        {"runs ending early", endlessRuns.v},
        {"colour-mapped without map", TgaHeader(1, 0, 0, 1, 1, 8, 0)},
        {"12 bits", TgaHeader(2, 0, 0, 1, 1, 12, 0)},
        {"type 32", TgaHeader(32, 0, 0, 1, 1, 24, 0)},
        {"width 0", TgaHeader(2, 0, 0, 0, 1, 24, 0)},
        {"too large for its bytes", huge.v},
        {"header cut", std::vector<BYTE>(10, 0)},
    };
    for (const auto& [name, bytes] : cases) {
        KitImage image;
        EXPECT_FALSE(platform::DecodeTga(bytes, image)) << name;
        // A refused file must not leave a half-filled picture behind.
        EXPECT_FALSE(image.IsValid()) << name;
    }
}

TEST(KitPcx, HandBuiltPicturesOfEachKind) {
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        std::vector<std::vector<COLORREF>> rows; // top-down
    };
    // 8 bits with the 256-colour table: a run of 3 index-1 pixels crossing into the second line, a literal 2.
    ByteImage eight;
    // The two top bits of 0xC3 mark a run and the low six give its length, 3; the next byte is the
    // value. The byte 0x0C announces the colour table, which takes up the last 768 bytes of the
    // file.
    eight.append(PcxHeader(8, 1, 2, 2, 2)).bytes({0xC3, 1, 2}).u8(0x0C);
    std::vector<BYTE> table(768, 0);
    // Three bytes per entry in the order red, green, blue: entry 1 starts at byte 3 and entry 2 at
    // byte 6, its blue two further on.
    table[3] = 255;     // 1: red
    table[6 + 2] = 255; // 2: blue
    eight.append(table);
    // 8 bits in 3 planes: one line of two pixels, planes red, green, blue; plain (encoding 0).
    ByteImage planes;
    // A line holds all its reds, then its greens, then its blues, so pixel 0 is made of bytes 0, 2
    // and 4: RGB(10, 30, 50).
    planes.append(PcxHeader(8, 3, 2, 1, 2, 0)).bytes({10, 20, 30, 40, 50, 60});
    // 1 bit in 4 planes: pixel 0 takes bits of planes 0 and 2 (index 5), pixel 1 plane 3 (index 8).
    std::vector<BYTE> ega(48, 0);
    // The header's palette also has three bytes per entry, so entry 5 starts at 15 and entry 8 at
    // 24.
    ega[15] = 11, ega[16] = 22, ega[17] = 33; // 5
    ega[24] = 44, ega[25] = 55, ega[26] = 66; // 8
    ByteImage ega4;
    // Two bytes per plane and line, and plane p adds 1 << p to the index. Pixel 0 has its bit 0x80
    // in planes 0 and 2, 1 + 4 = 5; pixel 1 has 0x40 in plane 3, which is 8.
    ega4.append(PcxHeader(1, 4, 2, 1, 2, 1, ega)).bytes({0x80, 0, 0, 0, 0x80, 0, 0x40, 0});
    // 1 bit in 1 plane: black and white.
    ByteImage mono;
    // 0xA0 begins with the bits 1, 0, 1, and a set bit is white. The second byte only pads the
    // line.
    mono.append(PcxHeader(1, 1, 3, 1, 2)).bytes({0xA0, 0});
    const std::vector<Case> cases = {
        {"8-bit table", eight.v, {{RGB(255, 0, 0), RGB(255, 0, 0)}, {RGB(255, 0, 0), RGB(0, 0, 255)}}},
        {"3 planes", planes.v, {{RGB(10, 30, 50), RGB(20, 40, 60)}}},
        {"4 planes", ega4.v, {{RGB(11, 22, 33), RGB(44, 55, 66)}}},
        {"mono", mono.v, {{RGB(255, 255, 255), RGB(0, 0, 0), RGB(255, 255, 255)}}},
    };
    for (const Case& c : cases) {
        KitImage image;
        ASSERT_TRUE(platform::DecodePcx(c.bytes, image)) << c.name;
        // Fatal on a mismatch, as the loops below read every expected row.
        ASSERT_EQ(image.GetHeight(), static_cast<int>(c.rows.size())) << c.name;
        for (size_t y = 0; y < c.rows.size(); ++y) {
            for (size_t x = 0; x < c.rows[y].size(); ++x) {
                EXPECT_EQ(KitPixel(image, static_cast<int>(x), static_cast<int>(y)), c.rows[y][x])
                    << c.name << " " << x << "," << y;
            }
        }
    }
}

TEST(KitPcx, RefusesWhatItCannotRead) {
    ByteImage noTable;
    // There are 769 bytes where the marker and the table belong, but the first is 0 and not 0x0C.
    noTable.append(PcxHeader(8, 1, 2, 1, 2)).bytes({1, 2}).fill(769, 0);
    ByteImage shortData;
    // Three planes of 100 x 100 need 30000 bytes; the single run gives 63.
    shortData.append(PcxHeader(8, 3, 100, 100, 100)).bytes({0xFF, 1});
    // In the line-length case 10 pixels of 8 bits cannot fit in 4 bytes. The last case is longer
    // than the 128-byte header, so its contents and not its length must cause the refusal.
    const std::vector<std::pair<const char*, std::vector<BYTE>>> cases = {
        {"no 0x0C table", noTable.v},
        {"data too short", shortData.v},
        {"4 bits in 1 plane", PcxHeader(4, 1, 2, 1, 1)},
        {"line bytes too few", PcxHeader(8, 3, 10, 1, 4)},
        {"not PCX", std::vector<BYTE>(200, 0)},
    };
    for (const auto& [name, bytes] : cases) {
        KitImage image;
        EXPECT_FALSE(platform::DecodePcx(bytes, image)) << name;
    }
}

// A 201 x 1 ramp: red = x.
KitImage Ramp() {
    // With 201 columns the centre falls exactly on column 100. As red equals x, the red of a
    // changed pixel names the column it was taken from.
    KitImage image;
    image.Create(201, 1);
    for (int x = 0; x < 201; ++x) {
        image.SetPixelColor(x, 0, RGB(x, 0, 0));
    }
    return image;
}

TEST(KitEffects, CircleTransformsMoveTheRampAsTheirFormulas) {
    struct Case {
        int kind, coefficient, pixel, red;
    };
    // The expected values fit these rules, with the distance from column 100 as a fraction of the
    // radius 100. Kind 0 squares it: pixel 150 is 0.5 out, 0.25 is looked up, red 125. Kind 1
    // takes the root: pixel 125 is 0.25 out, 0.5 is looked up, red 150. The centre and the rim
    // stay where they are.
    for (const Case& c : {Case{0, 100, 150, 125}, Case{1, 100, 125, 150}, Case{3, 100, 150, 133}, Case{4, 1, 150, 148},
                          Case{4, 1, 106, 108}, Case{0, 100, 100, 100}, Case{1, 100, 100, 100}, Case{0, 100, 0, 0},
                          Case{1, 100, 200, 200}, Case{3, 100, 0, 0}, Case{3, 100, 100, 100}}) {
        // A fresh ramp for each case, because the transform changes the picture in place.
        KitImage image = Ramp();
        ASSERT_TRUE(platform::CircleTransform(image, c.kind, 100, c.coefficient));
        EXPECT_EQ(image.GetPixelColor(c.pixel, 0).rgbRed, c.red) << "kind " << c.kind << " pixel " << c.pixel;
    }
}

TEST(KitEffects, SwirlTurnsClockwiseOnTheScreen) {
    // Red = x, green = y counted from the top.
    KitImage image;
    image.Create(101, 101);
    for (int y = 0; y < 101; ++y) {
        for (int x = 0; x < 101; ++x) {
            // The row is turned round because SetPixelColor counts from the bottom while green is
            // to count from the top.
            image.SetPixelColor(x, 100 - y, RGB(x, y, 0));
        }
    }
    ASSERT_TRUE(platform::CircleTransform(image, 2, 50, 100));
    // The pixel right of the centre by 25 (rho 0.5) shows what lies 45 degrees further clockwise: right and down.
    const RGBQUAD q = image.GetPixelColor(75, 50);
    // A distance of 25 turned by 45 degrees is 25 * 0.707 = 17.7 along each axis, and 50 + 17.7
    // rounds to 68. A green of 32 would mean a turn the other way.
    EXPECT_EQ(q.rgbRed, 68);
    EXPECT_EQ(q.rgbGreen, 68);
    // Kinds 0 to 4 are used above; 5 has to be refused.
    EXPECT_FALSE(platform::CircleTransform(image, 5, 50, 100));
}

TEST(KitEffects, BrightnessAndContrastTable) {
    struct Case {
        int brightness, contrast, in, out;
    };
    // Brightness is added and clamped: 250 + 10 gives 255 and 5 - 10 gives 0. Contrast scales the
    // distance from 128 by (100 + contrast) / 100: at 100, input 100 becomes 128 - 28 * 2 = 72,
    // and at -100 every input ends at 128.
    for (const Case& c :
         {Case{0, 0, 0, 0}, Case{0, 0, 77, 77}, Case{0, 0, 255, 255}, Case{10, 0, 77, 87}, Case{10, 0, 250, 255},
          Case{-10, 0, 5, 0}, Case{0, 100, 100, 72}, Case{0, 100, 200, 255}, Case{0, -100, 13, 128}}) {
        KitImage image;
        image.Create(1, 1);
        image.SetPixelColor(0, 0, RGB(c.in, c.in, c.in));
        ASSERT_TRUE(platform::AdjustBrightnessContrast(image, c.brightness, c.contrast));
        EXPECT_EQ(image.GetPixelColor(0, 0).rgbGreen, c.out) << c.brightness << " " << c.contrast << " " << c.in;
    }
}

KitImage Dot(COLORREF background, COLORREF dot) {
    KitImage image;
    image.Create(12, 12);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The dot lies well inside the 12 x 12 picture, so the filters' reach around it does
            // not meet the border.
            image.SetPixelColor(x, y, x == 5 && y == 5 ? dot : background);
        }
    }
    return image;
}

TEST(KitEffects, EdgeFilterAndContourOfADot) {
    KitImage edges = Dot(RGB(255, 255, 255), RGB(0, 0, 0));
    ASSERT_TRUE(platform::EdgeFilter(edges, 2));
    KitImage contour = Dot(RGB(0, 0, 0), RGB(255, 255, 255));
    ASSERT_TRUE(platform::Contour(contour));
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            // The dot darkens a 2 x 2 square: its own pixel and those one further in x, in y and
            // in both.
            const bool blackEdge = x >= 5 && x <= 6 && y >= 5 && y <= 6;
            EXPECT_EQ(edges.GetPixelColor(x, y).rgbRed, blackEdge ? 0 : 255) << x << "," << y;
            // Dark where a brighter neighbour is: the ring around the white dot.
            const bool ring = std::abs(x - 5) <= 1 && std::abs(y - 5) <= 1 && !(x == 5 && y == 5);
            // The ring is the eight neighbours of the dot. The black background and the white dot
            // both come out white, since neither has a brighter neighbour.
            EXPECT_EQ(contour.GetPixelColor(x, y).rgbBlue, ring ? 0 : 255) << x << "," << y;
        }
    }
    // A filter size of 0 is refused.
    EXPECT_FALSE(platform::EdgeFilter(edges, 0));
}

} // namespace
