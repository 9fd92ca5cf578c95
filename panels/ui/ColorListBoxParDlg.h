#pragma once
// "Вид окна палитры": the tile view's look (tile size, what a tile shows, its text and font, how the selected
// tile is marked), edited in the tile view's own record. Apply and OK hand it to the tile view; Cancel puts
// back the record of the opening moment.

#include "panels/ColorListBoxParam.h"
#include "platform/ui/Dialog.h"

class CColorListBox;

class CColorListBoxParDlg : public CDialog {
public:
    static constexpr UINT IDD = 1257;
    static constexpr UINT IDC_WIDTH = 1523;
    static constexpr UINT IDC_WIDTH_RANGE = 1060;
    static constexpr UINT IDC_HEIGHT = 1524;
    static constexpr UINT IDC_HEIGHT_RANGE = 1258;
    static constexpr UINT IDC_SHOW_ICON = 1259;
    static constexpr UINT IDC_SHOW_TEXT = 1260;
    static constexpr UINT IDC_CHOOSE_TEXT = 1264;
    static constexpr UINT IDC_FONT = 1481;
    static constexpr UINT IDC_DOTTED = 1262;
    static constexpr UINT IDC_CROSSHAIR = 1263;
    static constexpr UINT IDC_BOLD = 1265;
    static constexpr UINT IDC_ITALIC = 1261;
    static constexpr UINT IDC_UNDERLINE = 1266;
    static constexpr UINT IDC_APPLY = 1378;

    CColorListBoxParDlg(CColorListBox& box, int largestWidth, wxWindow* parent);

    // The checks of Apply; false (after the refusal's message) when the sizes were not taken.
    bool Apply();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    CColorListBox& m_box;
    int m_largestWidth;
    int m_openingHeight;
    CColorListBoxParam m_opening;
};
