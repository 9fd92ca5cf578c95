/*
 * Checks how a view picks, restores and fits its zoom, using an image view over a plain bitmap for
 * most tests. The start zoom depends on the share of the picture that the window shows, and a
 * restore mode decides whether that zoom, the old one or a fit is applied. The last test renders
 * real pod designs and follows each bead from the pattern through the placed picture to its window
 * rectangle.
 */
#include "view/PlainPatternImageView.h"
#include "view/TabViewCore.h"
#include "view/PatternImageOverlay.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include "design/PatternKind.h"

#include "platform/dc/DC.h"

#include <gtest/gtest.h>

namespace {

// A view core whose image view is a headless one over a bitmap of the given size.
struct ViewWithImage {
    // The window is declared before the core, which takes its address, so it is built first and
    // destroyed last. The bitmap has to be created before the image view is given it.
    ViewWithImage(int windowWidth, int windowHeight, int imageWidth, int imageHeight)
        : window(windowWidth, windowHeight), core(&window) {
        CScreenDC screen;
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&screen, imageWidth, imageHeight));
        core.m_pPatternImage = std::make_unique<CPlainPatternImageView>(&window, &bitmap, false);
    }
    RecordingWindow window;
    CTabViewCore core;
    CBitmap bitmap;
};

TEST(Zoom, StartZoomByHowMuchOfThePictureTheWindowShows) {
    // The smaller of the two shares decides, for a picture of 1000 x 800. From 75% on the zoom is
    // 100, from 30% on it is 50, and below that 25. So 749 x 800 gets 50 despite its full height,
    // and 299 x 900 gets 25. A window larger than the picture both ways gives 0, but an exact
    // match gives 100.
    struct Case {
        int windowWidth, windowHeight, zoom;
    } cases[] = {
        {1200, 900, 0}, {900, 700, 100}, {1000, 800, 100}, {750, 600, 100}, {749, 800, 50},
        {500, 400, 50}, {300, 240, 50},  {299, 900, 25},   {250, 200, 25},
    };
    for (const Case& c : cases) {
        ViewWithImage v(c.windowWidth, c.windowHeight, 1000, 800);
        EXPECT_EQ(c.zoom, v.core.ComputeStartZoom(*v.core.m_pPatternImage)) << c.windowWidth << " x " << c.windowHeight;
    }
}

TEST(Zoom, ClampZoomComparesUnsigned) {
    // The comparison is unsigned, so -1 goes to the upper limit and not to 5.
    const std::pair<int, int> cases[] = {{4, 5}, {5, 5}, {100, 100}, {3000, 3000}, {4000, 3000}, {-1, 3000}, {0, 5}};
    for (auto [in, out] : cases) {
        EXPECT_EQ(out, ClampZoom(in)) << in;
    }
}

TEST(Zoom, RestoreModes) {
    // Fit is used up by one restore and the mode falls back to start, while keep stays set. In the
    // last case the old 300 is ignored: a 500 x 400 window shows half of the picture, which gives
    // 50.
    struct Case {
        const char* name;
        bool fittedBefore;
        int zoomBefore;
        int modeSet;
        int expectZoom; // 0: fitted
        int modeAfter;
    } cases[] = {
        {"fit", false, 200, CTabViewCore::kZoomFit, 0, CTabViewCore::kZoomStart},
        {"keep 4 shows 5", false, 4, CTabViewCore::kZoomKeep, 5, CTabViewCore::kZoomKeep},
        {"keep 4000 shows 3000", false, 4000, CTabViewCore::kZoomKeep, 3000, CTabViewCore::kZoomKeep},
        {"keep 150", false, 150, CTabViewCore::kZoomKeep, 150, CTabViewCore::kZoomKeep},
        {"keep while fitted acts as fit", true, 100, CTabViewCore::kZoomKeep, 0, CTabViewCore::kZoomStart},
        {"start", false, 300, CTabViewCore::kZoomStart, 50, CTabViewCore::kZoomStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewWithImage v(500, 400, 1000, 800);
        IPatternImageView& image = *v.core.m_pPatternImage;
        // The stored zoom as the image view holds it, unclamped, as a design file may carry it.
        static_cast<CPlainPatternImageView&>(image).SetZoomPercent(c.zoomBefore, false, false);
        image.SetFitToWindow(c.fittedBefore, false);
        // A rectangle left from an earlier placement; the restore has to empty it, or the picture
        // would keep a position that belongs to the old zoom.
        image.SetDrawRect(CRect(-40, -30, 960, 770));
        // The image's zoom and fit state are set before this call because keep depends on them:
        // with a fitted image it acts as fit.
        v.core.SetZoomRestoreMode(c.modeSet);
        v.core.RestoreZoom(true);
        if (c.expectZoom == 0) {
            EXPECT_TRUE(image.IsFitToWindow());
        } else {
            EXPECT_FALSE(image.IsFitToWindow());
            EXPECT_EQ(c.expectZoom, image.GetZoomPercent());
        }
        EXPECT_EQ(c.modeAfter, v.core.m_zoomRestoreMode);
        EXPECT_TRUE(image.GetDrawRect().IsRectEmpty());
    }
}

TEST(Zoom, KeepWithoutImageViewActsAsFit) {
    RecordingWindow window;
    CTabViewCore core(&window);
    // With no image view there is no zoom to keep, so the mode is changed as it is set and not
    // later at the restore.
    core.SetZoomRestoreMode(CTabViewCore::kZoomKeep);
    EXPECT_EQ(CTabViewCore::kZoomFit, core.m_zoomRestoreMode);
}

TEST(Zoom, FittedZoomIsWhatShowsTheWholePicture) {
    ViewWithImage v(500, 300, 1000, 800);
    // The width alone would allow 500 / 1000 = 50%; the height is the tighter side, and its 37.5
    // is rounded up.
    v.core.m_pPatternImage->SetFitToWindow(true, false);
    EXPECT_EQ(38, v.core.m_pPatternImage->GetZoomPercent()); // 300 / 800 = 37.5 %
}

// Pods of a few sizes, fitted into windows tall, wide and of odd sizes: every bead, the last row's too, lies
// inside the window, whatever the bead shape draws beyond its cell's middle.
class FittedPod : public design_test::WithStore {};

TEST_F(FittedPod, EveryBeadInsideTheWindow) {
    const CSize windows[] = {{1035, 884}, {1385, 963}, {1600, 400}, {300, 900}, {777, 333}, {101, 97}};
    // Four ring counts, two effects and six windows make 48 renders, so the trace names the
    // combination that fails.
    for (const int rings : {2, 3, 4, 7}) {
        for (const int effect : {1, 13}) {
            for (const CSize& size : windows) {
                SCOPED_TRACE(::testing::Message() << rings << " rings, effect " << effect << ", window " << size.cx
                                                  << " x " << size.cy);
                RecordingWindow window(size.cx, size.cy);
                CTabViewCore view(&window);
                CDesignParams params;
                params.m_kind = KIND_POD;
                params.m_ringCount = rings;
                params.m_beadWidth = params.m_beadHeight = 0.1;
                CColorSet palette;
                // The palette is filled before the pattern is created because the fill refers to
                // its colours by index.
                view_test::FillPalette(palette);
                CFillSpec fill;
                fill.m_colorIndex = 3;
                fill.m_effect = effect;
                ASSERT_TRUE(view.m_pattern.CreateFromParams(params, palette, fill));
                view.m_pattern.m_renderPixelBudget = 400 * 400;
                view.m_pattern.m_withoutOriginal = 1;
                ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
                // Asks for a fit, so the percentage of 0 is not a real zoom. The assertion below
                // makes sure the fit took hold before any bead is measured.
                view.OnNewScaleRequest(true, 0);
                IPatternImageView* image = view.GetPatternImageView();
                ASSERT_TRUE(image->IsFitToWindow());
                // Bead rectangles are worked out from the rectangle the picture is placed in, so
                // this is the fitted placement and not the rendered size.
                const CRect drawRect = image->PlaceDrawRect(CPoint(0, 0));
                const CRect client = window.GetClientRect();
                const CPattern& pod = view.m_pattern;
                for (int bead = 0; bead < pod.GetPart(0).GetBeadCount(); ++bead) {
                    const CRect r = GetBeadWindowRect(pod, drawRect, 0, bead);
                    // Right and bottom edges are exclusive, so a bead may touch the client's edge
                    // and still lie inside.
                    EXPECT_TRUE(r.left >= client.left && r.top >= client.top && r.right <= client.right &&
                                r.bottom <= client.bottom)
                        << "bead " << bead << " at " << r.left << "," << r.top << "-" << r.right << "," << r.bottom;
                }
            }
        }
    }
}

} // namespace
