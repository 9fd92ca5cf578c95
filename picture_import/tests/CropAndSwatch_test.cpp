/*
 * Tests the crop rectangle that is dragged over a drawn picture, and the painting of a colour
 * filter's swatch. The crop tests send mouse points in canvas pixels to a CCropSelection as press,
 * move and release, then read the selection back in picture pixels, so they cover the conversion
 * between the two as well. SetDrawRect comes before the mouse calls because it says where the
 * picture lies on the canvas. The drawing tests read pixels back from a test canvas.
 */
#include "controls/ColorFilterData.h"
#include "picture_import/CropSelection.h"
#include "picture_import/FilterSwatch.h"
#include "picture_import/tests/PictureImportTestSupport.h"
#include "platform/tests/DcTestUtil.h"

#include <cmath>

namespace {

using namespace import_test;

// One drawn pixel stands for five picture pixels both ways: canvas point (40, 30) is picture pixel
// ((40 - 10) * 5, (30 - 10) * 5) = (150, 100).
class Crop : public WithStore {
protected:
    // A 1000 x 500 picture drawn at (10, 10) in 200 x 100 pixels.
    Crop() {
        bool ok = false;
        m_picture = std::make_unique<CImage>(1000, 500, &ok, RGB(0, 0, 200));
        // The two marked pixels are the first and the last inside the default selection, whose
        // right and bottom edges are exclusive. A crop that is off by one pixel misses them.
        m_picture->SetPixelColorTopDown(100, 50, RGB(1, 2, 3));
        m_picture->SetPixelColorTopDown(899, 449, RGB(4, 5, 6));
        m_selection.SetDrawRect(CRect(10, 10, 210, 110));
    }
    std::unique_ptr<CImage> m_picture;
    CCropSelection m_selection{nullptr};
    // The ten pixel margin round the drawn picture gives the tests points outside it, and a white
    // ground turns exactly black when inverted.
    TestCanvas m_canvas{220, 120, RGB(255, 255, 255)};
};

TEST_F(Crop, DefaultSelectionSizeTextAndCroppedPicture) {
    // The default leaves a tenth of the picture free on each side: 1000 / 10 = 100 and 500 / 10 =
    // 50.
    CCropSelection selection(m_picture.get());
    EXPECT_EQ(selection.GetSelectionPixelRect(), CRect(100, 50, 900, 450));
    EXPECT_EQ(Cp("Обрезать изображение") + " " + selection.GetSizeText(),
              Cp("Обрезать изображение - выделено 800 x 400 из 1000 x 500"));
    std::unique_ptr<CImage> cropped;
    ASSERT_TRUE(selection.CreateCroppedImage(cropped));
    EXPECT_EQ(cropped->GetWidth(), 800);
    EXPECT_EQ(cropped->GetHeight(), 400);
    COLORREF c = 0;
    ASSERT_TRUE(cropped->GetPixelColorTopDown(0, 0, c));
    EXPECT_EQ(c, RGB(1, 2, 3));
    ASSERT_TRUE(cropped->GetPixelColorTopDown(799, 399, c));
    EXPECT_EQ(c, RGB(4, 5, 6));
}

TEST_F(Crop, MovingClampsAtTheEdges) {
    CCropSelection selection(m_picture.get());
    selection.SetDrawRect(CRect(10, 10, 210, 110));
    // x and y are the expected top left corner as fractions of the picture. Moving to (200, 60)
    // shifts by 90 / 200 = 0.45, but a selection 0.8 wide can start at 0.2 at most.
    const struct {
        CPoint to;
        double x, y;
    } cases[] = {{CPoint(0, 60), 0.0, 0.1}, {CPoint(200, 60), 0.2, 0.1}, {CPoint(110, 200), 0.1, 0.2}};
    for (const auto& c : cases) {
        // Each case drags its own copy, so no move starts from the end of the one before.
        CCropSelection s = selection;
        // A press at the centre moves the whole rectangle.
        s.OnLButtonDown(CPoint(110, 60), m_canvas.dc);
        EXPECT_EQ(s.GetSelectionPixelRect(), selection.GetSelectionPixelRect()) << "no corner jumps to the press";
        EXPECT_EQ(s.OnMouseMove(c.to, m_canvas.dc), CCropSelection::Notice::Changing);
        // On the 1000 x 500 picture.
        const CRect moved = s.GetSelectionPixelRect();
        EXPECT_EQ(moved.left, static_cast<int>(std::lround(c.x * 1000)));
        EXPECT_EQ(moved.top, static_cast<int>(std::lround(c.y * 500)));
        EXPECT_EQ(moved.Width(), 800);
        EXPECT_EQ(s.OnLButtonUp(c.to, m_canvas.dc), CCropSelection::Notice::Changed);
    }
}

TEST_F(Crop, CornerDragAndPressOutsideRemovesTheSelection) {
    CCropSelection selection(m_picture.get());
    selection.SetDrawRect(CRect(10, 10, 210, 110));
    // Near the top left corner (30, 20): the corner jumps to the mouse, the bottom right stays.
    selection.OnLButtonDown(CPoint(40, 30), m_canvas.dc);
    EXPECT_EQ(selection.GetSelectionPixelRect().left, 150);
    EXPECT_EQ(selection.GetSelectionPixelRect().top, 100);
    // The right edge stays at 900, so the width is 900 - 150.
    EXPECT_EQ(selection.GetSelectionPixelRect().Width(), 750);
    EXPECT_EQ(selection.OnMouseMove(CPoint(20, 20), m_canvas.dc), CCropSelection::Notice::Changing);
    EXPECT_EQ(selection.GetSelectionPixelRect().left, 50);
    selection.OnLButtonUp(CPoint(20, 20), m_canvas.dc);
    // In corner mode a press outside the picture removes the selection; there is nothing to crop then.
    selection.OnLButtonDown(CPoint(215, 115), m_canvas.dc);
    EXPECT_FALSE(selection.HasSelection());
    std::unique_ptr<CImage> cropped;
    EXPECT_FALSE(selection.CreateCroppedImage(cropped));
    EXPECT_EQ(selection.GetSizeText(), "1000 x 500");
    // A new rectangle drawn inside the picture.
    selection.OnLButtonDown(CPoint(60, 60), m_canvas.dc);
    // The drag runs up and to the left of the press, and the rectangle still comes out with
    // ordered edges: (60 - 10) * 5 = 250 becomes its right and bottom.
    EXPECT_EQ(selection.OnMouseMove(CPoint(10, 10), m_canvas.dc), CCropSelection::Notice::Changing);
    EXPECT_TRUE(selection.HasSelection());
    EXPECT_EQ(selection.GetSelectionPixelRect(), CRect(0, 0, 250, 250));
}

TEST_F(Crop, InvertedDrawingRestoresAndMarksOnlyWideSelections) {
    CCropSelection selection(m_picture.get());
    selection.SetDrawRect(CRect(10, 10, 210, 110));
    const uint64_t before = m_canvas.Checksum();
    selection.DrawSelection(m_canvas.dc);
    EXPECT_NE(m_canvas.Checksum(), before);
    // The centre marker: 11 x 11 inverted pixels round (110, 60).
    EXPECT_EQ(m_canvas.At(110, 60), RGB(0, 0, 0));
    EXPECT_EQ(m_canvas.At(105, 55), RGB(0, 0, 0));
    EXPECT_EQ(m_canvas.At(104, 55), RGB(255, 255, 255));
    // Inverting twice gives the old pixels back, so a second draw at the same place is the erase.
    selection.DrawSelection(m_canvas.dc);
    EXPECT_EQ(m_canvas.Checksum(), before);

    // Six drawn pixels wide: edges only.
    CCropSelection narrow(m_picture.get());
    narrow.SetDrawRect(CRect(10, 10, 210, 110));
    narrow.OnLButtonDown(CPoint(40, 30), m_canvas.dc); // corner mode
    narrow.OnLButtonDown(CPoint(215, 115), m_canvas.dc);
    narrow.OnLButtonDown(CPoint(100, 40), m_canvas.dc);
    narrow.OnMouseMove(CPoint(106, 80), m_canvas.dc);
    // The mouse calls above were given m_canvas, so a new canvas shows this one draw alone.
    TestCanvas fresh(220, 120, RGB(255, 255, 255));
    narrow.DrawSelection(fresh.dc);
    EXPECT_EQ(fresh.At(103, 60), RGB(255, 255, 255)); // no centre marker
    EXPECT_EQ(fresh.At(100, 60), RGB(0, 0, 0));       // the left edge
}

class FilterSwatch : public WithStore {};

TEST_F(FilterSwatch, TextColourFollowsTheChannelSum) {
    // The two sums lie on either side of the switch: 128 + 127 + 127 = 382 takes black text, 3 *
    // 127 = 381 takes white.
    const struct {
        COLORREF colour;
        COLORREF text;
    } cases[] = {{RGB(128, 127, 127), RGB(0, 0, 0)}, {RGB(127, 127, 127), RGB(255, 255, 255)}};
    for (const auto& c : cases) {
        CColorFilterData filter;
        filter.m_on = true;
        filter.m_color = c.colour;
        TestCanvas canvas(150, 70, RGB(9, 9, 9));
        PaintFilterSwatch(canvas.dc, CRect(2, 43, 140, 63), filter);
        EXPECT_EQ(canvas.At(2, 43), c.colour);
        EXPECT_GT(canvas.Count(c.text), 10) << c.colour;
        EXPECT_EQ(canvas.At(1, 43), RGB(9, 9, 9));
        filter.m_on = false;
        TestCanvas off(150, 70, RGB(9, 9, 9));
        PaintFilterSwatch(off.dc, CRect(2, 43, 140, 63), filter);
        // A filter that is off paints nothing, so the whole ground keeps its colour.
        EXPECT_EQ(off.Count(RGB(9, 9, 9)), 150 * 70);
    }
}

} // namespace
