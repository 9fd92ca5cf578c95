/*
 * Checks that repainting a few beads of an already rendered design changes just the pixels it
 * should. The fixture renders a small loom, fixes its zoom and drawing rectangle, and clears the
 * modified flag and the recorded invalidations. The usual path from there is to copy the pixels,
 * edit the pattern, call one of the view's repaint methods, and compare the box or number of
 * changed pixels with the beads' rectangles. Two tests build views of their own: one has no
 * picture, the other shows a bitmap rendered by another view.
 */
#include "view/PlainPatternImageView.h"
#include "view/TabViewCore.h"
#include "view/tests/RenderTestSupport.h"
#include "view/tests/ViewTestWindow.h"

#include "platform/dc/Surface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace view_test;

// Bead r x 4 + c is 80 pixels wide, centred in its 100-pixel cell, so it covers 100c + 10 to 100c
// + 90 across and 100r + 10 to 100r + 90 down. Bead 5 (row 1, column 1) is (110, 110, 190, 190);
// the rectangles the tests expect all follow from this.
class RepaintTest : public design_test::WithStore {
protected:
    // The 4 x 3 loom at 80 % of its 100-pixel cells, rendered and shown at 100 % from the window's origin.
    void SetUp() override {
        WithStore::SetUp();
        view.m_pattern = MakeLoom(4, 3, 100, 0.8);
        ASSERT_TRUE(view.RenderPattern(nullptr, false, CString()));
        view.GetPatternImageView()->SetZoomPercent(100, false, false);
        view.GetPatternImageView()->SetDrawRect(CRect(0, 0, 400, 300));
        // Cleared last, so that a modified flag or an invalidation seen by a test comes from the
        // test's own calls and not from the setup above.
        view.m_pattern.SetModified(false);
        window.invalidations.clear();
    }
    CBitmap& Bitmap() { return *view.GetPatternImageView()->GetBitmap(); }
    // A snapshot by value, with pixel (x, y) at y x width + x, so later repaints into the same
    // bitmap do not alter it.
    std::vector<uint32_t> Pixels() {
        const platform::Surface* s = Bitmap().GetSurface();
        std::vector<uint32_t> pixels(static_cast<size_t>(s->Width()) * s->Height());
        for (int y = 0; y < s->Height(); ++y)
            std::memcpy(&pixels[static_cast<size_t>(y) * s->Width()], s->Row(y), sizeof(uint32_t) * s->Width());
        return pixels;
    }
    // The box of the pixels that differ from `before`; empty when none.
    CRect ChangedBox(const std::vector<uint32_t>& before) {
        const std::vector<uint32_t> after = Pixels();
        CRect box;
        bool any = false;
        // The bounds are those of the 400 x 300 render, so `before` must be a snapshot of that
        // size. Right and bottom are exclusive: a single changed pixel (5, 7) gives (5, 7, 6, 8).
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x)
                if (before[y * 400 + x] != after[y * 400 + x]) {
                    const CRect p(x, y, x + 1, y + 1);
                    box = any ? (box | p) : p;
                    any = true;
                }
        return box;
    }
    // Complements ChangedBox: a stray change between two beads lies inside their common box and
    // shows only in this count.
    int ChangedCount(const std::vector<uint32_t>& before) {
        const std::vector<uint32_t> after = Pixels();
        int n = 0;
        for (size_t i = 0; i < after.size(); ++i)
            n += before[i] != after[i];
        return n;
    }
    // Writes the index straight into the sub-cell and paints nothing, so the bitmap keeps the old
    // colour until a repaint is called.
    void Recolor(int bead, int colorIndex) {
        view.m_pattern.GetPart(0).m_beads[bead].m_subCells[0].m_colorIndex = colorIndex;
    }

    // Declared before the view, which takes its address: members are built in this order and
    // destroyed in reverse, so the window outlives the view.
    RecordingWindow window{800, 600};
    CTabViewCore view{&window};
};

TEST_F(RepaintTest, RepaintsTouchOnlyTheirBeads) {
    using Repaint = bool (*)(CTabViewCore&, const std::vector<CIntPair>&);
    const std::pair<const char*, Repaint> repaints[] = {
        {"RedrawCells", [](CTabViewCore& v, const std::vector<CIntPair>& c) { return v.RedrawCells(c); }},
        {"RenderChangedCells",
         [](CTabViewCore& v, const std::vector<CIntPair>& c) { return v.RenderChangedCells(c, false); }},
    };
    for (const auto& [name, repaint] : repaints) {
        SCOPED_TRACE(name);
        // The first repaint left beads 5 and 10 recoloured. Without a new loom and render the
        // second one would find nothing to change.
        SetUp();
        CBitmap* bitmap = view.GetPatternImageView()->GetBitmap();
        const std::vector<uint32_t> before = Pixels();
        Recolor(5, 4);
        Recolor(10, 0);
        // Part 7 and bead 99 do not exist (there is one part with beads 0 to 11); such pairs must
        // be skipped without making the call fail.
        ASSERT_TRUE(repaint(view, {CIntPair(0, 5), CIntPair(0, 10), CIntPair(7, 0), CIntPair(0, 99)}));
        // An image view over the same bitmap (no copy), with zoom and drawing rectangle kept.
        EXPECT_EQ(bitmap, view.GetPatternImageView()->GetBitmap());
        EXPECT_FALSE(view.GetPatternImageView()->IsFitToWindow());
        EXPECT_EQ(100, view.GetPatternImageView()->GetZoomPercent());
        EXPECT_EQ(CRect(0, 0, 400, 300), view.GetPatternImageView()->GetDrawRect());
        EXPECT_TRUE(view.m_pattern.IsModified());
        EXPECT_EQ(kPaletteColors[4], PixelAt(Bitmap(), 150, 150));
        EXPECT_EQ(kPaletteColors[0], PixelAt(Bitmap(), 250, 250));
        EXPECT_EQ(CRect(110, 110, 290, 290), ChangedBox(before)); // beads 5 and 10 only
        EXPECT_EQ(2 * 80 * 80, ChangedCount(before));             // every pixel of the two beads, nothing between them
    }
}

TEST_F(RepaintTest, ChangedCellsInvalidateTheirScreenAreaOnly) {
    // 800 screen pixels for 400 of the bitmap double each distance and the origin adds (20, 10): x
    // = 90 becomes 20 + 180 = 200.
    view.GetPatternImageView()->SetDrawRect(CRect(20, 10, 820, 610)); // at 200 %
    ASSERT_TRUE(view.RenderChangedCells({CIntPair(0, 0)}, true));
    ASSERT_EQ(1u, window.invalidations.size());
    EXPECT_FALSE(window.invalidations[0].erase);
    // Bead 0 spans (10, 10, 90, 90) of the bitmap, (40, 30, 200, 190) on the screen, grown by 160.
    EXPECT_EQ(CRect(-120, -130, 360, 350), window.invalidations[0].rect);
}

TEST_F(RepaintTest, BackingThenChangedCellsLeaveNoTraceOfAHiddenBead) {
    const CRect bead5(110, 110, 190, 190);
    view.m_pattern.GetPart(0).m_beads[5].SetShown(false);
    // RenderChangedCells paints shown beads only, so the hidden one keeps all its 80 x 80 = 6400
    // old pixels.
    ASSERT_TRUE(view.RenderChangedCells({CIntPair(0, 5)}, false));
    EXPECT_EQ(bead5.Width() * bead5.Height(), CountColor(Bitmap(), bead5, kPaletteColors[5])); // left as it was

    // Taken after the first repaint, so the box measures only the steps below. Their order
    // matters: the backing wipes the bead's area, then the changed cells draw what is still shown,
    // here nothing.
    const std::vector<uint32_t> before = Pixels();
    view.RepaintCellsBacking({CIntPair(0, 5)});
    ASSERT_TRUE(view.RenderChangedCells({CIntPair(0, 5)}, false));
    EXPECT_EQ(bead5.Width() * bead5.Height(), CountColor(Bitmap(), bead5, kBack));
    EXPECT_EQ(bead5, ChangedBox(before));
}

TEST_F(RepaintTest, RedrawCellsBlanksHiddenBeads) {
    view.m_pattern.GetPart(0).m_beads[2].SetShown(false);
    const std::vector<uint32_t> before = Pixels();
    // Unlike RenderChangedCells, this needs no backing call first: it blanks the hidden bead
    // itself, then invalidates the whole window without erasing.
    ASSERT_TRUE(view.RedrawCells({CIntPair(0, 2)}));
    EXPECT_EQ(CRect(210, 10, 290, 90), ChangedBox(before));
    EXPECT_EQ(kBack, PixelAt(Bitmap(), 250, 50));
    ASSERT_FALSE(window.invalidations.empty());
    EXPECT_TRUE(window.invalidations.back().whole);
    EXPECT_FALSE(window.invalidations.back().erase);
}

TEST_F(RepaintTest, RedrawCellsOfColorRepaintsTheColoursBeads) {
    // Only the palette entry changes. Beads 1 and 7 keep index 1 (7 mod 6 = 1), so the changed box
    // runs from bead 1's corner (110, 10) to bead 7's (390, 190).
    view.m_pattern.GetPart(0).m_palette.GetColor(1)->m_color = CRgbColor(RGB(1, 2, 3));
    const std::vector<uint32_t> before = Pixels();
    view.RedrawCellsOfColor("C1", 0);
    EXPECT_EQ(RGB(1, 2, 3), PixelAt(Bitmap(), 150, 50));  // bead 1
    EXPECT_EQ(RGB(1, 2, 3), PixelAt(Bitmap(), 350, 150)); // bead 7
    EXPECT_EQ(CRect(110, 10, 390, 190), ChangedBox(before));
    const std::vector<uint32_t> after = Pixels();
    // Neither a code missing from the palette nor a part index past the only part may touch a
    // pixel.
    view.RedrawCellsOfColor("none", 0);
    view.RedrawCellsOfColor("C1", 3);
    EXPECT_TRUE(ChangedBox(after).IsRectEmpty());
}

TEST_F(RepaintTest, WithoutAPictureNothingIsRepainted) {
    CTabViewCore empty(&window);
    // RenderPattern is not called, so there is no image view; the repaints must cope with that and
    // not create one.
    empty.m_pattern = MakeLoom(4, 3, 100);
    EXPECT_FALSE(empty.RedrawCells({CIntPair(0, 0)}));
    EXPECT_FALSE(empty.RenderChangedCells({CIntPair(0, 0)}, false));
    empty.RepaintCellsBacking({CIntPair(0, 0)});
    EXPECT_EQ(nullptr, empty.GetPatternImageView());
}

TEST_F(RepaintTest, ARepaintWithoutRenderBufferPaintsIntoACopyOfThePicture) {
    // An image view over a bitmap the view did not render.
    CTabViewCore other(&window);
    other.m_pattern = MakeLoom(4, 3, 100, 0.8);
    ASSERT_TRUE(other.RenderPattern(nullptr, false, CString()));
    CTabViewCore shown(&window);
    shown.m_pattern = other.m_pattern;
    // Beads are placed inside this rectangle, so it has to match the other view's bitmap; no full
    // render of `shown` sets it.
    shown.m_pattern.m_imageRect = CRect(0, 0, 400, 300);
    shown.m_pPatternImage =
        std::make_unique<CPlainPatternImageView>(&window, other.GetPatternImageView()->GetBitmap(), true);
    shown.m_pattern.GetPart(0).m_beads[0].m_subCells[0].m_colorIndex = 4;
    // With no render buffer to draw into, the repaint first copies the shown picture. Bead 0
    // changes in the copy, bead 1 is carried over, and the other view's bitmap keeps its old
    // colour.
    ASSERT_TRUE(shown.RenderChangedCells({CIntPair(0, 0)}, false));
    CBitmap* copy = shown.GetPatternImageView()->GetBitmap();
    EXPECT_NE(other.GetPatternImageView()->GetBitmap(), copy);
    EXPECT_TRUE(shown.GetPatternImageView()->IsFitToWindow());
    EXPECT_EQ(kPaletteColors[4], PixelAt(*copy, 50, 50));
    EXPECT_EQ(kPaletteColors[1], PixelAt(*copy, 150, 50));
    EXPECT_EQ(kPaletteColors[0], PixelAt(*other.GetPatternImageView()->GetBitmap(), 50, 50));
}

} // namespace
