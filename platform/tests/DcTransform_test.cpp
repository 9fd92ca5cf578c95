/*
 * Checks that drawing through a device context's mapping paints the same pixels as drawing at the
 * final coordinates. One canvas gets its shapes through a world transform or a shifted origin,
 * another gets them already moved, and the two are compared as a whole. The other tests read
 * results back: the clip box, a device point turned into a logical one, and the world transform
 * itself. A world transform is accepted only once GM_ADVANCED is set.
 */
#include "DcTestUtil.h"

#include <cmath>
#include <numbers>

namespace {

// Maps x to x cos a - y sin a + dx and y to x sin a + y cos a + dy. At 90 degrees the cosine is a
// tiny nonzero float, so exact pixels depend on rounding.
XFORM Rotation(double degrees, double dx, double dy) {
    const double a = degrees * std::numbers::pi / 180;
    return XFORM{float(std::cos(a)), float(std::sin(a)), float(-std::sin(a)), float(std::cos(a)), float(dx), float(dy)};
}

void DrawScene(CDC& dc, int ox, int oy) {
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    CPen* oldPen = dc.SelectObject(&pen);
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Rectangle(ox + 1, oy + 2, ox + 9, oy + 7);
    dc.Ellipse(ox + 10, oy + 3, ox + 21, oy + 12);
    const POINT poly[] = {{ox + 2, oy + 12}, {ox + 8, oy + 20}, {ox + 1, oy + 24}};
    dc.Polygon(poly, 3);
    dc.MoveTo(ox + 12, oy + 14);
    dc.LineTo(ox + 22, oy + 25);
    dc.Arc(ox + 12, oy + 14, ox + 24, oy + 26, ox + 24, oy + 20, ox + 12, oy + 20);
    dc.SetPixelV(ox + 23, oy + 1, kBlack);
    CRgn rgn;
    rgn.CreateEllipticRgn(ox + 3, oy + 26, ox + 11, oy + 30);
    CBrush black(kBlack);
    dc.FillRgn(&rgn, &black);
    // The pen and brush are destroyed on return, so the old objects must go back into the context
    // while these still exist.
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

} // namespace

TEST(DcTransform, RotationMovesPointsAndRectangles) {
    TestCanvas c(40, 40);
    c.dc.SetGraphicsMode(GM_ADVANCED);
    const XFORM x1 = Rotation(90, 10, 10);
    ASSERT_TRUE(c.dc.SetWorldTransform(&x1));
    // Logical (1, 0) turns to (0, 1) and shifts to (10, 11). GetPixel goes through the same
    // transform, while At reads the canvas directly.
    c.dc.SetPixel(1, 0, kBlack);
    EXPECT_EQ(c.Count(kBlack), 1);
    EXPECT_EQ(c.At(10, 11), kBlack);
    EXPECT_EQ(c.dc.GetPixel(1, 0), kBlack);

    TestCanvas rotated(40, 40), plain(40, 40);
    rotated.dc.SetGraphicsMode(GM_ADVANCED);
    const XFORM x2 = Rotation(90, 20, 20);
    rotated.dc.SetWorldTransform(&x2);
    CBrush blue(kBlue);
    rotated.dc.FillRect(RectPtr(CRect(-3, -2, 3, 2)), &blue);
    // With x = 20 - y and y = 20 + x, the 6 by 4 rectangle becomes 4 by 6: x 18 to 22, y 17 to 23.
    plain.dc.FillRect(RectPtr(CRect(18, 17, 22, 23)), &blue);
    EXPECT_TRUE(rotated.SameAs(plain));
    // The same with a region.
    TestCanvas region(40, 40);
    region.dc.SetGraphicsMode(GM_ADVANCED);
    region.dc.SetWorldTransform(&x2);
    CRgn r;
    r.CreateRectRgn(-3, -2, 3, 2);
    region.dc.FillRgn(&r, &blue);
    EXPECT_TRUE(region.SameAs(plain));
}

TEST(DcTransform, PureTranslationMovesEveryPixel) {
    TestCanvas reference(60, 60);
    DrawScene(reference.dc, 17, 11);
    struct Case {
        const char* name;
        void (*setup)(CDC&);
    };
    const Case cases[] = {
        {"world",
         [](CDC& dc) {
             dc.SetGraphicsMode(GM_ADVANCED);
             const XFORM t{1, 0, 0, 1, 17, 11};
             dc.SetWorldTransform(&t);
         }},
        {"window origin", [](CDC& dc) { dc.SetWindowOrg(-17, -11); }},
        {"viewport origin", [](CDC& dc) { dc.SetViewportOrg(17, 11); }},
        {"anisotropic 1:1",
         [](CDC& dc) {
             dc.SetMapMode(MM_ANISOTROPIC);
             dc.SetViewportOrg(17, 11);
         }},
    };
    for (const Case& k : cases) {
        TestCanvas moved(60, 60);
        k.setup(moved.dc);
        DrawScene(moved.dc, 0, 0);
        EXPECT_TRUE(moved.SameAs(reference)) << k.name;
    }
}

TEST(DcTransform, ClipIsTakenInLogicalUnits) {
    TestCanvas c(40, 40);
    c.dc.SetWindowOrg(-10, -5);
    CRgn clip;
    clip.CreateRectRgn(0, 0, 4, 3);
    c.dc.SelectClipRgn(&clip);
    CRect box;
    EXPECT_EQ(c.dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(0, 0, 4, 3));
    // The last two arguments are a size, so this covers device x 0 to 50 and y -5 to 45, the whole
    // canvas. Only the clip limits what is painted.
    c.dc.FillSolidRect(-10, -10, 50, 50, kBlack);
    EXPECT_EQ(c.Box(kBlack), CRect(10, 5, 14, 8));
}

TEST(DcTransform, DevicePointsMapBackToLogical) {
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(50, 40);
    dc.SetWindowOrg(-3, 2);
    POINT p{58, 35};
    // At a 1:1 scale, x = 58 - 50 - 3 = 5 and y = 35 - 40 + 2 = -3.
    dc.DPtoLP(&p);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, -3);
    EXPECT_FALSE(dc.SetWorldTransform(nullptr));
    const XFORM t{1, 0, 0, 1, 1, 1};
    EXPECT_FALSE(dc.SetWorldTransform(&t)); // only in GM_ADVANCED
    dc.SetGraphicsMode(GM_ADVANCED);
    EXPECT_TRUE(dc.SetWorldTransform(&t));
    EXPECT_TRUE(dc.ModifyWorldTransform(&t, MWT_RIGHTMULTIPLY));
    XFORM got{};
    dc.GetWorldTransform(&got);
    EXPECT_EQ(got.eDx, 2);
    EXPECT_TRUE(dc.ModifyWorldTransform(nullptr, MWT_IDENTITY));
    dc.GetWorldTransform(&got);
    EXPECT_EQ(got.eDx, 0);
}
