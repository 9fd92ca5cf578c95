/*
 * Edits copies of one part's palette colours and carries the results back into the design. Reload
 * fills m_rows with the copies, the setters change a copy through a checked row number, and
 * WriteBack finds the matching palette colour again by m_mfgCode. A width set for one row reaches
 * the palette at once, while contour colours and widths set for all rows wait for the next
 * WriteBack, which Apply also runs. Changing the part or copying colours across the palette
 * refills the rows, so pending edits have to be written back first.
 */
#include "panels/BeadContourModel.h"

#include "panels/ColorListModel.h"


CBeadContourModel::CBeadContourModel(CPattern& design, int part) : m_design(design) {
    SetPart(part);
}

void CBeadContourModel::SetPart(int part) {
    // With three parts, 2 is kept while 3 and -1 become 0. An empty design also gives 0, so m_part
    // alone does not prove that the part exists.
    m_part = part >= 0 && part < m_design.GetPartCount() ? part : 0;
    Reload();
}

// Callers check GetPartCount first, because m_part is 0 even in a design without parts.
CColorSet& CBeadContourModel::Palette() {
    return m_design.GetPart(m_part).m_palette;
}

void CBeadContourModel::Reload() {
    m_rows.clear();
    if (m_design.GetPartCount() == 0)
        return;
    CColorSet& palette = Palette();
    std::vector<int> order;
    // The order holds palette indices, so a row number is not a palette index: with 4 and 7 in the
    // order, row 1 is colour 7.
    GetFillListOrder(m_hideUnused ? LIST_MODE_USED : LIST_MODE_STORED_ORDER, palette, &m_design, order);
    for (int index : order)
        if (const CPaletteColor* color = palette.GetColor(index))
            m_rows.push_back(*color);
}

const CPaletteColor* CBeadContourModel::GetRow(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

CPaletteColor* CBeadContourModel::Row(int row) {
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? &m_rows[static_cast<size_t>(row)] : nullptr;
}

int CBeadContourModel::GetContourMode() const {
    const int mode = m_design.m_contourColorMode;
    return mode == 1 || mode == 2 ? mode : 0;
}

bool CBeadContourModel::IsColorEditable(bool rowSelected) const {
    return m_design.m_contourColorMode == 2 && rowSelected && m_design.IsContourShown();
}

bool CBeadContourModel::SetMode(int mode) {
    if (m_design.m_contourColorMode == mode)
        return false;
    m_design.m_contourColorMode = mode;
    return true;
}

bool CBeadContourModel::SetScreenWidth(int row, int width) {
    CPaletteColor* color = Row(row);
    if (color == nullptr)
        return false;
    // The width goes into the row's copy first; WriteBack then takes it to the palette together
    // with pending edits of the other rows.
    m_design.SetContourWidthScreen(*color, width);
    m_design.SetModified(true);
    WriteBack();
    return true;
}

bool CBeadContourModel::SetExportWidth(int row, int width) {
    CPaletteColor* color = Row(row);
    if (color == nullptr)
        return false;
    m_design.SetContourWidthExport(*color, width);
    m_design.SetModified(true);
    WriteBack();
    return true;
}

void CBeadContourModel::SetAllWidths(int screen, int output) {
    for (CPaletteColor& color : m_rows) {
        m_design.SetContourWidthScreen(color, screen);
        m_design.SetContourWidthExport(color, output);
    }
    m_design.SetModified(true);
}

int CBeadContourModel::FindWidthEntry(int width, int maxOffered) {
    // Entries count from 0, so of five offered widths 3 gives entry 2 and 6 gives -1.
    return width >= 1 && width <= maxOffered ? width - 1 : -1;
}

bool CBeadContourModel::SetContourColor(int row, COLORREF color) {
    CPaletteColor* entry = Row(row);
    if (entry == nullptr || entry->m_contourColor.GetColorRef() == color)
        return false;
    entry->m_contourColor = CRgbColor(color);
    return true;
}

bool CBeadContourModel::SetContourColorToColor(int row) {
    CPaletteColor* entry = Row(row);
    if (entry == nullptr)
        return false;
    entry->SetContourColorToColor();
    return true;
}

COLORREF CBeadContourModel::GetPreviewColor(int row) const {
    const CPaletteColor* entry = GetRow(row);
    return entry != nullptr ? m_design.GetContourColor(*entry) : RGB(0, 0, 0);
}

bool CBeadContourModel::IsExtraButtonEnabled(int row) const {
    if (const CPaletteColor* entry = GetRow(row))
        return !entry->IsContourColorSameAsColor();
    return m_design.m_contourColorMode == 2;
}

void CBeadContourModel::CopyContourFromSymbolColors() {
    if (m_design.GetPartCount() == 0)
        return;
    // Goes over the palette itself, so colours hidden from the rows change too.
    for (CPaletteColor& color : Palette().m_colors)
        color.m_contourColor = color.m_symbolColor;
    Reload();
}

void CBeadContourModel::CopyContourToSymbolColors() {
    if (m_design.GetPartCount() == 0)
        return;
    for (CPaletteColor& color : Palette().m_colors)
        color.m_symbolColor = color.m_contourColor;
    Reload();
}

void CBeadContourModel::WriteBack() {
    if (m_design.GetPartCount() == 0)
        return;
    // Rows may be a filtered selection of the palette, so they are matched by code and not by
    // position.
    CColorSet& palette = Palette();
    for (const CPaletteColor& row : m_rows)
        if (CPaletteColor* color = palette.FindColorByMfg(row.m_mfgCode)) {
            color->m_contourColor = row.m_contourColor;
            color->SetContourWidthScreen(row.GetContourWidthScreen());
            color->SetContourWidthExport(row.GetContourWidthExport());
        }
}

void CBeadContourModel::Apply() {
    WriteBack();
    m_design.SetModified(true);
}
