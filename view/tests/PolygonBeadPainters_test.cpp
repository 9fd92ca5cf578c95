#include "PainterTestUtil.h"
#include "view/PolygonBeadPainters.h"

namespace {
using Painter = void (*)(CDC*, const CRect&, COLORREF, const CBeadShadeParams*);
} // namespace

TEST(PolygonBeadPainters, ShapesAreLitFromTheUpperLeft) {
    // Cell (2, 2, 22, 22), contour off: the plain pair of the colour, light (200, 255, 255), dark (50, 75, 100).
    const COLORREF light = RGB(200, 255, 255), dark = RGB(50, 75, 100);
    struct Case {
        int code;
        Painter paint;
        CPoint lit, shaded, outside, inside;
    };
    const Case cases[] = {
        {14, DrawRhombusBead, {3, 11}, {20, 14}, {3, 3}, {12, 12}},
        {15, DrawTriangleLeftBead, {4, 11}, {21, 12}, {3, 3}, {12, 12}},
        {16, DrawTriangleRightBead, {2, 12}, {21, 12}, {20, 4}, {8, 12}},
        {17, DrawTriangleUpBead, {7, 12}, {17, 12}, {3, 3}, {12, 14}},
        {18, DrawTriangleDownBead, {12, 3}, {20, 6}, {5, 20}, {12, 8}},
        {19, DrawPentagonBead, {3, 11}, {21, 11}, {3, 3}, {12, 12}},
        {20, DrawHexagonBead, {4, 8}, {20, 8}, {3, 3}, {12, 12}},
        {21, DrawOctagonBead, {2, 10}, {21, 10}, {2, 2}, {12, 12}},
    };
    for (const Case& k : cases) {
        TestCanvas c(24, 24, kCanvasBack);
        const CBeadShadeParams p = NoContour();
        k.paint(&c.dc, CRect(2, 2, 22, 22), kColor, &p);
        EXPECT_EQ(c.At(k.lit.x, k.lit.y), light) << k.code;
        EXPECT_EQ(c.At(k.shaded.x, k.shaded.y), dark) << k.code;
        EXPECT_EQ(c.At(k.outside.x, k.outside.y), kCanvasBack) << k.code;
        EXPECT_EQ(c.At(k.inside.x, k.inside.y), kColor) << k.code;
        EXPECT_EQ(ColorsIn(c, CRect(0, 0, 24, 24)).size(), 4u) << k.code;

        // With the contour shown both edge pens take its colour and width.
        TestCanvas framed(24, 24, kCanvasBack);
        const CBeadShadeParams contour(kRed, 1, 1, -1);
        k.paint(&framed.dc, CRect(2, 2, 22, 22), kColor, &contour);
        EXPECT_EQ(framed.Count(light) + framed.Count(dark), 0) << k.code;
        EXPECT_GT(framed.Count(kRed), 20) << k.code;
    }
}

TEST(PolygonBeadPainters, RaisedRhombusRunsFromDarkAtTheEdgeToLightInTheMiddle) {
    TestCanvas c(24, 24, kCanvasBack);
    const CBeadShadeParams p = NoContour(50);
    DrawRaisedRhombusBead(&c.dc, CRect(2, 2, 22, 22), kColor, &p);
    // Ring colours dark + i x (light - dark) / 10 with depth 50: dark (50, 100, 150), light (150, 200, 250); each
    // 2-pixel ring covers half of the one outside it.
    EXPECT_LE(GetRValue(c.At(2, 12)), 60);
    EXPECT_EQ(c.At(12, 12), RGB(140, 190, 240));
    for (int x = 2; x < 10; ++x)
        EXPECT_LT(GetRValue(c.At(x, 12)), GetRValue(c.At(x + 1, 12))) << x;
    EXPECT_EQ(c.At(3, 3), kCanvasBack);
}

TEST(PolygonBeadPainters, OddAndTinyCells) {
    // A 1 x 1 cell draws no rhombus rings, only its centre lines and edges; nothing leaves the cell grown by one.
    const Painter painters[] = {DrawRaisedRhombusBead, DrawRhombusBead,    DrawTriangleLeftBead,
                                DrawTriangleRightBead, DrawTriangleUpBead, DrawTriangleDownBead,
                                DrawPentagonBead,      DrawHexagonBead,    DrawOctagonBead};
    for (int side : {1, 2, 3, 7, 21}) {
        for (Painter paint : painters) {
            TestCanvas c(side + 10, side + 10, kCanvasBack);
            const CBeadShadeParams p = NoContour();
            paint(&c.dc, CRect(5, 5, 5 + side, 5 + side), kColor, &p);
            const CRect box = DrawnBox(c);
            CRect grown(4, 4, 7 + side, 7 + side);
            EXPECT_EQ(box & grown, box) << side;
        }
    }
}
