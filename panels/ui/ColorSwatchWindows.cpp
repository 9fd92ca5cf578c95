/*
 * Paints the single-colour swatch and the similar-colours list of the colour dialogs, and fills
 * and reads their metric drop lists. The list keeps its own copy of the rows and looks a colour up
 * by item number while painting, so row i of the copy has to stay item i of the control. The combo
 * functions carry the metric as item data, which lets callers work with metrics and not with
 * positions.
 */
#include "panels/ui/ColorSwatchWindows.h"

#include "panels/MetricCombo.h"
#include "panels/NearestColorsModel.h"

#include <cstdio>

CStAsColor::CStAsColor(wxWindow* parent, int controlId, const wxSize& size)
    : CPaintedWindow(parent, controlId, wxDefaultPosition, size) {}

void CStAsColor::PaintClient(CDC* dc, const CRect& client) {
    PaintStAsColor(*dc, client, m_color);
}

CShowPaletteListCtrl::CShowPaletteListCtrl(wxWindow* parent, UINT controlId, const wxSize& size)
    : COwnerDrawList(parent, controlId, wxDefaultPosition, size, true) {}

void CShowPaletteListCtrl::SetupColumns(const CString& codeTitle, const CString& countTitle) {
    const int width = GetClientSize().x;
    // The division comes first: a client width of 200 gives columns of 132 and 66, so the two
    // together never exceed the client area.
    InsertColumn(0, codeTitle, LVCFMT_LEFT, width / 3 * 2);
    InsertColumn(1, countTitle, LVCFMT_LEFT, width / 3);
}

void CShowPaletteListCtrl::SetColors(const std::vector<CPaletteColor>& rows) {
    m_rows = rows;
    DeleteAllItems();
    for (int i = 0; i < static_cast<int>(m_rows.size()); ++i) {
        InsertItem(i, CString());
        char count[16];
        std::snprintf(count, sizeof count, "%u", static_cast<unsigned>(m_rows[static_cast<size_t>(i)].m_count));
        SetItemText(i, 1, count);
    }
    Invalidate();
}

void CShowPaletteListCtrl::DrawItem(CDC* dc, const CRect& rect, int item, UINT state) {
    COwnerDrawList::DrawItem(dc, rect, item, state);
    if (item < 0 || item >= static_cast<int>(m_rows.size()))
        return;
    // Painted after the base class has drawn the row, so that the coloured cell ends on top in
    // column 0.
    const CRect cell(rect.left, rect.top, rect.left + GetColumnWidth(0), rect.bottom);
    PaintSimilarColorCell(*dc, cell, m_rows[static_cast<size_t>(item)]);
}

void FillMetricCombo(platform::CDlgHost& host, UINT comboId, int metric) {
    FillColorModelCombo(host, comboId, metric);
}

void FillColorModelCombo(platform::CDlgHost& host, UINT comboId, int metric) {
    host.ResetListContent(comboId);
    for (const CMetricEntry& entry : GetMetricComboEntries())
        host.SetListItemData(comboId, host.AddListItem(comboId, entry.m_text), static_cast<ULONG_PTR>(entry.m_metric));
    host.SetListCurSel(comboId, GetMetricComboSelection(metric));
}

int GetMetricComboValue(const platform::CDlgHost& host, UINT comboId) {
    const int sel = host.GetListCurSel(comboId);
    return sel < 0 ? 0 : static_cast<int>(host.GetListItemData(comboId, sel));
}
