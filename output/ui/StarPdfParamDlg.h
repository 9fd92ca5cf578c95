#pragma once
// CStarPdfParamDlg: which squares (rays) of a star or double star get a word chart in the PDF document, and the
// picture of each square before it: its size on the page, resolution, colour symbols, direction arrow and, for
// double stars, the lines of the last row. It edits the design's own star record.

#include "platform/ui/Dialog.h"

#include <vector>

class CPattern;
class wxCheckBox;

class CStarPdfParamDlg : public CDialog {
public:
    static constexpr UINT IDD = 2012;
    static constexpr UINT IDC_RAYS_GROUP = 2036;
    static constexpr UINT IDC_CHECK_ALL = 1352;
    static constexpr UINT IDC_CLEAR_ALL = 1354;
    static constexpr UINT IDC_PICTURE_GROUP = 2035;
    static constexpr UINT IDC_PICTURE = 1954;
    static constexpr UINT IDC_SIZE_LABEL = 1138;
    static constexpr UINT IDC_SIZE = 1137;
    static constexpr UINT IDC_SYMBOLS = 2181;
    static constexpr UINT IDC_ARROW = 2146;
    static constexpr UINT IDC_DPI_LABEL = 1928;
    static constexpr UINT IDC_DPI = 1922;
    static constexpr UINT IDC_PIXELS = 1439;
    static constexpr UINT IDC_COLOR = 1461;
    static constexpr UINT IDC_LINES_LABEL = 1306;
    static constexpr UINT IDC_LINES = 1139;
    // Above the rest when the export sent the user here: why.
    static constexpr UINT IDC_OVERSIZE = 2037;

    CStarPdfParamDlg(CPattern& design, wxWindow* parent);
    // The window opens because the square's picture at `dpi` would be `pixels` large, past the largest side
    // allowed; it says so above its controls.
    void ExplainOversize(int dpi, const CSize& pixels, int maxSide);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void UpdatePixelText();
    void UpdateEnables();
    void SetAllRays(bool ticked);

    CPattern& m_design;
    int m_rays = 0;
    bool m_doubleStar = false;
    bool m_built = false;
    double m_pieceWidth = 0, m_pieceHeight = 0, m_beadWidth = 0, m_beadHeight = 0;
    CString m_pixelTemplate;
    CString m_oversize; // the reason the window opens; empty when the user opened it
    bool m_ready = false;
};
