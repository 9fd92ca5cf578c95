// A picture shown shrunk: painted carefully, every one-pixel line of it stays visible (faded); painted fast,
// the lines between the sampled columns and rows vanish.
#include "view/PlainPatternImageView.h"

#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"

#include <gtest/gtest.h>

namespace careful_drawing_test {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kWidth = 301, kHeight = 91;

// White, with black one-pixel columns at x = 10, 17, 24, ... and rows at y = 10, 17, 24, ...
void DrawLines(CDC& dc) {
    dc.FillSolidRect(0, 0, kWidth, kHeight, kWhite);
    for (int x = 10; x < kWidth; x += 7)
        dc.FillSolidRect(x, 0, 1, kHeight, RGB(0, 0, 0));
    for (int y = 10; y < kHeight; y += 7)
        dc.FillSolidRect(0, y, kWidth, 1, RGB(0, 0, 0));
}

int LineCount(int size) {
    return (size - 10 + 6) / 7;
}

struct Shown {
    int columns = 0; // darkened columns along a row between the lines
    int rows = 0;    // darkened rows along a column between the lines
};

// The picture painted at a third of its size (twice: the second paint comes from the kept shrink), and what
// the last paint shows.
Shown PaintShrunk(bool careful) {
    CDC source;
    CBitmap picture;
    EXPECT_TRUE(source.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(picture.CreateCompatibleBitmap(nullptr, kWidth, kHeight));
    CBitmap* old = source.SelectObject(&picture);
    DrawLines(source);
    CDC target;
    CBitmap screen;
    EXPECT_TRUE(target.CreateCompatibleDC(nullptr));
    EXPECT_TRUE(screen.CreateCompatibleBitmap(nullptr, kWidth, kHeight));
    target.SelectObject(&screen);
    CPlainPatternImageView image(nullptr, &picture, false);
    image.SetZoomPercent(33, false, false);
    image.SetCarefulDrawing(careful);
    for (int paint = 0; paint < 2; ++paint) {
        target.FillSolidRect(0, 0, kWidth, kHeight, RGB(255, 0, 255));
        EXPECT_TRUE(image.Paint(&target, CPoint(), &source));
    }
    source.SelectObject(old);
    const CSize shown(kWidth * 33 / 100, kHeight * 33 / 100);
    Shown result;
    // Along the top row (above the first line) only columns can be dark, and along the left column only rows.
    for (int x = 0; x < shown.cx; ++x)
        if (target.GetPixel(x, 1) != kWhite)
            ++result.columns;
    for (int y = 0; y < shown.cy; ++y)
        if (target.GetPixel(1, y) != kWhite)
            ++result.rows;
    return result;
}

TEST(CarefulDrawing, AShrunkPictureKeepsItsThinLinesOnlyWhenPaintedCarefully) {
    const Shown careful = PaintShrunk(true);
    EXPECT_EQ(careful.columns, LineCount(kWidth)) << "every column line shows, one window column each";
    EXPECT_EQ(careful.rows, LineCount(kHeight)) << "every row line shows";
    const Shown fast = PaintShrunk(false);
    EXPECT_LT(fast.columns, LineCount(kWidth)) << "sampling drops lines between the sampled columns";
    EXPECT_GT(fast.columns, 0);
}

} // namespace careful_drawing_test
