#pragma once
// COpenExportBigBeadImageFileDlg: the save window of the design picture export. Its panel edits the design's
// picture export settings in place: resolution, the colour map and its layout, and the cutting into sheets with
// margins, numbers and joining marks; it shows the pixel size the picture will have while the user types.

#include "controls/ui/PreviewFileDialogs.h"

#include <optional>

class CPattern;

class COpenExportBigBeadImageFileDlg : public CPreViewFileDlg {
public:
    static constexpr UINT IDD = 882;
    static constexpr UINT IDC_RESOLUTION_LABEL = 1872;
    static constexpr UINT IDC_RESOLUTION = 910;
    static constexpr UINT IDC_SCREEN_BEAD = 1878;
    static constexpr UINT IDC_SIZE_TEXT = 1424;
    static constexpr UINT IDC_LIST = 914;
    static constexpr UINT IDC_LAYOUT = 1973;
    static constexpr UINT IDC_SPLIT = 1931;
    static constexpr UINT IDC_ACROSS = 912;
    static constexpr UINT IDC_DOWN = 921;
    static constexpr UINT IDC_MARGINS = 1933;
    static constexpr UINT IDC_LEFT = 1467;
    static constexpr UINT IDC_TOP = 1465;
    static constexpr UINT IDC_RIGHT = 1469;
    static constexpr UINT IDC_BOTTOM = 1471;
    static constexpr UINT IDC_NUMBERING = 1934;
    static constexpr UINT IDC_FONT = 1919;
    static constexpr UINT IDC_MARKS = 1935;
    static constexpr UINT IDC_MARK_HEIGHT = 927;
    static constexpr UINT IDC_MIRROR = 1942;
    static constexpr UINT kSizeTimer = 777;

    // Save mode; the caller passes no default extension, the filter of string 59008 and icon 624.
    COpenExportBigBeadImageFileDlg(CPattern* design, const char* defaultExtension, const char* filter,
                                   wxWindow* parent, int iconId, const CString& fileName = {});
    ~COpenExportBigBeadImageFileDlg() override;

    BOOL OnFileNameOK() override;

protected:
    void CreateControls(platform::CDlgHost& host, wxWindow* panel) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;
    void OnTimer(UINT id) override;
    void OnPanelDestroy() override;

private:
    // What the panel showed when it went: the name is accepted after the chooser (and its panel) closed, and a
    // refused name shows the panel again as the user left it.
    struct Shown {
        CString resolution;
        bool wantList = true;
        bool split = false;
        CString across, down;
        bool margins = false;
        CString left, top, right, bottom;
        bool numbering = false;
        int marks = 1;
        CString markHeight;
        bool mirror = false;
    };

    void UpdateSizeText();
    void UpdateFontText();
    void UpdateLayoutText();
    void OnSplit();
    void OnMargins();
    void OnNumbering();
    void OnMarks();
    void OnList();
    void ShowValues(const Shown& shown);
    Shown ReadValues() const;
    long long TypedResolution(const CString& text) const;

    CPattern* m_design;
    int m_iconId;
    UINT m_timer = 0;
    CString m_sizeTemplate;
    CString m_fontTemplate;
    CString m_layoutTemplate;
    std::optional<Shown> m_shown;
    bool m_focusResolution = false;
};
