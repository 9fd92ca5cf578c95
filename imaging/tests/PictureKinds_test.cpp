// Pictures users bring that the readers once refused or drew wrong: TIFF orientations and the TIFF kinds only
// libtiff's line reading takes, icon entries with later BMP headers, and PNG chunks that lie about their length.

#include "imaging/IcoReader.h"
#include "imaging/TiffLoader.h"
#include "imaging/tests/PictureFixtures.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/Limits.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STITCHORA_ASAN 1
#endif
#endif

namespace {

using namespace imaging_test;
using platform::KitImage;

bool LoadTiff(const std::vector<BYTE>& bytes, KitImage& kit) {
    CTiffLoader loader;
    return loader.Load(bytes) && loader.CopyTo(kit);
}

// Rows of letters, top line first, each letter one colour.
std::vector<std::string> Shown(const KitImage& image, const std::map<COLORREF, char>& letters) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image.GetWidth(); ++x) {
            const auto found = letters.find(KitPixel(image, x, y));
            row += found == letters.end() ? '?' : found->second;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(TiffPictures, EveryOrientationIsShownTheRightWayRound) {
    // Stored ABC over DEF; what each orientation shows, by the meaning of its first row and first column.
    const std::vector<std::vector<std::string>> shown = {
        {"ABC", "DEF"},     {"CBA", "FED"},     {"FED", "CBA"},     {"DEF", "ABC"},
        {"AD", "BE", "CF"}, {"DA", "EB", "FC"}, {"FC", "EB", "DA"}, {"CF", "BE", "AD"},
    };
    const std::vector<COLORREF> colours = {RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(0, 0, 255),
                                           RGB(255, 255, 0), RGB(0, 255, 255), RGB(255, 0, 255)};
    const std::vector<int> greys = {0x100, 0x300, 0x500, 0x700, 0x900, 0xB00}; // 12-bit: line reading only
    std::map<COLORREF, char> rgbLetters, greyLetters;
    std::vector<uint16_t> rgb, grey;
    for (size_t i = 0; i < colours.size(); ++i) {
        rgbLetters[colours[i]] = static_cast<char>('A' + i);
        greyLetters[RGB(greys[i] >> 4, greys[i] >> 4, greys[i] >> 4)] = static_cast<char>('A' + i);
        rgb.insert(rgb.end(), {GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i])});
        grey.push_back(static_cast<uint16_t>(greys[i]));
    }
    for (uint16_t orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        TiffLayout colour{3, 2, PHOTOMETRIC_RGB, 8, 3, rgb, orientation};
        KitImage image;
        ASSERT_TRUE(LoadTiff(MakeTiff(colour), image));
        EXPECT_EQ(Shown(image, rgbLetters), shown[orientation - 1]);

        TiffLayout deep{3, 2, PHOTOMETRIC_MINISBLACK, 12, 1, grey, orientation};
        ASSERT_TRUE(LoadTiff(MakeTiff(deep), image));
        EXPECT_EQ(Shown(image, greyLetters), shown[orientation - 1]);
    }
}

TEST(TiffPictures, KindsTheRgbaInterfaceRefusesAreReadLineByLine) {
    struct Case {
        const char* name;
        TiffLayout layout;
        std::vector<COLORREF> expected; // the top line, left to right
    };
    const std::vector<Case> cases = {
        {"grey 12",
         {2, 1, PHOTOMETRIC_MINISBLACK, 12, 1, {0xABC, 0x123}},
         {RGB(0xAB, 0xAB, 0xAB), RGB(0x12, 0x12, 0x12)}},
        {"white-is-zero 12", {2, 1, PHOTOMETRIC_MINISWHITE, 12, 1, {0, 0xFFF}}, {RGB(255, 255, 255), RGB(0, 0, 0)}},
        {"grey 16",
         {2, 1, PHOTOMETRIC_MINISBLACK, 16, 1, {0xABCD, 0x1234}},
         {RGB(0xAB, 0xAB, 0xAB), RGB(0x12, 0x12, 0x12)}},
        {"RGB 12 with alpha",
         {2, 1, PHOTOMETRIC_RGB, 12, 4, {0xFFF, 0x800, 0x000, 0xFFF, 0x100, 0x200, 0x300, 0xFFF}},
         {RGB(0xFF, 0x80, 0x00), RGB(0x10, 0x20, 0x30)}},
        {"RGB 16", {1, 1, PHOTOMETRIC_RGB, 16, 3, {0xFFFF, 0x8080, 0x0000}}, {RGB(0xFF, 0x80, 0x00)}},
        {"CMYK 16",
         {3, 1, PHOTOMETRIC_SEPARATED, 16, 4, {0, 0, 0, 0, 0xFFFF, 0, 0xFFFF, 0, 0, 0, 0, 0x8000}},
         {RGB(255, 255, 255), RGB(0, 255, 0), RGB(127, 127, 127)}},
        {"CMYK 16 in planes",
         {2, 1, PHOTOMETRIC_SEPARATED, 16, 4, {0xFFFF, 0, 0, 0, 0, 0, 0, 0xFFFF}, 1, PLANARCONFIG_SEPARATE},
         {RGB(0, 255, 255), RGB(0, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BYTE> bytes = MakeTiff(c.layout);
        ASSERT_FALSE(bytes.empty());
        KitImage image;
        ASSERT_TRUE(LoadTiff(bytes, image));
        ASSERT_EQ(image.GetWidth(), static_cast<int>(c.expected.size()));
        for (size_t x = 0; x < c.expected.size(); ++x) {
            EXPECT_EQ(KitPixel(image, static_cast<int>(x), 0), c.expected[x]) << x;
        }
    }
}

TEST(TiffPictures, TwelveBitJpegWhereLibtiffHasIt) {
    std::vector<uint16_t> values;
    for (int i = 0; i < 16 * 16; ++i) {
        values.insert(values.end(), {0xC00, 0x400, 0x800});
    }
    TiffLayout layout{16, 16, PHOTOMETRIC_RGB, 12, 3, values};
    layout.compression = COMPRESSION_JPEG;
    const std::vector<BYTE> bytes = MakeTiff(layout);
    if (bytes.empty()) {
        GTEST_SKIP() << "the installed libtiff writes no 12-bit JPEG";
    }
    KitImage image;
    ASSERT_TRUE(LoadTiff(bytes, image));
    const RGBQUAD q = image.GetPixelColor(5, 5);
    EXPECT_NEAR(q.rgbRed, 0xC0, 3);
    EXPECT_NEAR(q.rgbGreen, 0x40, 3);
    EXPECT_NEAR(q.rgbBlue, 0x80, 3);
}

// A 2 x 2 icon entry with a later BMP header (108 or 124 bytes) and its AND mask, whose bottom-right pixel is
// transparent.
std::vector<BYTE> IconWithHeader(int headerSize, int bits) {
    ByteImage dib;
    dib.le32(headerSize).le32(2).le32(4).le16(1).le16(bits).le32(bits == 32 ? BI_BITFIELDS : BI_RGB).le32(0);
    dib.le32(0).le32(0).le32(0).le32(0);
    if (bits == 32) {
        dib.le32(0x00FF0000).le32(0x0000FF00).le32(0x000000FF).le32(0xFF000000);
    }
    dib.fill(static_cast<size_t>(headerSize) - dib.v.size());
    if (bits == 24) { // bottom line: blue, red; top line: green, white
        dib.bytes({255, 0, 0, 0, 0, 255, 0, 0}).bytes({0, 255, 0, 255, 255, 255, 0, 0});
    } else {
        dib.bytes({255, 0, 0, 255, 0, 0, 255, 255}).bytes({0, 255, 0, 255, 255, 255, 255, 255});
    }
    dib.bytes({0x40, 0, 0, 0}).bytes({0, 0, 0, 0});
    ByteImage file;
    file.le16(0).le16(1).le16(1).u8(2).u8(2).u8(0).u8(0).le16(1).le16(bits);
    file.le32(static_cast<int64_t>(dib.v.size())).le32(22).append(dib.v);
    return file.v;
}

TEST(IconPictures, EntriesWithLaterBmpHeadersAreRead) {
    for (const auto& [header, bits] : {std::pair{108, 24}, {124, 24}, {108, 32}, {124, 32}}) {
        SCOPED_TRACE(std::to_string(header) + " bytes, " + std::to_string(bits) + " bits");
        KitImage kit;
        ASSERT_TRUE(DecodeIco(IconWithHeader(header, bits), kit));
        ASSERT_EQ(kit.GetWidth(), 2);
        ASSERT_EQ(kit.GetHeight(), 2);
        EXPECT_EQ(KitPixel(kit, 0, 0), RGB(0, 255, 0));
        EXPECT_EQ(KitPixel(kit, 1, 0), RGB(255, 255, 255));
        EXPECT_EQ(KitPixel(kit, 0, 1), RGB(0, 0, 255));
        // 24 bits: masked to black; 32 bits: the alpha of 255 wins over the mask.
        EXPECT_EQ(KitPixel(kit, 1, 1), bits == 24 ? RGB(0, 0, 0) : RGB(255, 0, 0));
    }
}

// A field of /proc/self/status, in kB.
long StatusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    return -1;
}

// A valid 1 x 1 PNG with an ancillary chunk after the header that claims `claimed` bytes and holds a few.
std::vector<BYTE> PngWithLyingChunk(const char* type, uint32_t claimed) {
    const std::vector<BYTE> png = MakePng(PngLayout{1, 1, PNG_COLOR_TYPE_GRAY, 8, {{7}}});
    const size_t afterHeader = 8 + 12 + 13;
    std::vector<BYTE> out(png.begin(), png.begin() + afterHeader);
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<BYTE>(claimed >> shift));
    }
    out.insert(out.end(), type, type + 4);
    const std::string text = "Comment";
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    out.insert(out.end(), png.begin() + afterHeader, png.end());
    return out;
}

TEST(KitPngMemory, ChunksLyingAboutTheirLengthAreRefusedWithinBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(STITCHORA_ASAN)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    // Claims below the address-space limit, so a reader that believed them would allocate and clear them.
    for (const char* type : {"tEXt", "zTXt", "iTXt", "iCCP", "prVt"}) {
        for (bool rgba : {false, true}) {
            SCOPED_TRACE(std::string(type) + (rgba ? " rgba" : " kit"));
            const std::vector<BYTE> bytes = PngWithLyingChunk(type, 600u << 20);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Peak resident memory from now on, under an address space 1 GiB above what the process has.
                std::ofstream("/proc/self/clear_refs") << "5";
                const long before = StatusKb("VmHWM"), size = StatusKb("VmSize");
                const rlim_t limit = static_cast<rlim_t>(size + (1 << 20)) * 1024;
                const rlimit as{limit, limit};
                if (before < 0 || size < 0 || setrlimit(RLIMIT_AS, &as) != 0) {
                    _exit(3);
                }
                bool decoded = false;
                if (rgba) {
                    int w = 0, h = 0;
                    std::vector<BYTE> pixels;
                    decoded = platform::DecodePngRgba(bytes, platform::Limits::Current(), w, h, pixels);
                } else {
                    KitImage image;
                    decoded = platform::DecodePng(bytes, image);
                }
                const long grown = StatusKb("VmHWM") - before;
                _exit(decoded ? 1 : grown > 16 * 1024 ? 2 : 0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
            EXPECT_EQ(WEXITSTATUS(status), 0) << "1: decoded, 2: peak memory grew past 16 MB, 3: no limit set";
        }
    }
}

TEST(KitPngMemory, OrdinaryChunksStillLoad) {
    // A text chunk that tells the truth is read past as before.
    std::vector<BYTE> bytes = PngWithLyingChunk("tEXt", 8);
    // Its CRC: libpng checks ancillary CRCs and would drop a wrong one only with a warning, so none is needed.
    bytes.insert(bytes.begin() + 8 + 12 + 13 + 8 + 8, {0, 0, 0, 0});
    KitImage image;
    ASSERT_TRUE(platform::DecodePng(bytes, image));
    EXPECT_EQ(KitPixel(image, 0, 0), RGB(7, 7, 7));
}

} // namespace
