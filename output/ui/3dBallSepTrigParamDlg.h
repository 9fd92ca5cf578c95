#pragma once
// C3dBallSepTrigParamDlg: which of a 3D ball's 20 triangles get a word chart of their own and under which
// name, the picture of each triangle before it (size on the page, resolution, colour symbols) and the
// triangles' names written onto that picture. It edits the design's triangle record in place.

#include "foundation/DoublePoint.h"
#include "platform/ui/Dialog.h"

class CPattern;

class C3dBallSepTrigParamDlg : public CDialog {
public:
    static constexpr UINT IDD = 2032;
    static constexpr UINT IDC_CLEAR_ALL = 984;
    static constexpr UINT IDC_CHECK_ALL = 986;
    static constexpr UINT IDC_PICTURE_GROUP = 2035;
    static constexpr UINT IDC_PICTURE = 1954;
    static constexpr UINT IDC_SYMBOLS = 2181;
    static constexpr UINT IDC_SIZE = 1137;
    static constexpr UINT IDC_PIXELS = 1439;
    static constexpr UINT IDC_DPI_LABEL = 1928;
    static constexpr UINT IDC_DPI = 1922;
    static constexpr UINT IDC_NAMES_GROUP = 2034;
    static constexpr UINT IDC_NAMES = 1956;
    static constexpr UINT IDC_COLOR = 1461;
    static constexpr UINT IDC_FONT = 1481;
    static constexpr UINT IDC_FACE = 887;
    static constexpr UINT IDC_HEIGHT = 1524;
    static constexpr UINT IDC_DEFAULTS = 1555;
    // The rows' own controls: triangle i's box, check box, name edit and its label.
    static constexpr UINT IDC_ROW_GROUP_FIRST = 4100;
    static constexpr UINT IDC_ROW_CHECK_FIRST = 4200;
    static constexpr UINT IDC_ROW_NAME_FIRST = 4300;
    static constexpr UINT IDC_ROW_LABEL_FIRST = 4400;

    // The triangle picture's size and the bead size of the design's first part, in inches.
    C3dBallSepTrigParamDlg(CPattern* design, CDoublePoint pictureSize, CDoublePoint beadSize, wxWindow* parent);
    ~C3dBallSepTrigParamDlg() override;

    void UpdateSizeText();
    CSize GetPicturePixelSize() const;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void CreateRows(wxWindow* parent);
    // Places the rows by the sizes GTK gives their controls; true when the rows' panel changed its size.
    bool PlaceRows();
    void RefreshFromData();
    void UpdateEnables();
    void ShowPictureChoice();
    long long TypedResolution() const;

    CPattern* m_design;
    CDoublePoint m_pictureSize;
    CDoublePoint m_beadSize;
    CString m_sizeTemplate;
    bool m_initialized = false;
    wxWindow* m_rows = nullptr;
    wxWindow* m_rowsFrame = nullptr;
};

// The window over a 3D ball's triangle record, sized from the design's triangle picture and first part's beads.
int Run3dBallSepTrigParamDlg(CPattern& design, wxWindow* parent);
