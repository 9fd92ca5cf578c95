/*
 * Builds small pictures in memory, draws them through a device context onto a test canvas and
 * reads the canvas back, so sizing, placement, clipping and colours are judged by the pixels that
 * arrive. Several tests also read the rectangle that a draw call leaves in the image, so it has to
 * be read after drawing. Two tests go through device bitmaps instead: one turns a bitmap into an
 * image, the other an image into a bitmap and then into a smaller one. Row order matters when
 * adding cases, since the TopDown accessors count from the top while source parts count from the
 * bottom.
 */
#include "imaging/Image.h"
#include "imaging/ImageBMP.h"
#include "imaging/ImageGIF.h"
#include "imaging/Resample.h"
#include "platform/dc/Surface.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 24-bit picture whose pixel (x, row from the top) has colour(x, row).
template <typename F> CImage Picture(int width, int height, F colour) {
    // A failed creation is reported with EXPECT, not ASSERT, because the ASSERT macros return
    // without a value and this function must return an image.
    CImage image;
    EXPECT_TRUE(image.CreateBlank(width, height));
    for (int row = 0; row < height; ++row) {
        for (int x = 0; x < width; ++x) {
            image.SetPixelColorTopDown(x, row, colour(x, row));
        }
    }
    return image;
}

CImage SolidPicture(int width, int height, COLORREF c) {
    return Picture(width, height, [&](int, int) { return c; });
}

TEST(Draw, CalcFitSizeKeepsTheAspect) {
    struct Case {
        CRect rect;
        int w, h;
        int fw, fh;
    };
    // The tighter side decides: 200x100 into 100x100 is limited by its width, so the height
    // becomes 100 * 100 / 200 = 50. A zero on either side of the picture or the rectangle gives
    // 0x0. In the last case 30000 * 2000000000 is far beyond 32 bits, and the height 100 / 30000
    // is cut down to 0 while the width stays 100.
    const Case cases[] = {
        {CRect(0, 0, 100, 100), 200, 100, 100, 50},
        {CRect(0, 0, 100, 100), 100, 200, 50, 100},
        {CRect(0, 0, 100, 100), 100, 0, 0, 0},
        {CRect(0, 0, 100, 100), 0, 100, 0, 0},
        {CRect(0, 0, 0, 100), 100, 100, 0, 0},
        {CRect(10, 10, 0, 0), 100, 100, 0, 0},
        {CRect(10, 20, 210, 120), 200, 100, 200, 100},
        {CRect(0, 0, 300, 100), 30, 10, 300, 100},
        {CRect(0, 0, 100, 2000000000), 30000, 1, 100, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that both results are written, even where they are 0.
        int fw = -1, fh = -1;
        CalcFitSize(c.rect, c.w, c.h, fw, fh);
        EXPECT_EQ(fw, c.fw) << c.w << "x" << c.h << " into " << c.rect.Width() << "x" << c.rect.Height();
        EXPECT_EQ(fh, c.fh) << c.w << "x" << c.h;
    }
    // An image without a raster has no aspect to keep and answers 0x0 as well.
    CImage empty;
    int fw = -1, fh = -1;
    empty.CalcFitSize(CRect(0, 0, 10, 10), fw, fh);
    EXPECT_EQ(fw, 0);
    EXPECT_EQ(fh, 0);
}

TEST(Draw, FittedDrawingPlacesAndScales) {
    const CImage image = SolidPicture(200, 100, kRed);
    struct Case {
        bool centred;
        CRect rect;
        CRect drawn;
        float scale;
    };
    // In the first case 200x100 shrinks to 100x50, which leaves 50 spare rows, 25 of them above:
    // 20 + 25 = 45. Spare height is split in both modes, as the third and fourth cases show. Spare
    // width is split only by the centred call: in a 300 wide rectangle it starts at 50, the other
    // call at 0.
    const Case cases[] = {
        {true, CRect(10, 20, 110, 120), CRect(10, 45, 110, 95), 0.5f},
        {true, CRect(10, 20, 210, 120), CRect(10, 20, 210, 120), 1.0f},
        {false, CRect(10, 20, 210, 220), CRect(10, 70, 210, 170), 1.0f},
        {true, CRect(10, 20, 210, 220), CRect(10, 70, 210, 170), 1.0f},
        {true, CRect(0, 0, 300, 100), CRect(50, 0, 250, 100), 1.0f},
        {false, CRect(0, 0, 300, 100), CRect(0, 0, 200, 100), 1.0f},
    };
    for (const Case& c : cases) {
        TestCanvas canvas(320, 240);
        // Drawing stores the rectangle in the image, so each case draws its own copy and leaves
        // the const source alone.
        CImage copy(image);
        float scale = -1;
        ASSERT_TRUE(c.centred ? copy.DrawFittedCentered(&canvas.dc, c.rect, &scale)
                              : copy.DrawFitted(&canvas.dc, c.rect, &scale));
        EXPECT_EQ(copy.GetDrawRect(), c.drawn);
        EXPECT_FLOAT_EQ(scale, c.scale);
        // The stored rectangle could be right while the pixels are not, so the painted area is
        // compared separately.
        EXPECT_EQ(canvas.Box(kRed), c.drawn);
    }
}

TEST(Draw, ZoomedDrawingSizes) {
    struct Case {
        int zoom;
        int width;
    };
    // The odd width shows the rounding: 101 * 50 / 100 is 50.5 and must come out as 50.
    for (const Case& c : {Case{50, 50}, Case{100, 101}, Case{200, 202}}) {
        TestCanvas canvas(260, 60);
        CImage image = SolidPicture(101, 20, kRed);
        ASSERT_TRUE(image.DrawAtPercent(&canvas.dc, 3, 4, nullptr, c.zoom));
        EXPECT_EQ(image.GetDrawRect().Width(), c.width) << c.zoom;
        EXPECT_EQ(canvas.Box(kRed).left, 3);
        EXPECT_EQ(canvas.Box(kRed).Width(), c.width) << c.zoom;
    }
}

TEST(Draw, NullDeviceContextDrawsNothing) {
    CImage image = SolidPicture(10, 10, kRed);
    image.SetDrawRect(CRect(1, 2, 3, 4));
    // A context that was never opened must behave like a null pointer: the calls succeed, and the
    // rectangle set beforehand survives.
    CDC unopened;
    for (CDC* dc : {static_cast<CDC*>(nullptr), &unopened}) {
        EXPECT_TRUE(image.Draw(dc, 0, 0));
        EXPECT_TRUE(image.StretchDraw(dc, 0, 0, 50, 50));
        EXPECT_TRUE(image.DrawFittedCentered(dc, CRect(0, 0, 100, 100), nullptr));
        EXPECT_TRUE(image.DrawAtPercent(dc, 0, 0, nullptr, 50));
        EXPECT_EQ(image.GetDrawRect(), CRect(1, 2, 3, 4));
    }
    CImage empty;
    TestCanvas canvas(10, 10);
    // With a usable context the missing raster is a failure, unlike the missing context above.
    EXPECT_FALSE(empty.Draw(&canvas.dc, 0, 0));
    EXPECT_FALSE(empty.DrawFitted(&canvas.dc, CRect(0, 0, 5, 5), nullptr));
    EXPECT_EQ(empty.GetDrawRect(), CRect());
}

TEST(Draw, EveryDepthDrawsItsOwnColours) {
    // The largest values are 6 * 40 = 240, 4 * 60 = 240 and 6 * 4 = 24, so no channel leaves the
    // byte range.
    const CImage colours = Picture(7, 5, [](int x, int row) { return RGB(x * 40, row * 60, (x * row) % 256); });
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        CImage image;
        image.Create(7, 5, bits);
        if (bits == 8) {
            BYTE r[256], g[256], b[256];
            // Red rises while green falls along the palette, so entries differ from each other and
            // a swap of the two channels would show.
            for (int i = 0; i < 256; ++i) {
                r[i] = static_cast<BYTE>(i), g[i] = static_cast<BYTE>(255 - i), b[i] = 9;
            }
            ASSERT_TRUE(image.SetPaletteFromArrays(256, r, g, b));
        }
        // Reading and writing use the same y, so the picture keeps its orientation whichever end
        // the rows are counted from.
        for (int y = 0; y < 5; ++y) {
            for (int x = 0; x < 7; ++x) {
                COLORREF c;
                colours.GetPixelColor(x, y, c);
                image.SetPixelColor(x, y, c);
            }
        }
        TestCanvas canvas(20, 20, RGB(1, 2, 3));
        ASSERT_TRUE(image.Draw(&canvas.dc, 4, 6));
        EXPECT_EQ(image.GetDrawRect(), CRect(4, 6, 11, 11));
        for (int row = 0; row < 5; ++row) {
            for (int x = 0; x < 7; ++x) {
                COLORREF c = 0;
                // The expected colour is read back from the image, not from the source picture,
                // because the low depths cannot hold every source colour.
                ASSERT_TRUE(image.GetPixelColorTopDown(x, row, c));
                EXPECT_EQ(canvas.At(4 + x, 6 + row), c) << x << "," << row;
            }
        }
        // These two pixels touch the drawn area on its left and right, x = 4 to 10, and must keep
        // the background.
        EXPECT_EQ(canvas.At(3, 6), RGB(1, 2, 3));
        EXPECT_EQ(canvas.At(11, 10), RGB(1, 2, 3));
    }
}

TEST(Draw, SourcePartsCountRowsFromTheBottom) {
    // Column x is red in the top row and blue below.
    const CImage image = Picture(4, 3, [](int x, int row) { return row == 0 ? RGB(x * 10, 0, 0) : RGB(0, 0, 200); });
    TestCanvas canvas(10, 10, kWhite);
    CImage copy(image);
    // The top row is raster row 2.
    ASSERT_TRUE(copy.Draw(&canvas.dc, 0, 0, 2, 1, 1, 2));
    // Source columns 1 and 2 land on canvas columns 0 and 1, hence red 10 and 20. The white
    // neighbours show that the part is not drawn wider or taller than asked.
    EXPECT_EQ(canvas.At(0, 0), RGB(10, 0, 0));
    EXPECT_EQ(canvas.At(1, 0), RGB(20, 0, 0));
    EXPECT_EQ(canvas.At(2, 0), kWhite);
    EXPECT_EQ(canvas.At(0, 1), kWhite);

    // The fractions pick columns from 4 * 0.5 = 2, two of them, and rows from 3 * 2/3 = 2, one of
    // them, which is the top row. Stretched to 8x4, column 2 fills x = 0 to 3 and column 3 fills x
    // = 4 to 7.
    TestCanvas relative(20, 20, kWhite);
    ASSERT_TRUE(copy.DrawRelativePart(&relative.dc, CRect(0, 0, 8, 4), CZoomMapping(0.5, 0.5, 2.0 / 3, 1.0 / 3)));
    EXPECT_EQ(relative.At(0, 0), RGB(20, 0, 0));
    EXPECT_EQ(relative.At(7, 3), RGB(30, 0, 0));
    EXPECT_EQ(relative.At(8, 0), kWhite);
}

TEST(Draw, SourceRectanglesAreClippedToTheRaster) {
    CImage image = SolidPicture(4, 1, kRed);
    struct Case {
        int srcX, srcW;
        int firstRed, lastRed; // columns on the canvas, -1 for none
    };
    // Destination 12 wide from x = 0, the source's 6 columns two pixels each.
    for (const Case& c : {Case{-2, 6, 4, 11}, Case{2, 6, 0, 3}, Case{0, 4, 0, 11}, Case{5, 3, -1, -1}}) {
        // From srcX = -2, source columns -2 and -1 do not exist, so their four canvas columns stay
        // white and red starts at 4. From srcX = 2 just columns 2 and 3 exist, giving 0 to 3. The
        // third case has 4 source columns of three pixels each, and the last lies wholly outside,
        // which still counts as success.
        TestCanvas canvas(16, 4, kWhite);
        ASSERT_TRUE(image.StretchDraw(&canvas.dc, 0, 0, 12, 3, c.srcX, 0, c.srcW, 1));
        // The image remembers the whole destination asked for, not the clipped part.
        EXPECT_EQ(image.GetDrawRect(), CRect(0, 0, 12, 3));
        if (c.firstRed < 0) {
            EXPECT_EQ(canvas.Count(kRed), 0);
            continue;
        }
        EXPECT_EQ(canvas.Box(kRed), CRect(c.firstRed, 0, c.lastRed + 1, 3)) << c.srcX;
        // Black would mean that pixels outside the raster were painted instead of skipped.
        EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 0) << c.srcX;
    }
}

TEST(Draw, DeviceBitmapsBecomeImages) {
    struct Case {
        int bits;
        bool palette;
    };
    const BYTE grey[4] = {0, 255, 0, 0}; // 8 bits: black, white; 24 and 32 bits: one pixel's bytes
    for (const Case& c : {Case{8, true}, Case{24, false}, Case{32, false}}) {
        SCOPED_TRACE(c.bits);
        CBitmap bitmap;
        // Eight bytes hold either two 32-bit pixels or two 24-bit ones with two bytes of row
        // padding.
        BYTE rows[8] = {};
        if (c.bits == 8) {
            std::memcpy(rows, grey, 2);
        } else {
            rows[c.bits / 8] = rows[c.bits / 8 + 1] = rows[c.bits / 8 + 2] = 255; // second pixel white
        }
        if (c.bits == 32) {
            // The screen's own kind of bitmap.
            ASSERT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, 2, 1));
            // Creating a compatible bitmap takes no pixel data, so the row is written straight
            // into its surface.
            std::memcpy(bitmap.GetSurface()->Row(0), rows, sizeof rows);
        } else {
            ASSERT_TRUE(bitmap.CreateBitmap(2, 1, 1, c.bits, rows));
        }
        CImage image(&bitmap);
        ASSERT_TRUE(image.IsValid());
        EXPECT_EQ(image.GetTypeCode(), 0);
        EXPECT_EQ(image.GetBitsPerPixel(), c.bits);
        EXPECT_EQ(image.GetPalette() != nullptr, c.palette);
        COLORREF p;
        ASSERT_TRUE(image.GetPixelColor(0, 0, p));
        EXPECT_EQ(p, RGB(0, 0, 0));
        ASSERT_TRUE(image.GetPixelColor(1, 0, p));
        EXPECT_EQ(p, kWhite);
        // Drawn, the palette's colours show, whatever the colour table holds meanwhile.
        TestCanvas drawn(2, 1, kRed);
        ASSERT_TRUE(image.Draw(&drawn.dc, 0, 0));
        // The canvas began red, so neither black nor white can be left over from the background.
        EXPECT_EQ(drawn.At(0, 0), RGB(0, 0, 0));
        EXPECT_EQ(drawn.At(1, 0), kWhite);
        // A colour set goes to the nearest palette entry with a palette, else it is kept as it is.
        ASSERT_TRUE(image.SetPixelRGB(0, 0, 250, 5, 5));
        if (c.palette) {
            EXPECT_EQ(image.GetPalette()->GetEntryCount(), 256);
            const int index = image.GetPixelIndex(0, 0);
            EXPECT_EQ(index, image.GetPalette()->GetNearestIndex(250, 5, 5));
            ASSERT_TRUE(image.GetPixelColor(0, 0, p));
            EXPECT_EQ(p, kRed);
        } else {
            ASSERT_TRUE(image.GetPixelColor(0, 0, p));
            EXPECT_EQ(p, RGB(250, 5, 5));
        }
        TestCanvas redrawn(2, 1, kWhite);
        ASSERT_TRUE(image.Draw(&redrawn.dc, 0, 0));
        EXPECT_EQ(redrawn.At(0, 0), c.palette ? kRed : RGB(250, 5, 5));
    }
    // A bitmap object that was never created gives an invalid image.
    CBitmap none;
    EXPECT_FALSE(CImage(&none).IsValid());
}

TEST(Draw, SafeBitmapAndResampledBitmapHoldThePixels) {
    // Each 2x2 quarter has a single colour, so halving the size should leave one pixel per quarter
    // with its values unmixed.
    const CImage image = Picture(4, 4, [](int x, int row) { return RGB(x < 2 ? 0 : 200, row < 2 ? 40 : 80, 7); });
    std::unique_ptr<CSafeBitmap> bitmap = image.CreateSafeBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GetBitmapSize(bitmap.get()), CSize(4, 4));
    RgbBuffer rgb;
    ASSERT_TRUE(ReadBitmapRgb(bitmap.get(), rgb));
    EXPECT_EQ(rgb.Row(0)[2], 0); // top line, first pixel: red 0, green 40
    EXPECT_EQ(rgb.Row(0)[1], 40);
    // Pixels take three bytes with red last, so red of column 3 is at 3 * 3 + 2 = 11.
    EXPECT_EQ(rgb.Row(3)[3 * 3 + 2], 200);

    std::unique_ptr<CBitmap> half = ResampleBitmap(bitmap.get(), 2, 2);
    ASSERT_NE(half, nullptr);
    ASSERT_TRUE(ReadBitmapRgb(half.get(), rgb));
    EXPECT_EQ(rgb.width, 2);
    EXPECT_EQ(rgb.Row(0)[1], 40);
    EXPECT_EQ(rgb.Row(1)[3 + 2], 200);
    EXPECT_EQ(rgb.Row(1)[3 + 1], 80);
    // A width of 40000 is refused with a null result, as is an image without a raster below.
    EXPECT_EQ(ResampleBitmap(bitmap.get(), 40000, 2), nullptr);
    EXPECT_EQ(CImage().CreateSafeBitmap(), nullptr);
}

} // namespace
