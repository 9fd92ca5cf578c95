#pragma once
// CCustomizePaletteAttrDlg: "Объем и цена упаковки бисера", grams, beads and price of a package given to the
// checked colours of the current part's palette, with the total cost of the design's beads.

#include "panels/PaletteAttrModel.h"
#include "platform/ui/Dialog.h"

#include <vector>

class CCheckColorList;

class CCustomizePaletteAttrDlg : public CDialog {
public:
    static constexpr UINT IDD = 915;
    static constexpr UINT IDC_COLORS = 1320;
    static constexpr UINT IDC_HINT = 1362;
    static constexpr UINT IDC_TOTAL = 1773;
    static constexpr UINT IDC_HIDE_UNUSED = 1772;
    static constexpr UINT IDC_CHECK_ALL = 1352;
    static constexpr UINT IDC_CLEAR_ALL = 1355;
    static constexpr UINT IDC_CHANGE = 18;
    static constexpr UINT IDC_GRAMS_LABEL = 1769;
    static constexpr UINT IDC_BEADS_LABEL = 1770;
    static constexpr UINT IDC_PRICE_LABEL = 1771;
    static constexpr UINT IDC_COLUMNS = 1348;
    static constexpr UINT IDC_FIND = 1385;

    CCustomizePaletteAttrDlg(wxWindow* parent, IPanelsHost& host, CColorSet& palette);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    // Shows the used or every colour, the remembered codes checked again.
    void ShowList();
    std::vector<CString> GetCheckedCodes() const;
    void ShowTotal();

    IPanelsHost& m_host;
    CColorSet& m_palette;
    CPaletteAttrModel m_model;
    CCheckColorList* m_list = nullptr;
};
