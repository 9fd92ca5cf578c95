/*
 * Paints sample beads onto a caller's CDC, with oval places, colours and shapes taken from the
 * preference rules. The oval grid borrows prepared painters from caches kept between calls; the
 * sequin is drawn anew each time.
 */
#include "app/PreferencePreviews.h"

#include "app/PreferenceRules.h"
#include "design/Pattern.h"
#include "palette/PaletteColor.h"
#include "platform/dc/DC.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"
#include "view/BeadShading.h"
#include "view/OvalBeadPainters.h"
#include "view/RoundBeadPainters.h"

#include <algorithm>
#include <vector>

namespace {

// Rows times columns must stay within kOvalColorCount (24), since OvalPreviewColor answers black
// beyond its table.
constexpr int kOvalRows = 3;
constexpr int kOvalColumns = 8;
// COLORREF holds blue in its high byte, so this is pure blue.
constexpr COLORREF kSequinColor = 0xFF0000;

// Each kind keeps its painters for the program's life: one per cell size and thickness, found again when wanted.
template <class Painter> const Painter& FindOvalPainter(const CRect& cell, int thickness) {
    // A returned reference lasts only until the next push_back for the same painter type.
    // PaintOvalPreview holds two at once, which works because each type has its own list.
    static std::vector<Painter> painters;
    Painter wanted;
    wanted.Init(thickness, cell);
    for (const Painter& painter : painters)
        if (painter == wanted)
            return painter;
    wanted.Prepare(cell, thickness);
    painters.push_back(wanted);
    return painters.back();
}

} // namespace

void PaintOvalPreview(CDC* dc, int thickness) {
    const CRect first = OvalPreviewCell(0, 0);
    const COvalBeadPainter& tiltedLeft = FindOvalPainter<CEffect7BeadPainter>(first, thickness);
    const COvalBeadPainter& tiltedRight = FindOvalPainter<CEffect8BeadPainter>(first, thickness);
    CPattern contours;
    contours.ShowContour(true);
    contours.m_contourColorMode = 0;
    for (int i = 0; i < kOvalRows * kOvalColumns; ++i) {
        const CRect cell = OvalPreviewCell(i / kOvalColumns, i % kOvalColumns);
        const COLORREF color = OvalPreviewColor(i);
        const COvalBeadPainter& painter = OvalPreviewShape(i) == 7 ? tiltedLeft : tiltedRight;
        painter.Paint(dc, cell, color, contours.GetContourColorForRgb(color), 2);
    }
}

void PaintSequinPreview(CDC* dc, const CRect& rect, int holePercent, COLORREF face) {
    dc->FillSolidRect(&rect, face);
    // The largest centred square: a 100 x 60 rectangle at the origin gives side 60, left 50 - 30 =
    // 20 and top 0.
    const int side = std::min(rect.Width(), rect.Height());
    const int left = (rect.left + rect.right) / 2 - side / 2;
    const int top = (rect.top + rect.bottom) / 2 - side / 2;
    const CBeadShadeParams params(RGB(0, 0, 0), 1, 1, 0);
    DrawCenteredBeadShape(dc, CRect(left, top, left + side, top + side), holePercent, kSequinColor, &params);
}

