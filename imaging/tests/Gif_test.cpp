/*
 * Checks the GIF reader and encoder by sending pictures both ways and by loading files built by
 * hand. GifBytes and BuildGif assemble a file around a block of LZW data, which comes either from
 * the encoder under test (LzwData) or from a small separate one (LzwWithMinimum) that can use
 * other code sizes. Load runs the reader over those bytes, and the tests compare indices, palette
 * entries and drawn pixels with the source. Tests count rows from the top while the image counts
 * them from the bottom, so Fill and TopDownIndex each do that flip.
 */
#include "imaging/Image.h"
#include "imaging/ImageBMP.h"
#include "imaging/ImageGIF.h"
#include "platform/tests/DcTestUtil.h"
#include "platform/tests/TestSupport.h"
#include "platform/imagekit/Limits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

namespace {

// Byte buffer whose appenders return the object itself, so a file can be written as one chain in
// file order. Values are cut to their low 8 bits by the cast in u8.
struct GifBytes {
    std::vector<BYTE> v;
    GifBytes& u8(int x) {
        v.push_back(static_cast<BYTE>(x));
        return *this;
    }
    // GIF stores 16-bit numbers low byte first: 300 (0x012C) goes out as 0x2C, 0x01.
    GifBytes& u16(int x) { return u8(x).u8(x >> 8); }
    GifBytes& text(const char* s) {
        while (*s) {
            u8(*s++);
        }
        return *this;
    }
    GifBytes& append(const std::vector<BYTE>& o) {
        v.insert(v.end(), o.begin(), o.end());
        return *this;
    }
};

// An 8-bit palette raster whose pixel (x, row from the top) is pixel(x, row).
template <typename F> void Fill(CImageGIF& impl, int width, int height, F pixel) {
    impl.Create(width, height, 8);
    std::vector<BYTE> grey(256);
    for (int i = 0; i < 256; ++i) {
        grey[i] = static_cast<BYTE>(i);
    }
    impl.SetPaletteFromArrays(256, grey.data(), nullptr, nullptr);
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            // Image row 0 is the bottom line, so row 0 of the picture goes to height - 1. The
            // pixel value is cut to a byte and serves as a palette index, which the grey palette
            // maps to the same grey level.
            impl.SetPixelIndex(x, height - 1 - row, static_cast<BYTE>(pixel(x, row)));
        }
    }
}

// The LZW part of an encoded raster: code size, data blocks and the terminator.
template <typename F> std::vector<BYTE> LzwData(int width, int height, F pixel) {
    CImageGIF impl;
    Fill(impl, width, height, pixel);
    std::vector<BYTE> out;
    EXPECT_EQ(EncodeGif(impl, out), GifEncodeResult::Ok);
    // The offsets are the signature (6), the screen descriptor (7), a 256-entry colour table (768)
    // and the image descriptor (10). They hold because Fill sets 256 entries; a smaller table or
    // an extension block written by the encoder would shift the start. The last byte dropped is
    // the trailer.
    return std::vector<BYTE>(out.begin() + 6 + 7 + 768 + 10, out.end() - 1);
}

// A GIF89a file: header with an optional global table of tableSize entries, an optional graphic control block,
// one image descriptor and its data, the trailer.
std::vector<BYTE> BuildGif(int width, int height, int tableSize, const std::vector<BYTE>& lzw, int transparent = -1,
                           bool interlaced = false, std::function<void(int, BYTE*)> colour = nullptr) {
    GifBytes b;
    b.text("GIF89a").u16(width).u16(height);
    int bits = 0;
    // The header gives the table size as 2 << bits, so 16 entries need bits = 3 and 256 need 7.
    // tableSize has to be 0 or a power of two from 2 to 256; with 5, the header would announce 8
    // entries while the loop below writes 5.
    while ((2 << bits) < tableSize) {
        ++bits;
    }
    b.u8(tableSize > 0 ? 0x80 | bits : 0).u8(0).u8(0);
    for (int i = 0; i < tableSize; ++i) {
        BYTE rgb[3] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i)};
        // The callback gets the entry already filled with grey i, so it may change single channels
        // or leave the entry alone.
        if (colour) {
            colour(i, rgb);
        }
        b.u8(rgb[0]).u8(rgb[1]).u8(rgb[2]);
    }
    if (transparent >= 0) {
        // Graphic control extension: 4 bytes of content, a flag byte of 1 saying that a
        // transparent index follows, a zero delay, the index, and the closing empty block. It has
        // to precede the image descriptor it applies to.
        b.u8('!').u8(0xF9).u8(4).u8(1).u16(0).u8(transparent).u8(0);
    }
    b.u8('!').u8(0xFE).u8(3).text("abc").u8(0); // a comment is skipped
    // The descriptor places the image at (0, 0) over the full screen size and names no local
    // colour table, so the global one applies. Bit 0x40 marks interlaced rows; it changes nothing
    // in the data, so the caller must already supply the rows in pass order.
    b.u8(',').u16(0).u16(0).u16(width).u16(height).u8(interlaced ? 0x40 : 0);
    b.append(lzw).u8(';');
    return b.v;
}

bool Load(const std::vector<BYTE>& bytes, CImageGIF& impl) {
    CMemoryByteSource source(bytes);
    return impl.Load(source);
}

int TopDownIndex(const CImageGIF& impl, int x, int row) {
    return impl.GetPixelIndex(x, impl.GetHeight() - 1 - row);
}

// Pins the exact output for four pixels of index 0. The six data bytes hold five 9-bit codes, low
// bits first: 256 (clear), 0, 258, 0, 257 (end). Code 258 stands for the pair 0, 0 and is used at
// once, before a decoder has completed that entry, so this also covers that special case of LZW.
TEST(Gif, TwoByTwoPictureBytes) {
    CImageGIF impl;
    Fill(impl, 2, 2, [](int, int) { return 0; });
    std::vector<BYTE> out;
    ASSERT_EQ(EncodeGif(impl, out), GifEncodeResult::Ok);
    // 781 bytes of header and colour table, 10 of image descriptor, 9 of LZW data and 1 trailer.
    ASSERT_EQ(out.size(), 801u);
    const std::vector<BYTE> head = {'G', 'I', 'F', '8', '7', 'a', 2, 0, 2, 0, 0xE7, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(out.begin(), out.begin() + 13), head);
    EXPECT_EQ(out[13 + 3 * 255], 255); // grey palette entry 255
    const std::vector<BYTE> tail = {',', 0, 0, 0, 0, 2, 0, 2, 0, 0, 8, 6, 0x00, 0x01, 0x08, 0x04, 0x10, 0x10, 0, ';'};
    EXPECT_EQ(std::vector<BYTE>(out.begin() + 781, out.end()), tail);
}

TEST(Gif, RandomPictureRoundTrips) {
    // The fixed seed gives the same pixels on each run, so a failure can be repeated.
    std::mt19937 random(17);
    std::vector<BYTE> pixels(300 * 200);
    for (BYTE& p : pixels) {
        p = static_cast<BYTE>(random());
    }
    CImageGIF impl;
    Fill(impl, 300, 200, [&](int x, int row) { return pixels[row * 300 + x]; });
    std::vector<BYTE> out;
    ASSERT_EQ(EncodeGif(impl, out), GifEncodeResult::Ok);
    // Random data fills the 12-bit table and forces a clear code.
    EXPECT_GT(out.size(), 300u * 200u);

    CImageGIF back;
    ASSERT_TRUE(Load(out, back));
    ASSERT_EQ(back.GetWidth(), 300);
    ASSERT_EQ(back.GetHeight(), 200);
    EXPECT_EQ(back.GetBitsPerPixel(), 8);
    // No index is transparent: drawn over red, every pixel shows its grey.
    TestCanvas canvas(300, 200, kRed);
    ASSERT_TRUE(back.StretchDraw(&canvas.dc, 0, 0, 300, 200, 0, 0, -1, -1));
    int red = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
            // The palette holds greys alone, so a red pixel can only be canvas that was not
            // painted over.
            red += canvas.At(x, y) == kRed;
        }
    }
    EXPECT_EQ(red, 0);
    ASSERT_NE(back.GetPalette(), nullptr);
    EXPECT_EQ(back.GetPalette()->GetEntryCount(), 256);
    for (int row = 0; row < 200; ++row) {
        for (int x = 0; x < 300; ++x) {
            ASSERT_EQ(TopDownIndex(back, x, row), pixels[row * 300 + x]) << x << "," << row;
        }
    }
}

// LZW data as the common encoders write it, for any minimum code size: codes widen right after the code that
// was sent while the next free code no longer fit; no clear code but the first, so pictures stay small.
std::vector<BYTE> LzwWithMinimum(int minSize, const std::vector<int>& pixels) {
    // The codes below clear are the pixel values themselves, so pixels must stay below 1 <<
    // minSize. New table entries start after the end code: at clear + 2, which is 4 for a minimum
    // of 1 and 258 for 8.
    const int clear = 1 << minSize, end = clear + 1;
    int size = minSize + 1, next = clear + 2;
    std::vector<BYTE> packed;
    uint32_t bits = 0;
    int count = 0;
    auto emit = [&](int code) {
        // Codes are packed from the low bit up. At most 7 bits wait from the previous call and a
        // code has at most 12, so the 32-bit buffer cannot overflow.
        bits |= static_cast<uint32_t>(code) << count;
        count += size;
        while (count >= 8) {
            packed.push_back(static_cast<BYTE>(bits));
            bits >>= 8;
            count -= 8;
        }
        // The test runs before the caller numbers its new entry, because a decoder's table is one
        // entry behind. With a minimum of 1, the first pixel code goes out in 2 bits; next is 4 by
        // then, so the codes after it take 3 bits.
        if (next >= (1 << size) && size < 12) {
            ++size;
        }
    };
    emit(clear);
    // This matters for a minimum of 1, where next = 4 already reaches 1 << 2 and emit would widen
    // to 3 bits before the first pixel code.
    size = minSize + 1; // the clear code itself widens nothing
    // Maps a known string's code plus one more pixel to the code of the longer string.
    std::map<std::pair<int, int>, int> table;
    // The longest string matched so far, as a code. The list must not be empty, since its first
    // pixel is read here unconditionally.
    int prefix = pixels[0];
    for (size_t i = 1; i < pixels.size(); ++i) {
        const auto found = table.find({prefix, pixels[i]});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        // No longer match exists: send the string, number its extension by this pixel, and start
        // again from the pixel alone. For 0, 0, 0, 0 with a minimum of 8 the codes are 256, 0,
        // 258, 0, 257, as in the two by two test.
        emit(prefix);
        table[{prefix, pixels[i]}] = next++;
        prefix = pixels[i];
    }
    emit(prefix);
    emit(end);
    if (count > 0) {
        packed.push_back(static_cast<BYTE>(bits));
    }
    std::vector<BYTE> out = {static_cast<BYTE>(minSize)};
    // GIF data travels in blocks of at most 255 bytes, each led by its length; the zero pushed
    // after the loop is the empty block that ends them.
    for (size_t at = 0; at < packed.size(); at += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - at);
        out.push_back(static_cast<BYTE>(n));
        out.insert(out.end(), packed.begin() + static_cast<ptrdiff_t>(at),
                   packed.begin() + static_cast<ptrdiff_t>(at + n));
    }
    out.push_back(0);
    return out;
}

TEST(Gif, EveryMinimumCodeSizeDecodesIncludingOne) {
    // Stripes and runs, so the table's own codes are used and the codes widen several times.
    const int width = 24, height = 8;
    for (int minSize : {1, 2, 3, 8}) {
        const int colours = 1 << std::max(minSize, 1);
        std::vector<int> pixels;
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                // The modulo keeps each pixel below the clear code. At x = 9, row 0 the first
                // branch gives 63, which is index 7 with 8 colours.
                pixels.push_back(((x / 3 + row) % 3 == 0 ? x * 7 + row : 1) % colours);
            }
        }
        CImageGIF impl;
        ASSERT_TRUE(Load(BuildGif(width, height, std::max(colours, 2), LzwWithMinimum(minSize, pixels)), impl))
            << minSize;
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(TopDownIndex(impl, x, row), pixels[static_cast<size_t>(row) * width + x])
                    << "minimum " << minSize << " at " << x << "," << row;
            }
        }
    }
}

TEST(Gif, SignatureDecides) {
    const std::vector<BYTE> lzw = LzwData(2, 2, [](int x, int row) { return x + row; });
    struct Case {
        const char* head;
        bool ok;
    };
    for (const Case& c : {Case{"GIF89a", true}, Case{"GIF87a", true}, Case{"GIF7a!", false}, Case{"BM....", false}}) {
        std::vector<BYTE> bytes = BuildGif(2, 2, 4, lzw);
        // Just the six signature bytes are replaced, so the rest of the file is the same valid
        // picture in each case and the result depends on the signature alone. "GIF7a!" shows that
        // the first three letters are not enough.
        std::copy(c.head, c.head + 6, bytes.begin());
        CImageGIF impl;
        EXPECT_EQ(Load(bytes, impl), c.ok) << c.head;
    }
    CImageGIF impl;
    EXPECT_FALSE(Load({'G', 'I', 'F', '8'}, impl)); // shorter than a header
}

TEST(Gif, PaletteFromTheTableAndTransparentIndex) {
    // Row 1 holds index 5, the others their column.
    const std::vector<BYTE> lzw = LzwData(4, 4, [](int x, int row) { return row == 1 ? 5 : x; });
    struct Case {
        const char* name;
        int tableSize;
        int transparent;
        bool withWhite;
        // Naming a transparent index turns the 16-entry palette into one of 256: the added entries
        // are white and the transparent entry reads as black. The checks at the end of the loop
        // pin this.
        int paletteEntries; // 0: no palette
    };
    const Case cases[] = {
        {"no table", 0, -1, false, 0},
        {"16 entries", 16, -1, false, 16},
        {"16 entries, transparent 3", 16, 3, false, 256},
        {"256 entries without white, transparent", 256, 5, false, 256},
        {"256 entries with white, transparent", 256, 5, true, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Colours (i, 100, 50) never white, except entry 9 when asked.
        auto colour = [&](int i, BYTE* rgb) {
            rgb[1] = 100;
            rgb[2] = 50;
            if (c.withWhite && i == 9) {
                rgb[0] = rgb[1] = rgb[2] = 255;
            }
        };
        CImageGIF impl;
        ASSERT_TRUE(Load(BuildGif(4, 4, c.tableSize, lzw, c.transparent, false, colour), impl));
        EXPECT_EQ(TopDownIndex(impl, 3, 0), 3);
        // Drawn over red, the transparent index leaves the red showing.
        TestCanvas canvas(4, 4, kRed);
        ASSERT_TRUE(impl.StretchDraw(&canvas.dc, 0, 0, 4, 4, 0, 0, -1, -1));
        EXPECT_EQ(canvas.At(3, 0) == kRed, c.transparent == 3);
        EXPECT_EQ(canvas.At(0, 1) == kRed, c.transparent == 5);
        EXPECT_NE(canvas.At(2, 0), kRed);
        if (c.paletteEntries == 0) {
            EXPECT_EQ(impl.GetPalette(), nullptr);
            EXPECT_EQ(impl.GetFlags(), 0u);
            BYTE r, g, b;
            ASSERT_TRUE(impl.GetPixelRGB(1, 0, r, g, b)); // index 1: the second standard colour
            EXPECT_EQ(RGB(r, g, b), RGB(128, 0, 0));
            continue;
        }
        const CImagePalette* palette = impl.GetPalette();
        ASSERT_NE(palette, nullptr);
        EXPECT_EQ(palette->GetEntryCount(), c.paletteEntries);
        BYTE r, g, b;
        ASSERT_TRUE(palette->GetEntryRGB(2, r, g, b));
        EXPECT_EQ(RGB(r, g, b), RGB(2, 100, 50));
        if (c.transparent >= 0) {
            ASSERT_TRUE(palette->GetEntryRGB(c.transparent, r, g, b));
            EXPECT_EQ(RGB(r, g, b), RGB(0, 0, 0));
            for (int i = c.tableSize; i < 256; ++i) {
                ASSERT_TRUE(palette->GetEntryRGB(i, r, g, b));
                EXPECT_EQ(RGB(r, g, b), RGB(255, 255, 255)) << i;
            }
            if (c.tableSize == 256) {
                ASSERT_TRUE(palette->GetEntryRGB(255, r, g, b));
                // A full table has no spare entry for white, so entry 255 is overwritten with it,
                // unless the file has white already (entry 9 here); then 255 keeps its own colour
                // (255, 100, 50).
                EXPECT_EQ(RGB(r, g, b) == RGB(255, 255, 255), !c.withWhite);
            }
        }
    }
}

TEST(Gif, InterlacedRowsLandInPlace) {
    for (int height : {1, 2, 3, 4, 5, 9, 17}) {
        // The rows in the order the four passes send them.
        std::vector<int> order;
        // Each pair is a pass's first row and its step. Height 5 gives 0, 4, 2, 1, 3; a pass whose
        // start lies beyond the picture adds nothing.
        for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
            for (int row = start; row < height; row += step) {
                order.push_back(row);
            }
        }
        ASSERT_EQ(static_cast<int>(order.size()), height);
        // Line i of the data carries the content of picture row order[i]. The values start at 1,
        // so a row left at index 0 cannot pass for a decoded one, and the largest, 163 at height
        // 17, still fits a byte.
        const std::vector<BYTE> lzw = LzwData(3, height, [&](int x, int i) { return 10 * order[i] + x + 1; });
        CImageGIF impl;
        ASSERT_TRUE(Load(BuildGif(3, height, 256, lzw, -1, true), impl)) << height;
        for (int row = 0; row < height; ++row) {
            for (int x = 0; x < 3; ++x) {
                EXPECT_EQ(TopDownIndex(impl, x, row), 10 * row + x + 1) << "height " << height << " row " << row;
            }
        }
    }
}

TEST(Gif, DamagedDataKeepsWhatWasDecoded) {
    std::mt19937 random(5);
    std::vector<BYTE> pixels(64 * 40);
    for (BYTE& p : pixels) {
        p = static_cast<BYTE>(random() % 7);
    }
    auto pixel = [&](int x, int row) { return pixels[row * 64 + x]; };
    const std::vector<BYTE> lzw = LzwData(64, 40, pixel);

    // Cut halfway: true, the first rows decoded, the last rows 0.
    std::vector<BYTE> cut = BuildGif(64, 40, 256, lzw);
    // 798 bytes precede the LZW data, so half the file plus 400 bytes keeps those and about half
    // of the data.
    cut.resize(cut.size() / 2 + 400);
    CImageGIF impl;
    ASSERT_TRUE(Load(cut, impl));
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(TopDownIndex(impl, x, 0), pixel(x, 0));
        EXPECT_EQ(TopDownIndex(impl, x, 39), 0);
    }

    // ok is the return value of Load and valid is whether a raster exists afterwards. They are
    // independent: an impossible code size fails but leaves a raster, while a file that ends
    // before a full descriptor succeeds without one.
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
        bool ok;
        bool valid;
    };
    std::vector<BYTE> codeSize12 = BuildGif(4, 4, 4, {12, 2, 0xFF, 0xFF, 0});
    std::vector<BYTE> codeSize0 = BuildGif(4, 4, 4, {0, 2, 0xFF, 0xFF, 0});
    std::vector<BYTE> garbage = BuildGif(8, 8, 4, {2, 6, 0xFF, 0x13, 0x77, 0xFE, 0x00, 0x81, 0});
    const std::vector<BYTE> headerOnly = GifBytes().text("GIF89a").u16(4).u16(4).u8(0).u8(0).u8(0).u8(';').v;
    const std::vector<BYTE> descriptorOnly = GifBytes().text("GIF89a").u16(4).u16(4).u8(0).u8(0).u8(0).u8(',').v;
    const Case cases[] = {
        {"code size 12", codeSize12, false, true},
        {"code size 0", codeSize0, false, true},
        {"bad codes", garbage, true, true},
        {"header and trailer only", headerOnly, true, false},
        {"descriptor cut short", descriptorOnly, true, false},
        {"width 0", BuildGif(0, 4, 4, {2, 0}), false, false},
    };
    for (const Case& c : cases) {
        CImageGIF damaged;
        EXPECT_EQ(Load(c.bytes, damaged), c.ok) << c.name;
        EXPECT_EQ(damaged.HasRaster(), c.valid) << c.name;
    }
}

TEST(Gif, PictureBeyondTheLimitsIsRefused) {
    // The limits are 100 for a side and 5000 for the pixel count, both inclusive: 101 x 1 breaks
    // the first, 80 x 80 = 6400 the second, and 50 x 100 meets both exactly. The data is just a
    // code size and the end block, which is enough to load.
    const auto small = platform::InstallLimits(platform::Limits{100, 5000});
    CImageGIF impl;
    EXPECT_FALSE(Load(BuildGif(101, 1, 4, {2, 0}), impl));
    EXPECT_FALSE(Load(BuildGif(80, 80, 4, {2, 0}), impl));
    EXPECT_TRUE(Load(BuildGif(50, 100, 4, {2, 0}), impl));
}

TEST(Gif, EncoderRefusesOtherRasters) {
    struct Case {
        int bits;
        bool palette;
        GifEncodeResult result;
    };
    for (const Case& c : {Case{24, false, GifEncodeResult::TooDeep}, Case{32, false, GifEncodeResult::TooDeep},
                          Case{4, true, GifEncodeResult::Unsupported}, Case{8, false, GifEncodeResult::Unsupported},
                          Case{8, true, GifEncodeResult::Ok}}) {
        CImageGIF impl;
        impl.Create(3, 3, c.bits);
        if (c.palette) {
            const BYTE grey[2] = {0, 255};
            impl.SetPaletteFromArrays(2, grey, nullptr, nullptr);
        }
        std::vector<BYTE> out;
        EXPECT_EQ(EncodeGif(impl, out), c.result) << c.bits;
        // A refused raster must leave the output empty, so a caller cannot mistake a partial file
        // for a result.
        EXPECT_EQ(out.empty(), c.result != GifEncodeResult::Ok);
    }
}

// The transparent entry a GIF names shows what lies under the picture, and stays with the raster when another
// image takes it over.
TEST(Gif, TransparentIndexShowsTheBackground) {
    const int indices[2][4] = {{1, 3, 2, 3}, {3, 3, 0, 4}}; // top row first
    const std::vector<BYTE> lzw = LzwData(4, 2, [&](int x, int row) { return indices[row][x]; });
    // Entries 0 and 3 are both black, but only index 3 is transparent. Index 0 in the second row
    // must therefore be drawn black, which fails if transparency is decided by colour instead of
    // index.
    const BYTE r[5] = {0, 0, 200, 0, 255}, g[5] = {0, 150, 0, 0, 255}, b[5] = {0, 0, 0, 0, 255};
    const auto colour = [&](int i, BYTE* rgb) {
        if (i < 5) {
            rgb[0] = r[i];
            rgb[1] = g[i];
            rgb[2] = b[i];
        }
    };
    platform::testing::TempFolder folder;
    const std::vector<BYTE> file = BuildGif(4, 2, 8, lzw, 3, false, colour);
    platform::testing::WriteAll(folder / "t.gif", std::string(file.begin(), file.end()));
    bool ok = false;
    CImage image(folder / "t.gif", &ok);
    ASSERT_TRUE(ok);
    // Saved as a BMP, the picture's raster goes over to a BMP one, which draws it the same.
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved as BMP" : "as read");
        if (saved) {
            ASSERT_TRUE(image.SaveAs(folder / "t.bmp"));
        }
        TestCanvas canvas(16, 8, kRed);
        ASSERT_TRUE(image.StretchDraw(&canvas.dc, 0, 0, 8, 4));
        for (int row = 0; row < 2; ++row) {
            for (int x = 0; x < 4; ++x) {
                const int i = indices[row][x];
                const COLORREF expected = i == 3 ? kRed : RGB(r[i], g[i], b[i]);
                // The 4 x 2 picture is drawn at twice its size, so pixel (x, y) covers a 2 x 2
                // block and this reads the block's lower right corner.
                EXPECT_EQ(canvas.At(2 * x + 1, 2 * row + 1), expected) << x << "," << row;
            }
        }
        // Column 9 lies right of the 8 columns drawn, so the canvas must be untouched there.
        EXPECT_EQ(canvas.At(9, 0), kRed);
    }
}

} // namespace
