/*
 * Checks copying, stretching and shrinking between device contexts, and drawing DIBs at each depth
 * and row order. Most tests fill a source canvas with a pattern that tells its pixels apart, draw
 * it to a second canvas, and compare each pixel with a value worked out here or with a reference
 * canvas. MakeDib writes DIBs by hand from PictureColor, so that the decoding is tested against an
 * independent encoder. The later tests cover the halftone shrink: first its plain averages, then
 * the same shrink under a clip and split into bands, which must both agree with the whole one.
 */
#include "DcTestUtil.h"

#include "platform/dc/Dib.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace {

// Pixel (x, y) of the test picture: the eight colours with channels 0 or 255.
COLORREF PictureColor(int x, int y, bool blackWhite) {
    // Neighbours differ both across and down, and since 3 and 8 share no factor, eight pixels in a
    // row show all eight values. Pixel (1, 0) gives k = 3, red and green on, or white in the
    // two-colour form.
    const int k = (x * 3 + y * 5) % 8;
    if (blackWhite)
        return k % 2 ? kWhite : kBlack;
    return RGB(k & 1 ? 255 : 0, k & 2 ? 255 : 0, k & 4 ? 255 : 0);
}

// A DIB of the picture written by hand: header, colour table or masks, rows in the asked order.
struct HandDib {
    // The header, followed directly by the colour table or the three masks, as a BITMAPINFO lies
    // in memory.
    std::vector<uint8_t> info;
    std::vector<uint8_t> bits;
    // The pointer leads into info and is good only while this HandDib lives and info is not
    // resized.
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};

HandDib MakeDib(int w, int h, int bitCount, bool topDown, bool rgb565 = false) {
    const bool bw = bitCount == 1;
    HandDib d;
    std::vector<RGBQUAD> table;
    if (bitCount <= 8) {
        // Two entries for 1 bit, eight for 4 and 8 bits, in the order of k in PictureColor. Deeper
        // pictures carry their colours in the pixels and leave the table empty.
        for (int k = 0; k < (bw ? 2 : 8); ++k) {
            const COLORREF c = bw ? (k ? kWhite : kBlack) : RGB(k & 1 ? 255 : 0, k & 2 ? 255 : 0, k & 4 ? 255 : 0);
            table.push_back(RGBQUAD{GetBValue(c), GetGValue(c), GetRValue(c), 0});
        }
    }
    BITMAPINFOHEADER hdr{};
    hdr.biSize = sizeof(hdr);
    hdr.biWidth = w;
    // A negative height marks rows stored from the top down.
    hdr.biHeight = topDown ? -h : h;
    hdr.biPlanes = 1;
    hdr.biBitCount = static_cast<WORD>(bitCount);
    hdr.biCompression = rgb565 ? BI_BITFIELDS : BI_RGB;
    hdr.biClrUsed = static_cast<DWORD>(table.size());
    // The extra 1024 bytes hold up to 256 table entries of four bytes, more than is used here.
    d.info.resize(sizeof(hdr) + 1024);
    std::memcpy(d.info.data(), &hdr, sizeof(hdr));
    if (rgb565) {
        // Red, green and blue masks for 5, 6 and 5 bits. Without them, 16-bit pixels under BI_RGB
        // have 5 bits for each channel.
        const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
        std::memcpy(d.info.data() + sizeof(hdr), masks, sizeof(masks));
    }
    if (!table.empty())
        std::memcpy(d.info.data() + sizeof(hdr), table.data(), table.size() * sizeof(RGBQUAD));
    // Rows are rounded up to whole 32-bit words: 11 pixels at 24 bits are 264 bits, so 9 words or
    // 36 bytes.
    const size_t stride = ((size_t(w) * bitCount + 31) / 32) * 4;
    // Must start as zeros, because the 1-bit and 4-bit pixels are merged in with OR, and the
    // padding and the fourth byte of 32-bit pixels are never written.
    d.bits.assign(stride * h, 0);
    for (int y = 0; y < h; ++y) {
        // In the bottom-up order, picture row 0 goes into the last stored row.
        uint8_t* row = d.bits.data() + stride * (topDown ? y : h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const COLORREF c = PictureColor(x, y, bw);
            const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
            int index = 0;
            // Finds the table entry with the pixel's colour. For the deeper formats the table is
            // empty and the index is not used.
            for (size_t i = 0; i < table.size(); ++i)
                if (table[i].rgbRed == r && table[i].rgbGreen == g && table[i].rgbBlue == b)
                    index = int(i);
            switch (bitCount) {
            case 1:
                // The leftmost pixel sits in the highest bit of its byte.
                row[x / 8] |= uint8_t(index << (7 - x % 8));
                break;
            case 4:
                // Even columns take the high half of the byte, odd columns the low half.
                row[x / 2] |= uint8_t(index << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = uint8_t(index);
                break;
            case 16: {
                // Each channel keeps its top bits. Pure red gives 0xF800 in the 5-6-5 form and
                // 0x7C00 in the 5-5-5 form.
                const unsigned v = rgb565 ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                          : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
                // The low byte comes first.
                row[2 * x] = v & 0xFF;
                row[2 * x + 1] = v >> 8;
                break;
            }
            case 24:
                row[3 * x] = uint8_t(b), row[3 * x + 1] = uint8_t(g), row[3 * x + 2] = uint8_t(r);
                break;
            default:
                row[4 * x] = uint8_t(b), row[4 * x + 1] = uint8_t(g), row[4 * x + 2] = uint8_t(r);
                break;
            }
        }
    }
    return d;
}

struct Depth {
    int bits;
    bool rgb565;
};
// 16 bits stands here twice, once with 5 bits for each channel and once with the 5-6-5 masks.
const Depth kDepths[] = {{1, false}, {4, false}, {8, false}, {16, false}, {16, true}, {24, false}, {32, false}};

} // namespace

TEST(DcBlit, BitBltCopiesAndSeesWritesThroughTheBits) {
    TestCanvas src(10, 10, kRed), dst(10, 10, kWhite);
    // Written straight into the surface, past the DC's drawing calls. The blit must still see it:
    // source (5, 4), less the source origin (3, 2), plus the target origin (2, 2), lands at (4,
    // 4).
    src.dc.GetSurface()->Row(4)[5] = platform::ToPixel(kBlue);
    EXPECT_TRUE(dst.dc.BitBlt(2, 2, 6, 6, &src.dc, 3, 2, SRCCOPY));
    EXPECT_EQ(dst.At(4, 4), kBlue);
    // The copied area is 6 by 6, so 36 pixels are no longer white, the blue one among them.
    EXPECT_EQ(dst.Count(kRed) + dst.Count(kBlue), 36);
    EXPECT_EQ(dst.At(1, 1), kWhite);
    // Overlapping copies within one surface, as scrolling does.
    TestCanvas c(12, 4);
    for (int x = 0; x < 12; ++x)
        c.dc.SetPixelV(x, 0, RGB(x, 0, 0));
    // Source and target overlap, with the target to the right. Copying from left to right in place
    // would repeat the first two pixels along the whole row.
    c.dc.BitBlt(2, 0, 10, 1, &c.dc, 0, 0, SRCCOPY);
    for (int x = 2; x < 12; ++x)
        EXPECT_EQ(c.At(x, 0), RGB(x - 2, 0, 0));
    // The same danger downwards: each row must be read before it is overwritten, or row 0 would
    // run down to the bottom.
    c.dc.BitBlt(0, 1, 12, 3, &c.dc, 0, 0, SRCCOPY);
    // Row 0 moved down by one, and its column 5 held 3 after the first shift. Row 3 got the old
    // row 2, which was still white.
    EXPECT_EQ(c.At(5, 1), RGB(3, 0, 0));
    EXPECT_EQ(c.At(5, 3), kWhite);
}

TEST(DcBlit, StretchTakesFlooredSourcePixels) {
    struct Case {
        int sw, sh, dw, dh;
        int mode;
    };
    for (const Case& k :
         {Case{2, 3, 4, 6, COLORONCOLOR}, Case{2, 3, 4, 6, BLACKONWHITE}, Case{4, 1, 2, 1, COLORONCOLOR},
          Case{4, 1, 2, 1, BLACKONWHITE}, Case{3, 2, 7, 5, COLORONCOLOR}}) {
        TestCanvas src(k.sw, k.sh), dst(10, 10);
        // Each source pixel gets a colour of its own, so a wrong pick cannot pass unnoticed.
        for (int y = 0; y < k.sh; ++y)
            for (int x = 0; x < k.sw; ++x)
                src.dc.SetPixelV(x, y, RGB(x * 40 + 1, y * 40 + 1, 9));
        dst.dc.SetStretchBltMode(k.mode);
        dst.dc.StretchBlt(1, 1, k.dw, k.dh, &src.dc, 0, 0, k.sw, k.sh, SRCCOPY);
        // The source pixel is i * sw / dw, rounded down. From 4 to 2 columns, the target columns
        // take source columns 0 and 2. BLACKONWHITE is expected to pick the same pixels here as
        // COLORONCOLOR.
        for (int j = 0; j < k.dh; ++j)
            for (int i = 0; i < k.dw; ++i)
                EXPECT_EQ(dst.At(1 + i, 1 + j), src.At(i * k.sw / k.dw, j * k.sh / k.dh)) << i << "," << j;
    }
}

TEST(DcBlit, NegativeExtentsMirror) {
    TestCanvas src(4, 2), dst(10, 4);
    for (int x = 0; x < 4; ++x)
        src.dc.SetPixelV(x, 0, RGB(x * 50, 0, 0)), src.dc.SetPixelV(x, 1, RGB(0, x * 50, 0));
    // With a width of -4 from x = 5, the picture covers columns 4 down to 1, and source column 0
    // lands in column 4.
    dst.dc.StretchBlt(5, 0, -4, 2, &src.dc, 0, 0, 4, 2, SRCCOPY);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(dst.At(4 - x, 0), RGB(x * 50, 0, 0)) << x;
    TestCanvas flip(10, 4);
    // A source height of -2 from y = 2 reads row 1 first and then row 0, so the green row comes
    // out on top.
    flip.dc.StretchBlt(0, 0, 4, 2, &src.dc, 0, 2, 4, -2, SRCCOPY);
    EXPECT_EQ(flip.At(3, 0), RGB(0, 150, 0));
    EXPECT_EQ(flip.At(3, 1), RGB(150, 0, 0));
}

TEST(DcBlit, MaskAndPaintShowTheBackgroundAtTheTransparentIndex) {
    // An 8-bit picture whose index 3 is transparent, drawn as the GIF drawing does it.
    const int w = 8, h = 4, t = 3; // rows of 8 bytes need no padding
    std::vector<uint8_t> index(size_t(w * h));
    // The picture uses indices 0 to 4, which leaves 5 and 6 free to serve as black and white in
    // the passes below.
    for (int i = 0; i < w * h; ++i)
        index[size_t(i)] = uint8_t(i % 5);
    std::vector<uint8_t> info(sizeof(BITMAPINFOHEADER) + 1024);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, h, 1, 8, BI_RGB, 0, 0, 0, 8, 0};
    const COLORREF colours[8] = {RGB(10, 20, 30), RGB(200, 0, 0), RGB(0, 200, 0), RGB(1, 2, 3),
                                 RGB(0, 0, 200),  kBlack,         kWhite,         RGB(9, 9, 9)};
    for (int i = 0; i < 8; ++i)
        bi->bmiColors[i] = RGBQUAD{GetBValue(colours[i]), GetGValue(colours[i]), GetRValue(colours[i]), 0};
    const uint8_t black = 5, white = 6;
    TestCanvas c(20, 20, RGB(77, 88, 99));
    c.dc.SetStretchBltMode(COLORONCOLOR);
    std::vector<uint8_t> pass(index);
    for (auto& v : pass)
        v = v == t ? white : black;
    // First pass: the transparent pixels are white and AND keeps the background there, while all
    // the others are black and clear their place to zero.
    c.dc.StretchDIBits(2, 3, w * 2, h * 2, 0, 0, w, h, pass.data(), bi, DIB_RGB_COLORS, SRCAND);
    pass = index;
    for (auto& v : pass)
        v = v == t ? black : v;
    // Second pass: the transparent pixels are black, so OR leaves the background alone, and the
    // others put their colour onto the cleared places. It works only after the first pass, since
    // OR would otherwise mix the colours with the background.
    c.dc.StretchDIBits(2, 3, w * 2, h * 2, 0, 0, w, h, pass.data(), bi, DIB_RGB_COLORS, SRCPAINT);
    for (int y = 0; y < h * 2; ++y)
        for (int x = 0; x < w * 2; ++x) {
            // Rows are stored bottom-up.
            const uint8_t v = index[size_t((h - 1 - y / 2) * w + x / 2)];
            // Both passes double the size, so x / 2 and y / 2 lead back to the source pixel. The
            // table colour of index 3 must never show.
            EXPECT_EQ(c.At(2 + x, 3 + y), v == t ? RGB(77, 88, 99) : colours[v]) << x << "," << y;
        }
}

TEST(DcBlit, EveryDepthAndRowOrderDrawsAlike) {
    // Odd sizes on purpose: with 11 columns the 1-bit and 4-bit rows end inside a byte, and every
    // depth except 32 bits needs row padding.
    const int w = 11, h = 7;
    for (bool bw : {false, true}) {
        TestCanvas reference(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                reference.dc.SetPixelV(x, y, PictureColor(x, y, bw));
        for (const Depth& d : kDepths) {
            // The 1-bit DIB is compared with the black and white picture, the deeper ones with the
            // picture in eight colours.
            if ((d.bits == 1) != bw)
                continue;
            for (bool topDown : {false, true}) {
                const HandDib dib = MakeDib(w, h, d.bits, topDown, d.rgb565);
                const std::string what =
                    std::to_string(d.bits) + (d.rgb565 ? " 565" : "") + (topDown ? " top-down" : "");
                TestCanvas a(w, h), b(w, h);
                // The return value is the number of rows taken from the DIB, here all of them.
                EXPECT_EQ(a.dc.SetDIBitsToDevice(0, 0, w, h, 0, 0, 0, h, dib.bits.data(), dib.Info(), DIB_RGB_COLORS),
                          h)
                    << what;
                EXPECT_TRUE(a.SameAs(reference)) << what;
                b.dc.StretchDIBits(0, 0, w, h, 0, 0, w, h, dib.bits.data(), dib.Info(), DIB_RGB_COLORS, SRCCOPY);
                EXPECT_TRUE(b.SameAs(reference)) << what;
            }
        }
    }
}

TEST(DcBlit, BottomUpSourceRowsCountFromTheBottom) {
    const int w = 4, h = 6;
    const HandDib dib = MakeDib(w, h, 24, false);
    TestCanvas c(w, h);
    // Source y 0, height 2: the picture's two bottom rows.
    c.dc.SetDIBitsToDevice(0, 0, w, 2, 0, 0, 0, h, dib.bits.data(), dib.Info(), DIB_RGB_COLORS);
    for (int x = 0; x < w; ++x) {
        EXPECT_EQ(c.At(x, 0), PictureColor(x, h - 2, false));
        EXPECT_EQ(c.At(x, 1), PictureColor(x, h - 1, false));
    }
    const HandDib top = MakeDib(w, h, 24, true);
    TestCanvas t(w, h);
    // For a top-down DIB the same arguments select rows from the top.
    t.dc.SetDIBitsToDevice(0, 0, w, 2, 0, 0, 0, h, top.bits.data(), top.Info(), DIB_RGB_COLORS);
    EXPECT_EQ(t.At(1, 0), PictureColor(1, 0, false));
}

TEST(DcBlit, InvertingBlitsTwiceRestore) {
    TestCanvas c(16, 16), src(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            c.dc.SetPixelV(x, y, RGB(x * 16, y * 16, 50));
            src.dc.SetPixelV(x, y, RGB(y * 9, 200, x * 3));
        }
    // Taken once, before the loop. Each operation has to restore the canvas fully, or the next one
    // would start from another picture.
    const uint64_t before = c.Checksum();
    for (DWORD rop : {SRCINVERT, DSTINVERT, PATINVERT}) {
        c.dc.BitBlt(1, 2, 13, 11, &src.dc, 0, 0, rop);
        // Without this check, a blit that draws nothing would pass the restore check below.
        EXPECT_NE(c.Checksum(), before);
        c.dc.BitBlt(1, 2, 13, 11, &src.dc, 0, 0, rop);
        EXPECT_EQ(c.Checksum(), before) << std::hex << rop;
    }
}

TEST(DcBlit, DeviceBitmapsFromBitsKeepTheirColours) {
    // One red and one blue pixel at each depth that carries colours directly.
    const uint8_t bits32[] = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0x00};
    const uint8_t bits24[] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
    // Two 16-bit values, low byte first: 0x7C00 is full red and 0x001F full blue in the form with
    // 5 bits for each channel.
    const uint8_t bits16[] = {0x00, 0x7C, 0x1F, 0x00};
    const struct {
        UINT depth;
        const void* bits;
    } cases[] = {{32, bits32}, {24, bits24}, {16, bits16}};
    for (const auto& c : cases) {
        // Declared before the DC, so the DC that has it selected is destroyed first.
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(2, 1, 1, c.depth, c.bits)) << c.depth;
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        dc.SelectObject(&bitmap);
        EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 0, 0)) << c.depth;
        EXPECT_EQ(dc.GetPixel(1, 0), RGB(0, 0, 255)) << c.depth;
    }
}

// The halftone shrink gives each destination pixel the rounded mean, channel by channel, of every source pixel it
// covers: shrinks by whole and broken factors, one that stretches the other way, the largest cover summed the
// quick way with every channel at 255, and covers too wide or too deep for it.
TEST(DcBlit, HalftoneShrinkGivesTheRoundedMeanOfTheCoveredPixels) {
    struct Case {
        int sw, sh, dw, dh;
        bool white;
    };
    for (const Case& k :
         {Case{8, 6, 4, 3, false}, Case{29, 17, 11, 5, false}, Case{23, 3, 7, 9, false}, Case{4096, 2, 1, 1, true},
          Case{32, 257, 1, 1, true}, Case{4096, 2, 3, 1, false}, Case{9000, 2, 2, 1, true}, Case{3, 600, 2, 2, true},
          Case{5, 601, 3, 2, false}, Case{257, 1, 1, 1, true}, Case{16, 16, 1, 1, true}, Case{258, 1, 1, 1, true},
          Case{2880, 2880 / 9, 1080, 108, false}, Case{2880, 40, 1919, 20, false}}) {
        // The target is one pixel larger on each side and starts red, so that drawing outside the
        // shrink can be seen.
        TestCanvas src(k.sw, k.sh), dst(k.dw + 2, k.dh + 2, kRed);
        for (int y = 0; y < k.sh; ++y)
            for (int x = 0; x < k.sw; ++x)
                src.dc.GetSurface()->Row(y)[x] =
                    k.white ? platform::ToPixel(kWhite)
                            : platform::ToPixel(RGB((x * 37 + y * 11) % 256, (x * x + 3 * y) % 256, (x ^ y) & 255));
        dst.dc.SetStretchBltMode(HALFTONE);
        dst.dc.StretchBlt(1, 1, k.dw, k.dh, &src.dc, 0, 0, k.sw, k.sh, SRCCOPY);
        for (int j = 0; j < k.dh; ++j) {
            // The rows covered by target row j, with y1 not included. When the height is
            // stretched, as from 3 to 9 rows, the two ends can be equal, and the maximum keeps one
            // row in the cover.
            const int y0 = j * k.sh / k.dh, y1 = std::max(y0 + 1, (j + 1) * k.sh / k.dh);
            for (int i = 0; i < k.dw; ++i) {
                // With a broken factor the covers differ in width: from 29 to 11 columns, target
                // column 0 covers source columns 0 and 1, and column 1 covers 2, 3 and 4.
                const int x0 = i * k.sw / k.dw, x1 = std::max(x0 + 1, (i + 1) * k.sw / k.dw);
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int y = y0; y < y1; ++y)
                    for (int x = x0; x < x1; ++x, ++n) {
                        const COLORREF c = src.At(x, y);
                        r += GetRValue(c), g += GetGValue(c), b += GetBValue(c);
                    }
                // Adding n / 2 before dividing rounds to the nearest value instead of down: a sum
                // of 3 over 2 pixels gives 2.
                EXPECT_EQ(dst.At(1 + i, 1 + j), RGB((r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n))
                    << k.sw << "x" << k.sh << " to " << k.dw << "x" << k.dh << " at " << i << "," << j;
            }
        }
        EXPECT_EQ(dst.At(0, 0), kRed);
        EXPECT_EQ(dst.At(k.dw + 1, k.dh + 1), kRed);
    }
}

// Every channel sum a cover of n pixels can have comes to its rounded mean (x + n / 2) / n, for covers from two
// pixels to more than the quickly divided ones: each sum made of whole 255s and a rest, blue counting up, green
// down and red a step apart.
TEST(DcBlit, HalftoneShrinkRoundsEveryChannelSumOfACover) {
    for (const int n : {2, 3, 6, 7, 9, 16, 100, 255, 256, 257, 258}) {
        TestCanvas src(n, 1), dst(1, 1, kRed);
        dst.dc.SetStretchBltMode(HALFTONE);
        // Spreads a channel sum over the pixels: 600 over three pixels becomes 255, 255 and 90.
        // The sum may run from 0 to n * 255.
        const auto channel = [&](int sum, int x) { return std::clamp(sum - x * 255, 0, 255); };
        for (int sum = 0; sum <= n * 255; ++sum) {
            // The three channels carry different sums at the same time, so one spilling into
            // another would be noticed. For n = 3 and sum 600, green gets 165 and red 370.
            const int down = n * 255 - sum, apart = (sum * 7) % (n * 255 + 1);
            for (int x = 0; x < n; ++x)
                src.dc.GetSurface()->Row(0)[x] =
                    platform::ToPixel(RGB(channel(apart, x), channel(down, x), channel(sum, x)));
            dst.dc.StretchBlt(0, 0, 1, 1, &src.dc, 0, 0, n, 1, SRCCOPY);
            const auto mean = [&](int x) { return (x + n / 2) / n; };
            // Stops at the first wrong sum, because the loop passes through as many as 65791 of
            // them for 258 pixels.
            ASSERT_EQ(dst.At(0, 0), RGB(mean(apart), mean(down), mean(sum))) << n << " pixels, sum " << sum;
        }
    }
}

// A halftone shrink under a clip gives, inside the clip, the pixels the whole shrink gives there, and leaves the
// rest alone: clips on covers' edges and inside them, at the corners, one pixel, a shrink deep enough to be summed
// plainly, and the two rectangles of a region.
TEST(DcBlit, ClippedHalftoneShrinkGivesTheWholeShrinksPixelsInsideItsClip) {
    struct Case {
        int sw, sh, dw, dh;
        std::vector<CRect> clip; // destination pixels, the shrink laid at (1, 1)
    };
    const Case cases[] = {
        {210, 140, 100, 66, {CRect(1, 1, 9, 6)}},
        {210, 140, 100, 66, {CRect(40, 30, 47, 38)}},
        {210, 140, 100, 66, {CRect(95, 60, 120, 80)}},
        {210, 140, 100, 66, {CRect(50, 33, 51, 34)}},
        {29, 17, 11, 5, {CRect(3, 2, 8, 4), CRect(9, 5, 12, 6)}},
        {5, 601, 3, 2, {CRect(2, 2, 3, 3)}},
    };
    for (const Case& k : cases) {
        // Both targets start out red and get the same shrink. Only one has the clip, so the other
        // supplies the expected pixels.
        TestCanvas src(k.sw, k.sh), whole(k.dw + 2, k.dh + 2, kRed), clipped(k.dw + 2, k.dh + 2, kRed);
        for (int y = 0; y < k.sh; ++y)
            for (int x = 0; x < k.sw; ++x)
                src.dc.GetSurface()->Row(y)[x] =
                    platform::ToPixel(RGB((x * 37 + y * 11) % 256, (x * x + 3 * y) % 256, (x ^ y) & 255));
        CRgn region;
        // CombineRgn needs a region that already exists as its target. This empty one then gathers
        // the rectangles one by one.
        region.CreateRectRgn(0, 0, 0, 0);
        for (const CRect& r : k.clip) {
            CRgn part;
            part.CreateRectRgnIndirect(&r);
            region.CombineRgn(&region, &part, RGN_OR);
        }
        clipped.dc.SelectClipRgn(&region);
        for (TestCanvas* dst : {&whole, &clipped}) {
            dst->dc.SetStretchBltMode(HALFTONE);
            dst->dc.StretchBlt(1, 1, k.dw, k.dh, &src.dc, 0, 0, k.sw, k.sh, SRCCOPY);
        }
        for (int y = 0; y < k.dh + 2; ++y)
            for (int x = 0; x < k.dw + 2; ++x) {
                // PtInRect leaves out the right and bottom edges, so CRect(50, 33, 51, 34) is the
                // single pixel (50, 33).
                const bool inside =
                    std::any_of(k.clip.begin(), k.clip.end(), [&](const CRect& r) { return r.PtInRect(CPoint(x, y)); });
                ASSERT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : kRed)
                    << k.sw << "x" << k.sh << " to " << k.dw << "x" << k.dh << " at " << x << "," << y;
            }
    }
}

// A DC given a band runner shrinks a large picture in bands of rows, each on a thread of its own here, and gives
// every pixel the shrink on one thread gives, and the same drawn rectangle: odd sizes whose covers straddle the
// bands' edges, covers summed the quick way, in packed sums, plainly (too deep), one side stretched, a band a row,
// and under a clip of two rectangles.
TEST(DcBlit, HalftoneShrinkInBandsGivesTheOneThreadShrinksPixels) {
    struct Case {
        int sw, sh, dw, dh;
        std::vector<CRect> clip; // destination pixels, the shrink laid at (1, 1); none: unclipped
    };
    const Case cases[] = {
        {1501, 1333, 733, 611, {}},
        {2880, 1000, 1093, 379, {}},
        {3001, 301, 11, 150, {}},
        {1025, 2049, 31, 7, {}},
        {401, 1999, 450, 999, {}},
        {1501, 1333, 733, 611, {CRect(5, 17, 400, 233), CRect(100, 300, 734, 607)}},
    };
    for (const Case& k : cases) {
        TestCanvas src(k.sw, k.sh), plain(k.dw + 2, k.dh + 2, kRed), banded(k.dw + 2, k.dh + 2, kRed);
        for (int y = 0; y < k.sh; ++y)
            for (int x = 0; x < k.sw; ++x)
                src.dc.GetSurface()->Row(y)[x] =
                    platform::ToPixel(RGB((x * 37 + y * 11) % 256, (x * x + 3 * y) % 256, (x ^ y) & 255));
        // Atomic because the band threads add to it at the same time.
        std::atomic<int> bandsRun{0};
        // The runner must call the task once for each band from 0 to count - 1, and return only
        // when all of them are finished. The blit relies on the picture being complete once the
        // runner returns.
        banded.dc.SetBandRunner([&](int count, const std::function<void(int)>& task) {
            // The last band first, each on a thread of its own.
            std::vector<std::thread> threads;
            // Starting with the last band shows that the result does not depend on the order. The
            // band number is captured by value, as the loop changes it while threads are running.
            // The task may be captured by reference, since the joins below come before the runner
            // returns.
            for (int band = count - 1; band >= 0; --band)
                threads.emplace_back([&, band] {
                    task(band);
                    ++bandsRun;
                });
            for (std::thread& thread : threads)
                thread.join();
        });
        for (TestCanvas* dst : {&plain, &banded}) {
            // Both canvases get the same clip, so their pixels and drawn rectangles can be
            // compared directly.
            if (!k.clip.empty()) {
                CRgn region;
                region.CreateRectRgn(0, 0, 0, 0);
                for (const CRect& r : k.clip) {
                    CRgn part;
                    part.CreateRectRgnIndirect(&r);
                    region.CombineRgn(&region, &part, RGN_OR);
                }
                dst->dc.SelectClipRgn(&region);
            }
            // Called to discard what was gathered before, so that the rectangle compared below
            // comes from the shrink alone.
            dst->dc.TakeDirtyRect();
            dst->dc.SetStretchBltMode(HALFTONE);
            dst->dc.StretchBlt(1, 1, k.dw, k.dh, &src.dc, 0, 0, k.sw, k.sh, SRCCOPY);
        }
        const std::string what = std::to_string(k.sw) + "x" + std::to_string(k.sh) + " to " + std::to_string(k.dw) +
                                 "x" + std::to_string(k.dh) + (k.clip.empty() ? "" : ", clipped");
        // Fewer than two bands would mean that the shrink was never split and the comparison below
        // proves nothing about bands.
        EXPECT_GE(bandsRun.load(), 2) << what;
        // The bands share one DC, so their drawn areas must add up to the same rectangle as the
        // undivided shrink reports.
        EXPECT_EQ(banded.dc.TakeDirtyRect(), plain.dc.TakeDirtyRect()) << what;
        for (int y = 0; y < k.dh + 2; ++y)
            for (int x = 0; x < k.dw + 2; ++x)
                ASSERT_EQ(banded.At(x, y), plain.At(x, y)) << x << "," << y << " " << what;
    }
}
