#pragma once
// The symbols sheet's "Цвета" page: the design's symbol colour mode (black or white by brightness, reversed, or
// each colour's own) and, in the last mode, each colour's symbol colour from a colour selector; symbol colours
// copied from or to the contour colours of every colour.

#include "platform/ui/PropertySheet.h"

#include <memory>

class CColorListCtrl;
class CColorSelector;
class CColorStatic;
class CPaletteSymbolsSheet;
class wxWindow;

class CPaletteSymbolsCustomizeColorPage4 : public CPropertyPage {
public:
    enum : UINT {
        IDD = 1125,
        IDC_COLORS = 1320,
        IDC_FROM_CONTOUR = 1909,
        IDC_TO_CONTOUR = 1910,
        IDC_HINT = 1362,
        IDC_MODE_BW = 1863,
        IDC_MODE_REVERSED = 1864,
        IDC_MODE_CUSTOM = 1865,
        IDC_FIND = 1385,
        IDC_COLUMNS = 1348,
    };
    explicit CPaletteSymbolsCustomizeColorPage4(CPaletteSymbolsSheet& sheet);
    ~CPaletteSymbolsCustomizeColorPage4() override;

    BOOL OnSetActive() override;
    void OnPartChanged();
    // A right click on a bead: the row of its colour.
    void SelectColorByMfg(const CString& mfgCode);

    // The selector's messages.
    LRESULT OnColorChanged(COLORREF color);
    LRESULT OnSymbolAsColor();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    int InitialListMode() const;
    void ShowPalette(int listMode);
    void RefreshList(bool refill);
    void UpdateColorControls();
    void UpdateSelectorButtons();
    void OnRowSelected();
    void OnMode(int mode);
    void MarkPageChanged();
    const class CPaletteColor* SelectedColor() const;

    CPaletteSymbolsSheet& m_sheet;
    CColorListCtrl* m_list = nullptr;
    wxWindow* m_selectorArea = nullptr;
    std::unique_ptr<CColorSelector> m_selector;
    std::unique_ptr<CColorStatic> m_hint;
    COLORREF m_hintColor = 0x004060;
    bool m_editable = true;
    bool m_initialised = false;
    bool m_changed = false;
};
