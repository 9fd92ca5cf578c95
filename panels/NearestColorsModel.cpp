// The nearest-colours dialog's rules.

#include "panels/NearestColorsModel.h"

#include "design/Pattern.h"
#include "foundation/ContrastColors.h"
#include "foundation/LogFont.h"
#include "platform/dc/DC.h"
#include "platform/dc/GdiObjects.h"

// Works on one sub-cell of one bead: lists the palette colours nearest to its initial one, writes
// the selected or the initial colour back, and sets or clears the sub-cell's mark in the design.
// SetSource fixes the indices and the initial colour, then FillRows builds the rows and applies
// the mark. The rows are copies of colours, so a selected row is looked up again by its code in
// the present palette before its index is used.
CNearestColorsModel::CNearestColorsModel(IPanelsHost& host, const CBeadHit& hit) : m_host(host) {
    m_host.DimColors();
    SetSource(hit);
}

// Tests the three indices against the present design on each call, so callers must expect null.
// The pointer leads into the design itself, and writing through it changes the design.
CBeadSubCell* CNearestColorsModel::GetSubCell() const {
    CPattern& design = m_host.GetDesign();
    if (m_part < 0 || m_part >= design.GetPartCount())
        return nullptr;
    CDesignPart& part = design.GetPart(m_part);
    if (m_bead < 0 || m_bead >= part.GetBeadCount())
        return nullptr;
    CSubCellList& subs = part.GetBead(m_bead).m_subCells;
    return m_subCell >= 0 && m_subCell < subs.size() ? &subs[m_subCell] : nullptr;
}

void CNearestColorsModel::SetSource(const CBeadHit& hit) {
    CPattern& design = m_host.GetDesign();
    // Must run before the indices below are replaced, or the mark would stay on the old sub-cell.
    if (m_initial >= 0 && design.IsColorInGroup(m_part, m_bead, m_subCell)) {
        design.AddColorToGroup(m_part, m_bead, m_subCell);
        RepaintBead();
    }
    m_part = hit.m_part;
    m_bead = hit.m_beadIndex;
    m_subCell = hit.m_subCellIndex;
    m_initial = -1;
    m_rows.clear();
    m_selectedRow = -1;
    CBeadSubCell* sub = GetSubCell();
    if (!sub)
        return;
    const CColorSet& palette = design.GetPart(m_part).m_palette;
    const int count = palette.GetColorCount();
    if (count == 0)
        return;
    // An index outside the palette is corrected in the design itself to the last colour: with 12
    // colours, 15 becomes 11.
    if (sub->m_colorIndex < 0 || sub->m_colorIndex >= count)
        sub->m_colorIndex = count - 1;
    m_initial = sub->m_colorIndex;
    m_current = *palette.GetColor(m_initial);
    FillRows();
}

void CNearestColorsModel::FillRows() {
    m_rows.clear();
    m_selectedRow = -1;
    if (IsInert())
        return;
    const CColorSet palette = m_host.GetDesign().GetPart(m_part).m_palette;
    std::vector<int> indices;
    // Distances are taken from the initial colour, so the list stays centred on it after a
    // Replace.
    palette.FindNearestColors(m_metric, m_initial, 10, indices);
    for (int i : indices)
        m_rows.push_back(*palette.GetColor(i));
    if (!m_rows.empty())
        m_selectedRow = 0;
    // Refilling also puts the wanted mark on a newly chosen sub-cell.
    SetMark(m_markOn);
}

void CNearestColorsModel::SetMetric(int metric) {
    if (metric == m_metric)
        return;
    m_metric = metric;
    FillRows();
}

CString CNearestColorsModel::GetPartCaption() const {
    const CPattern& design = m_host.GetDesign();
    return m_part >= 0 && m_part < design.GetPartCount() ? design.GetPart(m_part).GetCaption(!design.IsStar())
                                                         : CString();
}

bool CNearestColorsModel::ResolveSelectedRow(CPaletteColor& color, int& index) const {
    if (IsInert() || m_selectedRow < 0 || m_selectedRow >= static_cast<int>(m_rows.size()))
        return false;
    const CColorSet& palette = m_host.GetDesign().GetPart(m_part).m_palette;
    index = palette.FindColorIndexByMfg(m_rows[m_selectedRow].m_mfgCode);
    return index >= 0 && palette.GetColorCopy(index, color);
}

void CNearestColorsModel::RepaintBead() {
    m_host.RenderChangedCells({CIntPair(m_part, m_bead)});
    m_host.GetDesign().SetModified(true);
}

bool CNearestColorsModel::WriteIndex(int index) {
    CBeadSubCell* sub = GetSubCell();
    if (!sub)
        return false;
    sub->m_colorIndex = index;
    RepaintBead();
    m_host.SetModifiedAndRefresh();
    return true;
}

bool CNearestColorsModel::Replace() {
    CPaletteColor color(CRgbColor(0), CString());
    int index = -1;
    return ResolveSelectedRow(color, index) && WriteIndex(index);
}

bool CNearestColorsModel::BackToInitial() {
    return !IsInert() && WriteIndex(m_initial);
}

void CNearestColorsModel::SetMark(bool on) {
    m_markOn = on;
    if (IsInert())
        return;
    CPattern& design = m_host.GetDesign();
    // The same call both sets and clears the mark, so it is made only when the present state
    // differs from the wanted one.
    if (design.IsColorInGroup(m_part, m_bead, m_subCell) != on) {
        design.AddColorToGroup(m_part, m_bead, m_subCell);
        RepaintBead();
    }
}

bool CNearestColorsModel::PrepareAddToColorList(CPaletteColor& color, int* found) {
    if (IsInert())
        return false;
    // Comes before the row is resolved, so the current part may change even when the answer is
    // false.
    if (m_host.GetCurPartIndex() != m_part)
        m_host.SetCurPartIndex(m_part);
    int index = -1;
    if (!ResolveSelectedRow(color, index))
        return false;
    color.m_count = 0;
    if (found != nullptr)
        *found = index;
    return true;
}

void CNearestColorsModel::SwitchOffMarks() {
    m_host.DimColors();
}

CRect PlaceNearestColorsWindow(const CPoint& click, const CSize& client, const CSize& frame, const CSize& fullScreen) {
    const int width = client.cx + frame.cx, height = client.cy + frame.cy;
    CRect r(click.x + 8, click.y + 8, click.x + 8 + width, click.y + 8 + height);
    // A window that would pass the bottom goes above the click instead: clicked at y = 700 on a
    // screen 768 high, a height of 300 spans 392 to 692. Passing the right edge only shifts it
    // left, and the vertical gap of 8 still leaves the click uncovered.
    if (r.bottom > fullScreen.cy) {
        r.bottom = click.y - 8;
        r.top = r.bottom - height;
    }
    if (r.right > fullScreen.cx) {
        const int excess = r.right - fullScreen.cx;
        r.left -= excess;
        r.right -= excess;
    }
    return r;
}

void PaintStAsColor(CDC& dc, const CRect& client, COLORREF color) {
    dc.FillSolidRect(&client, color);
}

void PaintSimilarColorCell(CDC& dc, const CRect& cell, const CPaletteColor& row) {
    const COLORREF color = row.GetColorRef();
    dc.FillSolidRect(&cell, color);
    CLogFont logFont("Tahoma", 17);
    CFont font;
    font.CreateFontIndirect(&logFont);
    // Selected before measuring, because GetTextExtent uses the font currently in the device
    // context.
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetBlackOrWhiteTextColor(color));
    const CSize extent = dc.GetTextExtent(row.m_mfgCode);
    // Centres the text and lowers it by one: a cell 20 high with text 16 high starts it 3 below
    // the top.
    const int y = cell.top + (cell.Height() - extent.cy) / 2 + 1;
    dc.ExtTextOut(cell.left + 1, y, ETO_CLIPPED, &cell, row.m_mfgCode);
    dc.SelectObject(old);
}
