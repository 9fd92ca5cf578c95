#include "view/PatternImageOverlay.h"

#include "design/ColorGroup.h"
#include "design/Pattern.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"
#include "view/BeadShading.h"

#include <cmath>
#include <utility>
#include <vector>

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

namespace {

// The mark pens, one per colour, made on first use and selected only when the colour changes; the DC's own pen
// comes back at the end.
class CMarkPens {
public:
    explicit CMarkPens(CDC* dc) : m_dc(dc) {}
    ~CMarkPens() {
        if (m_old != nullptr)
            m_dc->SelectObject(m_old);
    }
    CMarkPens(const CMarkPens&) = delete;
    CMarkPens& operator=(const CMarkPens&) = delete;

    void Use(COLORREF color) {
        if (m_current != nullptr && m_currentColor == color)
            return;
        CPen* pen = nullptr;
        for (size_t i = 0; i < m_count; ++i)
            if (m_colors[i] == color)
                pen = &m_pens[i];
        if (pen == nullptr) {
            if (m_count == kKept)
                m_count = 0; // more colours than kept: the oldest is made again
            if (m_current == &m_pens[m_count])
                m_dc->SelectObject(m_old);
            pen = &m_pens[m_count];
            pen->DeleteObject();
            pen->CreatePen(PS_SOLID, 1, color);
            m_colors[m_count++] = color;
        }
        CPen* previous = m_dc->SelectObject(pen);
        if (m_old == nullptr)
            m_old = previous;
        m_current = pen;
        m_currentColor = color;
    }

private:
    static constexpr size_t kKept = 4;
    CDC* m_dc;
    CPen m_pens[kKept];
    COLORREF m_colors[kKept] = {};
    size_t m_count = 0;
    CPen* m_old = nullptr;
    CPen* m_current = nullptr;
    COLORREF m_currentColor = 0;
};

// The mark colour (black or white against the bead) of each palette colour, worked out once per paint.
class CMarkColors {
public:
    explicit CMarkColors(const CPattern& design) : m_design(design), m_known(design.GetPartCount()) {}

    // False when the palette has no such colour.
    bool Find(int part, int index, COLORREF& mark) {
        std::vector<int64_t>& known = m_known[static_cast<size_t>(part)];
        if (index >= 0 && static_cast<size_t>(index) < known.size() && known[static_cast<size_t>(index)] >= 0) {
            mark = static_cast<COLORREF>(known[static_cast<size_t>(index)]);
            return true;
        }
        const CPaletteColor* color = m_design.GetPart(part).m_palette.GetColor(index);
        if (color == nullptr)
            return false;
        mark = GetBlackOrWhiteRgb(color->m_color);
        if (index >= 0 && index < (1 << 16)) {
            if (known.size() <= static_cast<size_t>(index))
                known.resize(static_cast<size_t>(index) + 1, -1);
            known[static_cast<size_t>(index)] = mark;
        }
        return true;
    }

private:
    const CPattern& m_design;
    std::vector<std::vector<int64_t>> m_known;
};

void PaintMarkOn(CDC* dc, CMarkPens& pens, CMarkColors& colors, const CPattern& design, const CRect& drawRect,
                 int part, const CBeadCell& cell, int subCell, int style) {
    if (subCell < 0 || subCell >= static_cast<int>(cell.m_subCells.size()) || !cell.m_subCells[subCell].m_shown)
        return;
    COLORREF markColor = 0;
    if (!colors.Find(part, cell.m_subCells[subCell].m_colorIndex, markColor))
        return;
    const int n = cell.GetDrawDivisions();
    const CRect r = design.GetBeadRect(cell, drawRect, part);
    const int cw = r.Width() / n;
    const int ch = r.Height() / n;
    const int left = r.left + (subCell % n) * cw;
    const int top = r.top + (subCell / n) * ch;
    const CRect cellRect(left, top, left + cw, top + ch);
    if (style != 0)
        return;
    const int cx = (cellRect.left + cellRect.right) / 2;
    const int cy = (cellRect.top + cellRect.bottom) / 2;
    // A line whose ends meet draws nothing: the marks of a far zoomed-out view need no pen at all.
    const bool across = cellRect.left + 1 != cellRect.right - 1, down = cellRect.top + 1 != cellRect.bottom - 1;
    if (!across && !down)
        return;
    pens.Use(markColor);
    if (across)
        DrawLine(dc, cellRect.left + 1, cy, cellRect.right - 1, cy);
    if (down)
        DrawLine(dc, cx, cellRect.top + 1, cx, cellRect.bottom - 1);
}

} // namespace

void PaintMark(CDC* dc, const CPattern& design, const CRect& drawRect, int part, int bead, int subCell, int style) {
    const CBeadCell* cell = FindBead(design, part, bead);
    if (cell == nullptr)
        return;
    CMarkPens pens(dc);
    CMarkColors colors(design);
    PaintMarkOn(dc, pens, colors, design, drawRect, part, *cell, subCell, style);
}

void PaintMarks(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups, int style) {
    // Only marks on the part of the picture the DC can show are painted: with every bead marked at a high zoom
    // nearly all of them lie outside it.
    CRect visible;
    const bool culled = dc->GetClipBox(&visible) != ERROR;
    if (culled && visible.IsRectEmpty())
        return;
    // Half a bead's size in pixels per part, with room for rounding and the pen.
    std::vector<std::pair<double, double>> reach;
    for (int p = 0; p < design.GetPartCount(); ++p) {
        double w = 0, h = 0;
        design.GetBeadSizeInRect(drawRect, p, w, h);
        reach.emplace_back(std::fabs(w) / 2 + 2, std::fabs(h) / 2 + 2);
    }
    const double width = drawRect.Width(), height = drawRect.Height();
    CMarkPens pens(dc);
    CMarkColors colors(design);
    for (const CColorGroup& group : groups) {
        if (group.m_bead < 0)
            continue;
        const CBeadCell* cell = FindBead(design, group.m_part, group.m_bead);
        if (cell == nullptr)
            continue;
        if (culled) {
            const auto [rx, ry] = reach[static_cast<size_t>(group.m_part)];
            const double cx = drawRect.left + width * cell->m_x, cy = drawRect.top + height * cell->m_y;
            if (cx + rx < visible.left || cx - rx > visible.right || cy + ry < visible.top || cy - ry > visible.bottom)
                continue;
        }
        for (int subCell : group.m_subCells)
            PaintMarkOn(dc, pens, colors, design, drawRect, group.m_part, *cell, subCell, style);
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
