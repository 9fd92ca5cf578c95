/*
 * Paints single bead cells onto small canvases and judges the oval painters of effects 5 to 8 by
 * the pixels left there, next to direct checks of their distance and colour arithmetic. The
 * helpers build a fresh painter for each call, so those tests don't depend on a cache; the cache
 * tests go through Find instead and read how many painters were made. The shaded painters are
 * prepared with a colour and a depth, the flat ones with just a size and a percent.
 */
#include "PainterTestUtil.h"
#include "view/OvalBeadPainters.h"

namespace {
const CRect kOvalCell(4, 4, 24, 24);

// Prepares a painter of the effect for the cell and paints it.
void PaintOval(TestCanvas& c, int effect, const CRect& r, int percent, COLORREF fill, COLORREF outline,
               int depth = 16) {
    // kColor goes into the preparation of the shaded painters and is ignored by the flat ones;
    // fill and outline are used when painting. The last 1 is the outline width.
    PaintFreshOval(effect, &c.dc, r, percent, kColor, depth, fill, outline, 1);
}

bool AnyRedIn(const TestCanvas& c, const CRect& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (c.At(x, y) == kRed)
                return true;
    return false;
}
} // namespace

TEST(OvalBeadPainters, ShadeDistance) {
    struct Case {
        CPoint b;
        int expected;
    };
    // (3, 4) and (-6, 8) give the exact lengths 5 and 10, but (0, 4) gives 5, so a plain rounded
    // square root would not pass.
    const Case cases[] = {{{0, 0}, 0}, {{1, 0}, 1}, {{0, 4}, 5}, {{16, 0}, 16}, {{3, 4}, 5}, {{-6, 8}, 10}};
    for (const Case& k : cases)
        EXPECT_EQ(ShadeDistance(CPoint(0, 0), k.b), k.expected) << k.b.x << "," << k.b.y;
}

TEST(OvalBeadPainters, LightDarkPairAndBlend) {
    COLORREF light, dark;
    // White cannot get lighter, so its light partner stays white while the dark one moves away;
    // black below is the mirror case.
    GetLightDarkPair(RGB(255, 255, 255), 16, light, dark);
    EXPECT_EQ(light, RGB(255, 255, 255));
    EXPECT_NE(dark, RGB(255, 255, 255));
    GetLightDarkPair(RGB(0, 0, 0), 16, light, dark);
    EXPECT_EQ(dark, RGB(0, 0, 0));
    EXPECT_NE(light, RGB(0, 0, 0));
    // Amount 0 leaves no distance between the two partners.
    GetLightDarkPair(RGB(128, 128, 128), 0, light, dark);
    EXPECT_EQ(light, dark);

    // The fraction is the share of the first colour: 1 returns the first, 0 the second.
    EXPECT_EQ(BlendColorsByPercent(RGB(200, 100, 0), RGB(0, 0, 100), 1.0f), RGB(200, 100, 0));
    EXPECT_EQ(BlendColorsByPercent(RGB(200, 100, 0), RGB(0, 0, 100), 0.0f), RGB(0, 0, 100));
    // k = 33: (200 x 33) / 100 = 66, (100 x 33) / 100 = 33, (100 x 67) / 100 = 67.
    EXPECT_EQ(BlendColorsByPercent(RGB(200, 100, 0), RGB(0, 0, 100), 0.339f), RGB(66, 33, 67));
}

TEST(OvalBeadPainters, CapsSitInTheirCorners) {
    // Patches of 4 x 4 pixels in the corners of the 20 x 20 cell; the ovals of 6 and 8 reach the
    // lower left and upper right ones, those of 5 and 7 the other two.
    const CRect upperLeft(4, 4, 8, 8), upperRight(20, 4, 24, 8), lowerLeft(4, 20, 8, 24), lowerRight(20, 20, 24, 24);
    for (int effect : {5, 6, 7, 8}) {
        TestCanvas c(28, 28, kCanvasBack);
        PaintOval(c, effect, kOvalCell, 60, CLR_INVALID, kRed);
        const bool right = effect == 6 || effect == 8;
        EXPECT_EQ(AnyRedIn(c, lowerLeft), right) << effect;
        EXPECT_EQ(AnyRedIn(c, upperRight), right) << effect;
        EXPECT_EQ(AnyRedIn(c, upperLeft), !right) << effect;
        EXPECT_EQ(AnyRedIn(c, lowerRight), !right) << effect;
        // Fill -1: only the outline.
        EXPECT_EQ(ColorsIn(c, CRect(0, 0, 28, 28)).size(), 2u) << effect;
        // The same percent gives caps of the same size both ways.
        TestCanvas mirrored(28, 28, kCanvasBack);
        // Swaps the effect within its pair, 5 with 6 and 7 with 8, which turns the oval to the
        // other diagonal.
        PaintOval(mirrored, right ? effect - 1 : effect + 1, kOvalCell, 60, CLR_INVALID, kRed);
        EXPECT_EQ(c.Box(kRed).Size(), mirrored.Box(kRed).Size()) << effect;
    }
}

TEST(OvalBeadPainters, OutlineMinusOneDrawsOnlyTheFill) {
    for (int effect : {5, 6, 7, 8}) {
        TestCanvas c(28, 28, kCanvasBack);
        PaintOval(c, effect, kOvalCell, 60, kColor, CLR_INVALID);
        EXPECT_EQ(c.Count(kRed), 0) << effect;
        // The cell has 400 pixels; the lower bound keeps an empty canvas from passing the check
        // for red above.
        EXPECT_GT(DrawnCount(c), 150) << effect;
        // The shaded effects 5 and 6 spread the fill over several tones, so a single fill colour
        // is expected of 7 and 8 alone.
        if (effect >= 7) {
            EXPECT_EQ(ColorsIn(c, CRect(0, 0, 28, 28)).size(), 2u) << effect;
        }
    }
}

TEST(OvalBeadPainters, ShadedDepth) {
    struct Case {
        int depth, stored;
    };
    // Depth is held within 0 to 16, so 17 is stored as 16 and -3 as 0, and painters made from
    // either value compare equal.
    for (const Case& k : {Case{17, 16}, Case{16, 16}, Case{-3, 0}, Case{0, 0}}) {
        CEffect5BeadPainter a, b;
        a.Init(90, kOvalCell, kColor, k.depth);
        b.Init(90, kOvalCell, kColor, k.stored);
        EXPECT_EQ(a.GetDepth(), k.stored);
        EXPECT_TRUE(a == b);
    }
    // Depth 0: one flat colour.
    TestCanvas c(28, 28, kCanvasBack);
    PaintOval(c, 6, kOvalCell, 90, kColor, CLR_INVALID, 0);
    EXPECT_EQ(ColorsIn(c, CRect(0, 0, 28, 28)).size(), 2u);
    // Depth 16: lighter in the middle than at the edge.
    TestCanvas shaded(28, 28, kCanvasBack);
    PaintOval(shaded, 6, kOvalCell, 90, kColor, CLR_INVALID, 16);
    // (14, 14) is the centre of the cell and (14, 5) lies one row below its top edge.
    EXPECT_GT(GetRValue(shaded.At(14, 14)), GetRValue(shaded.At(14, 5)));
}

TEST(OvalBeadPainters, PaintsTheSamePixelsAtAnyPosition) {
    for (int effect : {5, 6, 7, 8}) {
        TestCanvas a(60, 60, kCanvasBack), b(60, 60, kCanvasBack);
        PaintOval(a, effect, CRect(5, 5, 25, 21), 70, kColor, kRed);
        PaintOval(b, effect, CRect(30, 33, 50, 49), 70, kColor, kRed);
        // The second cell is the first moved by (25, 28). The compared area runs a few pixels past
        // the cell, so strokes that spill over its edge must match too.
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 28; ++x)
                ASSERT_EQ(a.At(x, y), b.At(x + 25, y + 28)) << effect << " at " << x << "," << y;
    }
}

TEST(OvalBeadPainters, CacheKeys) {
    COvalPainterCache<CEffect8BeadPainter> flat;
    flat.Find(90, CRect(0, 0, 16, 16));
    flat.Find(90, CRect(40, 40, 56, 56)); // another position
    EXPECT_EQ(flat.MadeCount(), 1u);
    // Percent and size are part of the key: 80 instead of 90 and a height of 17 instead of 16 each
    // need a new painter, which makes three.
    flat.Find(80, CRect(0, 0, 16, 16));
    flat.Find(90, CRect(0, 0, 16, 17));
    EXPECT_EQ(flat.MadeCount(), 3u);

    COvalPainterCache<CEffect5BeadPainter> shaded;
    shaded.Find(90, CRect(0, 0, 16, 16), kColor, 16);
    shaded.Find(90, CRect(8, 8, 24, 24), kColor, 16);
    EXPECT_EQ(shaded.MadeCount(), 1u);
    shaded.Find(90, CRect(0, 0, 16, 16), RGB(1, 2, 3), 16);
    EXPECT_EQ(shaded.MadeCount(), 2u);
    shaded.Find(90, CRect(0, 0, 16, 16), kColor, 10);
    EXPECT_EQ(shaded.MadeCount(), 3u);
    shaded.Find(90, CRect(0, 0, 16, 16), kColor, 40); // clamped to 16: the first one
    EXPECT_EQ(shaded.MadeCount(), 3u);
}

TEST(OvalBeadPainters, EvictedPainterIsPreparedAgainTheSame) {
    COvalPainterCache<CEffect6BeadPainter> cache(1); // room for the newest only
    const CRect r(2, 2, 22, 22);
    TestCanvas first(24, 24, kCanvasBack), again(24, 24, kCanvasBack);
    cache.Find(90, r, kColor, 16)->Paint(&first.dc, r, kColor, kRed, 1);
    // Another colour takes the single place, so the third Find has to prepare the first painter
    // anew: one is kept, three were made.
    cache.Find(90, r, RGB(9, 9, 9), 16);
    EXPECT_EQ(cache.Count(), 1u);
    cache.Find(90, r, kColor, 16)->Paint(&again.dc, r, kColor, kRed, 1);
    EXPECT_EQ(cache.MadeCount(), 3u);
    EXPECT_TRUE(first.SameAs(again));
}

TEST(OvalBeadPainters, NoArcMeansNoSides) {
    // Percent 0: the scans find nothing; only the fill of what was drawn, which is nothing.
    for (int effect : {5, 6, 7, 8}) {
        TestCanvas c(28, 28, kCanvasBack);
        PaintOval(c, effect, kOvalCell, 0, kColor, kRed);
        // The limit tolerates up to four drawn pixels.
        EXPECT_LE(DrawnCount(c), 4) << effect;
    }
}
