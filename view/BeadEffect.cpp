#include "view/BeadEffect.h"

#include "design/Pattern.h"
#include "palette/PaletteColor.h"
#include "view/BeadPaintContext.h"
#include "view/BeadShading.h"
#include "view/PlainBeadPainters.h"
#include "view/PolygonBeadPainters.h"
#include "view/RoundBeadPainters.h"
#include "view/StitchPainters.h"

namespace {
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kStitchGrey = 0xDEDEDE;

// Codes without a painter of their own are drawn as the ball.
int PaintedCode(int code) {
    return (code >= 0 && code <= 36) || code == 99 ? code : 0;
}

// The design's shading depth for an effect.
int GetEffectDepth(const CPattern& pattern, int code) {
    const int c = PaintedCode(code);
    return c >= 0 && c < static_cast<int>(pattern.m_effectSettings.size()) ? pattern.m_effectSettings[c] : -1;
}

void DrawStitch(CDC* dc, const CRect& r, COLORREF color, int code, const CBeadShadeParams* p) {
    if (code <= 26)
        DrawCrossStitch(dc, r, color, code, p);
    else
        DrawPartStitch(dc, r, color, code, p);
}

void DrawPlainShape(CDC* dc, const CRect& r, int code) {
    using Plain = void (*)(CDC*, const CRect&);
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
    static CBeadEffectCaches caches;
    return caches;
}

void DrawFlatBeadEffect(const CPattern* pattern, CDC* dc, const CRect& r, int code, int contourWidth) {
    CBeadEffectCaches& caches = GetBeadEffectCaches();
    const int percent = pattern->m_ovalThickness;
    const COLORREF outline = pattern->GetContourColorForRgb(kWhite);
    switch (code) {
    case 5:
        caches.m_flatEffect5.Find(percent, r, kWhite, GetEffectDepth(*pattern, 5))
            ->Paint(dc, r, kWhite, outline, contourWidth);
        return;
    case 6:
        caches.m_flatEffect6.Find(percent, r, kWhite, GetEffectDepth(*pattern, 6))
            ->Paint(dc, r, kWhite, outline, contourWidth);
        return;
    case 7:
        caches.m_effect7.Find(percent, r)->Paint(dc, r, kWhite, outline, contourWidth);
        return;
    case 8:
        caches.m_effect8.Find(percent, r)->Paint(dc, r, kWhite, outline, contourWidth);
        return;
    default:
        break;
    }
    if (code >= 22 && code <= 36) {
        const CBeadShadeParams grey(kStitchGrey, 1, 0, -1);
        DrawStitch(dc, r, kStitchGrey, code, &grey);
        return;
    }
    DrawPlainShape(dc, r, code);
}

void DrawBeadEffect(CBeadPaintContext& context, const CRect& r, COLORREF color, int code, const CPaletteColor& entry) {
    const CPattern& pattern = *context.m_pPattern;
    CDC* dc = context.m_pDC;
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
    const CBeadShadeParams p(contour, width, pattern.IsContourShown() ? 1 : 0, depth);
    CBeadEffectCaches& caches = GetBeadEffectCaches();
    const int percent = pattern.m_ovalThickness;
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
        DrawCenteredBeadShape(dc, r, context.m_partPercent & 0xFF, color, &p);
        break;
    case 5:
        caches.m_effect5.Find(percent, r, color, depth)->Paint(dc, r, color, contour, width);
        break;
    case 6:
        caches.m_effect6.Find(percent, r, color, depth)->Paint(dc, r, color, contour, width);
        break;
    case 7:
        caches.m_effect7.Find(percent, r)->Paint(dc, r, color, contour, width);
        break;
    case 8:
        caches.m_effect8.Find(percent, r)->Paint(dc, r, color, contour, width);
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
