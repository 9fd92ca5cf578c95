// The PSD reader: result codes for damaged and unsupported files, every colour mode and compression painted,
// and loading through CImage by path.

#include "imaging/ImageBMP.h"
#include "imaging/PsdReader.h"
#include "imaging/tests/CollageFixtures.h"
#include "imaging/tests/PictureFixtures.h"
#include "platform/imagekit/Limits.h"

#include <gtest/gtest.h>

using namespace imaging_test;

namespace {

// A 3 x 2 RGB layout in which each sample differs by channel, column and row, so swapped channels
// or flipped rows show up. The largest value, for a fourth channel, is 120 + 20 + 100 + 5 = 245
// and still fits a byte. At 16 bits that value becomes the high byte, and the low byte 0x77 should
// leave no trace in the picture.
PsdLayout Rgb(int channels, int compression, int depth = 8) {
    PsdLayout l;
    l.width = 3;
    l.height = 2;
    l.depth = depth;
    l.compression = compression;
    l.planes = PsdPlanes(channels, 3, 2, [depth](int k, int x, int y) {
        const int v = 40 * k + 10 * x + 100 * y + 5;
        return depth == 16 ? v * 256 + 0x77 : v;
    });
    return l;
}

// What one load gave. The code and the bitmap are kept apart because a result of 0 can come
// without a picture. The initial 1 is none of the codes expected in these tests.
struct Loaded {
    int result = 1;
    std::unique_ptr<CImageBMP> bitmap;
};

// Detaching hands the bitmap over to the caller, so it outlives the local reader. It is null when
// the reader painted nothing, which callers must check before using At.
Loaded Load(const std::vector<BYTE>& bytes) {
    CPsdReader reader;
    Loaded loaded;
    loaded.result = reader.LoadPsdBytes(bytes.data(), bytes.size());
    loaded.bitmap = reader.DetachBitmap();
    return loaded;
}

COLORREF At(const CImageBMP& bitmap, int x, int yFromTop) {
    BYTE r = 0, g = 0, b = 0;
    bitmap.GetPixelRGB(x, bitmap.GetHeight() - 1 - yFromTop, r, g, b);
    return RGB(r, g, b);
}

} // namespace

// Negative codes name the stage that refused the file, for example -2 for the header, -3 for the
// colour mode data and -4 for the resources. Trouble in the pixel data can still end in 0 with no
// bitmap, so each case states both outcomes. Four raw RGB channels give 0 and no picture, while
// the same four in PackBits are painted.
TEST(PsdReader, ResultCodesForDamagedAndUnsupportedFiles) {
    struct Case {
        const char* name;
        std::function<std::vector<BYTE>()> bytes;
        int result;
        bool picture;
    };
    // Makes a case from the plain raw RGB layout with one change applied. The layout is built when
    // the case runs, so changes do not leak between cases. The inner lambda copies the change
    // because the parameter is gone by then.
    const auto with = [](std::function<void(PsdLayout&)> change) {
        return [change] {
            PsdLayout l = Rgb(3, 0);
            change(l);
            return MakePsd(l);
        };
    };
    // Two bytes longer than the 14-byte display information block, which is accepted further down.
    const std::vector<BYTE> display16 = PsdResource(1007, "", std::vector<BYTE>(16, 0));
    const std::vector<Case> cases = {
        {"plain raw RGB", with([](PsdLayout&) {}), 0, true},
        {"version 2", with([](PsdLayout& l) { l.version = 2; }), -2, false},
        {"reserved byte", with([](PsdLayout& l) { l.reservedByte = 1; }), -2, false},
        {"no channels", with([](PsdLayout& l) { l.channels = 0; }), -2, false},
        {"57 channels", with([](PsdLayout& l) { l.channels = 57; }), -2, false},
        {"3-byte file",
         [] {
             return std::vector<BYTE>{'8', 'B', 'P'};
         },
         -2, false},
        {"bitmap mode, 1 bit", with([](PsdLayout& l) { l.depth = 1, l.mode = 0; }), -9, false},
        {"deflate", with([](PsdLayout& l) { l.compression = 2; }), -10, false},
        {"deflate with prediction", with([](PsdLayout& l) { l.compression = 3; }), -11, false},
        {"compression 7", with([](PsdLayout& l) { l.compression = 7; }), -12, false},
        {"40000 pixels wide", with([](PsdLayout& l) { l.width = 40000, l.planes.clear(), l.channels = 3; }), -9, false},
        {"display information of 16 bytes", with([&](PsdLayout& l) { l.resources = display16; }), -4, false},
        {"display information of 14 bytes",
         with([](PsdLayout& l) { l.resources = PsdResource(1007, "", std::vector<BYTE>(14, 0)); }), 0, true},
        {"thumbnail shorter than its header",
         with([](PsdLayout& l) { l.resources = PsdResource(1036, "", std::vector<BYTE>(10, 0)); }), -4, false},
        {"resource section past the end", with([](PsdLayout& l) { l.resourceLength = 1 << 30; }), -4, false},
        {"resource block past the end",
         with([](PsdLayout& l) { l.resources = PsdResource(2000, "", std::vector<BYTE>(4, 0), 1 << 30); }), -4, false},
        {"colour mode data past the end", with([](PsdLayout& l) { l.colourLength = 1 << 30; }), -3, false},
        {"raw RGB with four channels", [] { return MakePsd(Rgb(4, 0)); }, 0, false},
        {"PackBits RGB with four channels", [] { return MakePsd(Rgb(4, 1)); }, 0, true},
        {"raw data cut short",
         [] {
             std::vector<BYTE> b = MakePsd(Rgb(3, 0));
             b.pop_back();
             return b;
         },
         0, false},
        {"PackBits stream cut short",
         [] {
             std::vector<BYTE> b = MakePsd(Rgb(3, 1));
             // The cut falls inside the packed rows, behind the table of row counts, so the table
             // itself can still be read and the code stays 0.
             b.resize(b.size() - 3);
             return b;
         },
         0, false},
        {"row count table past the end",
         [] {
             // PackBits data opens with a two-byte count for each row of each channel. A height of
             // 1000 with three channels asks for 3 * 1000 * 2 = 6000 bytes of table, far more than
             // this file holds.
             PsdLayout l = Rgb(3, 1);
             l.height = 1000;
             l.planes.clear();
             l.channels = 3;
             return MakePsd(l);
         },
         -6, false},
        {"no image data",
         [] {
             std::vector<BYTE> b = MakePsd(Rgb(3, 0));
             // Takes off the 3 * 3 * 2 = 18 samples and the two-byte compression field before
             // them, so the file ends where the image data should begin.
             b.resize(b.size() - 3 * 3 * 2 - 2);
             return b;
         },
         0, false},
        {"multichannel raw", with([](PsdLayout& l) { l.mode = 7; }), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = Load(c.bytes());
        EXPECT_EQ(loaded.result, c.result);
        EXPECT_EQ(loaded.bitmap != nullptr, c.picture);
    }
}

TEST(PsdReader, MissingFileIsMinusOne) {
    TempFolder folder;
    CPsdReader reader;
    EXPECT_EQ(reader.LoadPsd(folder / "none.psd"), -1);
    // After a failed load there is no bitmap to hand over.
    EXPECT_EQ(reader.DetachBitmap(), nullptr);
}

TEST(PsdReader, OddNameFollowedByMoreBlocksParses) {
    // An indexed picture is painted only when the colour count block behind the odd name was read.
    std::vector<BYTE> palette(768, 0);
    palette[1] = 200;
    palette[512 + 2] = 50;
    PsdLayout l;
    l.width = 2;
    l.height = 1;
    l.mode = 2;
    l.colourData = palette;
    l.planes = {{1, 2}};
    // The length byte and three letters make 4 bytes, already even, so no padding follows the
    // name. A reader that rounded the three letters up by themselves would look for the next block
    // one byte late and miss the colour count.
    l.resources = PsdResource(1005, "abc", std::vector<BYTE>(16, 0));
    const std::vector<BYTE> count = PsdResource(1046, "", {0, 4});
    l.resources.insert(l.resources.end(), count.begin(), count.end());
    const Loaded loaded = Load(MakePsd(l));
    EXPECT_EQ(loaded.result, 0);
    ASSERT_NE(loaded.bitmap, nullptr);
    EXPECT_EQ(At(*loaded.bitmap, 0, 0), RGB(200, 0, 0));
    EXPECT_EQ(At(*loaded.bitmap, 1, 0), RGB(0, 0, 50));
}

TEST(PsdReader, RgbRawAndPackBitsGiveTheSamePicture) {
    // The fourth channel of the PackBits layout and the low bytes of the 16-bit ones must not
    // change the picture, so one set of expected colours serves all five layouts.
    for (const PsdLayout& layout : {Rgb(3, 0), Rgb(3, 1), Rgb(4, 1), Rgb(3, 0, 16), Rgb(3, 1, 16)}) {
        SCOPED_TRACE(::testing::Message() << layout.compression << " " << layout.planes.size() << " " << layout.depth);
        const Loaded loaded = Load(MakePsd(layout));
        ASSERT_EQ(loaded.result, 0);
        ASSERT_NE(loaded.bitmap, nullptr);
        ASSERT_EQ(loaded.bitmap->GetWidth(), 3);
        ASSERT_EQ(loaded.bitmap->GetHeight(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const int v = 10 * x + 100 * y + 5;
                EXPECT_EQ(At(*loaded.bitmap, x, y), RGB(v, v + 40, v + 80)) << x << "," << y;
            }
        }
    }
}

TEST(PsdReader, SixteenBitGreyShowsTheHighBytes) {
    for (int compression : {0, 1}) {
        PsdLayout l;
        l.width = 4;
        l.height = 1;
        l.depth = 16;
        l.mode = 1;
        l.compression = compression;
        // The samples tell cutting from rounding: 0x0099 is more than half a step of 256 and would
        // round up to 1, but 0 is expected.
        l.planes = {{0x1234, 0xFF01, 0x0099, 0x8080}};
        const Loaded loaded = Load(MakePsd(l));
        ASSERT_EQ(loaded.result, 0);
        ASSERT_NE(loaded.bitmap, nullptr);
        const int expected[] = {0x12, 0xFF, 0x00, 0x80};
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(At(*loaded.bitmap, x, 0), RGB(expected[x], expected[x], expected[x])) << compression;
        }
    }
}

TEST(PsdReader, IndexedNeedsItsColourCount) {
    // The table is stored by component: 256 reds, then 256 greens, then 256 blues. Index 2
    // therefore has its blue at 512 + 2.
    std::vector<BYTE> palette(768, 0);
    palette[1] = 200;       // red of index 1
    palette[256 + 1] = 100; // green
    palette[512 + 2] = 50;  // blue of index 2
    for (bool withCount : {false, true}) {
        PsdLayout l;
        l.width = 2;
        l.height = 1;
        l.mode = 2;
        l.colourData = palette;
        l.planes = {{1, 2}};
        if (withCount) {
            // A big-endian count of 3 covers indices 0 to 2, just enough for the pixels used.
            // Without this block a bitmap is still made, but it stays white.
            l.resources = PsdResource(1046, "", {0, 3});
        }
        const Loaded loaded = Load(MakePsd(l));
        ASSERT_NE(loaded.bitmap, nullptr);
        EXPECT_EQ(At(*loaded.bitmap, 0, 0), withCount ? RGB(200, 100, 0) : RGB(255, 255, 255));
        EXPECT_EQ(At(*loaded.bitmap, 1, 0), withCount ? RGB(0, 0, 50) : RGB(255, 255, 255));
    }
}

TEST(PsdReader, CmykFullScaleIsWhiteAndZeroBlack) {
    for (int compression : {0, 1}) {
        for (int depth : {8, 16}) {
            // Samples are stored inverted, with full scale meaning no ink. Four channels at full
            // scale therefore give white, and four zeros give black, at either depth.
            const int full = depth == 8 ? 255 : 65535;
            PsdLayout l;
            l.width = 2;
            l.height = 1;
            l.mode = 4;
            l.depth = depth;
            l.compression = compression;
            // Five channels (an alpha channel) only where PackBits data can carry them.
            l.planes = PsdPlanes(compression == 1 ? 5 : 4, 2, 1, [full](int, int x, int) { return x == 0 ? full : 0; });
            const Loaded loaded = Load(MakePsd(l));
            ASSERT_NE(loaded.bitmap, nullptr) << compression << " " << depth;
            EXPECT_EQ(At(*loaded.bitmap, 0, 0), RGB(255, 255, 255));
            EXPECT_EQ(At(*loaded.bitmap, 1, 0), RGB(0, 0, 0));
        }
    }
}

TEST(PsdReader, LabAndMultichannel) {
    EXPECT_EQ(LabToRgb(0, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(LabToRgb(100, 0, 0), RGB(255, 255, 255));
    PsdLayout lab;
    lab.width = 1;
    lab.height = 1;
    lab.mode = 9;
    // Lightness 0 with both colour components at 128, the stored form of zero for these signed
    // values. Black comes out only if that offset is taken off.
    lab.planes = {{0}, {128}, {128}};
    Loaded loaded = Load(MakePsd(lab));
    ASSERT_NE(loaded.bitmap, nullptr);
    EXPECT_EQ(At(*loaded.bitmap, 0, 0), RGB(0, 0, 0));

    PsdLayout multi;
    multi.width = 1;
    multi.height = 1;
    multi.mode = 7;
    // PackBits is needed here, since raw multichannel data gives no picture. The three channels
    // land in red, green and blue unchanged.
    multi.compression = 1;
    multi.planes = {{255}, {0}, {255}};
    loaded = Load(MakePsd(multi));
    ASSERT_NE(loaded.bitmap, nullptr);
    EXPECT_EQ(At(*loaded.bitmap, 0, 0), RGB(255, 0, 255));
}

TEST(PsdReader, LoadsThroughTheImageByPath) {
    TempFolder folder;
    ASSERT_TRUE(WriteBytes(folder / "p.psd", MakePsd(Rgb(3, 1))));
    // Just the signature, so the header is cut short. The flag is still true from the good file
    // when this one is loaded, so the constructor has to clear it.
    ASSERT_TRUE(WriteBytes(folder / "bad.psd", {'8', 'B', 'P', 'S'}));
    bool ok = false;
    const CImage image(folder / "p.psd", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(image.GetTypeCode(), 6);
    EXPECT_EQ(image.GetWidth(), 3);
    // Column 2 of the second line gives 10 * 2 + 100 + 5 = 125 for red, and each further channel
    // adds 40.
    EXPECT_EQ(PixelTopDown(image, 2, 1), RGB(125, 165, 205));
    const CImage bad(folder / "bad.psd", &ok);
    EXPECT_FALSE(ok);
}
