#pragma once
// CMultiColorList: the suite's colour list taking several rows, as the windows that pick several colours at once
// need (Ctrl toggles a row, Shift takes the run from the last clicked row, a plain click or a key takes one).
// The selection is kept by palette index, so it survives a sort and a refill of the same colours.
// GetColorListFinder: the bead finder's view of a colour list, kept by the list's window.

#include "panels/ui/ColorListCtrl.h"

#include <functional>
#include <set>
#include <vector>

class IFindBeadList;

class CMultiColorList : public CColorListCtrl {
public:
    CMultiColorList(wxWindow* parent, UINT controlId, const wxSize& size, const CString& valueName, bool keepSelection,
                    int listKind);

    // Fills by the list mode; the selected colours still shown stay selected.
    void Fill(const CColorSet& set, int listMode, const IPaletteDesign* design);

    int GetIndexOfItem(int item) const;
    int FindItemOfIndex(int index) const;
    const CPaletteColor* GetColorOfItem(int item) const;
    // The palette indices of the selected rows, top to bottom; the first of them (-1 for none).
    std::vector<int> GetSelectedIndices() const;
    int GetFirstSelectedIndex() const;
    // Selects the row of a palette index and brings it into view, keeping or dropping the other rows; false
    // when no row shows it.
    bool SelectIndex(int index, bool keepOthers);
    void SelectIndices(const std::vector<int>& indices);
    void DeselectAll();
    // A click on a row as the mouse gives it.
    void ClickItem(int item, bool ctrl, bool shift);

    // Told of every change of the selection, with the row that changed last (-1 when none is left).
    void SetSelectionHandler(std::function<void(int)> handler) { m_selectionChanged = std::move(handler); }

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;
    void OnRowClick(const CPoint& point, int item) override;

private:
    void Changed(int item);

    std::set<int> m_selected;
    int m_anchor = -1;
    std::function<void(int)> m_selectionChanged;
    // A left click on the rows is being handled, with these keys held.
    bool m_inClick = false;
    bool m_clickCtrl = false;
    bool m_clickShift = false;
};

// CCheckColorList: the suite's colour list with a check box on every row, after the row's swatch; a click on the
// box checks or unchecks its row. The checks are kept by palette index, so they survive a sort and a refill.
class CCheckColorList : public CColorListCtrl {
public:
    CCheckColorList(wxWindow* parent, UINT controlId, const wxSize& size, const CString& valueName, bool keepSelection,
                    int listKind);

    // Fills by the list mode; the checked colours still shown stay checked.
    void Fill(const CColorSet& set, int listMode, const IPaletteDesign* design);
    bool IsItemChecked(int item) const;
    void SetItemChecked(int item, bool checked);
    void SetAllChecked(bool checked);
    // The palette indices of the checked rows, top to bottom.
    std::vector<int> GetCheckedIndices() const;
    // The box's rectangle in a row's rectangle.
    CRect GetCheckBoxRect(const CRect& row) const;

protected:
    void DrawItem(CDC* dc, const CRect& rect, int item, UINT state) override;
    void OnRowClick(const CPoint& point, int item) override;
    CFirstColumnMarks GetFirstColumnMarks(const CRect& row) const override;

private:
    int GetIndexOfItem(int item) const;

    std::set<int> m_checked;
};

// The finder's rows of a colour list (a multi-selection list is searched the same way and a found row is
// selected alone); made once per list window and kept until it goes.
IFindBeadList* GetColorListFinder(CColorListCtrl* list);
