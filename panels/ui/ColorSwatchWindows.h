#pragma once
// Small windows of the colour dialogs: CStAsColor, a swatch filled with one colour, and CShowPaletteListCtrl,
// the similar-colours list whose first column is painted in each row's colour with its mfg code.

#include "controls/ui/OwnerDrawList.h"
#include "controls/ui/PaintedWindow.h"
#include "palette/PaletteColor.h"
#include "platform/ui/DlgHost.h"

#include <vector>

class CStAsColor : public CPaintedWindow {
public:
    CStAsColor(wxWindow* parent, int controlId, const wxSize& size);
    // Stores the colour; the owner repaints.
    void SetColor(COLORREF color) { m_color = color; }

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    COLORREF m_color = RGB(255, 255, 255);
};

class CShowPaletteListCtrl : public COwnerDrawList {
public:
    CShowPaletteListCtrl(wxWindow* parent, UINT controlId, const wxSize& size);
    // The two columns: mfg code two thirds, count one third of the client width.
    void SetupColumns(const CString& codeTitle, const CString& countTitle);
    // One item per row, the count in column 1.
    void SetColors(const std::vector<CPaletteColor>& rows);

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;

private:
    std::vector<CPaletteColor> m_rows;
};

// Fills a drop list with the colour metrics and selects the entry of `metric`.
void FillMetricCombo(platform::CDlgHost& host, UINT comboId, int metric);
// The colour-model combo of the picture import: the same three entries (item data 0, 1, 2), the given model
// selected, entry 0 for any other value.
void FillColorModelCombo(platform::CDlgHost& host, UINT comboId, int model);
// The selected entry's metric; 0 with none selected.
int GetMetricComboValue(const platform::CDlgHost& host, UINT comboId);
