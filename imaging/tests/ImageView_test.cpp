/*
 * Checks how CImageView draws a picture into a window and how COlePicture loads, measures and
 * renders one. FakeWindow stands in for the real window: it offers a canvas whose pixels can be
 * read and counts the calls the view makes. The painting tests set a zoom or fit mode, call Paint
 * and compare the draw rectangle, scroll sizes and single pixels with values worked out by hand.
 * Quarters gives each corner its own colour, so shifts and flips show.
 */
#include "imaging/ImageView.h"
#include "imaging/OlePicture.h"
#include "imaging/tests/PictureFixtures.h"
#include "platform/Resources.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

namespace {

using namespace imaging_test;

constexpr COLORREF kGreen = RGB(0, 255, 0), kYellow = RGB(255, 255, 0);

class FakeWindow : public IImageViewWindow {
public:
    FakeWindow(int width, int height) : canvas(width, height) {}
    CPoint GetScrollPosition() const override { return scroll; }
    CRect GetClientRect() const override { return CRect(0, 0, canvas.Width(), canvas.Height()); }
    // Hands out the canvas's own context at each call; comparing taken with released shows whether
    // the view gave it back.
    CDC* GetDC() override {
        ++taken;
        return &canvas.dc;
    }
    void ReleaseDC(CDC*) override { ++released; }
    void SetScrollSizes(int, const CSize& total) override { scrollSizes = total; }
    void Invalidate(bool erase) override {
        ++invalidated;
        erased = erase;
    }

    TestCanvas canvas;
    CPoint scroll;
    // Starts at -1 because (0, 0) is a real value that the view sets in fit mode.
    CSize scrollSizes{-1, -1};
    int taken = 0, released = 0, invalidated = 0;
    bool erased = false;
};

// A view that shows its resampled copy to the tests.
class InspectedView : public CImageView {
public:
    using CImageView::CImageView;
    const CBitmap* Cached() const { return m_cachedBitmap.get(); }
    CSize CachedSize() const { return CSize(m_cachedWidth, m_cachedHeight); }
};

// Quarters: red top-left, blue top-right, green bottom-left, yellow bottom-right.
CImage Quarters(int width, int height) {
    return Painted(width, height, [=](int x, int y) {
        // With odd sizes the middle column and row belong to the right and bottom quarters.
        const bool right = x >= width / 2, bottom = y >= height / 2;
        return bottom ? (right ? kYellow : kGreen) : (right ? kBlue : kRed);
    });
}

TEST(ImageView, ZoomZeroFitsTheWholePicture) {
    FakeWindow window(500, 300);
    bool ok = false;
    CImageView view(&window, Solid(1000, 1000, kRed), &ok);
    ASSERT_TRUE(ok);
    // Zoom 0 picks the smaller of the two ratios, 500 / 1000 and 300 / 1000, thus 30 %.
    view.SetZoomPercent(0, true, false);
    EXPECT_EQ(window.invalidated, 1);
    EXPECT_FALSE(window.erased);
    EXPECT_EQ(view.GetZoomPercent(), 30);
    CImageView empty(&window, CImage(), &ok);
    empty.SetZoomPercent(0, false, false);
    EXPECT_EQ(empty.GetZoomPercent(), 0); // nothing to divide by
}

TEST(ImageView, FitToWindowTakesTheZoomOfTheLastDrawing) {
    FakeWindow window(500, 300);
    bool ok = false;
    CImageView view(&window, Solid(1000, 10, kRed), &ok);
    view.SetDrawRect(CRect(10, 0, 260, 3)); // last drawn 250 pixels wide
    // 250 of 1000 pixels is 25 %. Fitting the 500 pixel window would give 50 %, so the result has
    // to stem from the drawn rectangle.
    view.SetFitToWindow(true, true);
    EXPECT_TRUE(view.IsFitToWindow());
    EXPECT_EQ(view.GetZoomPercent(), 25);
    EXPECT_EQ(window.scrollSizes, CSize(0, 0));
    EXPECT_TRUE(window.erased);
    // Leaving fit mode sets 100 % rather than keeping the 25 %.
    view.SetFitToWindow(false, false);
    EXPECT_EQ(view.GetZoomPercent(), 100);
    view.SetFitToWindow(true, false);
    view.SetZoomPercent(40, false, false);
    EXPECT_FALSE(view.IsFitToWindow());
}

TEST(ImageView, ReducedCopyIsReusedWithinOnePixel) {
    FakeWindow window(200, 200);
    bool ok = false;
    InspectedView view(&window, Quarters(100, 100), &ok);
    view.SetZoomPercent(50, false, false);
    ASSERT_TRUE(view.Paint(nullptr, true, nullptr));
    const CBitmap* first = view.Cached();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(view.CachedSize(), CSize(50, 50));
    // Centred in the window: (200 - 50) / 2 = 75 on both axes.
    EXPECT_EQ(view.GetDrawRect(), CRect(75, 75, 125, 125));
    EXPECT_EQ(window.canvas.At(80, 80), kRed);
    EXPECT_EQ(window.canvas.At(120, 120), kYellow);
    EXPECT_EQ(window.canvas.At(74, 80), kWhite);
    EXPECT_EQ(window.scrollSizes, CSize(50, 50));
    // With true as its second argument Paint gives the window's context back itself.
    EXPECT_EQ(window.taken, window.released);

    struct Step {
        int zoom;
        bool remade;
        CSize size;
    };
    // The wanted size is compared with the size of the copy, not with the last zoom: 51 and 49 are
    // each one pixel from 50 and reuse it, although they are two apart. 52 is two away and makes a
    // new copy, and from there 50 is again two away.
    for (const Step& s : {Step{51, false, {50, 50}}, Step{49, false, {50, 50}}, Step{52, true, {52, 52}},
                          Step{52, false, {52, 52}}, Step{50, true, {50, 50}}}) {
        const CBitmap* before = view.Cached();
        view.SetZoomPercent(s.zoom, false, false);
        ASSERT_TRUE(view.Paint(nullptr, true, nullptr));
        EXPECT_EQ(view.Cached() != before, s.remade) << s.zoom;
        EXPECT_EQ(view.CachedSize(), s.size) << s.zoom;
    }
}

TEST(ImageView, EnlargementsPaintDirectly) {
    FakeWindow window(100, 100);
    bool ok = false;
    InspectedView view(&window, Quarters(100, 50), &ok);
    window.scroll = CPoint(30, 0);
    // 200 % gives 200 x 100, wider than the window but just as high, so the scroll position shifts
    // the picture by 30 pixels in x only.
    view.SetZoomPercent(200, false, false);
    CDC* handedOut = nullptr;
    // With false as second argument the context is not released but comes back through handedOut,
    // still to be released by the caller.
    ASSERT_TRUE(view.Paint(nullptr, false, &handedOut));
    EXPECT_EQ(handedOut, &window.canvas.dc);
    EXPECT_EQ(window.released, 0);
    EXPECT_EQ(view.Cached(), nullptr);
    EXPECT_EQ(window.scrollSizes, CSize(200, 100));
    // Wider than the window: drawn at the scroll position, so the picture's middle (200 % of x 50) is at 70.
    EXPECT_EQ(window.canvas.At(5, 10), kRed);   // picture x 35
    EXPECT_EQ(window.canvas.At(69, 0), kRed);   // picture x 99
    EXPECT_EQ(window.canvas.At(70, 0), kBlue);  // picture x 100
    EXPECT_EQ(window.canvas.At(75, 10), kBlue); // picture x 105
    // The lower quarters begin at picture row 25, which 200 % puts at row 50.
    EXPECT_EQ(window.canvas.At(75, 49), kBlue);
    EXPECT_EQ(window.canvas.At(75, 50), kYellow);
    EXPECT_EQ(window.canvas.At(75, 60), kYellow);
}

TEST(ImageView, FitModeInALargerWindowDrawsFittedAndCentred) {
    FakeWindow window(400, 400);
    bool ok = false;
    CImageView view(&window, Quarters(100, 50), &ok);
    view.SetFitToWindow(true, false);
    ASSERT_TRUE(view.Paint(nullptr, true, nullptr));
    // The smaller of 400 / 100 and 400 / 50 is 4, so 400 %. The height becomes 200 and starts at
    // (400 - 200) / 2 = 100.
    EXPECT_EQ(view.GetZoomPercent(), 400);
    EXPECT_EQ(view.GetDrawRect(), CRect(0, 100, 400, 300));
    EXPECT_EQ(window.canvas.At(10, 110), kRed);
    EXPECT_EQ(window.canvas.At(390, 290), kYellow);
    EXPECT_EQ(window.canvas.At(10, 90), kWhite);
}

TEST(ImageView, NothingToPaint) {
    FakeWindow window(100, 100);
    bool ok = false;
    CImageView empty(&window, CImage(), &ok);
    EXPECT_FALSE(empty.Paint(nullptr, true, nullptr));
    CImageView windowless(nullptr, Solid(10, 10, kRed), &ok);
    EXPECT_FALSE(windowless.Paint(nullptr, true, nullptr));
    CImageView tiny(&window, Solid(10, 10, kRed), &ok);
    tiny.SetZoomPercent(1, false, false); // nothing left to show
    EXPECT_FALSE(tiny.Paint(nullptr, true, nullptr));
    // Must hold after refused paints too: no context may stay taken.
    EXPECT_EQ(window.taken, window.released);
}

std::vector<BYTE> PngOf(const CImage& image) {
    TempFolder folder;
    CImage copy(image);
    EXPECT_TRUE(copy.SaveAs(folder / "p.png"));
    return ReadBytes(folder / "p.png");
}

TEST(OlePicture, SizesInHimetricAndPixels) {
    COlePicture picture;
    picture.Release();
    // Set to -1 so that the zeros below have to come from the call.
    int w = -1, h = -1;
    picture.GetHimetricSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(picture.GetSizeInPixels(nullptr), CSize(0, 0));
    TestCanvas canvas(20, 20);
    EXPECT_FALSE(picture.Render(&canvas.dc, CRect(0, 0, 20, 20), nullptr));
    EXPECT_EQ(canvas.Count(kWhite), 400);

    ASSERT_TRUE(picture.LoadFromMemory(PngOf(Solid(300, 200, kRed))));
    picture.GetHimetricSize(w, h);
    // HIMETRIC counts hundredths of a millimetre, 2540 to the inch. At 96 dots per inch 300 pixels
    // are 300 * 2540 / 96 = 7937.5, rounded to 7938, and 200 pixels are 5291.67, rounded to 5292.
    EXPECT_EQ(w, 7938);
    EXPECT_EQ(h, 5292);
    EXPECT_EQ(picture.GetSizeInPixels(nullptr), CSize(300, 200));
    EXPECT_EQ(picture.GetSizeInPixels(&canvas.dc), CSize(300, 200));
    // A second load replaces the first; a failing one leaves nothing.
    ASSERT_TRUE(picture.LoadFromMemory(PngOf(Solid(30, 20, kRed))));
    EXPECT_EQ(picture.GetSizeInPixels(nullptr), CSize(30, 20));
    EXPECT_FALSE(picture.LoadFromMemory(std::vector<BYTE>(50, 1)));
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.GetSizeInPixels(nullptr), CSize(0, 0));
}

TEST(OlePicture, RenderStretchesTheWholePicture) {
    COlePicture picture;
    ASSERT_TRUE(picture.LoadFromMemory(PngOf(Quarters(300, 200))));
    // One fifth of the source in each direction; a render that copied without scaling would show
    // nothing but red.
    TestCanvas canvas(60, 40);
    ASSERT_TRUE(picture.Render(&canvas.dc, CRect(0, 0, 60, 40), nullptr));
    EXPECT_EQ(canvas.At(1, 1), kRed);
    EXPECT_EQ(canvas.At(58, 1), kBlue);
    EXPECT_EQ(canvas.At(1, 38), kGreen);
    EXPECT_EQ(canvas.At(58, 38), kYellow);
}

TEST(OlePicture, FromFilesAndResources) {
    TempFolder folder;
    // The extension .dat names no picture format, so the loader has to go by the bytes.
    ASSERT_TRUE(WriteBytes(folder / "q.dat", PngOf(Quarters(8, 6))));
    COlePicture picture;
    EXPECT_TRUE(picture.LoadFromFile(folder / "q.dat"));
    EXPECT_EQ(picture.GetSizeInPixels(nullptr), CSize(8, 6));
    // A file that cannot be loaded still drops the picture held before.
    EXPECT_FALSE(picture.LoadFromFile(folder / "missing.png"));
    EXPECT_FALSE(picture.IsLoaded());

    const auto none = platform::InstallResourceLibrary(nullptr);
    EXPECT_FALSE(picture.LoadFromRcDataResource(500));
    std::string error;
    // The path is relative to the binary folder, so the test needs libImagingTestRes.so built into
    // the tests folder beside it.
    auto library =
        platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/../tests/libImagingTestRes.so", &error);
    // Has to come before the move below, which leaves library empty.
    ASSERT_NE(library, nullptr) << error;
    const auto installed = platform::InstallResourceLibrary(std::move(library));
    EXPECT_TRUE(picture.LoadFromRcDataResource(500));
    EXPECT_EQ(picture.GetSizeInPixels(nullptr), CSize(3, 2));
    // 501 is refused with the same library in place, so a library alone is not enough for success.
    EXPECT_FALSE(picture.LoadFromRcDataResource(501));
}

} // namespace
