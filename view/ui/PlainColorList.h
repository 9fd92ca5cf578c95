#pragma once
// The plain list of a part's colours the pane shows while the colour panels are absent: one row per colour
// (its code and nick), searched by its code; no columns, no shade.

#include "view/ui/ColorPanels.h"

#include <wx/listbox.h>

class CPlainColorList : public IPaneColorList, public IFindBeadList {
public:
    // Several rows may be selected in a multiple list.
    explicit CPlainColorList(wxWindow* parent, bool multiple = false);

    // IPaneColorList
    wxWindow* GetWindow() override { return m_list; }
    void Clear() override;
    void Fill(const CPattern& design, int part, int mode, bool countsCurrent) override;
    bool GetSelectedEntry(CPaletteColor& entry, int& index) const override;
    int GetSelectedRow() const override;
    void SelectRow(int row) override;
    bool SelectByMfgCode(const CString& code) override;
    IFindBeadList* GetFindList() override { return this; }
    void GetSelectedEntryIndices(std::vector<int>& indices) const override;
    void DeselectAll() override;
    void GetDisplayedEntries(std::vector<CPaletteColor>& entries) const override;

    // IFindBeadList
    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    void SelectShowFocus(int row) override;
    std::vector<int> GetShownColumns() const override { return {0}; }
    bool GetRowText(int row, int columnPosition, CString& text) const override;
    wxWindow* GetListWindow() override { return m_list; }
    CRect GetRowScreenRect(int row) override;

private:
    wxListBox* m_list;
    bool m_multiple;
    // Palette index and entry of each row.
    std::vector<std::pair<int, CPaletteColor>> m_rows;
};
