/*
 * Checks the images derived from another one (cropped, scaled, tiled, mirrored and filtered
 * copies) and the small helpers that read colours at a position. Sources are painted by formula,
 * mostly so that a pixel's colour tells its own coordinates, and the result is compared with the
 * colour that should have arrived there. The scaled copy is first tied to a slow reference,
 * ReplicateThenAverage; later tests then compare its faster input paths, from palette images and
 * from bitmaps, with the plain one. PixelTopDown counts rows from the top, whereas RedAt, the
 * container and the palette setter count from the bottom.
 */
#include "imaging/ColorSampling.h"
#include "imaging/ImageRGBContainer.h"
#include "imaging/Resample.h"
#include "imaging/tests/PictureFixtures.h"
#include "platform/dc/Surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace imaging_test;

// Pixel (x, y from the top) of image `id` is RGB(id, x, y).
CImage Marked(int id, int width, int height) {
    return Painted(width, height, [id](int x, int y) { return RGB(id, x, y); });
}

TEST(DerivedImages, CroppedCopy) {
    const CImage image = Marked(1, 10, 10);
    struct Case {
        CRect rect;
        int width, height; // 0: null
    };
    // The expected sizes follow from right and bottom edges capped at 9 in a 10 x 10 image: the
    // full rectangle yields 9 x 9, and the one starting at column 9 has 9 - 9 = 0 columns left and
    // yields null.
    for (const Case& c : {Case{{0, 0, 10, 10}, 9, 9}, Case{{2, 3, 5, 9}, 3, 6}, Case{{0, 0, 0, 0}, 0, 0},
                          Case{{5, 5, 5, 8}, 0, 0}, Case{{9, 0, 20, 5}, 0, 0}}) {
        const auto copy = image.CreateCroppedCopy(c.rect);
        if (c.width == 0) {
            EXPECT_EQ(copy, nullptr) << c.rect.left << "," << c.rect.top;
            continue;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetWidth(), c.width);
        EXPECT_EQ(copy->GetHeight(), c.height);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                // The source position is encoded in the colour, so a copy taken with a wrong
                // offset or upside down fails here.
                EXPECT_EQ(PixelTopDown(*copy, x, y), RGB(1, x + c.rect.left, y + c.rect.top));
            }
        }
    }
}

// The scaled copy made the long way: every pixel enlarged to a k x k block, then averaged down.
RgbBuffer ReplicateThenAverage(const CImage& image, int k, int width, int height) {
    RgbBuffer big, out;
    AllocRgbBuffer(image.GetWidth() * k, image.GetHeight() * k, big);
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) {
            // Integer division repeats each source pixel: with k = 3, the columns 0 to 2 read
            // source column 0 and 3 to 5 read column 1.
            const COLORREF c = PixelTopDown(image, x / k, y / k);
            BYTE* p = big.Row(y) + 3 * x;
            // Rows hold three bytes a pixel in the order blue, green, red, so reading them back as
            // p[2], p[1], p[0] gives RGB order.
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    }
    ResampleDib24(big, out, width, height);
    return out;
}

TEST(DerivedImages, ScaledCopyEqualsReplicateThenAverage) {
    const CImage image = Painted(100, 50, [](int x, int y) { return RGB((x * 7 + y) & 255, (x * y) & 255, y * 5); });
    struct Case {
        // The factor is the larger of the two size ratios rounded up to a whole number, and at
        // least 1. For 250 x 100 the ratios are 2.5 and 2, so 3; for 130 x 20 they are 1.3 and
        // 0.4, so 2.
        int width, height, factor;
    };
    for (const Case& c : {Case{250, 100, 3}, Case{80, 40, 1}, Case{100, 50, 1}, Case{130, 20, 2}}) {
        const auto scaled = image.CreateScaledCopy(c.width, c.height);
        ASSERT_NE(scaled, nullptr);
        ASSERT_EQ(scaled->GetWidth(), c.width);
        ASSERT_EQ(scaled->GetHeight(), c.height);
        RgbBuffer expected = ReplicateThenAverage(image, c.factor, c.width, c.height);
        int differing = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const BYTE* p = expected.Row(y) + 3 * x;
                const COLORREF got = PixelTopDown(*scaled, x, y), want = RGB(p[2], p[1], p[0]);
                // The counter rises on each mismatch, but only the first five are reported singly;
                // the check after the loops gives the total.
                if (got != want && differing++ < 5) {
                    ADD_FAILURE() << x << "," << y << " " << std::hex << got << " " << want;
                }
            }
        }
        EXPECT_EQ(differing, 0) << c.width << " x " << c.height;
    }
}

TEST(DerivedImages, ScaledCopyOfAPaletteImageEqualsThatOfItsTrueColourTwin) {
    // The palette image is read pixel by pixel, the 24-bit one straight from its rows.
    CImage indexed;
    indexed.Create(30, 20, 8);
    BYTE reds[4] = {0, 90, 180, 255}, greens[4] = {255, 0, 40, 130}, blues[4] = {10, 200, 0, 60};
    ASSERT_TRUE(indexed.SetPaletteFromArrays(4, reds, greens, blues));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            indexed.SetPixelIndex(x, y, static_cast<BYTE>((x / 3 + y) % 4));
        }
    }
    // The twin is painted from colours read back out of the palette image, so both show the same
    // picture whichever way the index rows run.
    const CImage twin = Painted(30, 20, [&](int x, int y) { return PixelTopDown(indexed, x, y); });
    // One size shrinks both directions, the other enlarges them by 1.5 and 2.5.
    for (const auto& [width, height] : {std::pair{12, 7}, {45, 50}}) {
        const auto a = indexed.CreateScaledCopy(width, height), b = twin.CreateScaledCopy(width, height);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                ASSERT_EQ(PixelTopDown(*a, x, y), PixelTopDown(*b, x, y))
                    << width << " x " << height << " at " << x << "," << y;
            }
        }
    }
}

// A screen bitmap whose pixel (x, y from the top) is colour(x, y).
std::unique_ptr<CBitmap> PaintedBitmap(int width, int height, const std::function<COLORREF(int, int)>& colour) {
    auto bitmap = std::make_unique<CBitmap>();
    EXPECT_TRUE(bitmap->CreateCompatibleBitmap(nullptr, width, height));
    std::vector<uint32_t> rows(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const COLORREF c = colour(x, y);
            // A pixel is a 32-bit word with blue in the low byte and red in bits 16 to 23, whereas
            // COLORREF has red lowest, hence the regrouping.
            rows[static_cast<size_t>(y) * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
        }
    }
    // Copied row by row through Row(y), so nothing is assumed about how the surface's rows lie
    // relative to each other. The count of width * 4 bytes relies on the surface having 32-bit
    // pixels.
    for (int y = 0; y < height; ++y)
        std::memcpy(bitmap->GetSurface()->Row(y), &rows[static_cast<size_t>(y) * width], size_t(width) * 4);
    return bitmap;
}

// Compares type code and depth as well as pixels. The size checks are ASSERTs because the loops
// would otherwise read one image by the other's dimensions; they leave this helper, not the test
// that called it.
void ExpectSameScaledImages(const CImage& got, const CImage& want, const std::string& what) {
    ASSERT_EQ(got.GetWidth(), want.GetWidth()) << what;
    ASSERT_EQ(got.GetHeight(), want.GetHeight()) << what;
    EXPECT_EQ(got.GetBitsPerPixel(), want.GetBitsPerPixel()) << what;
    EXPECT_EQ(got.GetTypeCode(), want.GetTypeCode()) << what;
    int differing = 0;
    for (int y = 0; y < want.GetHeight(); ++y) {
        for (int x = 0; x < want.GetWidth(); ++x) {
            const COLORREF a = PixelTopDown(got, x, y), b = PixelTopDown(want, x, y);
            if (a != b && differing++ < 5) {
                ADD_FAILURE() << what << " at " << x << "," << y << " " << std::hex << a << " " << b;
            }
        }
    }
    EXPECT_EQ(differing, 0) << what;
}

TEST(DerivedImages, ScaledCopyOfABitmapEqualsThatOfItsFullSizeCopy) {
    // Reductions, an enlargement by a whole factor and one by a factor that overshoots, the same size, a
    // single row; the bitmap's pixels are read in place instead of through a copy of them all.
    struct Case {
        int bitmapWidth, bitmapHeight, width, height;
    };
    // For 37 x 23 to 200 x 124 the ratio is about 5.4, so the whole factor is 6: 222 columns,
    // averaged down to 200. For 40 x 30 the factor 5 fits exactly.
    for (const Case& c : {Case{921, 603, 200, 130}, Case{1500, 1100, 200, 146}, Case{37, 23, 200, 124},
                          Case{40, 30, 200, 150}, Case{64, 48, 64, 48}, Case{300, 1, 200, 1}, Case{7, 5, 3, 2}}) {
        const auto bitmap = PaintedBitmap(c.bitmapWidth, c.bitmapHeight, [](int x, int y) {
            return RGB((x * 13 + y * 7) & 255, (x ^ y) & 255, (x * y + 91) & 255);
        });
        const std::string what = std::to_string(c.bitmapWidth) + " x " + std::to_string(c.bitmapHeight) + " to " +
                                 std::to_string(c.width) + " x " + std::to_string(c.height);
        const auto direct = CImage::CreateScaledCopyOf(bitmap.get(), c.width, c.height);
        const auto viaCopy = CImage(bitmap.get()).CreateScaledCopy(c.width, c.height);
        ASSERT_NE(direct, nullptr) << what;
        ASSERT_NE(viaCopy, nullptr) << what;
        ExpectSameScaledImages(*direct, *viaCopy, what);
    }
    // Nothing to scale, or sizes the copy refuses, give nothing either way.
    CBitmap none;
    EXPECT_EQ(CImage::CreateScaledCopyOf(&none, 20, 20), nullptr);
    EXPECT_EQ(CImage::CreateScaledCopyOf(nullptr, 20, 20), nullptr);
    const auto dot = PaintedBitmap(1, 1, [](int, int) { return RGB(9, 8, 7); });
    EXPECT_EQ(CImage::CreateScaledCopyOf(dot.get(), 800, 1), nullptr);
    EXPECT_EQ(CImage::CreateScaledCopyOf(dot.get(), 0, 1), nullptr);
}

TEST(DerivedImages, ScaledCopyOfABitmapOfAnotherDepthEqualsThatOfItsFullSizeCopy) {
    // Bitmaps made from 24-bit rows.
    const int width = 45, height = 31, rowBytes = (width * 3 + 3) & ~3;
    std::vector<BYTE> rows(static_cast<size_t>(rowBytes) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = &rows[static_cast<size_t>(y) * rowBytes + x * 3];
            p[0] = static_cast<BYTE>(x * 5);
            p[1] = static_cast<BYTE>(y * 8);
            p[2] = static_cast<BYTE>(x + y);
        }
    }
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(width, height, 1, 24, rows.data()));
    for (const auto& [w, h] : {std::pair{20, 14}, {200, 138}}) {
        const auto direct = CImage::CreateScaledCopyOf(&bitmap, w, h);
        const auto viaCopy = CImage(&bitmap).CreateScaledCopy(w, h);
        ASSERT_NE(direct, nullptr);
        ASSERT_NE(viaCopy, nullptr);
        ExpectSameScaledImages(*direct, *viaCopy, std::to_string(w) + " x " + std::to_string(h));
    }
}

TEST(DerivedImages, ScaledCopyRefusesFactor800AndEmptySizes) {
    // A 1 x 1 source makes the enlargement factor equal to the width asked for, so 799 and 800 sit
    // on either side of the limit.
    const CImage image = Marked(1, 1, 1);
    EXPECT_EQ(image.CreateScaledCopy(800, 1), nullptr);
    ASSERT_NE(image.CreateScaledCopy(799, 1), nullptr);
    EXPECT_EQ(image.CreateScaledCopy(0, 1), nullptr);
    EXPECT_EQ(CImage().CreateScaledCopy(5, 5), nullptr);
}

TEST(DerivedImages, TiledCopyMirrorsAlternateTiles) {
    const CImage tile = Marked(1, 3, 2);
    struct Case {
        bool columns, rows;
        // Indexed by tile number t, with t % 2 as the column and t / 2 as the row of the tile.
        bool mirrorX[4], mirrorY[4]; // tiles (0,0), (1,0), (0,1), (1,1)
    };
    for (const Case& c : {Case{false, false, {0, 0, 0, 0}, {0, 0, 0, 0}}, Case{true, true, {0, 1, 0, 1}, {0, 0, 1, 1}},
                          Case{true, false, {0, 1, 0, 1}, {0, 0, 0, 0}}}) {
        const auto tiled = tile.CreateTiledCopy(2, 2, c.columns, c.rows);
        ASSERT_NE(tiled, nullptr);
        ASSERT_EQ(tiled->GetWidth(), 6);
        ASSERT_EQ(tiled->GetHeight(), 4);
        for (int t = 0; t < 4; ++t) {
            const int ox = (t % 2) * 3, oy = (t / 2) * 2;
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 3; ++x) {
                    // In a mirrored tile the source column runs backwards, so output column 3, the
                    // first of tile 1, shows source column 2. That is also what column 2 shows, so
                    // the edges match at the seam.
                    const int sx = c.mirrorX[t] ? 2 - x : x, sy = c.mirrorY[t] ? 1 - y : y;
                    EXPECT_EQ(PixelTopDown(*tiled, ox + x, oy + y), RGB(1, sx, sy)) << "tile " << t;
                }
            }
        }
    }
    EXPECT_EQ(tile.CreateTiledCopy(0, 2, false, false), nullptr);
    // The result would be 300000 x 200000 pixels, a count of 6 * 10^10 that does not even fit in
    // 32 bits; the copy has to be refused.
    EXPECT_EQ(tile.CreateTiledCopy(100000, 100000, false, false), nullptr);
}

TEST(DerivedImages, MirroringTwiceRestoresThePixels) {
    CImage image = Marked(1, 5, 3);
    image.MirrorHorizontally();
    EXPECT_EQ(PixelTopDown(image, 0, 1), RGB(1, 4, 1));
    // With an odd width the middle column maps to itself.
    EXPECT_EQ(PixelTopDown(image, 2, 1), RGB(1, 2, 1));
    image.MirrorHorizontally();
    EXPECT_EQ(PixelTopDown(image, 0, 1), RGB(1, 0, 1));
}

// The red of pixel (x, y), y counted from the bottom line.
int RedAt(const CImage& image, int x, int y) {
    COLORREF colour = 0;
    return image.GetPixelColor(x, y, colour) ? GetRValue(colour) : -1;
}

TEST(DerivedImages, EffectsThroughTheImage) {
    // Red equals the column number, so the red found at column 150 after the transform tells where
    // its colour came from: 125.
    CImage image = Painted(201, 1, [](int x, int) { return RGB(x, 0, 0); });
    ASSERT_TRUE(image.CircleTransform(0, 100, 100));
    EXPECT_EQ(RedAt(image, 150, 0), 125);
    CImage bright = Painted(3, 1, [](int x, int) { return RGB(x * 120, 0, 250); });
    ASSERT_TRUE(bright.AdjustBrightnessContrast(10, 0));
    // Each channel rises by 10, and blue, at 250, stops at 255 instead of wrapping round to 4.
    EXPECT_EQ(PixelTopDown(bright, 1, 0), RGB(130, 10, 255));
    // The black dot is at top-down row 6 of 12, which is row 11 - 6 = 5 for RedAt. After the
    // filter black is also found one column right and one row up, at (6, 6), while (5, 4) just
    // below the dot stays white.
    CImage dot = Painted(12, 12, [](int x, int y) { return x == 5 && y == 6 ? RGB(0, 0, 0) : RGB(255, 255, 255); });
    const int two = 2, other = 7;
    ASSERT_TRUE(dot.ApplyFilter(&two));
    EXPECT_EQ(RedAt(dot, 6, 6), 0); // storage row 5 is top-down row 6
    EXPECT_EQ(RedAt(dot, 5, 4), 255);
    // A filter number with no effect here and a null pointer both count as success, unlike an edge
    // filter of 0 or any of the calls on an empty image below.
    EXPECT_TRUE(dot.ApplyFilter(&other));
    EXPECT_TRUE(dot.ApplyFilter(nullptr));
    EXPECT_FALSE(dot.ApplyEdgeFilter(0));
    CImage empty;
    EXPECT_FALSE(empty.CircleTransform(0, 0, 100));
    EXPECT_FALSE(empty.ApplyOutline());
}

TEST(DerivedImages, RgbContainer) {
    const CImage image = Marked(9, 10, 4);
    const CImageRGBContainer container(image);
    EXPECT_EQ(container.GetWidth(), 10);
    BYTE r = 0, g = 0, b = 0;
    container.GetPixel(20, -3, r, g, b); // clamped to (9, 0), the bottom line
    EXPECT_EQ(RGB(r, g, b), RGB(9, 9, 3));
    // The braces matter: with parentheses around CImage() the line would declare a function
    // instead of an object.
    const CImageRGBContainer missing{CImage()}; // a picture that did not load
    EXPECT_EQ(missing.GetWidth(), 0);
    // Preset to a value other than black, so the check proves that GetPixel writes zeros when
    // there is no picture.
    r = g = b = 7;
    missing.GetPixel(0, 0, r, g, b);
    EXPECT_EQ(RGB(r, g, b), RGB(0, 0, 0));
}

TEST(ColourSampling, RelativePoints) {
    // 10 x 10: red = column, green = row counted from the bottom.
    const CImage picture = Painted(10, 10, [](int x, int y) { return RGB(x * 10, (9 - y) * 10, 0); });
    EXPECT_EQ(GetImagePixelAtRelativePoint(picture, 0, 1), RGB(0, 0, 0) | RGB(0, 0, 0)); // bottom-left: (0, 0)
    // The vertical position runs from the top, the row from the bottom: column 0.35 * 10 gives 3,
    // row (1 - 0.75) * 10 = 2.5 gives 2, so red is 30 and green 20.
    EXPECT_EQ(GetImagePixelAtRelativePoint(picture, 0.35, 0.75), RGB(30, 20, 0));
    // Clamping to row 9 would give green 90, so black shows that the point counts as outside.
    EXPECT_EQ(GetImagePixelAtRelativePoint(picture, 0, 0), RGB(0, 0, 0)); // row 10: outside, black
    EXPECT_EQ(GetImagePixelAtRelativePoint(picture, 0.95, 0.95), RGB(90, 0, 0));
}

TEST(ZoomMapping, CornersAndCentre) {
    CZoomMapping m;
    // The corners may come in any order: (0.75, 0.5) and (0.25, 0.25) give the smaller coordinates
    // as origin and positive sizes of 0.5 and 0.25. The centre is the origin plus half of each
    // size, here 0.25 + 0.125 = 0.375 vertically.
    m.SetFromCorners(0.75, 0.5, 0.25, 0.25);
    EXPECT_DOUBLE_EQ(m.x, 0.25);
    EXPECT_DOUBLE_EQ(m.width, 0.5);
    EXPECT_DOUBLE_EQ(m.y, 0.25);
    EXPECT_DOUBLE_EQ(m.height, 0.25);
    double cx = 0, cy = 0;
    m.GetCentre(cx, cy);
    EXPECT_DOUBLE_EQ(cx, 0.5);
    EXPECT_DOUBLE_EQ(cy, 0.375);
}

} // namespace
