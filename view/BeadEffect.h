#pragma once
// The bead-effect dispatcher: settles a bead's effect (fixed or by its colour's own shape), its contour colour
// and width and its shading depth from the design, and calls the painter of that effect. Designs shown as
// colourless beads (display mode 3) go to the flat painter, which draws every effect as a plain white shape.

#include "platform/WinTypes.h"
#include "view/OvalBeadPainters.h"

class CDC;
class CPattern;
class CPaletteColor;
class CBeadPaintContext;

void DrawBeadEffect(CBeadPaintContext& context, const CRect& r, COLORREF color, int code, const CPaletteColor& entry);
void DrawFlatBeadEffect(const CPattern* pattern, CDC* dc, const CRect& r, int code, int contourWidth);

// The program-wide oval painters of the dispatcher: one cache per effect for normal painting, and for effects
// 5 and 6 one each for flat painting (flat painting shares the caches of 7 and 8).
struct CBeadEffectCaches {
    COvalPainterCache<CEffect5BeadPainter> m_effect5;
    COvalPainterCache<CEffect6BeadPainter> m_effect6;
    COvalPainterCache<CEffect7BeadPainter> m_effect7;
    COvalPainterCache<CEffect8BeadPainter> m_effect8;
    COvalPainterCache<CEffect5BeadPainter> m_flatEffect5;
    COvalPainterCache<CEffect6BeadPainter> m_flatEffect6;
};
CBeadEffectCaches& GetBeadEffectCaches();
