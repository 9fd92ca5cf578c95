/*
 * Checks regions by their type answers, their boxes and the pixels they paint. Most shapes are
 * compared through pixels: FilledRegion fills a region on a small canvas, and the test asks it
 * which points were covered. Combinations are held against plain boolean logic on their sources,
 * elliptic regions against a drawn ellipse, and clips against a fill of the same region. MakeRing
 * supplies a region with a hole, which cannot collapse into a single rectangle.
 */
#include "DcTestUtil.h"

namespace {

// The ring of a sequin mask: an ellipse of the box minus the centred ellipse of percent p.
void MakeRing(CRgn& ring, int w, int h, int p) {
    // Worked in whole pixels: for w = 20 and p = 50, iw is 10 and l is 10 - 5 = 5, so the hole
    // spans 5 to 15. At p = 100 both ellipses coincide and the ring is empty.
    const int iw = w * p / 100, ih = h * p / 100;
    const int l = w / 2 - iw / 2, t = h / 2 - ih / 2;
    CRgn outer, inner;
    outer.CreateEllipticRgn(0, 0, w, h);
    inner.CreateEllipticRgn(l, t, l + iw, t + ih);
    // The destination has to exist before CombineRgn can write into it; its own shape does not
    // matter.
    ring.CreateRectRgn(0, 0, 0, 0);
    ring.CombineRgn(&outer, &inner, RGN_DIFF);
}

} // namespace

TEST(DcRegions, CombineAnswersTheRegionType) {
    struct Case {
        const char* name;
        CRect a, b;
        bool elliptic;
        int mode;
        int expected;
    };
    // Edges are half-open, so (0..10) and (10..20) meet without overlap or gap and their union is
    // one rectangle. An overlap shifted diagonally gives an L-like union, and a hole also needs
    // more than one rectangle. Mode 9 is no combine mode and must answer ERROR.
    const Case cases[] = {
        {"disjoint AND", {0, 0, 5, 5}, {10, 10, 15, 15}, false, RGN_AND, NULLREGION},
        {"overlapping AND", {0, 0, 10, 10}, {5, 5, 15, 15}, false, RGN_AND, SIMPLEREGION},
        {"overlapping OR", {0, 0, 10, 10}, {5, 5, 15, 15}, false, RGN_OR, COMPLEXREGION},
        {"side by side OR", {0, 0, 10, 10}, {10, 0, 20, 10}, false, RGN_OR, SIMPLEREGION},
        {"same XOR", {0, 0, 10, 10}, {0, 0, 10, 10}, false, RGN_XOR, NULLREGION},
        {"inner DIFF", {0, 0, 10, 10}, {2, 2, 8, 8}, false, RGN_DIFF, COMPLEXREGION},
        {"crescent", {0, 0, 20, 20}, {10, 10, 30, 30}, true, RGN_AND, COMPLEXREGION},
        {"bad mode", {0, 0, 20, 20}, {10, 10, 30, 30}, false, 9, ERROR},
    };
    for (const Case& k : cases) {
        CRgn a, b, out;
        if (k.elliptic) {
            a.CreateEllipticRgnIndirect(&k.a);
            b.CreateEllipticRgnIndirect(&k.b);
        } else {
            a.CreateRectRgnIndirect(&k.a);
            b.CreateRectRgnIndirect(&k.b);
        }
        out.CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(out.CombineRgn(&a, &b, k.mode), k.expected) << k.name;
    }
    struct Ring {
        int percent;
        int expected;
    };
    // At 10 percent the hole of a 20 pixel ring is 2 pixels wide and still has to make the region
    // complex.
    for (const Ring& r : {Ring{10, COMPLEXREGION}, Ring{50, COMPLEXREGION}, Ring{100, NULLREGION}}) {
        CRgn ring;
        MakeRing(ring, 20, 20, r.percent);
        // A null rectangle is passed because just the type answer is wanted.
        EXPECT_EQ(ring.GetRgnBox(nullptr), r.expected) << r.percent;
    }
}

TEST(DcRegions, CombineMatchesPixelLogic) {
    CRgn a, b;
    a.CreateEllipticRgn(0, 0, 17, 13);
    const POINT tri[] = {{3, 0}, {16, 9}, {0, 12}};
    b.CreatePolygonRgn(tri, 3, ALTERNATE);
    for (int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
        CRgn out;
        out.CreateRectRgn(0, 0, 0, 0);
        out.CombineRgn(&a, &b, mode);
        // One pixel wider than the shapes on each side, so a combination that spills past its
        // sources is caught too.
        const CRect area(-1, -1, 18, 15);
        const FilledRegion fa(a, area), fb(b, area), fout(out, area);
        for (int y = -1; y < 15; ++y)
            for (int x = -1; x < 18; ++x) {
                const bool ia = fa.Has(x, y), ib = fb.Has(x, y);
                // XOR is inequality of the two memberships; the last branch is RGN_DIFF, which
                // keeps a without b.
                const bool want = mode == RGN_AND   ? ia && ib
                                  : mode == RGN_OR  ? ia || ib
                                  : mode == RGN_XOR ? ia != ib
                                                    : ia && !ib;
                EXPECT_EQ(fout.Has(x, y), want) << mode << ": " << x << "," << y;
            }
    }
    // Combining into one of the sources works in place.
    CRgn c;
    c.CreateRectRgn(0, 0, 10, 10);
    CRgn d;
    d.CreateRectRgn(5, 0, 20, 10);
    // The destination is also the first source, so the sources must be read before the result
    // replaces them. 0..10 and 5..20 over the same rows join into one rectangle, 0..20.
    EXPECT_EQ(c.CombineRgn(&c, &d, RGN_OR), SIMPLEREGION);
    CRect box;
    c.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(0, 0, 20, 10));
}

TEST(DcRegions, EllipticRegionHoldsTheEllipsePixels) {
    // Odd and even sizes, a box off the origin and a single pixel, where rounding of the ellipse
    // is most likely to differ between the two paths.
    for (const CRect& box : {CRect(0, 0, 9, 9), CRect(1, 2, 14, 9), CRect(0, 0, 1, 1), CRect(3, 3, 23, 23)}) {
        // The default pen is black as well, so the outline and the inside of the drawn ellipse
        // form one shape to compare with the region's fill.
        CBrush black(kBlack);
        TestCanvas drawn(30, 30, kRed);
        drawn.dc.SelectObject(&black);
        drawn.dc.Ellipse(&box);
        TestCanvas filled(30, 30, kRed);
        CRgn rgn;
        rgn.CreateEllipticRgnIndirect(&box);
        filled.dc.FillRgn(&rgn, &black);
        EXPECT_TRUE(drawn.SameAs(filled)) << box.left << "," << box.top << "," << box.right << "," << box.bottom;
    }
}

TEST(DcRegions, ClipConfinesFillsUntilRemovedOrRestored) {
    CRgn ring;
    MakeRing(ring, 20, 20, 50);
    // The clip is taken away in two ways: by selecting null in the first round, by restoring the
    // saved DC in the second.
    for (int undo = 0; undo < 2; ++undo) {
        const FilledRegion filled(ring, CRect(0, 0, 20, 20));
        TestCanvas c(20, 20);
        const int saved = c.dc.SaveDC();
        EXPECT_EQ(c.dc.SelectClipRgn(&ring), COMPLEXREGION);
        c.dc.FillSolidRect(0, 0, 20, 20, kBlack);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                EXPECT_EQ(c.At(x, y) == kBlack, filled.Has(x, y)) << x << "," << y;
        if (undo == 0)
            c.dc.SelectClipRgn(nullptr);
        else
            c.dc.RestoreDC(saved);
        c.dc.FillSolidRect(0, 0, 20, 20, kBlue);
        // 20 by 20 pixels: one left over from the clip would make the count fall short.
        EXPECT_EQ(c.Count(kBlue), 400);
    }
}

TEST(DcRegions, InvertingTwiceRestoresEveryPixel) {
    TestCanvas c(24, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x)
            c.dc.SetPixelV(x, y, RGB(x * 10, y * 10, 77));
    // The gradient gives neighbouring pixels different colours, so a pixel that is wrongly moved
    // or skipped changes the checksum.
    const uint64_t before = c.Checksum();
    CRgn ring;
    MakeRing(ring, 22, 20, 30);
    c.dc.InvertRgn(&ring);
    EXPECT_NE(c.Checksum(), before);
    // (11, 0) lies in the ring's top row and held (110, 0, 77), so inverted it is (145, 255, 178).
    EXPECT_EQ(c.At(11, 0), RGB(255 - 110, 255, 255 - 77));
    c.dc.InvertRgn(&ring);
    EXPECT_EQ(c.Checksum(), before);
    c.dc.InvertRect(RectPtr(CRect(3, 4, 20, 9)));
    c.dc.InvertRect(RectPtr(CRect(3, 4, 20, 9)));
    EXPECT_EQ(c.Checksum(), before);
}
