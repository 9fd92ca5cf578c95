/*
 * Turns an effect code into a call of the painter that draws it. DrawBeadEffect first replaces
 * code 37 by the colour's own shape and takes the contour width, then splits: a design in symbol
 * mode 3 goes to DrawFlatBeadEffect, any other gets its contour colour and depth and reaches
 * PaintEffect, directly or through PaintBeadLook. Both ways use PaintOvalEffect for codes 5 to 8
 * and DrawStitch for stitches, and they share one set of oval caches.
 */
#include "view/BeadEffect.h"

#include "design/BeadQuarters.h"
#include "design/Pattern.h"
#include "palette/PaletteColor.h"
#include "view/BeadPaintContext.h"
#include "view/BeadShading.h"
#include "view/BeadSprites.h"
#include "view/PainterTools.h"
#include "view/PlainBeadPainters.h"
#include "view/PolygonBeadPainters.h"
#include "view/RoundBeadPainters.h"
#include "view/StitchPainters.h"

namespace {
constexpr COLORREF kStitchGrey = 0xDEDEDE;

// Codes without a painter of their own are drawn as the ball.
int PaintedCode(int code) {
    return (code >= 0 && code <= 36) || code == 99 ? code : 0;
}

// The design's shading depth for an effect.
int GetEffectDepth(const CPattern& pattern, int code) {
    // The depth is looked up under the painted code, so an unknown code such as 50 takes the
    // ball's entry 0. Code 99 keeps its number and gives -1 when the settings hold fewer than 100
    // entries.
    const int c = PaintedCode(code);
    return c >= 0 && c < static_cast<int>(pattern.m_effectSettings.size()) ? pattern.m_effectSettings[c] : -1;
}

void DrawStitch(CDC* dc, const CRect& r, COLORREF color, int code, const CBeadShadeParams* p) {
    // From PaintEffect only codes 22 to 36 arrive here, as the others have cases of their own: 22
    // to 26 are cross stitches, 27 to 36 part stitches.
    if (code <= 26)
        DrawCrossStitch(dc, r, color, code, p);
    else
        DrawPartStitch(dc, r, color, code, p);
}

// Effects 5 to 8 by their cached painters, the shaded ones from the caches given.
void PaintOvalEffect(int code, COvalPainterCache<CEffect5BeadPainter>& five,
                     COvalPainterCache<CEffect6BeadPainter>& six, int percent, CDC* dc, const CRect& r, COLORREF color,
                     int depth, COLORREF outline, int width) {
    CBeadEffectCaches& caches = GetBeadEffectCaches();
    const COvalBeadPainter* painter = nullptr;
    // Effects 5 and 6 are found by colour and depth as well as by thickness and rectangle; 7 and 8
    // need only the last two and get their colour in Paint.
    switch (code) {
    case 5:
        painter = five.Find(percent, r, color, depth);
        break;
    case 6:
        painter = six.Find(percent, r, color, depth);
        break;
    case 7:
        painter = caches.m_effect7.Find(percent, r);
        break;
    // The callers pass 5 to 8 only, so this is effect 8.
    default:
        painter = caches.m_effect8.Find(percent, r);
        break;
    }
    painter->Paint(dc, r, color, outline, width);
}

void DrawPlainShape(CDC* dc, const CRect& r, int code) {
    using Plain = void (*)(CDC*, const CRect&);
    // Indexed by code - 13: code 19 takes entry 6, the pentagon. The raised and the flat rhombus
    // (13 and 14) share one plain shape. Codes in neither range below, such as the square 12,
    // become a rectangle.
    static constexpr Plain kShapes[] = {DrawPlainRhombusBead,       DrawPlainRhombusBead,    DrawPlainTriangleLeftBead,
                                        DrawPlainTriangleRightBead, DrawPlainTriangleUpBead, DrawPlainTriangleDownBead,
                                        DrawPlainPentagonBead,      DrawPlainHexagonBead,    DrawPlainOctagonBead};
    if (code >= 0 && code <= 3)
        DrawPlainEllipseBead(dc, r);
    else if (code >= 13 && code <= 21)
        kShapes[code - 13](dc, r);
    else
        DrawPlainRectBead(dc, r);
}
} // namespace

CBeadEffectCaches& GetBeadEffectCaches() {
    // Built on the first call and kept until the program ends, so a painter found for one bead can
    // serve later ones.
    static CBeadEffectCaches caches;
    return caches;
}

void DrawFlatBeadEffect(const CPattern* pattern, CDC* dc, const CRect& r, int code, int contourWidth) {
    if (code >= 5 && code <= 8) {
        CBeadEffectCaches& caches = GetBeadEffectCaches();
        // White takes the place of the bead's colour in the lookup and in the contour, so a flat
        // oval does not depend on the colour passed to DrawBeadEffect.
        PaintOvalEffect(code, caches.m_flatEffect5, caches.m_flatEffect6, pattern->m_ovalThickness, dc, r, kPaintWhite,
                        GetEffectDepth(*pattern, code), pattern->GetContourColorForRgb(kPaintWhite), contourWidth);
        return;
    }
    if (IsQuarterBeadIndex(code)) {
        // Grey serves as bead and contour colour alike. The contour is not shown, and -1 is the
        // depth GetEffectDepth gives where there is no setting.
        const CBeadShadeParams grey(kStitchGrey, 1, 0, -1);
        DrawStitch(dc, r, kStitchGrey, code, &grey);
        return;
    }
    DrawPlainShape(dc, r, code);
}

namespace {
// The painter of the effect: code after the colour's own shape is settled, its contour and depth given.
void PaintEffect(const CPattern& pattern, CDC* dc, const CRect& r, COLORREF color, int code, int partPercent,
                 const CBeadShadeParams& p) {
    CBeadEffectCaches& caches = GetBeadEffectCaches();
    switch (PaintedCode(code)) {
    case 0:
        DrawBallBead(dc, r, color, &p);
        break;
    case 1:
    case 2:
        DrawTiltedBallBead(dc, r, color, code, &p);
        break;
    case 3:
        DrawCircleBead(dc, r, color, &p);
        break;
    case 4:
        DrawCenteredBeadShape(dc, r, partPercent, color, &p);
        break;
    case 5:
    case 6:
    case 7:
    case 8:
        PaintOvalEffect(code, caches.m_effect5, caches.m_effect6, pattern.m_ovalThickness, dc, r, color, p.m_depth,
                        p.m_contourColor, p.m_contourWidth);
        break;
    case 9:
        DrawHorizontalCylinderBead(dc, r, color, &p);
        break;
    case 10:
        DrawVerticalCylinderBead(dc, r, color, &p);
        break;
    case 11:
        DrawRaisedSquareBead(dc, r, color, &p);
        break;
    case 12:
        DrawSquareBead(dc, r, color, &p);
        break;
    case 13:
        DrawRaisedRhombusBead(dc, r, color, &p);
        break;
    case 14:
        DrawRhombusBead(dc, r, color, &p);
        break;
    case 15:
        DrawTriangleLeftBead(dc, r, color, &p);
        break;
    case 16:
        DrawTriangleRightBead(dc, r, color, &p);
        break;
    case 17:
        DrawTriangleUpBead(dc, r, color, &p);
        break;
    case 18:
        DrawTriangleDownBead(dc, r, color, &p);
        break;
    case 19:
        DrawPentagonBead(dc, r, color, &p);
        break;
    case 20:
        DrawHexagonBead(dc, r, color, &p);
        break;
    case 21:
        DrawOctagonBead(dc, r, color, &p);
        break;
    case 99:
        DrawCrossedCell(dc, r, color);
        break;
    default:
        DrawStitch(dc, r, color, code, &p);
        break;
    }
}
} // namespace

void DrawBeadEffect(CBeadPaintContext& context, const CRect& r, COLORREF color, int code, const CPaletteColor& entry) {
    const CPattern& pattern = *context.m_pPattern;
    CDC* dc = context.m_pDC;
    dc->CheckPictureRoom(r, "bead picture");
    // Settled before anything reads the code: an unresolved 37 would count as unknown in
    // PaintedCode and come out as a ball.
    if (code == 37)
        code = entry.GetBeadShape();
    const int width =
        context.m_bExport != 0 ? pattern.GetContourWidthExport(entry) : pattern.GetContourWidthScreen(entry);
    // The design's mode, not the pass's: upright symbols pass 0 there and still want white beads.
    if (pattern.m_symbolMode == 3) {
        DrawFlatBeadEffect(&pattern, dc, r, code, width);
        return;
    }
    const COLORREF contour = pattern.GetContourColor(entry);
    const int depth = GetEffectDepth(pattern, code);
    // A hidden contour still carries its colour and width; only the flag 0 tells the painters that
    // it is not shown.
    const CBeadShadeParams p(contour, width, pattern.IsContourShown() ? 1 : 0, depth);
    const int painted = PaintedCode(code);
    const int partPercent = context.m_partPercent & 0xFF;
    // The look has to name everything the picture depends on except its place, since an equal look
    // may be copied from kept pixels. A further setting read by a painter must be added here too,
    // or beads would go on showing the old picture.
    CBeadLook look;
    look.code = code;
    look.color = color;
    look.width = r.Width();
    look.height = r.Height();
    look.contourColor = contour;
    look.contourWidth = width;
    look.contourShown = p.m_shown;
    look.depth = depth;
    // The hole percent matters to effect 4 and the thickness to 5 to 8. Other effects get 0, so
    // that a change of either does not make new looks of them.
    look.extra = painted == 4 ? partPercent : painted >= 5 && painted <= 8 ? pattern.m_ovalThickness : 0;
    // Target and rectangle are parameters because a look may be painted somewhere other than its
    // final place. The rest is captured by reference and is valid only until this function
    // returns.
    auto paint = [&](CDC* target, const CRect& at) { PaintEffect(pattern, target, at, color, code, partPercent, p); };
    if (context.m_keptLooks)
        PaintBeadLook(dc, r, look, paint);
    else
        paint(dc, r);
}
