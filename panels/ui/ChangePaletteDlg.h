#pragma once
// CChangePaletteDlg: "Заменить палитру", the design's first palette replaced by another palette file, tried on
// a copy of the design as often as the user likes and kept by OK.

#include "panels/ChangePaletteModel.h"
#include "platform/ui/Dialog.h"

#include <vector>

class CStaticPatternPreview;

class CChangePaletteDlg : public CDialog {
public:
    static constexpr UINT IDD = 888;
    static constexpr UINT IDC_PALETTES = 1711;
    static constexpr UINT IDC_TRY = 1378;
    static constexpr UINT IDC_UNDO_TRY = 1512;
    static constexpr UINT IDC_PREVIEW_DESIGN = 1599;
    static constexpr UINT IDC_PREVIEW_TRY = 1600;
    static constexpr UINT IDC_SHOW_DESIGN = 1828;
    static constexpr UINT IDC_SHOW_TRY = 1829;

    // The palette files to offer; empty: the palette folder of the current kind.
    CChangePaletteDlg(wxWindow* parent, IPanelsHost& host, std::vector<CString> paths = {});

    // Buttons 1828 and 1829: the picture window of the design or of the try; null when none opened.
    wxWindow* ShowDesignWindow(bool tried);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void UpdateButtons();
    void RenderPreviews();

    CChangePaletteModel m_model;
    std::vector<CString> m_paths;
    CStaticPatternPreview* m_designPreview = nullptr;
    CStaticPatternPreview* m_tryPreview = nullptr;
};
