/*
 * Checks DrawBeadEffect by painting the same bead twice, once through the dispatcher and once by
 * calling the expected painter on a second canvas, and comparing the canvases. PaintDirectly is
 * the reference table from code to painter, and AllCodes supplies the codes to run through it.
 * Other tests compare DcState snapshots taken around a call, check the white shapes of symbol mode
 * 3, and count how many oval painters the shared caches have made. Designs come from
 * CEffectFixture, whose palette entries have contour width 1 for the screen and 3 for export.
 */
#include "BeadEffectFixture.h"
#include "PainterTestUtil.h"
#include "view/BeadEffect.h"
#include "view/PlainBeadPainters.h"
#include "view/PolygonBeadPainters.h"
#include "view/RoundBeadPainters.h"
#include "view/StitchPainters.h"

#include <vector>

namespace {
// A 20 by 20 cell centred in the 32 by 32 canvases, with 6 pixels of background on each side, so
// paint that spills over the cell still shows up in a comparison.
const CRect kEffectCell(6, 6, 26, 26);

// The painter of a code called directly with the record the design gives.
void PaintDirectly(CDC* dc, const CPattern& pattern, const CPaletteColor& entry, int code, const CRect& r,
                   COLORREF color, int width) {
    // Codes outside 0 to 36 and 99 become the ball, 0: 38 and 120 both end there. So does 37,
    // which means a caller must resolve it to the palette entry's shape before calling.
    const int base = (code >= 0 && code <= 36) || code == 99 ? code : 0;
    // 99 borrows the setting of code 0, which keeps the index within 0 to 36; its painter takes no
    // depth anyway.
    const int depth = pattern.m_effectSettings[base == 99 ? 0 : base];
    const COLORREF contour = pattern.GetContourColor(entry);
    const CBeadShadeParams p(contour, width, pattern.IsContourShown() ? 1 : 0, depth);
    const int percent = pattern.m_ovalThickness;
    switch (base) {
    case 0:
        DrawBallBead(dc, r, color, &p);
        return;
    case 1:
    case 2:
        DrawTiltedBallBead(dc, r, color, base, &p);
        return;
    case 3:
        DrawCircleBead(dc, r, color, &p);
        return;
    case 4:
        DrawCenteredBeadShape(dc, r, pattern.GetPart(0).m_percent, color, &p);
        return;
    // The ovals take loose values instead of the record p, so the flag for shown contours is not
    // passed to them. They are also the painters that depend on the design's oval thickness.
    case 5:
    case 6:
    case 7:
    case 8:
        PaintFreshOval(base, dc, r, percent, color, depth, color, contour, width);
        return;
    case 9:
        DrawHorizontalCylinderBead(dc, r, color, &p);
        return;
    case 10:
        DrawVerticalCylinderBead(dc, r, color, &p);
        return;
    case 11:
        DrawRaisedSquareBead(dc, r, color, &p);
        return;
    case 12:
        DrawSquareBead(dc, r, color, &p);
        return;
    case 13:
        DrawRaisedRhombusBead(dc, r, color, &p);
        return;
    case 14:
        DrawRhombusBead(dc, r, color, &p);
        return;
    case 15:
        DrawTriangleLeftBead(dc, r, color, &p);
        return;
    case 16:
        DrawTriangleRightBead(dc, r, color, &p);
        return;
    case 17:
        DrawTriangleUpBead(dc, r, color, &p);
        return;
    case 18:
        DrawTriangleDownBead(dc, r, color, &p);
        return;
    case 19:
        DrawPentagonBead(dc, r, color, &p);
        return;
    case 20:
        DrawHexagonBead(dc, r, color, &p);
        return;
    case 21:
        DrawOctagonBead(dc, r, color, &p);
        return;
    case 99:
        DrawCrossedCell(dc, r, color);
        return;
    default:
        // Only 22 to 36 arrive here: 22 to 26 are cross stitches, 27 to 36 part stitches. Both
        // painters get the code itself to pick the variant.
        if (base <= 26)
            DrawCrossStitch(dc, r, color, base, &p);
        else
            DrawPartStitch(dc, r, color, base, &p);
        return;
    }
}

// Runs past 36 on purpose: 37 takes the shape from the palette entry, while 38 to 40 and 120 have
// no painter of their own and exercise the fallback.
std::vector<int> AllCodes() {
    std::vector<int> codes;
    for (int code = 0; code <= 40; ++code)
        codes.push_back(code);
    codes.push_back(99);
    codes.push_back(120);
    return codes;
}

// What a painter must leave as it found it.
struct DcState {
    explicit DcState(CDC& dc) {
        pen = dc.GetCurrentPen(), font = dc.GetCurrentFont();
        text = dc.GetTextColor(), bk = dc.GetBkColor(), mode = dc.GetBkMode(), rop = dc.GetROP2();
        // The brush and the fill rule as a painter's own save and restore reads them.
        CBrush probe(RGB(1, 2, 3));
        // SelectObject returns the brush that was selected. It goes straight back, so the local
        // probe is no longer selected when it is destroyed and taking a snapshot leaves the DC
        // unchanged.
        brush = dc.SelectObject(&probe);
        dc.SelectObject(brush);
        fill = dc.SetPolyFillMode(WINDING);
        dc.SetPolyFillMode(fill);
        dc.GetClipBox(&clip);
    }
    // Pens, brushes and fonts compare by pointer, so a painter has to put back the very same
    // object; an equal looking one fails.
    bool operator==(const DcState&) const = default;
    CPen* pen;
    CBrush* brush;
    CFont* font;
    COLORREF text, bk;
    int mode, rop, fill;
    CRect clip;
};
} // namespace

TEST(BeadEffect, EveryCodeIsItsPainterCalledDirectly) {
    for (bool contour : {false, true})
        for (int exportFlag : {0, 1})
            for (int code : AllCodes()) {
                CEffectFixture f;
                f.pattern.ShowContour(contour);
                TestCanvas got(32, 32, kCanvasBack), expected(32, 32, kCanvasBack);
                CBeadPaintContext context = f.Context(&got.dc, exportFlag);
                DrawBeadEffect(context, kEffectCell, kColor, code, f.Entry());
                const int width = exportFlag ? 3 : 1;
                // 37 is resolved here to 0, the shape of the fixture's default palette entry. The
                // width repeats the fixture's contour widths, so both must change together.
                PaintDirectly(&expected.dc, f.pattern, f.Entry(), code == 37 ? 0 : code, kEffectCell, kColor, width);
                EXPECT_TRUE(got.SameAs(expected))
                    << "code " << code << " contour " << contour << " export " << exportFlag;
                // Without this, a code that paints nothing on either canvas would pass as equal.
                EXPECT_GT(DrawnCount(got), 0) << code;
            }
}

TEST(BeadEffect, ByColourCodeTakesTheEntrysShape) {
    struct Case {
        int shape, painted;
    };
    // The last case gives the entry a shape outside the painters' range: 38 is drawn as the ball,
    // just as it is when passed as the code itself.
    for (const Case& k : {Case{12, 12}, Case{13, 13}, Case{14, 14}, Case{38, 0}}) {
        CEffectFixture f({k.shape});
        TestCanvas got(32, 32, kCanvasBack), expected(32, 32, kCanvasBack);
        CBeadPaintContext context = f.Context(&got.dc);
        DrawBeadEffect(context, kEffectCell, kColor, 37, f.Entry());
        PaintDirectly(&expected.dc, f.pattern, f.Entry(), k.painted, kEffectCell, kColor, 1);
        EXPECT_TRUE(got.SameAs(expected)) << k.shape;
    }
}

TEST(BeadEffect, ExportFlagPicksTheExportWidth) {
    CEffectFixture f;
    f.pattern.ShowContour(true);
    TestCanvas screen(32, 32, kCanvasBack), exported(32, 32, kCanvasBack);
    CBeadPaintContext a = f.Context(&screen.dc, 0), b = f.Context(&exported.dc, 1);
    DrawBeadEffect(a, kEffectCell, kColor, 12, f.Entry());
    DrawBeadEffect(b, kEffectCell, kColor, 12, f.Entry());
    const COLORREF contour = f.pattern.GetContourColor(f.Entry());
    // The square's outline: one pixel wide on the screen, three for export.
    EXPECT_EQ(screen.Count(contour), 4 * 20);
    // The screen outline has 4 * 20 = 80 pixels; three times that less a slack of 20 gives the
    // lower bound of 220.
    EXPECT_GT(exported.Count(contour), 3 * 4 * 20 - 20);
}

TEST(BeadEffect, EveryCodeLeavesTheDcAsItWasAndStaysNearItsCell) {
    for (int mode : {0, 3})
        for (bool contour : {false, true})
            for (int code : AllCodes()) {
                CEffectFixture f;
                f.pattern.m_symbolMode = mode;
                f.pattern.ShowContour(contour);
                TestCanvas c(40, 40, kCanvasBack);
                // The DC gets a pen, brush, text colour, fill rule and clip of the test's own, so
                // a painter that resets to defaults instead of restoring what it found is caught.
                CPen pen(PS_DOT, 1, kBlue);
                CBrush brush(kRed);
                c.dc.SelectObject(&pen);
                c.dc.SelectObject(&brush);
                c.dc.SetTextColor(kBlue);
                c.dc.SetBkMode(TRANSPARENT);
                c.dc.SetPolyFillMode(WINDING);
                // The clip stays at least 8 pixels away from the cell, more than the largest
                // growth allowed below, so it does not hide an overshoot of a pixel or two.
                c.dc.IntersectClipRect(1, 2, 39, 38);
                const DcState before(c.dc);
                CBeadPaintContext context = f.Context(&c.dc, 1);
                const CRect cell(10, 10, 30, 30);
                DrawBeadEffect(context, cell, kColor, code, f.Entry());
                EXPECT_TRUE(DcState(c.dc) == before) << "code " << code << " mode " << mode;
                // The widest pen: the export contour (3) or a stitch bar (t, a third of the cell). The unclipped
                // half and quarter stitches also draw their contour sides s = max(1, 3 / 2) + t / 2 + 0 left and
                // right of the bar's centre line, which starts a pixel outside the cell.
                const int widest = code >= 22 && code <= 36 ? 20 / 3 : 3;
                // For the 20 pixel cell a stitch bar is 20 / 3 = 6 wide, giving 1 + 3 = 4; other
                // shapes have the 3 pixel contour, giving 1 + 1 = 2. Codes 27 to 32 with a contour
                // outside mode 3 get 1 + 4 + 1 = 6.
                int grow = 1 + widest / 2;
                if (contour && mode != 3 && code >= 27 && code <= 32)
                    grow = 1 + (1 + widest / 2) + 3 / 2;
                CRect grown = cell;
                grown.InflateRect(grow, grow);
                const CRect box = DrawnBox(c);
                // The intersection equals the box only when the box lies wholly inside the grown
                // cell.
                EXPECT_EQ(box & grown, box) << "code " << code << " mode " << mode << " contour " << contour << " box "
                                            << box.left << "," << box.top << "," << box.right << "," << box.bottom;
            }
}

TEST(BeadEffect, ColourlessModePaintsWhiteShapes) {
    CEffectFixture f;
    f.pattern.m_symbolMode = 3;
    f.pattern.ShowContour(true);
    // Mode 3 paints the ovals white, so their outline is the contour colour derived from white,
    // not from the entry's colour.
    const COLORREF ovalOutline = f.pattern.GetContourColorForRgb(RGB(255, 255, 255));
    for (int code : AllCodes()) {
        TestCanvas c(32, 32, kCanvasBack);
        // The pass's own display mode does not matter: the design's decides.
        CBeadPaintContext context = f.Context(&c.dc);
        context.m_displayMode = 0;
        DrawBeadEffect(context, kEffectCell, kColor, code, f.Entry());
        const auto colors = ColorsIn(c, CRect(0, 0, 32, 32));
        EXPECT_EQ(std::count(colors.begin(), colors.end(), kColor), 0) << code;
        // Stitches keep some shading in this mode: the grey 0xDEDEDE and its light and dark
        // partners, which StitchGreyPair pins down. Anything else must be background.
        if (code >= 22 && code <= 36) {
            for (COLORREF seen : colors)
                EXPECT_TRUE(seen == kCanvasBack || seen == 0xDEDEDE || seen == RGB(255, 255, 255) ||
                            seen == RGB(111, 111, 111))
                    << code << " " << std::hex << seen;
            continue;
        }
        if (code >= 5 && code <= 8) {
            EXPECT_EQ(c.At(16, 16), RGB(255, 255, 255)) << code;
            EXPECT_GT(c.Count(ovalOutline), 10) << code;
            continue;
        }
        TestCanvas expected(32, 32, kCanvasBack);
        // The plain rectangle is left for 4, 9 to 12, 99 and the unknown codes 38 to 40 and 120.
        // The unknown ones therefore differ from the coloured modes, where they fall back to the
        // ball.
        if (code <= 3 || code == 37) // 37: the entry's shape, the ball
            DrawPlainEllipseBead(&expected.dc, kEffectCell);
        else if (code >= 13 && code <= 21)
            continue; // the plain polygons, checked by colour below
        else
            DrawPlainRectBead(&expected.dc, kEffectCell);
        EXPECT_TRUE(c.SameAs(expected)) << code;
    }
    // The fixture is still in mode 3 with contours shown, so the polygons may use only white and
    // black over the background.
    for (int code = 13; code <= 21; ++code) {
        TestCanvas c(32, 32, kCanvasBack);
        CBeadPaintContext context = f.Context(&c.dc);
        DrawBeadEffect(context, kEffectCell, kColor, code, f.Entry());
        for (COLORREF seen : ColorsIn(c, CRect(0, 0, 32, 32)))
            EXPECT_TRUE(seen == kCanvasBack || seen == RGB(255, 255, 255) || seen == RGB(0, 0, 0)) << code;
        EXPECT_EQ(c.At(16, 16), RGB(255, 255, 255)) << code;
    }
}

TEST(BeadEffect, StitchGreyPair) {
    COLORREF light, dark;
    GetBeadShadeColors(0xDEDEDE, light, dark);
    EXPECT_EQ(light, RGB(255, 255, 255));
    EXPECT_EQ(dark, RGB(111, 111, 111));
}

// The caches are shared with other tests that paint ovals, so the counts are compared with
// baselines read before the first drawing, not with fixed numbers.
TEST(BeadEffect, OvalCachesByKey) {
    CBeadEffectCaches& caches = GetBeadEffectCaches();
    CEffectFixture f;
    f.pattern.m_ovalThickness = 77; // a key no other test uses
    TestCanvas c(64, 64, kCanvasBack);
    CBeadPaintContext context = f.Context(&c.dc);
    const size_t flat = caches.m_effect8.MadeCount(), shaded = caches.m_effect6.MadeCount();
    DrawBeadEffect(context, CRect(0, 0, 20, 20), RGB(10, 20, 30), 8, f.Entry());
    DrawBeadEffect(context, CRect(30, 30, 50, 50), RGB(200, 20, 30), 8, f.Entry());
    // Two colours at one size make a single painter, so colour is not part of the key of effect 8.
    EXPECT_EQ(caches.m_effect8.MadeCount(), flat + 1);

    DrawBeadEffect(context, CRect(0, 0, 20, 20), RGB(10, 20, 30), 6, f.Entry());
    DrawBeadEffect(context, CRect(30, 30, 50, 50), RGB(10, 20, 30), 6, f.Entry());
    // Here the colour is the same and only the position differs, which must not make a second
    // painter. The next drawing changes the colour and does.
    EXPECT_EQ(caches.m_effect6.MadeCount(), shaded + 1);
    DrawBeadEffect(context, CRect(0, 0, 20, 20), RGB(200, 20, 30), 6, f.Entry());
    EXPECT_EQ(caches.m_effect6.MadeCount(), shaded + 2);
    // Changed after the context was built: the dispatcher has to read the depth from the design at
    // each drawing for the third painter to appear.
    f.pattern.m_effectSettings[6] = 9;
    DrawBeadEffect(context, CRect(0, 0, 20, 20), RGB(200, 20, 30), 6, f.Entry());
    EXPECT_EQ(caches.m_effect6.MadeCount(), shaded + 3);
    // The depth of effect 6 does not touch effect 5's painters.
    const size_t five = caches.m_effect5.MadeCount();
    DrawBeadEffect(context, CRect(0, 0, 20, 20), RGB(200, 20, 30), 5, f.Entry());
    // Effect 5 is drawn once with this setting at 9 and once at 3; one new painter in total shows
    // that its key ignores it.
    f.pattern.m_effectSettings[6] = 3;
    DrawBeadEffect(context, CRect(0, 0, 20, 20), RGB(200, 20, 30), 5, f.Entry());
    EXPECT_EQ(caches.m_effect5.MadeCount(), five + 1);
}
