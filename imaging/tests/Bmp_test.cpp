/*
 * Checks how CImageBMP reads and EncodeDib writes bitmap files. The round trip encodes a picture
 * at each of five depths and loads it back; the other tests assemble files byte by byte with
 * BmpBytes, InfoHeader and FileHeader and pass them to Load through a memory source. Good files
 * carry a function that inspects the loaded raster, while damaged ones must fail and leave no
 * raster. In the loaded image y = 0 is the bottom line, whichever way the file's rows ran.
 */
#include "imaging/ImageBMP.h"
#include "platform/imagekit/Limits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Little-endian byte writer for hand-built files.
struct BmpBytes {
    std::vector<BYTE> v;
    BmpBytes& u8(int x) {
        v.push_back(static_cast<BYTE>(x));
        return *this;
    }
    // Low byte first; u8 cuts each value to 8 bits, so 0x4D42 becomes 42 4D, the letters BM.
    BmpBytes& u16(int x) { return u8(x).u8(x >> 8); }
    // Takes 64 bits so that both negative numbers and values above 0x7FFFFFFF can be passed: -2 is
    // written as FE FF FF FF.
    BmpBytes& u32(int64_t x) { return u16(static_cast<int>(x & 0xFFFF)).u16(static_cast<int>((x >> 16) & 0xFFFF)); }
    BmpBytes& fill(size_t n, int x = 0) {
        v.insert(v.end(), n, static_cast<BYTE>(x));
        return *this;
    }
    BmpBytes& append(const std::vector<BYTE>& o) {
        v.insert(v.end(), o.begin(), o.end());
        return *this;
    }
};

// Writes the 40 bytes of a BITMAPINFOHEADER and fills up to the stated size with zeros. The size
// must be at least 40, since the unsigned subtraction would otherwise wrap to a huge count;
// shorter headers are put together by hand. 2835 pixels per metre is 72 dpi.
BmpBytes InfoHeader(int64_t width, int64_t height, int bits, DWORD compression = BI_RGB, DWORD sizeImage = 0,
                 DWORD clrUsed = 0, DWORD size = 40, int planes = 1) {
    BmpBytes b;
    b.u32(size).u32(width).u32(height).u16(planes).u16(bits).u32(compression).u32(sizeImage).u32(2835).u32(2835);
    b.u32(clrUsed).u32(0);
    b.fill(size - 40);
    return b;
}

// The 14 bytes in front of the info header. Both arguments count from the start of the file and so
// include these 14.
BmpBytes FileHeader(size_t fileSize, size_t pixelOffset) {
    BmpBytes b;
    b.u16(0x4D42).u32(static_cast<int64_t>(fileSize)).u32(0).u32(static_cast<int64_t>(pixelOffset));
    return b;
}

bool Load(const std::vector<BYTE>& bytes, CImageBMP& impl) {
    CMemoryByteSource source(bytes);
    return impl.Load(source);
}

// The top byte is widened before the shift, because 0x80 or more shifted by 24 does not fit a
// signed int.
DWORD Le32At(const std::vector<BYTE>& v, size_t at) {
    return v[at] | (v[at + 1] << 8) | (v[at + 2] << 16) | (static_cast<DWORD>(v[at + 3]) << 24);
}

// A pixel that cannot be read is reported as a test failure with its position; the caller then
// goes on with black.
COLORREF PixelColour(const CImageImpl& impl, int x, int y) {
    BYTE r = 0, g = 0, b = 0;
    EXPECT_TRUE(impl.GetPixelRGB(x, y, r, g, b)) << x << "," << y;
    return RGB(r, g, b);
}

TEST(Bmp, WriteReadRoundTripByDepth) {
    struct Case {
        int bits;
        // 54 bytes of headers plus 4 per colour: 54 + 4 x 2 = 62, 54 + 4 x 16 = 118, 54 + 4 x 256
        // = 1078. Above 8 bits there is no table.
        DWORD pixelOffset;
    };
    for (const Case& c : {Case{1, 62}, Case{4, 118}, Case{8, 1078}, Case{24, 54}, Case{32, 54}}) {
        // With 13 pixels a row needs padding at each depth but 32: 2 bytes become 4, 7 become 8,
        // 13 become 16 and 39 become 40. At 1 and 4 bits the last byte is also only partly used.
        const int width = 13, height = 5;
        CImageBMP impl;
        impl.Create(width, height, c.bits);
        if (c.bits <= 8) {
            const int n = 1 << c.bits;
            std::vector<BYTE> r(n), g(n), b(n);
            for (int i = 0; i < n; ++i) {
                // Each channel follows its own formula, so channels swapped on the way would show.
                // The cast lets the values wrap: 100 x 7 = 700 is stored as 188.
                r[i] = static_cast<BYTE>(i * 7);
                g[i] = static_cast<BYTE>(255 - i);
                b[i] = static_cast<BYTE>(i * 3 + 1);
            }
            ASSERT_TRUE(impl.SetPaletteFromArrays(n, r.data(), g.data(), b.data()));
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // Each row is shifted by three against the one below, so misplaced rows are
                    // noticed as well as misplaced columns.
                    impl.SetPixelIndex(x, y, static_cast<BYTE>((x + 3 * y) % n));
                }
            }
        } else {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    // The largest values, 12 x 19 = 228 and 4 x 50 = 200, still fit a byte, so red
                    // identifies the column and green the row.
                    impl.SetPixelRGB(x, y, static_cast<BYTE>(x * 19), static_cast<BYTE>(y * 50), 99);
                }
            }
        }
        const std::vector<BYTE> file = EncodeDib(impl, true);
        const DWORD rowBytes = static_cast<DWORD>(DibRowBytes(c.bits, width));
        ASSERT_GE(file.size(), 54u);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(Le32At(file, 10), c.pixelOffset) << c.bits;
        EXPECT_EQ(Le32At(file, 2), c.pixelOffset + rowBytes * height) << c.bits;
        EXPECT_EQ(file.size(), c.pixelOffset + rowBytes * height);

        CImageBMP back;
        ASSERT_TRUE(Load(file, back)) << c.bits;
        EXPECT_EQ(back.GetBitsPerPixel(), c.bits);
        // The lowest flag bit goes with a palette: 3 with one, 2 without.
        EXPECT_EQ(back.GetFlags(), c.bits <= 8 ? 3u : 2u);
        EXPECT_EQ(back.GetPalette() != nullptr, c.bits <= 8);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(PixelColour(back, x, y), PixelColour(impl, x, y)) << c.bits << " at " << x << "," << y;
            }
        }
    }
}

TEST(Bmp, PaletteEntriesPastTheCountAreWrittenAsZero) {
    CImageBMP impl;
    impl.Create(2, 2, 8);
    const BYTE grey[2] = {100, 200};
    ASSERT_TRUE(impl.SetPaletteFromArrays(2, grey, nullptr, nullptr));
    const std::vector<BYTE> file = EncodeDib(impl, true);
    // The table is written with all 256 entries although only two were set: 1078 bytes, then two
    // rows of 2 pixels padded to 4.
    ASSERT_EQ(file.size(), 1078u + 8);
    // Entry 1 begins at 58 with its blue byte; 200 there shows that a null blue array takes its
    // values from the first one.
    EXPECT_EQ(file[54 + 4], 200);
    // Entries 2 to 255, at offsets 62 to 1077.
    for (size_t i = 54 + 8; i < 1078; ++i) {
        ASSERT_EQ(file[i], 0) << i;
    }
}

// A hand-built file, and what the loaded raster must show.
struct HandBuilt {
    const char* name;
    std::function<std::vector<BYTE>()> build;
    std::function<void(const CImageBMP&)> check;
};

// A 12-byte header with 16-bit width and height, followed by 256 table entries of 3 bytes, 768 in
// all. Index 5 is blue 5, green 250, red 7, the colour expected at (1, 0).
std::vector<BYTE> CoreHeader8() {
    BmpBytes b;
    b.u32(12).u16(2).u16(2).u16(1).u16(8);
    for (int i = 0; i < 256; ++i) {
        b.u8(i).u8(255 - i).u8(7); // blue, green, red
    }
    b.u8(0).u8(5).fill(2).u8(255).u8(1).fill(2);
    return FileHeader(14 + b.v.size(), 14 + 12 + 768).append(b.v).v;
}

// Starts directly with the info header, so nothing states where the pixels are; they must be found
// behind the two table entries. Each byte holds two pixels, the left one in the high half: 0x10 is
// 1, then 0.
std::vector<BYTE> Headerless4() {
    BmpBytes b = InfoHeader(3, 2, 4, BI_RGB, 0, 2);
    b.u32(0x00112233).u32(0x00445566);
    b.u8(0x10).u8(0x10).fill(2); // row 0: 1, 0, 1
    b.u8(0x01).u8(0x00).fill(2); // row 1: 0, 1, 0
    return b.v;
}

// A colour count of 0 stands for the full 256 entries at 8 bits, and an image size of 0 has to be
// worked out from the row: 2 pixels padded to 4 bytes.
std::vector<BYTE> ZeroSizes8() {
    BmpBytes b = InfoHeader(2, 1, 8, BI_RGB, 0, 0);
    for (int i = 0; i < 256; ++i) {
        b.u32(i * 0x010101);
    }
    b.u8(9).u8(250).fill(2);
    return FileHeader(14 + b.v.size(), 14 + 40 + 1024).append(b.v).v;
}

// The 68 bytes after the first 40 are zero and must be skipped, so the pixels start at 14 + 108 =
// 122. Each row is 6 bytes and 2 of padding.
std::vector<BYTE> V4Header24() {
    BmpBytes b = InfoHeader(2, 2, 24, BI_RGB, 16, 0, 108);
    b.u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).fill(2);
    b.u8(7).u8(8).u8(9).u8(10).u8(11).u8(12).fill(2);
    return FileHeader(14 + b.v.size(), 14 + 108).append(b.v).v;
}

// The three masks stand between header and pixels, which moves the pixels from 54 to 66. The last
// pixel tests the scaling to 8 bits: 16 of 31 comes out as 132 and 32 of 63 as 130.
std::vector<BYTE> BitFields565() {
    BmpBytes b = InfoHeader(4, 1, 16, BI_BITFIELDS);
    b.u32(0xF800).u32(0x07E0).u32(0x001F);
    b.u16(0xF800).u16(0x07E0).u16(0x001F).u16((16 << 11) | (32 << 5) | 16);
    return FileHeader(14 + b.v.size(), 14 + 40 + 12).append(b.v).v;
}

// With no masks, 16 bits mean five per channel and an unused top bit: 0x7C00 is full red, 0x001F
// full blue.
std::vector<BYTE> Plain555() {
    BmpBytes b = InfoHeader(2, 1, 16);
    b.u16(0x7C00).u16(0x001F);
    return FileHeader(14 + b.v.size(), 54).append(b.v).v;
}

std::vector<BYTE> TopDown24() {
    // The height occupies header bytes 8 to 11; overwriting 3 with FD FF FF FF turns it into -3.
    BmpBytes b = InfoHeader(1, 3, 24);
    // Negative height: the first row in the file is the top line.
    b.v[8] = 0xFD, b.v[9] = b.v[10] = b.v[11] = 0xFF;
    b.u8(1).u8(1).u8(1).fill(1).u8(2).u8(2).u8(2).fill(1).u8(3).u8(3).u8(3).fill(1);
    return FileHeader(14 + b.v.size(), 54).append(b.v).v;
}

// The position moves from (2, 0) after the first run to (3, 1) by the delta, then to (0, 2) at the
// end of line. After the absolute run one place is left in row 2, so only one of the nine pixels
// of index 4 is kept. Pixels that were passed over are expected to be index 0.
std::vector<BYTE> Rle8WithDelta() {
    BmpBytes rle;
    rle.u8(2).u8(5);                         // two pixels of index 5
    rle.u8(0).u8(2).u8(1).u8(1);             // delta: one right, one up
    rle.u8(1).u8(7);                         // one pixel of 7 at (3, 1)
    rle.u8(0).u8(0);                         // end of line
    rle.u8(0).u8(3).u8(1).u8(2).u8(3).u8(0); // absolute run 1, 2, 3 on row 2, padded
    rle.u8(9).u8(4);                         // a run past the right edge is clipped
    rle.u8(0).u8(1);                         // end of picture
    BmpBytes b = InfoHeader(4, 3, 8, BI_RLE8, static_cast<DWORD>(rle.v.size()), 8);
    for (int i = 0; i < 8; ++i) {
        b.u32(i * 0x101010);
    }
    b.append(rle.v);
    return FileHeader(14 + b.v.size(), 14 + 40 + 32).append(b.v).v;
}

std::vector<BYTE> Rle4() {
    BmpBytes rle;
    // A run alternates between the two halves of its byte, high half first.
    rle.u8(3).u8(0x12); // 1, 2, 1
    rle.u8(0).u8(0);
    rle.u8(0).u8(3).u8(0x34).u8(0x50); // absolute 3, 4, 5 padded to a word
    rle.u8(0).u8(1);
    BmpBytes b = InfoHeader(4, 2, 4, BI_RLE4, static_cast<DWORD>(rle.v.size()));
    // A colour count of 0 means 16 entries at 4 bits, 64 bytes. They can all be black because the
    // check compares indices, not colours.
    b.fill(64);
    b.append(rle.v);
    return FileHeader(14 + b.v.size(), 14 + 40 + 64).append(b.v).v;
}

// OS/2 2.x: a 64-byte header (Windows's first 40 bytes, then OS/2's own fields) or one cut after 16 bytes, with
// 4-byte table entries.
std::vector<BYTE> Os2V2Header8() {
    // The table follows the whole 64-byte header, at 78. Its entries are red and green, so the
    // pixels 1, 0 must show green, then red.
    BmpBytes b = InfoHeader(2, 1, 8, BI_RGB, 0, 2, 64);
    b.v[40] = 1; // resolution units, where Windows's later headers keep masks
    b.u32(0x00FF0000).u32(0x0000FF00);
    b.u8(1).u8(0).fill(2);
    return FileHeader(14 + b.v.size(), 14 + 64 + 8).append(b.v).v;
}

std::vector<BYTE> Os2V2Short24() {
    BmpBytes b;
    // Size, 32-bit width and height, planes and depth are all this header holds; with no
    // compression field the pixels count as uncompressed.
    b.u32(16).u32(2).u32(2).u16(1).u16(24);
    b.u8(1).u8(2).u8(3).u8(4).u8(5).u8(6).fill(2);
    b.u8(7).u8(8).u8(9).u8(10).u8(11).u8(12).fill(2);
    return FileHeader(14 + b.v.size(), 14 + 16).append(b.v).v;
}

// A top-down RLE8 picture: its first coded line is the top one.
std::vector<BYTE> TopDownRle8() {
    BmpBytes rle;
    rle.u8(2).u8(1).u8(0).u8(0); // top line: 1, 1
    rle.u8(1).u8(2).u8(1).u8(3); // then 2, 3
    rle.u8(0).u8(1);
    // The negative height must turn the decoded lines over as well: the first coded line, 1, 1, is
    // expected at y = 1, and 2, 3 at y = 0.
    BmpBytes b = InfoHeader(2, -2, 8, BI_RLE8, static_cast<DWORD>(rle.v.size()), 4);
    for (int i = 0; i < 4; ++i) {
        b.u32(i * 0x101010);
    }
    b.append(rle.v);
    return FileHeader(14 + b.v.size(), 14 + 40 + 16).append(b.v).v;
}

TEST(Bmp, HandBuiltFilesLoad) {
    const HandBuilt cases[] = {
        {"core header, 3-byte table", CoreHeader8,
         [](const CImageBMP& impl) {
             ASSERT_NE(impl.GetPalette(), nullptr);
             EXPECT_EQ(impl.GetPalette()->GetEntryCount(), 256);
             EXPECT_EQ(impl.GetFlags(), 3u);
             // The 12-byte header is not kept: the loaded picture describes itself with a 40-byte
             // one.
             EXPECT_EQ(impl.GetDibHeader().biSize, 40u);
             EXPECT_EQ(impl.GetPixelIndex(1, 0), 5);
             EXPECT_EQ(PixelColour(impl, 1, 0), RGB(7, 250, 5));
             EXPECT_EQ(PixelColour(impl, 0, 1), RGB(7, 0, 255));
         }},
        {"headerless DIB", Headerless4,
         [](const CImageBMP& impl) {
             EXPECT_EQ(impl.GetPalette()->GetEntryCount(), 2);
             EXPECT_EQ(PixelColour(impl, 0, 0), RGB(0x44, 0x55, 0x66));
             EXPECT_EQ(PixelColour(impl, 1, 0), RGB(0x11, 0x22, 0x33));
             EXPECT_EQ(PixelColour(impl, 1, 1), RGB(0x44, 0x55, 0x66));
         }},
        {"biSizeImage and biClrUsed 0", ZeroSizes8,
         [](const CImageBMP& impl) {
             const BITMAPINFOHEADER h = impl.GetDibHeader();
             // Both fields were 0 in the file and are filled in by loading.
             EXPECT_EQ(h.biSizeImage, 4u);
             EXPECT_EQ(h.biClrUsed, 256u);
             EXPECT_EQ(PixelColour(impl, 1, 0), RGB(250, 250, 250));
         }},
        {"108-byte header", V4Header24,
         [](const CImageBMP& impl) {
             EXPECT_EQ(impl.GetDibHeader().biSize, 40u);
             EXPECT_EQ(impl.GetPalette(), nullptr);
             EXPECT_EQ(PixelColour(impl, 1, 0), RGB(6, 5, 4));
             EXPECT_EQ(PixelColour(impl, 0, 1), RGB(9, 8, 7));
         }},
        {"5-6-5 bit fields", BitFields565,
         [](const CImageBMP& impl) {
             EXPECT_EQ(impl.GetBitsPerPixel(), 16);
             EXPECT_EQ(PixelColour(impl, 0, 0), RGB(255, 0, 0));
             EXPECT_EQ(PixelColour(impl, 1, 0), RGB(0, 255, 0));
             EXPECT_EQ(PixelColour(impl, 2, 0), RGB(0, 0, 255));
             EXPECT_EQ(PixelColour(impl, 3, 0), RGB(132, 130, 132));
         }},
        {"5-5-5 without masks", Plain555,
         [](const CImageBMP& impl) {
             EXPECT_EQ(PixelColour(impl, 0, 0), RGB(255, 0, 0));
             EXPECT_EQ(PixelColour(impl, 1, 0), RGB(0, 0, 255));
         }},
        {"top-down", TopDown24,
         [](const CImageBMP& impl) {
             EXPECT_EQ(impl.GetHeight(), 3);
             // The rows are turned bottom-up on loading, so the height must become positive to
             // match them.
             EXPECT_GT(impl.GetDibHeader().biHeight, 0);
             EXPECT_EQ(PixelColour(impl, 0, 2), RGB(1, 1, 1)); // top line
             EXPECT_EQ(PixelColour(impl, 0, 0), RGB(3, 3, 3));
         }},
        {"RLE8 with a delta", Rle8WithDelta,
         [](const CImageBMP& impl) {
             // The raster is held unpacked, so the header may no longer claim RLE.
             EXPECT_EQ(impl.GetDibHeader().biCompression, static_cast<DWORD>(BI_RGB));
             // Listed from the bottom row up, as y counts.
             const int expected[3][4] = {{5, 5, 0, 0}, {0, 0, 0, 7}, {1, 2, 3, 4}};
             for (int y = 0; y < 3; ++y) {
                 for (int x = 0; x < 4; ++x) {
                     EXPECT_EQ(impl.GetPixelIndex(x, y), expected[y][x]) << x << "," << y;
                 }
             }
         }},
        {"OS/2 2.x header", Os2V2Header8,
         [](const CImageBMP& impl) {
             EXPECT_EQ(impl.GetBitsPerPixel(), 8);
             EXPECT_EQ(impl.GetPalette()->GetEntryCount(), 2);
             EXPECT_EQ(PixelColour(impl, 0, 0), RGB(0, 255, 0));
             EXPECT_EQ(PixelColour(impl, 1, 0), RGB(255, 0, 0));
         }},
        {"OS/2 2.x header cut to 16 bytes", Os2V2Short24,
         [](const CImageBMP& impl) {
             EXPECT_EQ(impl.GetBitsPerPixel(), 24);
             EXPECT_EQ(PixelColour(impl, 0, 0), RGB(3, 2, 1));
             EXPECT_EQ(PixelColour(impl, 1, 1), RGB(12, 11, 10));
         }},
        {"top-down RLE8", TopDownRle8,
         [](const CImageBMP& impl) {
             EXPECT_EQ(impl.GetHeight(), 2);
             EXPECT_EQ(impl.GetPixelIndex(0, 1), 1); // top line
             EXPECT_EQ(impl.GetPixelIndex(1, 1), 1);
             EXPECT_EQ(impl.GetPixelIndex(0, 0), 2);
             EXPECT_EQ(impl.GetPixelIndex(1, 0), 3);
         }},
        {"RLE4", Rle4,
         [](const CImageBMP& impl) {
             const int expected[2][4] = {{1, 2, 1, 0}, {3, 4, 5, 0}};
             for (int y = 0; y < 2; ++y) {
                 for (int x = 0; x < 4; ++x) {
                     EXPECT_EQ(impl.GetPixelIndex(x, y), expected[y][x]) << x << "," << y;
                 }
             }
         }},
    };
    for (const HandBuilt& c : cases) {
        SCOPED_TRACE(c.name);
        CImageBMP impl;
        ASSERT_TRUE(Load(c.build(), impl));
        c.check(impl);
    }
}

TEST(Bmp, RefusesDamagedOrUnsupportedFiles) {
    // Puts the header behind a matching file header and adds zero bytes for everything after it,
    // with the pixel offset directly behind the header.
    auto withPixels = [](BmpBytes header, size_t pixelBytes) {
        const size_t offset = 14 + header.v.size();
        return FileHeader(offset + pixelBytes, offset).append(header.v).fill(pixelBytes).v;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // Several numbers sit on an edge. Four rows of 12 bytes need 48, so 47 is one short. A height
    // of -0x80000000 has no positive counterpart in 32 bits. A count of 0x40000000 colours times 4
    // bytes is 2 to the power of 32, which would wrap to 0 in 32-bit arithmetic. The mask 0xF0F0
    // has a gap between its bits.
    const Case cases[] = {
        {"7 bits", withPixels(InfoHeader(2, 2, 7), 16)},
        {"2 planes", withPixels(InfoHeader(2, 2, 24, BI_RGB, 0, 0, 40, 2), 16)},
        {"short data", withPixels(InfoHeader(4, 4, 24), 47)},
        {"width 0", withPixels(InfoHeader(0, 4, 24), 16)},
        {"negative width", withPixels(InfoHeader(-4, 4, 24), 64)},
        {"height 0", withPixels(InfoHeader(4, 0, 24), 16)},
        {"height 0x7FFFFFFF", withPixels(InfoHeader(1, 0x7FFFFFFF, 24), 16)},
        {"height -0x80000000", withPixels(InfoHeader(1, -0x7FFFFFFFLL - 1, 24), 16)},
        {"header size 100", withPixels(InfoHeader(2, 2, 24, BI_RGB, 0, 0, 100), 16)},
        {"header size 14", withPixels(BmpBytes().u32(14).u32(2).u32(2).u16(1), 16)},
        {"OS/2 Huffman", withPixels(InfoHeader(8, 1, 1, 3, 0, 0, 64), 4)},
        {"JPEG compression", withPixels(InfoHeader(2, 2, 24, 4), 16)},
        {"RLE8 at 4 bits", withPixels(InfoHeader(2, 2, 4, BI_RLE8), 16)},
        {"bit fields at 24 bits", withPixels(InfoHeader(2, 2, 24, BI_BITFIELDS), 28)},
        {"broken mask", withPixels(BmpBytes(InfoHeader(2, 1, 16, BI_BITFIELDS)).u32(0xF0F0).u32(0).u32(0), 4)},
        {"colour count past the end", withPixels(InfoHeader(2, 2, 8, BI_RGB, 0, 0x40000000), 8)},
        {"RLE size past the end", withPixels(InfoHeader(2, 2, 8, BI_RLE8, 1000, 1), 10)},
        {"nothing after the file header", FileHeader(14, 54).v},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        CImageBMP impl;
        EXPECT_FALSE(Load(c.bytes, impl)) << c.name;
        // A refused file must leave the object empty, with no half-loaded raster.
        EXPECT_FALSE(impl.HasRaster()) << c.name;
    }
    // Sizes within range but beyond the narrowed limits.
    const auto small = platform::InstallLimits(platform::Limits{64, 1024});
    CImageBMP impl;
    EXPECT_FALSE(Load(withPixels(InfoHeader(65, 1, 8), 68), impl));
    EXPECT_FALSE(Load(withPixels(InfoHeader(40, 40, 8), 1600), impl));
    // 32 x 32 is exactly 1024 pixels, and a size equal to the limit is accepted. The other 1024
    // bytes make room for the 256-entry table that a colour count of 0 implies.
    EXPECT_TRUE(Load(withPixels(InfoHeader(32, 32, 8), 1024 + 1024), impl));
}

} // namespace
