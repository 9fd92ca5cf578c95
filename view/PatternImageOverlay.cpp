#include "view/PatternImageOverlay.h"

#include "design/ColorGroup.h"
#include "design/Pattern.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "view/BeadShading.h"

namespace {

const CBeadCell* FindBead(const CPattern& design, int part, int bead) {
    if (part < 0 || part >= design.GetPartCount())
        return nullptr;
    const CDesignPart& p = design.GetPart(part);
    if (bead < 0 || bead >= p.GetBeadCount())
        return nullptr;
    return &p.GetBead(bead);
}

void DrawLine(CDC* dc, int x1, int y1, int x2, int y2) {
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

} // namespace

CRect GetBeadWindowRect(const CPattern& design, const CRect& drawRect, int part, int bead) {
    const CBeadCell* cell = FindBead(design, part, bead);
    return cell != nullptr ? design.GetBeadRect(*cell, drawRect, part) : CRect();
}

void PaintMark(CDC* dc, const CPattern& design, const CRect& drawRect, int part, int bead, int subCell, int style) {
    const CBeadCell* cell = FindBead(design, part, bead);
    if (cell == nullptr || subCell < 0 || subCell >= static_cast<int>(cell->m_subCells.size()) ||
        !cell->m_subCells[subCell].m_shown)
        return;
    const CPaletteColor* color = design.GetPart(part).m_palette.GetColor(cell->m_subCells[subCell].m_colorIndex);
    if (color == nullptr)
        return;
    const int n = cell->GetDrawDivisions();
    const CRect r = design.GetBeadRect(*cell, drawRect, part);
    const int cw = r.Width() / n;
    const int ch = r.Height() / n;
    const int left = r.left + (subCell % n) * cw;
    const int top = r.top + (subCell / n) * ch;
    const CRect cellRect(left, top, left + cw, top + ch);

    CPen pen;
    pen.CreatePen(PS_SOLID, 1, GetBlackOrWhiteRgb(color->m_color));
    CPen* old = dc->SelectObject(&pen);
    if (style == 0) {
        const int cx = (cellRect.left + cellRect.right) / 2;
        const int cy = (cellRect.top + cellRect.bottom) / 2;
        DrawLine(dc, cellRect.left + 1, cy, cellRect.right - 1, cy);
        DrawLine(dc, cx, cellRect.top + 1, cx, cellRect.bottom - 1);
    }
    dc->SelectObject(old);
}

void PaintMarks(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups, int style) {
    for (const CColorGroup& group : groups) {
        if (group.m_bead < 0)
            continue;
        for (int subCell : group.m_subCells)
            PaintMark(dc, design, drawRect, group.m_part, group.m_bead, subCell, style);
    }
}

void DrawCenterCrossOverlay(CDC* dc, const CPattern& design, const CRect& drawRect) {
    const CCenterCrossSettings& cross = design.m_centerCross;
    if (!cross.shown)
        return;
    const int cx = (drawRect.left + drawRect.right) / 2;
    const int cy = (drawRect.top + drawRect.bottom) / 2;
    const bool invert = cross.color == static_cast<COLORREF>(-1);
    CPen pen;
    pen.CreatePen(PS_SOLID, cross.width, invert ? 0 : cross.color);
    CPen* old = dc->SelectObject(&pen);
    const int oldRop = invert ? dc->SetROP2(R2_NOT) : 0;
    DrawLine(dc, cx, drawRect.top, cx, drawRect.bottom);
    DrawLine(dc, drawRect.left, cy, drawRect.right, cy);
    if (invert)
        dc->SetROP2(oldRop);
    dc->SelectObject(old);
}
