/*
 * Checks a memory DC pixel by pixel: its defaults, bitmap limits, pixel layout, clipping, object
 * selection, save and restore, and the fixed system values. A typical test draws through the DC
 * and then reads the bitmap's surface directly, so what GetPixel says and what the rows hold are
 * checked against each other. A bitmap has to be created and selected before anything can land.
 * Each test builds its own DC, and results follow GDI's half-open rectangles: left and top belong
 * to the shape, right and bottom do not.
 */
#include "DcTestUtil.h"

#include "platform/dc/System.h"

#include <cmath>
#include <numbers>

using platform::ToPixel;

TEST(DcPixels, NewDcHasGdiDefaults) {
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    EXPECT_EQ(dc.GetBkColor(), kWhite);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);

    // The pen, the brush, the pen position and the fill rule, as what they draw shows them.
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 41, 41));
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 41, 41, kRed);
    // Reads the row itself and turns the stored word back into a COLORREF, so the checks don't
    // depend on GetPixel.
    const auto at = [&](int x, int y) { return platform::ToColorRef(bitmap.GetSurface()->Row(y)[x]); };
    // LineTo leaves out its end point: x 0 to 3 turn black and (4, 0) stays red.
    dc.LineTo(4, 0); // from (0, 0), one solid black pixel wide
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(at(x, 0), kBlack) << x;
    EXPECT_EQ(at(4, 0), kRed);
    EXPECT_EQ(at(1, 1), kRed);
    // Right and bottom are exclusive, so the edge runs through columns 2 and 7 and rows 3 and 8,
    // and the white inside spans 3 to 6 by 4 to 7.
    dc.Rectangle(2, 3, 8, 9); // a black edge round a solid white inside
    EXPECT_EQ(at(2, 3), kBlack);
    EXPECT_EQ(at(7, 8), kBlack);
    EXPECT_EQ(at(3, 4), kWhite);
    EXPECT_EQ(at(6, 7), kWhite);
    // A pentagram's middle is left out by the alternate rule, a tip filled.
    POINT star[5];
    for (int i = 0; i < 5; ++i) {
        // Starts straight up and steps 144 degrees, so consecutive points skip a neighbour and the
        // edges cross. The first point is (20, 2). The outline winds twice round the centre, which
        // the alternate rule counts as outside and the winding rule would fill.
        const double a = -std::numbers::pi / 2 + i * 4 * std::numbers::pi / 5;
        star[i] = POINT{static_cast<LONG>(std::lround(20 + 18 * std::cos(a))),
                        static_cast<LONG>(std::lround(20 + 18 * std::sin(a)))};
    }
    dc.FillSolidRect(0, 0, 41, 41, kRed);
    // With a null pen just the fill shows; the default black pen would draw its outline over the
    // narrow tip that is checked below.
    CPen none(PS_NULL, 0, kBlack);
    dc.SelectObject(&none);
    dc.Polygon(star, 5);
    EXPECT_EQ(at(20, 21), kRed);
    EXPECT_EQ(at(20, 4), kWhite);
}

TEST(DcPixels, BitmapSidesAreLimited) {
    struct Case {
        int w, h;
        bool ok;
    };
    // 32767 is the longest side accepted in either direction. Zero and negative sides fail as
    // well, and a failed create must leave the handle null.
    const Case cases[] = {{1, 1, true},      {32767, 1, true}, {1, 32767, true}, {32768, 1, false},
                          {1, 32768, false}, {0, 5, false},    {-1, 5, false},   {5, 0, false}};
    for (const Case& c : cases) {
        CBitmap b;
        EXPECT_EQ(b.CreateCompatibleBitmap(nullptr, c.w, c.h) != FALSE, c.ok) << c.w << " x " << c.h;
        EXPECT_EQ(b.GetSafeHandle() != nullptr, c.ok);
        if (c.ok) {
            BITMAP bm{};
            b.GetBitmap(&bm);
            EXPECT_EQ(bm.bmWidth, c.w);
            EXPECT_EQ(bm.bmHeight, c.h);
            EXPECT_EQ(bm.bmBitsPixel, 32);
        }
    }
}

TEST(DcPixels, PixelsAreBgrWordsAndBitsShowInTheNextCall) {
    TestCanvas c(8, 4);
    c.dc.SetPixelV(1, 1, RGB(0x12, 0x34, 0x56));
    platform::Surface* s = c.dc.GetSurface();
    ASSERT_NE(s, nullptr);
    // A COLORREF keeps red in the low byte, so this colour is 0x00563412 there, while the surface
    // word has red and blue the other way round.
    EXPECT_EQ(s->Row(1)[1], 0x00123456u);
    const auto* bytes = reinterpret_cast<const uint8_t*>(s->Row(1) + 1);
    EXPECT_EQ(bytes[0], 0x56); // blue first, as a 32-bit DIB
    EXPECT_EQ(bytes[2], 0x12);
    // Written behind the DC's back; the GetPixel that follows must see it with no flush or notice
    // in between.
    s->Row(2)[5] = ToPixel(RGB(7, 8, 9));
    EXPECT_EQ(c.dc.GetPixel(5, 2), RGB(7, 8, 9));
}

TEST(DcPixels, GetPixelIsInvalidOffTheSurfaceAndOutsideTheClip) {
    TestCanvas c(10, 10, kRed);
    struct Case {
        int x, y;
        COLORREF expected;
    };
    // The surface is 10 by 10, so 9 is the last valid coordinate, and -1 and 10 fall just outside
    // on either side.
    const Case plain[] = {{0, 0, kRed}, {9, 9, kRed}, {-1, 0, CLR_INVALID}, {10, 0, CLR_INVALID}, {0, 10, CLR_INVALID}};
    for (const Case& k : plain)
        EXPECT_EQ(c.dc.GetPixel(k.x, k.y), k.expected) << k.x << "," << k.y;
    CRgn clip;
    clip.CreateRectRgn(2, 2, 5, 5);
    c.dc.SelectClipRgn(&clip);
    EXPECT_EQ(c.dc.GetPixel(2, 2), kRed);
    // The clip's right and bottom are exclusive: (5, 5) is on the surface and red, yet reads as
    // invalid.
    EXPECT_EQ(c.dc.GetPixel(5, 5), CLR_INVALID);
    // A clipped SetPixel answers CLR_INVALID and leaves the pixel alone; one that lands answers
    // the colour set.
    EXPECT_EQ(c.dc.SetPixel(6, 6, kBlue), CLR_INVALID);
    EXPECT_EQ(c.At(6, 6), kRed);
    EXPECT_EQ(c.dc.SetPixel(3, 3, kBlue), kBlue);
}

TEST(DcPixels, SetPixelsIsSetPixelForEachPoint) {
    // Moved, one colour or each its own; off the surface skipped; clip, origin and transform as for one pixel.
    const POINT points[] = {{0, 0}, {3, 1}, {-4, 2}, {9, 9}, {2, 7}, {5, 5}};
    // Used when own is true, one colour for each point; otherwise the six points share kRed.
    const COLORREF colors[] = {kRed, kBlue, kBlack, kRed, kBlue, kBlack};
    // The ways the two canvases are prepared. Moved by (2, 1), the third point becomes (-2, 3),
    // off the left side, but under Origin it lands at (0, 4). The fourth becomes (11, 10), which
    // Clipped drops and Origin pushes off at (13, 11).
    enum Setup { Plain, Clipped, Origin, Rotated };
    for (Setup setup : {Plain, Clipped, Origin, Rotated})
        for (bool own : {false, true}) {
            TestCanvas bulk(12, 12), single(12, 12);
            // Both canvases get the same setup, so a difference can come just from bulk against
            // single drawing.
            for (TestCanvas* c : {&bulk, &single}) {
                if (setup == Clipped)
                    c->dc.IntersectClipRect(0, 0, 6, 12);
                if (setup == Origin)
                    c->dc.SetViewportOrg(2, 1);
                if (setup == Rotated) {
                    c->dc.SetGraphicsMode(GM_ADVANCED);
                    // A quarter turn: x' = 11 - y and y' = x. The first point, moved to (2, 1),
                    // lands at (10, 2), still inside the 12 by 12 surface.
                    const XFORM turn{0, 1, -1, 0, 11, 0};
                    c->dc.SetWorldTransform(&turn);
                }
            }
            if (own)
                bulk.dc.SetPixelsV(points, colors, 6, 2, 1);
            else
                bulk.dc.SetPixelsV(points, 6, 2, 1, kRed);
            for (int i = 0; i < 6; ++i)
                single.dc.SetPixelV(points[i].x + 2, points[i].y + 1, own ? colors[i] : kRed);
            EXPECT_TRUE(bulk.SameAs(single)) << setup << " " << own;
            // The pixels may agree while the recorded damage does not, so the dirty rectangles are
            // compared separately.
            EXPECT_EQ(bulk.dc.TakeDirtyRect(), single.dc.TakeDirtyRect()) << setup << " " << own;
        }
}

TEST(DcPixels, FillSolidRectSetsTheBackgroundColour) {
    TestCanvas c(10, 10);
    c.dc.FillSolidRect(RectPtr(CRect(1, 1, 4, 4)), kBlue);
    EXPECT_EQ(c.dc.GetBkColor(), kBlue);
    EXPECT_EQ(c.Box(kBlue), CRect(1, 1, 4, 4));
    // A negative size extends back from the given corner: 8 - 3 = 5 and 8 - 2 = 6, giving columns
    // 5 to 7 and rows 6 to 7.
    c.dc.FillSolidRect(8, 8, -3, -2, kRed); // MFC's negative sizes still fill
    EXPECT_EQ(c.Box(kRed), CRect(5, 6, 8, 8));
}

TEST(DcPixels, SelectObjectAnswersThePreviousAndDeletedObjectsKeepDrawing) {
    TestCanvas c(10, 10);
    CGdiObject* stockPen = c.dc.GetCurrentPen();
    CPen* previous = nullptr;
    {
        CPen red(PS_SOLID, 1, kRed);
        previous = c.dc.SelectObject(&red);
        EXPECT_EQ(previous, stockPen);
        CPen blue(PS_SOLID, 1, kBlue);
        CPen* back = c.dc.SelectObject(&blue);
        // Handles are compared rather than object addresses, since what matters is that the answer
        // refers to the red pen's record.
        EXPECT_EQ(back->GetSafeHandle(), red.GetSafeHandle());
        // Selects red again, so it is the current pen when both CPen objects are destroyed at the
        // end of the block.
        c.dc.SelectObject(back);
    } // the red pen object is gone, its record stays selected
    c.dc.MoveTo(0, 0);
    c.dc.LineTo(5, 0);
    EXPECT_EQ(c.Count(kRed), 5);
    // The pen answered by the first SelectObject is the stock one, which outlives the block, so it
    // can be selected again and draws black.
    c.dc.SelectObject(previous);
    c.dc.MoveTo(0, 2);
    c.dc.LineTo(5, 2);
    EXPECT_EQ(c.At(2, 2), kBlack);
}

TEST(DcPixels, SaveDcKeepsAttributesObjectsTransformAndClip) {
    TestCanvas c(20, 20);
    CPen red(PS_SOLID, 1, kRed);
    // The value answered names this saved state. Everything changed after it, from the pen to the
    // clip, has to be undone by the one RestoreDC.
    const int saved = c.dc.SaveDC();
    c.dc.SelectObject(&red);
    c.dc.SetTextColor(kBlue);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.SetROP2(R2_NOT);
    c.dc.SetWindowOrg(5, 5);
    CRgn clip;
    clip.CreateRectRgn(0, 0, 2, 2);
    c.dc.SelectClipRgn(&clip);
    EXPECT_TRUE(c.dc.RestoreDC(saved));
    c.dc.MoveTo(0, 10);
    c.dc.LineTo(5, 10);
    EXPECT_EQ(c.At(2, 10), kBlack); // the black pen, the origin and no clip back
    EXPECT_EQ(c.dc.GetTextColor(), kBlack);
    EXPECT_EQ(c.dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(c.dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(c.dc.GetWindowOrg(), CPoint(0, 0));
    CRect box;
    EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 20, 20));
    // The restore above used up the one saved state, so asking for the most recent one has nothing
    // to return to and must fail.
    EXPECT_FALSE(c.dc.RestoreDC(-1));
}

TEST(DcPixels, HeadlessSystemColoursAndMetrics) {
    // Fixed colours that must not depend on the desktop the tests run on.
    const std::pair<int, COLORREF> colours[] = {{COLOR_BTNFACE, RGB(240, 240, 240)},
                                                {COLOR_BTNSHADOW, RGB(160, 160, 160)},
                                                {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
                                                {COLOR_3DDKSHADOW, RGB(105, 105, 105)},
                                                {COLOR_3DLIGHT, RGB(227, 227, 227)},
                                                {COLOR_GRAYTEXT, RGB(109, 109, 109)},
                                                {COLOR_WINDOW, RGB(255, 255, 255)},
                                                {COLOR_WINDOWTEXT, 0},
                                                {COLOR_MENUTEXT, 0},
                                                {COLOR_HIGHLIGHT, RGB(0, 120, 215)}};
    for (auto [index, colour] : colours)
        EXPECT_EQ(GetSysColor(index), colour) << index;
    const std::pair<int, int> metrics[] = {
        {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080}, {SM_CXFULLSCREEN, 1920}, {SM_CYFULLSCREEN, 1017}, {SM_CYMENU, 19},
        {SM_CYCAPTION, 23},  {SM_CXVSCROLL, 17},  {SM_CYHSCROLL, 17},      {SM_CXBORDER, 1},        {SM_CYBORDER, 1}};
    for (auto [index, value] : metrics)
        EXPECT_EQ(GetSystemMetrics(index), value) << index;
}

TEST(DcPixels, ScreenDcIsAReferenceWithoutPixels) {
    CScreenDC screen;
    // The screen DC has a handle and answers measurements, but reading or setting a pixel fails.
    // It can still serve as the model for a memory DC and its bitmap.
    EXPECT_NE(screen.GetSafeHdc(), nullptr);
    EXPECT_EQ(screen.GetDeviceCaps(HORZRES), 1920);
    EXPECT_EQ(screen.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(screen.GetPixel(0, 0), CLR_INVALID);
    EXPECT_FALSE(screen.SetPixelV(0, 0, 0));
    CDC mem;
    EXPECT_TRUE(mem.CreateCompatibleDC(&screen));
    CBitmap b;
    EXPECT_TRUE(b.CreateCompatibleBitmap(&screen, 4, 4));
    // SelectObject answers the bitmap selected before, so a new memory DC must already hold one;
    // null would mean failure.
    EXPECT_NE(mem.SelectObject(&b), nullptr);
    EXPECT_GT(screen.GetTextExtent("Ab").cx, 0);
}

// Pixels are handed out for writing straight into the rows only where copied 1-pixel lines would land on them
// plainly: a copy pen, no clip or a rectangle's, an offset only.
TEST(DcPixels, DirectPixelsOnlyWhereLinesLandPlainly) {
    struct Case {
        const char* name;
        int rop;
        bool twoPieces, scaled;
        CPoint viewport;
        bool handed;
        CRect box;
    };
    // The clip region is (10, 5, 60, 45) and the surface 64 by 40. Unmoved, the box is cut to
    // bottom 40. With viewport (7, -3) the clip moves along to (17, 2, 67, 42) and is cut to (17,
    // 2, 64, 40). A refused case needs no box.
    const Case cases[] = {
        {"plain", R2_COPYPEN, false, false, {}, true, {10, 5, 60, 40}},
        {"moved", R2_COPYPEN, false, false, {7, -3}, true, {17, 2, 64, 40}},
        {"xor", R2_XORPEN, false, false, {}, false, {}},
        {"two pieces", R2_COPYPEN, true, false, {}, false, {}},
        {"scaled", R2_COPYPEN, false, true, {}, false, {}},
    };
    for (const Case& c : cases) {
        CDC dc;
        CBitmap bitmap;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 64, 40));
        dc.SelectObject(&bitmap);
        dc.SetViewportOrg(c.viewport);
        if (c.scaled) {
            dc.SetGraphicsMode(GM_ADVANCED);
            const XFORM scale{2, 0, 0, 2, 0, 0};
            dc.SetWorldTransform(&scale);
        }
        CRgn clip, second;
        clip.CreateRectRgn(10, 5, 60, 45);
        second.CreateRectRgn(0, 0, 3, 3);
        // The small square lies apart from the clip, so the union can't be one rectangle, and a
        // single box could no longer describe where writing is allowed.
        if (c.twoPieces)
            clip.CombineRgn(&clip, &second, RGN_OR);
        dc.SelectClipRgn(&clip);
        dc.SetROP2(c.rop);
        CDC::DirectPixels direct;
        EXPECT_EQ(dc.GetDirectPixels(direct), c.handed) << c.name;
        if (!c.handed)
            continue;
        EXPECT_EQ(direct.surface, dc.GetSurface()) << c.name;
        EXPECT_EQ(CPoint(direct.offX, direct.offY), c.viewport) << c.name;
        EXPECT_EQ(direct.box, c.box) << c.name;
        // What is written through it counts as drawn.
        dc.TakeDirtyRect();
        // The rectangle is in device pixels: it comes back unshifted under the moved viewport too.
        // Its bottom, 50, is cut to 40, where the box ends. The dirty rectangle is emptied just
        // before, so earlier drawing can't widen the answer.
        dc.AddDrawnRect(CRect(20, 10, 30, 50));
        EXPECT_EQ(dc.TakeDirtyRect(), CRect(20, 10, 30, 40)) << c.name;
    }
}
