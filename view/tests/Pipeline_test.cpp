/*
 * Drives the view from a design to the picture on screen, against a window that records what it is
 * told instead of painting. A redraw renders the design into a buffer owned by the view, and the
 * image view shows that buffer's bitmap. The tests follow what has to survive from one render to
 * the next: zoom, scroll position, the buffer itself, and the last good picture when a design
 * cannot be rendered. They also check the notices sent to the window and the image view built
 * without a view.
 */
#include "view/DesignRenderer.h"
#include "view/PlainPatternImageView.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include "imaging/ImageView.h"

#include <gtest/gtest.h>

namespace {

using namespace view_test;

class PipelineTest : public design_test::WithStore {
protected:
    // The window is declared before the view because the view holds a pointer to it: it is built
    // first and destroyed last.
    RecordingWindow window{500, 400};
    CTabViewCore view{&window};
};

TEST_F(PipelineTest, FirstRenderIsFittedThenTheStartZoomFollows) {
    view.m_pattern = MakeLoom(10, 8, 100); // 1000 x 800 in a 500 x 400 window
    view.RedrawDesign(false, CString());
    ASSERT_TRUE(view.HasDesign());
    EXPECT_TRUE(view.GetPatternImageView()->IsFitToWindow());
    // The first render is shown fitted but leaves the start zoom pending, and the next redraw
    // applies it. At 50 percent the 1000 x 800 picture measures 500 x 400, the size of the window,
    // yet the view no longer counts as fitted.
    EXPECT_EQ(CTabViewCore::kZoomStart, view.m_zoomRestoreMode);
    view.RedrawDesign(false, CString());
    EXPECT_FALSE(view.GetPatternImageView()->IsFitToWindow());
    EXPECT_EQ(50, view.GetPatternImageView()->GetZoomPercent());
    view.RequestFitZoom();
    view.RedrawDesign(false, CString());
    EXPECT_TRUE(view.GetPatternImageView()->IsFitToWindow());
}

TEST_F(PipelineTest, RedrawKeepingTheViewKeepsZoomAndScroll) {
    view.m_pattern = MakeLoom(10, 8, 100);
    view.RedrawDesign(false, CString());
    view.GetPatternImageView()->SetZoomPercent(250, false, false);
    // The rectangle is 2500 x 2000, which is 250 percent of 1000 x 800, moved left by 300 and up
    // by 200. Zoom and scroll therefore agree before the redraw.
    view.GetPatternImageView()->SetDrawRect(CRect(-300, -200, 2200, 1800));
    window.invalidations.clear();
    // Recolouring the first bead proves that the picture was rendered anew and not just left
    // alone. Beads are 100 pixels wide, so pixel (50, 50), read below, is the middle of that bead.
    view.m_pattern.GetPart(0).m_beads[0].m_subCells[0].m_colorIndex = 4;
    view.RedrawDesign(true, CString());
    EXPECT_FALSE(view.GetPatternImageView()->IsFitToWindow());
    EXPECT_EQ(250, view.GetPatternImageView()->GetZoomPercent());
    EXPECT_EQ(CRect(-300, -200, 2200, 1800), view.GetPatternImageView()->GetDrawRect());
    ASSERT_FALSE(window.invalidations.empty());
    EXPECT_FALSE(window.invalidations.back().erase);
    EXPECT_EQ(kPaletteColors[4], PixelAt(*view.GetPatternImageView()->GetBitmap(), 50, 50));
    // A fitted picture stays fitted; an out-of-range zoom comes back clamped.
    view.GetPatternImageView()->SetFitToWindow(true, false);
    view.RerenderKeepingView();
    EXPECT_TRUE(view.GetPatternImageView()->IsFitToWindow());
    view.GetPatternImageView()->SetZoomPercent(9000, false, false);
    view.RedrawDesign(true, CString());
    EXPECT_EQ(3000, view.GetPatternImageView()->GetZoomPercent());
}

TEST_F(PipelineTest, RenderBufferOfTheSameSizeIsReusedWithTheSamePixels) {
    view.m_pattern = MakeLoom(10, 8, 20);
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    CPatternRenderDC* first = view.m_pRenderDC.get();
    // Another colour for every bead, then a render into the kept buffer.
    for (CBeadCell& bead : view.m_pattern.GetPart(0).m_beads)
        bead.m_subCells[0].m_colorIndex = (bead.m_subCells[0].m_colorIndex + 1) % kPaletteSize;
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    // The same buffer address and the image view pointing at its bitmap show that the second
    // render went into the kept buffer.
    EXPECT_EQ(view.m_pRenderDC.get(), first);
    EXPECT_EQ(view.GetPatternImageView()->GetBitmap(), &first->m_bitmap);

    // A second view renders the same design into a buffer of its own. Comparing every pixel shows
    // that nothing of the earlier colours is left in the reused one.
    CTabViewCore fresh(&window);
    fresh.m_pattern = view.m_pattern;
    ASSERT_TRUE(fresh.RenderPattern(nullptr, false, CString()));
    // The size is copied because the buffer behind the first pointer is replaced further down,
    // after which that pointer must not be followed.
    const CSize size = first->GetSize();
    ASSERT_EQ(size, fresh.m_pRenderDC->GetSize());
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            ASSERT_EQ(PixelAt(first->m_bitmap, x, y), PixelAt(fresh.m_pRenderDC->m_bitmap, x, y)) << x << "," << y;

    // Another size gets a new buffer; a design that cannot render keeps the picture and the buffer.
    view.m_pattern = MakeLoom(12, 8, 20);
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    CPatternRenderDC* second = view.m_pRenderDC.get();
    EXPECT_NE(second->GetSize(), size);
    view.m_pattern = CPattern();
    EXPECT_FALSE(view.RenderPattern(nullptr, false, CString()));
    EXPECT_EQ(view.m_pRenderDC.get(), second);
}

TEST_F(PipelineTest, NavigationNoticeAndColourCounts) {
    view.m_pattern = MakeLoom(4, 3, 100);
    ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
    // The 12 beads take the palette colours in turn and start over after six, so the first colour
    // is counted twice.
    EXPECT_EQ(2u, view.m_pattern.GetPart(0).m_palette.GetColor(0)->m_count); // beads 0 and 6

    // The paint that follows takes the notice, once, when the navigation window is open.
    EXPECT_FALSE(view.GetPatternImageView()->TakeAfterDrawNotice());
    window.navigation = true;
    window.curPart = 7; // no such part: part 0
    // The flag asks for the notice, and the window now reports its navigation open. The render
    // before this had neither, so it left no notice to take.
    ASSERT_TRUE(view.RenderPattern(nullptr, true, CString()));
    EXPECT_TRUE(view.GetPatternImageView()->TakeAfterDrawNotice());
    EXPECT_FALSE(view.GetPatternImageView()->TakeAfterDrawNotice());
    EXPECT_TRUE(window.invalidations.back().whole); // a fitted render repaints the whole view
    EXPECT_TRUE(window.invalidations.back().erase);
    view.UpdatePaletteCounts(true);
    ASSERT_EQ(1u, window.paletteUpdates.size());
    EXPECT_EQ(std::make_pair(true, 0), window.paletteUpdates[0]);
}

TEST_F(PipelineTest, ImageViewForAnotherWindow) {
    CPattern other = MakeLoom(4, 3, 100);
    std::unique_ptr<CImageView> shown;
    ASSERT_TRUE(CreatePatternImageView(nullptr, shown, nullptr, other));
    ASSERT_TRUE(shown);
    EXPECT_EQ(400, shown->GetWidth());
    EXPECT_EQ(300, shown->GetHeight());
    EXPECT_FALSE(shown->IsFitToWindow());
    // The pointer is remembered to show that a failed call leaves the caller's image view in
    // place: a design with a width of 0 cannot be rendered, and the old view must still be there.
    CImageView* before = shown.get();
    other.m_physicalWidth = 0;
    EXPECT_FALSE(CreatePatternImageView(nullptr, shown, nullptr, other));
    EXPECT_EQ(before, shown.get());
}

} // namespace
