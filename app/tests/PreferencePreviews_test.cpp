#include "app/PreferencePreviews.h"
#include "app/PreferenceRules.h"

#include "app/tests/PrefsTestSupport.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kFace = RGB(1, 2, 3);

// How many pixels of the colour lie in one quarter of the cell (0 upper left, 1 upper right).
int CountInQuarter(const TestCanvas& canvas, const CRect& cell, int quarter, COLORREF color) {
    const int half = cell.Width() / 2;
    const int left = quarter == 0 ? cell.left : cell.left + half;
    int n = 0;
    for (int y = cell.top; y < cell.top + half; ++y)
        for (int x = left; x < left + half; ++x)
            n += canvas.At(x, y) == color;
    return n;
}

TEST(OvalPreview, OddColoursLeanLeftAndEvenOnesRight) {
    TestCanvas canvas(740, 320, kFace);
    PaintOvalPreview(&canvas.dc, 50);
    for (int i = 1; i < 6; ++i) {
        const CRect cell = OvalPreviewCell(i / 8, i % 8);
        const COLORREF color = OvalPreviewColor(i);
        // The 1st, 3rd ... colour is the oval from upper left to lower right, the others the other way.
        const int upperLeft = CountInQuarter(canvas, cell, 0, color);
        const int upperRight = CountInQuarter(canvas, cell, 1, color);
        if (i % 2 == 0)
            EXPECT_GT(upperLeft, upperRight * 2) << i;
        else
            EXPECT_GT(upperRight, upperLeft * 2) << i;
        // Nothing is painted outside the cell.
        EXPECT_EQ(canvas.At(cell.right + 1, cell.top + 26), kFace) << i;
    }
    EXPECT_EQ(canvas.At(1, 149), kFace);
}

TEST(OvalPreview, SequinHasItsHole) {
    TestCanvas canvas(60, 40, RGB(9, 9, 9));
    PaintSequinPreview(&canvas.dc, CRect(0, 0, 60, 40), 50, kFace);
    EXPECT_EQ(canvas.At(30, 20), kFace);    // the hole shows the face
    EXPECT_EQ(canvas.At(30, 6), 0xFF0000u); // the ring is blue
    EXPECT_EQ(canvas.At(2, 20), kFace);
}

} // namespace
