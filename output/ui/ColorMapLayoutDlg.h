/*
 * Declares a modal window that works directly on the design it is given: it has no getter for a
 * result, so a caller runs DoModal and then reads the design's export settings again. The export
 * panel does just that to refresh the caption of its layout button.
 */
#pragma once
// CColorMapLayoutDlg: how the colour map beside an exported picture is laid out and what each colour description
// shows. It edits the design's picture export settings in place.

#include "platform/ui/Dialog.h"

class CPattern;

class CColorMapLayoutDlg : public CDialog {
public:
    // OnCommand receives these numbers as its id, so two controls of this window must not share
    // one value.
    static constexpr UINT IDD = 1268;
    static constexpr UINT IDC_RIGHT = 1269;
    static constexpr UINT IDC_BELOW = 1270;
    static constexpr UINT IDC_COLUMNS = 1967;
    static constexpr UINT IDC_COLUMNS_NOTE = 1971;
    static constexpr UINT IDC_COLUMNS_NOTE2 = 1975;
    static constexpr UINT IDC_GAP_MAP = 1473;
    static constexpr UINT IDC_GAP_PALETTES = 1970;
    static constexpr UINT IDC_DRAW_AS = 924;
    static constexpr UINT IDC_SYMBOL = 1875;
    static constexpr UINT IDC_SIZE_MODE = 926;
    static constexpr UINT IDC_SWATCH = 901;
    static constexpr UINT IDC_SWATCH_SPIN = 902;
    static constexpr UINT IDC_CODE = 894;
    static constexpr UINT IDC_CONSUMPTION = 896;
    static constexpr UINT IDC_RULE_MODE = 922;
    static constexpr UINT IDC_RULE_COUNT = 913;
    static constexpr UINT IDC_RULE_SIDE = 928;
    static constexpr UINT IDC_GAP_SWATCH_CODE = 1972;
    static constexpr UINT IDC_GAP_CODE_USE = 1974;
    static constexpr UINT IDC_GAP_COLUMNS = 1968;
    static constexpr UINT IDC_DESCRIPTION_FONT = 1918;
    static constexpr UINT IDC_HEADER_FONT = 1920;

    CColorMapLayoutDlg(CPattern* design, wxWindow* parent);

    void UpdateDescriptionFontText();
    void UpdateHeaderFontText();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void ChooseFont(bool description);
    int SwatchPosition() const;

    // Borrowed from the caller, which goes on using the design after the window closes, so it must
    // stay alive while the window runs and is not to be deleted here.
    CPattern* m_design;
    CString m_descriptionTemplate;
    CString m_headerTemplate;
};
