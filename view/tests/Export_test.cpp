/*
 * Renders loom designs to bitmaps and images and checks size, sampled pixels, progress steps and
 * error texts. Supersampled pictures are drawn larger and scaled down to the wanted size, while
 * CreateBitmapForImage takes its size and options from a request. Most cases use MakeLoom, whose
 * beads take palette colours in order, so the expected colour at a point follows from the cell it
 * falls in.
 */
#include "view/ExportRenderer.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include "imaging/Image.h"
#include "imaging/Resample.h"

#include <gtest/gtest.h>

namespace {

using namespace view_test;

class ExportTest : public design_test::WithStore {};

TEST_F(ExportTest, SupersampledRenderComesBackAtTheWantedSize) {
    // Ten by seven beads at 85 % of their cells: rendered at 4000 x 2800, a bead edge falls inside an output pixel.
    CPattern design = MakeLoom(10, 7, 100, 0.85);
    std::unique_ptr<CBitmap> bitmap;
    // Factors 6 and 5 would give widths of 6000 and 5000, so the render settles on factor 4.
    ASSERT_TRUE(CreateScaledPatternBitmap(nullptr, design, CSize(1000, 700), 6, bitmap, kDesignBackColor, nullptr,
                                          nullptr, nullptr, false, 0));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(CSize(1000, 700), GetBitmapSize(bitmap.get()));
    EXPECT_EQ(kPaletteColors[0], PixelAt(*bitmap, 50, 50));
    EXPECT_EQ(kPaletteColors[1], PixelAt(*bitmap, 150, 50));
    // A bead covers 85 of its cell's 100 pixels, which leaves 7.5 on each side. The first gap
    // therefore runs from 92.5 to 107.5, and x = 100 is its middle.
    EXPECT_EQ(kBack, PixelAt(*bitmap, 100, 50));
    // Edges at 7.5 pixels: the pixel is half bead, half background.
    const COLORREF edge = PixelAt(*bitmap, 7, 50);
    // Without supersampling a pixel would be wholly one colour or the other; a blend shows that
    // the large render was averaged down.
    EXPECT_NE(kBack, edge);
    EXPECT_NE(kPaletteColors[0], edge);

    // Too wide to supersample: rendered directly.
    CPattern strip = MakeLoom(50, 1, 100);
    // The same pointer is passed again, so the size check below also shows that the earlier 1000 x
    // 700 bitmap was replaced.
    ASSERT_TRUE(CreateScaledPatternBitmap(nullptr, strip, CSize(5000, 100), 6, bitmap, RGB(1, 2, 3), nullptr, nullptr,
                                          nullptr, false, 0));
    EXPECT_EQ(CSize(5000, 100), GetBitmapSize(bitmap.get()));
    EXPECT_EQ(kPaletteColors[0], PixelAt(*bitmap, 50, 50));
}

TEST_F(ExportTest, ClipboardPictureFallsBackFromFactorSixToFourToTwo) {
    struct Case {
        int succeedsAt; // 0: never
        std::vector<int> tried;
        bool made;
    } cases[] = {{6, {6}, true}, {4, {6, 4}, true}, {2, {6, 4, 2}, true}, {0, {6, 4, 2}, false}};
    for (const Case& c : cases) {
        std::vector<int> tried;
        // The callback stands in for the renderer: it notes each factor asked for and succeeds at
        // one only. A false return makes the search go on to the next lower factor, and success
        // ends it.
        std::unique_ptr<CImage> image = TrySupersamplingFactors([&](int factor, std::unique_ptr<CBitmap>& bitmap) {
            tried.push_back(factor);
            if (factor != c.succeedsAt) {
                return false;
            }
            // The odd little size identifies this bitmap in the image that comes back.
            bitmap = CreateScreenBitmap(8, 6);
            return bitmap != nullptr;
        });
        EXPECT_EQ(c.tried, tried) << c.succeedsAt;
        ASSERT_EQ(c.made, image != nullptr);
        if (image) {
            EXPECT_EQ(8, image->GetWidth());
            EXPECT_EQ(6, image->GetHeight());
        }
    }
    // The real thing: a picture of the wanted size.
    CPattern design = MakeLoom(4, 3, 100);
    std::unique_ptr<CImage> picture =
        CreatePatternGoodImageWithNecessaryGrid(design, CSize(400, 300), kDesignBackColor, nullptr, false);
    ASSERT_TRUE(picture);
    EXPECT_EQ(400, picture->GetWidth());
    EXPECT_EQ(300, picture->GetHeight());
}

TEST_F(ExportTest, ProgressStepsByRowsOfLargeDesigns) {
    struct Case {
        int columns, rows;
        bool asked;
        int begun, range, steps;
    } cases[] = {
        {50, 50, true, 1, 50, 50}, // 2500 beads: one step per row of 50 records
        {50, 40, true, 0, -1, 0},  // 2000 beads: no bar
        {50, 50, false, 0, -1, 0}, // not asked for
    };
    // The recorder is not handed to the renderer; it only has to be alive during the call. A range
    // of -1 is what it holds when no bar was begun.
    for (const Case& c : cases) {
        RecordingProgress progress;
        CPattern design = MakeLoom(c.columns, c.rows, 4);
        CBitmap bitmap;
        CRenderRequest request;
        request.m_width = c.columns * 4;
        request.m_height = c.rows * 4;
        request.m_bProgress = c.asked ? 1 : 0;
        ASSERT_TRUE(CreateBitmapForImage(nullptr, bitmap, design, request, 0, nullptr));
        EXPECT_EQ(c.begun, progress.begun) << c.columns << " x " << c.rows;
        // Every bar begun must also be ended, and none ended that was not begun.
        EXPECT_EQ(c.begun, progress.ended);
        EXPECT_EQ(c.range, progress.range);
        EXPECT_EQ(c.steps, progress.steps);
    }
}

TEST_F(ExportTest, FailuresGoToTheErrorSink) {
    CPattern design = MakeLoom(4, 3, 100);
    struct Case {
        int width, height;
        const char* text;
    } cases[] = {
        {40000, 10, "CreateBitmapForImage: error CreateCompatibleBitmap( pDC, 40 000, 10)"},
        {0, 300, "CreateBitmapForImage: error CreateCompatibleBitmap( pDC, 0, 300)"},
        {-5, 300, "CreateBitmapForImage: error CreateCompatibleBitmap( pDC, -5, 300)"},
    };
    // One case is too wide, one is zero and one is negative; all three fail at creating the
    // bitmap. The sink's text groups thousands with a space, hence "40 000".
    for (const Case& c : cases) {
        CImageExportParam errors;
        CBitmap bitmap;
        CRenderRequest request;
        request.m_width = c.width;
        request.m_height = c.height;
        request.m_pErrors = &errors;
        EXPECT_FALSE(CreateBitmapForImage(nullptr, bitmap, design, request, 0, nullptr));
        EXPECT_EQ(CString(c.text), errors.GetErrorText());
        // Without a sink the failure is silent.
        request.m_pErrors = nullptr;
        // The return value still reports the failure, so callers that pass no sink must check it.
        EXPECT_FALSE(CreateBitmapForImage(nullptr, bitmap, design, request, 0, nullptr));
    }
}

TEST_F(ExportTest, BackgroundAndBeadSize) {
    CPattern design = MakeLoom(4, 3, 100, 0.5);
    CBitmap bitmap;
    CRenderRequest request;
    request.m_width = 800;
    request.m_height = 600;
    request.m_backColor = RGB(9, 9, 9);
    CSize beadSize;
    ASSERT_TRUE(CreateBitmapForImage(nullptr, bitmap, design, request, 0, &beadSize));
    // Cells are 800 / 4 = 200 by 600 / 3 = 200 pixels, and a bead fills half of each side: 100 x
    // 100. The first bead covers 50 to 150, so (100, 100) is its centre and (0, 0) lies outside
    // it.
    EXPECT_EQ(CSize(100, 100), beadSize);
    EXPECT_EQ(RGB(9, 9, 9), PixelAt(bitmap, 0, 0)); // the request's colour, under the beads too
    EXPECT_EQ(kPaletteColors[0], PixelAt(bitmap, 100, 100));
}

} // namespace
