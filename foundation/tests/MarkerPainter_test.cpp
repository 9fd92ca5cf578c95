#include "foundation/MarkerPainter.h"

#include <gtest/gtest.h>

namespace {

class FilledCanvas {
public:
    FilledCanvas(int width, int height, COLORREF fill) {
        EXPECT_TRUE(dc.CreateCompatibleDC(nullptr));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&dc, width, height));
        dc.SelectObject(&bitmap);
        CBrush brush(fill);
        const CRect all(0, 0, width, height);
        dc.FillRect(&all, &brush);
    }
    CDC dc;
    CBitmap bitmap;
};

const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);

TEST(MarkerPainter, MarkerColours) {
    struct Case {
        const char* name;
        COLORREF picture;
        int shape, mode, inner;
        COLORREF given;
        CPoint centre;
        COLORREF atCentre, atRing, atCorner;
    };
    const Case cases[] = {
        // Circles of colour mode 0: black or white by the picture, the dot the other way round.
        {"mode 0 over white", kWhite, 0, 0, 2, RGB(1, 2, 3), {20, 20}, kWhite, kBlack, kWhite},
        {"mode 0 over black", kBlack, 0, 0, 2, RGB(1, 2, 3), {20, 20}, kBlack, kWhite, kBlack},
        {"mode 0 without dot", kWhite, 0, 0, 0, RGB(1, 2, 3), {20, 20}, kBlack, kBlack, kWhite},
        // Squares take the contrast colour, or the given one, to their corners.
        {"mode 1 square",
         RGB(200, 50, 200),
         1,
         1,
         0,
         RGB(1, 2, 3),
         {20, 20},
         RGB(0, 255, 0),
         RGB(0, 255, 0),
         RGB(0, 255, 0)},
        {"given colour square",
         kWhite,
         1,
         5,
         0,
         RGB(10, 20, 30),
         {20, 20},
         RGB(10, 20, 30),
         RGB(10, 20, 30),
         RGB(10, 20, 30)},
        // Circles of other modes use the DC's pen (black) and brush (white); the dot the inverted contrast of the
        // given colour.
        {"mode 1 circle with dot", kBlack, 0, 1, 3, RGB(10, 200, 128), {20, 20}, RGB(245, 55, 0), kBlack, kBlack},
        // Pixels off the surface do not count: a black corner gives a white marker.
        {"at the surface's corner", kBlack, 1, 0, 0, 0, {0, 0}, kWhite, kWhite, kWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FilledCanvas canvas(40, 40, c.picture);
        CPen* pen = canvas.dc.GetCurrentPen();
        CBrush* brush = canvas.dc.GetCurrentBrush();
        CMarkerPainter painter(&canvas.dc, 5, c.inner, c.shape, c.given, c.mode);
        painter.DrawAt(c.centre);
        EXPECT_EQ(canvas.dc.GetPixel(c.centre), c.atCentre);
        if (c.centre.x > 0) {
            EXPECT_EQ(canvas.dc.GetPixel(c.centre.x - 5, c.centre.y), c.atRing);
            EXPECT_EQ(canvas.dc.GetPixel(c.centre.x - 5, c.centre.y - 5), c.atCorner);
            EXPECT_EQ(canvas.dc.GetPixel(c.centre.x + 5, c.centre.y), c.picture); // right edge stays out
        } else {
            EXPECT_EQ(canvas.dc.GetPixel(4, 4), c.atCorner);
            EXPECT_EQ(canvas.dc.GetPixel(5, 5), c.picture);
        }
        EXPECT_EQ(canvas.dc.GetCurrentPen(), pen);
        EXPECT_EQ(canvas.dc.GetCurrentBrush(), brush);
    }
}

} // namespace
