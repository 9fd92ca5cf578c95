#pragma once
// The control pane's palette list: a palette control (report, list or tiles, with its corner button) inside
// one holder window that the pane lays out, reached by the pane and the bead finder through their interfaces.

#include "palette/ColorListRows.h"
#include "panels/ui/PaletteCtrl.h"
#include "view/ui/ColorPanels.h"

#include <memory>

#include <wx/gdicmn.h>

// A window that the owner lays out, keeping the palette control's two windows and corner button over its client
// area; the palette control's windows are made inside it at `size`.
wxWindow* CreatePaletteHolder(wxWindow* parent, CPaletteCtrl& palette, UINT listId, const wxSize& size);

class CPaneTilePlace;

class CPanePaletteList : public IPaneColorList, public IFindBeadList, private IColorListRows {
public:
    // `valueName`: the stored view settings of the pane's list.
    CPanePaletteList(wxWindow* parent, const CString& valueName);
    ~CPanePaletteList() override;

    CPaletteCtrl& GetPaletteCtrl() { return *m_palette; }

    // IPaneColorList
    wxWindow* GetWindow() override { return m_holder; }
    void Clear() override { m_palette->Clear(); }
    void Fill(const CPattern& design, int part, int mode, bool countsCurrent) override;
    bool GetSelectedEntry(CPaletteColor& entry, int& index) const override;
    int GetSelectedRow() const override;
    void SelectRow(int row) override;
    bool SelectByMfgCode(const CString& code) override { return m_palette->SelectMfg(code); }
    void AppendEntry(const CPaletteColor& entry, int index) override;
    void GetSelectedEntryIndices(std::vector<int>& indices) const override { m_palette->GetSelectedIndices(indices); }
    void DeselectAll() override { m_palette->ClearSelection(); }
    void SetBackgroundShade(int shade) override { m_palette->SetBackgroundShade(shade); }
    void ChooseColumns() override;
    IFindBeadList* GetFindList() override { return this; }
    wxWindow* TakeCornerButton(wxWindow* parent) override;
    IListCtrlCalls* GetPositionCalls() override;
    int GetDisabledRowAt(const CPoint& screen) override;
    const IColorListRows* GetListRows() const override { return this; }
    void GetDisplayedEntries(std::vector<CPaletteColor>& entries) const override;
    std::function<bool(const CPaletteColor&, const CPaletteColor&)> GetCompareFunction() const override;

    // IFindBeadList
    int GetRowCount() const override { return m_palette->GetCount(); }
    void SelectShowFocus(int row) override;
    std::vector<int> GetShownColumns() const override;
    bool GetRowText(int row, int columnPosition, CString& text) const override;
    wxWindow* GetListWindow() override { return m_palette->GetShownWindow(); }
    CRect GetRowScreenRect(int row) override;

private:
    // IColorListRows: the order list the list mode fills from (0 used, 1 stored, else picked).
    int GetListKind() const override;
    int GetItemCount() const override { return m_palette->GetCount(); }
    LPARAM GetItemData(int row) const override { return m_palette->GetRowIndex(row); }

    wxWindow* m_holder;
    std::unique_ptr<CPaletteCtrl> m_palette;
    // The tiles' place as the pane keeps it across a refill.
    std::unique_ptr<CPaneTilePlace> m_tilePlace;
};
