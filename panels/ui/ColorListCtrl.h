#pragma once
// The colour list window: the rows of a palette in the suite's painted report list, with the owner's stored
// columns, click-to-sort headers, the deficit highlight, painted contour and colour cells, the usage click
// and the Ctrl + right click that brings the nearest colours next to the selected one.

#include "controls/ColorListAccess.h"
#include "controls/ui/OwnerDrawList.h"
#include "palette/ColorListData.h"
#include "panels/ColorListModel.h"

#include <functional>

class CColorSet;
class IPaletteDesign;

class CColorListCtrl : public COwnerDrawList, public IColorListAccess {
public:
    // Reads the owner's stored view settings.
    CColorListCtrl(wxWindow* parent, UINT controlId, const wxPoint& pos, const wxSize& size, const CString& valueName,
                   bool keepSelection, int listKind);
    // Writes the view settings back.
    ~CColorListCtrl() override;

    // Builds the columns from the view settings.
    void ApplyViewParameters();
    // Keeps the current widths in the view settings.
    void StoreColumnWidths();

    // Fills by the list mode from the palette (the list keeps its own copy) and, for mode 0, the design.
    void FillList(const CColorSet& set, const IPaletteDesign* design);
    void FillUsedOrOther(const CColorSet& set, bool used);
    void SetRows(const std::vector<CPaletteColor>& rows);
    void SetListMode(int mode) { m_listMode = mode; }
    int GetListMode() const { return m_listMode; }

    void OnColumnClick(int column);
    void SortRows();
    // Brings the colours nearest to the selected one next to it.
    void ShowNearestColors();
    void SetSimilarColorCount(int count) { m_similarColors = count; }

    // Called with (entry, enabled) after a usage click changed a colour.
    void SetUsageChangedHandler(std::function<void(int, int)> handler) { m_usageChanged = std::move(handler); }

    const CColorListModel& GetModel() const { return m_model; }
    CColorListData& GetViewParams() { return m_viewParams; }
    int GetSelectedEntryIndex() const;
    CString GetSelectedMfgCode() const;
    bool SelectItemByMfgCode(const CString& code);
    bool SwapItems(int a, int b);

    // IColorListAccess
    bool GetItemMfgCode(int row, CString& code) const override;
    int FindItemByMfgCode(const CString& code) const override { return m_model.FindItemByMfgCode(code); }
    void CycleViewMode() override;
    void ToggleSwatchStyle() override;
    IPaletteViewHost* GetPaletteHost() override { return nullptr; }
    IColorListAccess* GetColorListAccess() override { return this; }

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;
    void OnHeaderClick(int column) override { OnColumnClick(column); }
    void OnRowClick(const CPoint& point, int item) override;
    void OnRightDown(const CPoint& point, bool ctrl) override;

private:
    // Mirrors the model's items into the window's rows.
    void ShowItems();
    void SetItemTexts(int item);
    std::vector<int> GetColumnWidths() const;

    CString m_valueName;
    CColorListData m_viewParams;
    CColorListModel m_model;
    CColumnSortMarks m_marks;
    int m_listMode = 0;
    int m_similarColors = 4;
    COLORREF m_backColor = RGB(255, 255, 255);
    std::function<void(int, int)> m_usageChanged;
};
