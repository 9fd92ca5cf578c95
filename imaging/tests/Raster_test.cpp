/*
 * Pins down how the DIB raster is created, addressed and coloured, and how the image class above
 * it copies, saves, pastes and converts pictures. The raster tests work on the implementation
 * directly and look into its memory: header, colour table or palette indices, then rows padded to
 * four bytes. The image tests go through the outer class, which may hold no implementation, and
 * follow pixels into new images, files, kit images and the clipboard. Raster rows count upwards
 * from the bottom line, except where a method says top down. Size limits are shared state, which
 * one test replaces for its own run.
 */
#include "imaging/Image.h"
#include "imaging/ImageBMP.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/KitImage.h"
#include "platform/imagekit/Limits.h"
#include "platform/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

// Copies one four-byte colour from behind the 40-byte header: entry 3 starts at byte 52. This is
// meaningful only while the table holds colours; once a palette is set, the same place holds
// 16-bit indices. The index is not checked.
RGBQUAD TableEntry(const CImageImpl& impl, int i) {
    RGBQUAD q;
    std::memcpy(&q, impl.GetDibBlock().data() + sizeof(BITMAPINFOHEADER) + 4 * i, 4);
    return q;
}

// Leaves out the reserved byte, which is no part of the colour.
bool SameColour(const RGBQUAD& a, const RGBQUAD& b) {
    return a.rgbRed == b.rgbRed && a.rgbGreen == b.rgbGreen && a.rgbBlue == b.rgbBlue;
}

TEST(Raster, CreateMakesTheStandardColourTable) {
    struct Case {
        int bits;
        DWORD clrUsed;
        int entries; // entries checked
        bool standard;
    };
    // At 1 bit both entries stay black and the header's colour count is 0. At 8 bits the 16
    // standard colours are expected over and over, so entry 17 equals entry 1.
    for (const Case& c : {Case{1, 0, 2, false}, Case{4, 16, 16, true}, Case{8, 256, 256, true}}) {
        CImageBMP impl;
        impl.Create(5, 3, c.bits);
        ASSERT_TRUE(impl.HasRaster()) << c.bits;
        const BITMAPINFOHEADER h = impl.GetDibHeader();
        EXPECT_EQ(h.biClrUsed, c.clrUsed) << c.bits;
        EXPECT_EQ(h.biSizeImage, static_cast<DWORD>(impl.GetRowBytes() * 3));
        EXPECT_EQ(impl.GetFlags(), 0u);
        EXPECT_EQ(impl.GetPalette(), nullptr);
        for (int i = 0; i < c.entries; ++i) {
            const RGBQUAD expected = c.standard ? kStandardColours[i % 16] : RGBQUAD{0, 0, 0, 0};
            EXPECT_TRUE(SameColour(TableEntry(impl, i), expected)) << c.bits << " entry " << i;
        }
        // The rows lie behind the table, all zero.
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(impl.GetPixelIndex(x, y), 0);
            }
        }
    }
}

TEST(Raster, RowBytesAndFlagsByDepth) {
    struct Case {
        int width, bits, flags;
        int rowBytes;
        DWORD expectedFlags;
    };
    // Rows are rounded up to a multiple of four bytes: 9 pixels of 24 bits take 27 bytes and
    // become 28, and 9 pixels of 4 bits take 5 and become 8. Flags of -1 let the depth decide,
    // giving 0 up to 8 bits and 2 above; an explicit 0 is kept even at 24 bits.
    for (const Case& c : {Case{9, 4, -1, 8, 0}, Case{9, 1, -1, 4, 0}, Case{9, 8, -1, 12, 0}, Case{9, 24, -1, 28, 2},
                          Case{9, 32, -1, 36, 2}, Case{9, 16, -1, 20, 2}, Case{9, 24, 0, 28, 0}}) {
        CImageBMP impl;
        impl.Create(c.width, 7, c.bits, c.flags);
        ASSERT_TRUE(impl.HasRaster());
        EXPECT_EQ(impl.GetRowBytes(), c.rowBytes) << c.bits;
        EXPECT_EQ(impl.GetDibHeader().biSizeImage, static_cast<DWORD>(c.rowBytes * 7));
        EXPECT_EQ(impl.GetFlags(), c.expectedFlags) << c.bits;
    }
}

TEST(Raster, CreateRefusesWhatItCannotHold) {
    struct Case {
        int width, height, bits;
    };
    // At most 100 on a side and 2000 pixels in all, held for the length of this test. So 101 x 1
    // fails by its side and 50 x 50 = 2500 by its area, while the two 5 x 5 cases fit both and
    // fail by depth alone.
    const auto small = platform::InstallLimits(platform::Limits{100, 2000});
    for (const Case& c : {Case{0, 5, 8}, Case{5, 0, 8}, Case{-1, 5, 24}, Case{101, 1, 24}, Case{50, 50, 24},
                          Case{5, 5, 7}, Case{5, 5, 0}}) {
        CImageBMP impl;
        impl.Create(c.width, c.height, c.bits);
        EXPECT_FALSE(impl.HasRaster()) << c.width << "x" << c.height << "x" << c.bits;
        EXPECT_EQ(impl.GetBits(), nullptr);
        EXPECT_FALSE(impl.SetPixelRGB(0, 0, 1, 2, 3));
    }
}

TEST(Raster, SmallDepthPixelsUseTheirOwnBits) {
    // Nineteen pixels end inside a byte at 1 bit and halfway through one at 4 bits, so the partly
    // used last byte is tried too. Only the middle row is written, which lets stray writes show in
    // the rows around it.
    for (int bits : {1, 4}) {
        CImageBMP impl;
        impl.Create(19, 3, bits);
        const int values = 1 << bits;
        for (int x = 0; x < 19; ++x) {
            ASSERT_TRUE(impl.SetPixelIndex(x, 1, static_cast<BYTE>(x % values)));
        }
        for (int x = 0; x < 19; ++x) {
            EXPECT_EQ(impl.GetPixelIndex(x, 1), x % values) << bits << " bits, x " << x;
            EXPECT_EQ(impl.GetPixelIndex(x, 0), 0);
            EXPECT_EQ(impl.GetPixelIndex(x, 2), 0);
        }
        // Rewriting one pixel leaves its neighbours as they were.
        ASSERT_TRUE(impl.SetPixelIndex(4, 1, 0));
        // Pixels 3, 4 and 5 share a byte at 1 bit, and 4 and 5 share one at 4 bits. Both
        // neighbours are nonzero at either depth, so clearing the whole byte would be noticed.
        EXPECT_EQ(impl.GetPixelIndex(3, 1), 3 % values);
        EXPECT_EQ(impl.GetPixelIndex(5, 1), 5 % values);
        EXPECT_EQ(impl.GetPixelIndex(4, 1), 0);
    }
}

TEST(Raster, PixelAccessOutsideAndByDepth) {
    CImageBMP impl;
    impl.Create(4, 3, 24);
    struct Case {
        int x, y;
    };
    // One step outside each edge of the 4 x 3 raster. Index reads answer -1 here, which cannot be
    // mistaken for a palette index.
    for (const Case& c : {Case{-1, 0}, Case{0, -1}, Case{4, 0}, Case{0, 3}}) {
        BYTE r, g, b;
        EXPECT_FALSE(impl.GetPixelRGB(c.x, c.y, r, g, b));
        EXPECT_FALSE(impl.SetPixelRGB(c.x, c.y, 1, 2, 3));
        EXPECT_EQ(impl.GetPixelIndex(c.x, c.y), -1);
    }
    EXPECT_EQ(impl.GetPixelIndex(1, 1), -1); // deeper than 8 bits
    EXPECT_FALSE(impl.SetPixelIndex(1, 1, 3));
    ASSERT_TRUE(impl.SetPixelRGB(3, 2, 10, 20, 30));
    // Row 2 starts after two padded rows of 12 bytes and pixel 3 lies 9 bytes into it, so the
    // colour is expected at byte 33.
    const BYTE* p = impl.GetBits() + 2 * impl.GetRowBytes() + 9;
    EXPECT_EQ(p[0], 30); // stored blue, green, red
    EXPECT_EQ(p[1], 20);
    EXPECT_EQ(p[2], 10);
}

TEST(Raster, PaletteStoresNearestIndices) {
    CImageBMP impl;
    impl.Create(3, 2, 8);
    const BYTE reds[3] = {0, 255, 0}, greens[3] = {0, 0, 200}, blues[3] = {0, 0, 0};
    ASSERT_TRUE(impl.SetPaletteFromArrays(3, reds, greens, blues));
    EXPECT_EQ(impl.GetFlags(), 3u);
    // The colour table now holds 16-bit indices.
    const BYTE* table = std::as_const(impl).GetDibBlock().data() + 40;
    EXPECT_EQ(table[2], 1);
    EXPECT_EQ(table[4], 2);
    struct Case {
        BYTE r, g, b;
        int index;
    };
    // The last case is nearly a tie. By squared distance, (128, 100, 0) is 26129 from the red
    // entry and 26384 from both black and green, so index 1 wins narrowly.
    for (const Case& c : {Case{250, 10, 0, 1}, Case{0, 150, 0, 2}, Case{10, 10, 10, 0}, Case{128, 100, 0, 1}}) {
        ASSERT_TRUE(impl.SetPixelRGB(1, 1, c.r, c.g, c.b));
        EXPECT_EQ(impl.GetPixelIndex(1, 1), c.index) << int(c.r) << "," << int(c.g);
        BYTE r, g, b;
        ASSERT_TRUE(impl.GetPixelRGB(1, 1, r, g, b));
        EXPECT_EQ(r, reds[c.index]);
        EXPECT_EQ(g, greens[c.index]);
    }
    // An index past the palette names no colour.
    ASSERT_TRUE(impl.SetPixelIndex(0, 0, 7));
    BYTE r, g, b;
    EXPECT_FALSE(impl.GetPixelRGB(0, 0, r, g, b));
}

TEST(Raster, PaletteNearestIndexTakesTheLowestOnTies) {
    CImagePalette palette;
    // The value 10 appears at indices 0 and 2, so a tie can also arise between equal entries; the
    // lower index has to win.
    const BYTE reds[4] = {10, 30, 10, 20};
    ASSERT_TRUE(palette.CreateFromArrays(4, reds, nullptr, nullptr)); // greys
    EXPECT_EQ(palette.GetNearestIndex(20, 20, 20), 3);
    EXPECT_EQ(palette.GetNearestIndex(15, 15, 15), 0);                 // 10 and 20 equally near: index 0 before 3
    EXPECT_EQ(palette.GetNearestIndex(25, 25, 25), 1);                 // 20 and 30: index 1 before 3
    EXPECT_FALSE(palette.CreateFromArrays(4, reds, nullptr, nullptr)); // already made
    BYTE r, g, b;
    // Valid indices run from 0 to 3, so these two are just outside on either side.
    EXPECT_FALSE(palette.GetEntryRGB(4, r, g, b));
    EXPECT_FALSE(palette.GetEntryRGB(-1, r, g, b));
    EXPECT_TRUE(palette.GetEntryRGB(1, r, g, b));
    EXPECT_EQ(b, 30);
}

TEST(Raster, PaletteFromTriplesTakesAtMost256) {
    std::vector<BYTE> triples(300 * 3);
    for (int i = 0; i < 300; ++i) {
        // Reds wrap round after 255, but entry 200 lies before that point and keeps its own
        // values: 200, 200 / 2 = 100 and 7.
        triples[3 * i] = static_cast<BYTE>(i);
        triples[3 * i + 1] = static_cast<BYTE>(i / 2);
        triples[3 * i + 2] = 7;
    }
    CImageBMP impl;
    impl.Create(2, 2, 8);
    // Asking for 300 entries succeeds and keeps the first 256, the most an 8-bit index can reach.
    ASSERT_TRUE(impl.SetPaletteFromTriples(300, triples.data()));
    ASSERT_NE(impl.GetPalette(), nullptr);
    EXPECT_EQ(impl.GetPalette()->GetEntryCount(), 256);
    BYTE r, g, b;
    ASSERT_TRUE(impl.GetPalette()->GetEntryRGB(200, r, g, b));
    EXPECT_EQ(r, 200);
    EXPECT_EQ(g, 100);
    EXPECT_EQ(b, 7);
}

TEST(Raster, ColourWritesWithoutPaletteTakeTheNearestTableColour) {
    CImageBMP impl;
    impl.Create(3, 1, 4); // the 16 standard colours, no palette
    // Each component is 5 away from pure red, closer than to the other standard colours. Pixels 0
    // and 1 share a byte at this depth, so the checks on the neighbours also cover the other half
    // of that byte.
    ASSERT_TRUE(impl.SetPixelRGB(1, 0, 250, 5, 5));
    EXPECT_EQ(impl.GetPixelIndex(1, 0), 9); // (255, 0, 0)
    EXPECT_EQ(impl.GetPixelIndex(0, 0), 0);
    EXPECT_EQ(impl.GetPixelIndex(2, 0), 0);
    BYTE r, g, b;
    ASSERT_TRUE(impl.GetPixelRGB(1, 0, r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 0);
}

TEST(Raster, TakeRasterMovesEverything) {
    CImageBMP from;
    from.Create(4, 4, 8);
    const BYTE greys[2] = {0, 255};
    ASSERT_TRUE(from.SetPaletteFromArrays(2, greys, nullptr, nullptr));
    from.SetPixelIndex(2, 2, 1);
    CImageBMP to;
    // The draw rectangle is set before the move because it belongs to the target: the raster,
    // palette and flags come over from the source, and the rectangle must survive.
    to.SetDrawRect(CRect(1, 2, 3, 4));
    to.TakeRaster(from);
    EXPECT_FALSE(from.HasRaster());
    EXPECT_EQ(from.GetPalette(), nullptr);
    ASSERT_TRUE(to.HasRaster());
    EXPECT_EQ(to.GetPixelIndex(2, 2), 1);
    EXPECT_EQ(to.GetFlags(), 3u);
    ASSERT_NE(to.GetPalette(), nullptr);
    EXPECT_EQ(to.GetDrawRect(), CRect(1, 2, 3, 4));
}

TEST(Image, WithoutImplementationEverythingAnswersEmpty) {
    CImage image;
    BYTE r, g, b;
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetRowBytes(), 0);
    // An image without an implementation answers 0 here, unlike a raster, which answers -1 for a
    // pixel it cannot give.
    EXPECT_EQ(image.GetPixelIndex(0, 0), 0);
    EXPECT_FALSE(image.GetPixelRGB(0, 0, r, g, b));
    EXPECT_FALSE(image.SetPixelRGB(0, 0, r, g, b));
    EXPECT_FALSE(image.IsValid());
    EXPECT_EQ(image.GetBits(), nullptr);
    EXPECT_EQ(image.GetPalette(), nullptr);
    EXPECT_EQ(image.GetTypeCode(), -1);
    COLORREF colour = 0;
    EXPECT_FALSE(image.GetPixelColor(0, 0, colour));
}

TEST(Image, CreateBlankFillsOrKeeps) {
    CImage image;
    ASSERT_TRUE(image.CreateBlank(3, 2, RGB(10, 20, 30)));
    EXPECT_EQ(image.GetBitsPerPixel(), 24);
    COLORREF c = 0;
    ASSERT_TRUE(image.GetPixelColor(2, 1, c));
    EXPECT_EQ(c, RGB(10, 20, 30));

    struct Case {
        int width, height;
        bool result;
    };
    // A zero side counts as success although nothing is created, so a true result does not prove
    // that the image has the size asked for. A negative side fails. In both cases the earlier 3 x
    // 2 picture has to remain.
    for (const Case& k : {Case{0, 5, true}, Case{5, 0, true}, Case{0, 0, true}, Case{-3, 5, false}}) {
        EXPECT_EQ(image.CreateBlank(k.width, k.height, RGB(1, 1, 1)), k.result);
        // The old raster stays.
        EXPECT_EQ(image.GetWidth(), 3);
        ASSERT_TRUE(image.GetPixelColor(0, 0, c));
        EXPECT_EQ(c, RGB(10, 20, 30));
    }
    ASSERT_TRUE(image.CreateBlank(2, 2));
    ASSERT_TRUE(image.GetPixelColor(1, 1, c));
    EXPECT_EQ(c, RGB(0, 0, 0)); // blank without fill is black
}

TEST(Image, CopiesAndAssignments) {
    CImage source;
    source.Create(4, 3, 8);
    const BYTE reds[3] = {0, 200, 50}, greens[3] = {0, 100, 60}, blues[3] = {0, 0, 70};
    ASSERT_TRUE(source.SetPaletteFromArrays(3, reds, greens, blues));
    // Mirroring comes while all pixels are still index 0, so the two written afterwards are
    // expected exactly where they are put.
    source.MirrorHorizontally();
    source.SetPixelIndex(1, 2, 1);
    source.SetPixelIndex(3, 0, 2);

    auto check = [&](const CImage& copy, const char* what) {
        EXPECT_EQ(copy.GetBitsPerPixel(), 24) << what;
        EXPECT_EQ(copy.GetTypeCode(), 0) << what;
        COLORREF c;
        ASSERT_TRUE(copy.GetPixelColor(1, 2, c));
        EXPECT_EQ(c, RGB(200, 100, 0)) << what;
        ASSERT_TRUE(copy.GetPixelColor(3, 0, c));
        EXPECT_EQ(c, RGB(50, 60, 70)) << what;
        ASSERT_TRUE(copy.GetPixelColorTopDown(1, 0, c));
        EXPECT_EQ(c, RGB(200, 100, 0)) << what;
    };
    const CImage copied(source);
    check(copied, "copy");
    bool ok = false;
    const CImage converted(source, &ok);
    EXPECT_TRUE(ok);
    check(converted, "converted");

    CImage assigned;
    assigned.SetTypeCode(0);
    assigned = source;
    EXPECT_EQ(assigned.GetWidth(), 4);

    // Assigning to itself changes nothing; assigning an empty image empties the target.
    CImage& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned.GetWidth(), 4);
    assigned = CImage();
    EXPECT_FALSE(assigned.IsValid());
    EXPECT_EQ(assigned.GetWidth(), 0);
}

TEST(Image, SizedConstructorReportsItsResult) {
    struct Case {
        int width, height;
        COLORREF fill;
        bool ok;
    };
    for (const Case& c : {Case{3, 4, CImage::kNoFill, true}, Case{3, 4, RGB(9, 8, 7), true},
                          Case{0, 4, CImage::kNoFill, false}, Case{40000, 4, CImage::kNoFill, false}}) {
        // Starts as the opposite of the expected answer, so the test passes only if the
        // constructor really writes the flag. A width of 40000 is above the standard limit of
        // 32767. The type code is 0 even when no raster could be made.
        bool ok = !c.ok;
        const CImage image(c.width, c.height, &ok, c.fill);
        EXPECT_EQ(ok, c.ok) << c.width;
        EXPECT_EQ(image.GetTypeCode(), 0);
        if (c.ok && c.fill != CImage::kNoFill) {
            COLORREF got;
            ASSERT_TRUE(image.GetPixelColor(2, 3, got));
            EXPECT_EQ(got, c.fill);
        }
    }
}

TEST(Image, CreateMakesABmpImplementation) {
    CImage image;
    image.Create(6, 2, 4);
    EXPECT_TRUE(image.IsValid());
    EXPECT_EQ(image.GetTypeCode(), 0);
    EXPECT_EQ(image.GetBitsPerPixel(), 4);
    // The BMP raster's own writer keeps its depth.
    platform::testing::TempFolder folder;
    ASSERT_TRUE(image.SaveAs(folder / "c.bmp"));
    const std::string file = platform::testing::ReadAll(folder / "c.bmp");
    ASSERT_GT(file.size(), 30u);
    EXPECT_EQ(file.substr(0, 2), "BM");
    // The bit depth lies 14 bytes into the info header, which follows the 14-byte file header,
    // hence byte 28. The size check above keeps this read within the file.
    EXPECT_EQ(file[28], 4);
}

TEST(Image, FilePathSetsTheTypeCode) {
    struct Case {
        const char* path;
        int type;
    };
    // One image serves all the cases, so an unknown extension has to overwrite the code left by
    // the case before it. Letter case does not matter, but the four-letter jpeg and tiff are not
    // recognised. The raster stays valid throughout, as setting a path loads nothing.
    CImage image;
    image.CreateBlank(1, 1);
    for (const Case& c :
         {Case{"a.bmp", 0}, Case{"a.Bmp", 0}, Case{"/x/y.GIF", 2}, Case{"p.jpg", 1}, Case{"p.jpeg", -1},
          Case{"p.png", 4}, Case{"p.tif", 5}, Case{"p.tiff", -1}, Case{"p.clc", 10}, Case{"p", -1}, Case{"p.", -1}}) {
        image.SetFilePath(c.path);
        EXPECT_EQ(image.GetTypeCode(), c.type) << c.path;
        EXPECT_EQ(image.GetFilePath(), c.path);
        EXPECT_TRUE(image.IsValid());
    }
}

TEST(Image, KitCopyHasThePixelsAndResolution) {
    CImage image;
    image.CreateBlank(3, 2, RGB(1, 2, 3));
    image.SetPixelColor(2, 1, RGB(200, 100, 50));
    std::unique_ptr<platform::KitImage> kit = std::make_unique<platform::KitImage>();
    // A resolution of 0 asks for the default, which the next checks show to be 96.
    ASSERT_TRUE(image.MakeKitImage(kit, 0));
    ASSERT_TRUE(kit && kit->IsValid());
    EXPECT_EQ(kit->GetXDPI(), 96);
    EXPECT_EQ(kit->GetYDPI(), 96);
    // Written as a JPEG, the copy takes quality 90 unless told another.
    std::vector<BYTE> asMade, atNinety, atFifty;
    ASSERT_TRUE(platform::EncodeKitImage(*kit, platform::KitFormat::Jpeg, asMade));
    kit->SetJpegQuality(90);
    ASSERT_TRUE(platform::EncodeKitImage(*kit, platform::KitFormat::Jpeg, atNinety));
    kit->SetJpegQuality(50);
    ASSERT_TRUE(platform::EncodeKitImage(*kit, platform::KitFormat::Jpeg, atFifty));
    // The default quality is seen only through the encoder's output: equal bytes mean equal
    // settings, and the different bytes at 50 show that the setting has an effect.
    EXPECT_EQ(asMade, atNinety);
    EXPECT_NE(asMade, atFifty);
    const RGBQUAD q = kit->GetPixelColor(2, 1);
    EXPECT_EQ(q.rgbRed, 200);
    EXPECT_EQ(q.rgbGreen, 100);
    EXPECT_EQ(q.rgbBlue, 50);
    EXPECT_EQ(q.rgbReserved, 0);
    EXPECT_EQ(kit->GetPixelColor(0, 0).rgbBlue, 3);
    ASSERT_TRUE(image.MakeKitImage(kit, 300));
    EXPECT_EQ(kit->GetXDPI(), 300);

    CImage empty;
    // Failure also empties the pointer, so the kit image made before is gone and callers cannot go
    // on using an old picture by mistake.
    EXPECT_FALSE(empty.MakeKitImage(kit, 96));
    EXPECT_EQ(kit, nullptr);
}

TEST(Kit, LimitsBoundEverySide) {
    struct Case {
        int64_t width, height;
        bool allowed;
    };
    const platform::Limits limits;
    // The largest side is 32767 and the largest area 16384 * 16384 = 268435456 pixels. 32767 x
    // 8192 stays 8192 pixels below that, and one more row goes over. The last case has a product
    // far beyond 32 bits, so the sizes are passed as 64-bit values.
    for (const Case& c : {Case{1, 1, true}, Case{32767, 8192, true}, Case{32767, 8193, false}, Case{32768, 1, false},
                          Case{0, 1, false}, Case{1, -1, false}, Case{16384, 16384, true}, Case{16385, 16384, false},
                          Case{0x7FFFFFFF, 0x7FFFFFFF, false}}) {
        EXPECT_EQ(limits.Allows(c.width, c.height), c.allowed) << c.width << "x" << c.height;
    }
    platform::KitImage kit;
    EXPECT_FALSE(kit.Create(32768, 1));
    EXPECT_FALSE(kit.IsValid());
    ASSERT_TRUE(kit.Create(5, 2, -4));
    EXPECT_EQ(kit.GetRowBytes(), 16);
    EXPECT_EQ(kit.GetXDPI(), 96);
    kit.SetPixelColor(4, 1, RGB(7, 8, 9));
    kit.SetPixelColor(5, 1, RGB(7, 8, 9)); // outside: nothing
    // Row 1 starts at byte 16, since 5 * 3 = 15 bytes are padded to 16, and pixel 4 lies 12 bytes
    // further. Blue comes first and red two bytes later.
    EXPECT_EQ(kit.GetBits()[16 + 12], 9);
    EXPECT_EQ(kit.GetBits()[16 + 14], 7);
}

} // namespace

namespace {

TEST(Image, ClipboardCopyAndPaste) {
    // The image calls below do not name a clipboard; this object receives what they copy and
    // supplies what they paste.
    platform::CMemoryClipboard clipboard;
    CImage source;
    source.Create(5, 3, 4); // 4-bit, standard colours
    for (int x = 0; x < 5; ++x) {
        // Indices 9 to 13 stay within the 16 colours of a 4-bit raster.
        source.SetPixelIndex(x, 1, static_cast<BYTE>(x + 9));
    }
    std::vector<BYTE> dib;
    ASSERT_TRUE(source.CopyToClipboard(&dib, 96));
    BITMAPINFOHEADER h;
    ASSERT_GE(dib.size(), sizeof h);
    std::memcpy(&h, dib.data(), sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biClrUsed, 0u);
    // Dots per inch become pixels per metre: 96 / 0.0254 is about 3779.5, rounded to 3780. For 300
    // the result is 11811.
    EXPECT_EQ(h.biXPelsPerMeter, 3780);
    EXPECT_EQ(h.biYPelsPerMeter, 3780);
    // The copy is 24-bit without a colour table: the header, then three rows of 15 bytes padded to
    // 16.
    EXPECT_EQ(dib.size(), 40u + 16 * 3);
    EXPECT_TRUE(clipboard.HasPicture());

    bool ok = false;
    const CImage pasted(&ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(pasted.GetBitsPerPixel(), 24);
    EXPECT_EQ(pasted.GetTypeCode(), 0);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            COLORREF a = 1, b = 2;
            ASSERT_TRUE(source.GetPixelColor(x, y, a));
            ASSERT_TRUE(pasted.GetPixelColor(x, y, b));
            EXPECT_EQ(a, b) << x << "," << y;
        }
    }

    // The buffer is optional; without one the picture still reaches the clipboard, from which it
    // is read back here.
    ASSERT_TRUE(source.CopyToClipboard(nullptr, 300));
    std::vector<BYTE> again;
    ASSERT_TRUE(clipboard.GetPicture(again));
    std::memcpy(&h, again.data(), sizeof h);
    EXPECT_EQ(h.biXPelsPerMeter, 11811);

    // Nothing to paste, a busy clipboard, nothing to copy.
    clipboard.SetText("x");
    const CImage none(&ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(CImage().CopyToClipboard(nullptr, 96));
    // This comes last and uses an image that copied successfully before, so only the busy
    // clipboard can explain the refusal.
    clipboard.SetBusy(true);
    EXPECT_FALSE(source.CopyToClipboard(nullptr, 96));
}

} // namespace
