/*
 * Declares three modal windows that take their data through the constructor and differ in how the
 * result leaves: the size warning through a getter, the error report through a file the user may
 * save, the clipboard list through a callback run before it closes.
 */
#pragma once
// The small windows of the picture export: the image size warning, the export error report and the clipboard
// size list.

#include "output/ClipboardSizes.h"
#include "platform/ui/Dialog.h"

#include <functional>

class CImageExportParam;
class CPattern;

class CWarnImageSizeDlg : public CDialog {
public:
    static constexpr UINT IDD = 2036;
    static constexpr UINT IDC_TEXT = 1362;
    static constexpr UINT IDC_LABEL = 3001;
    static constexpr UINT IDC_MAXIMUM = 1434;

    CWarnImageSizeDlg(const CSize& requested, int maximum, wxWindow* parent);
    // Starts as the constructor's maximum and changes only in OnOK, so after a cancel it still
    // returns the value passed in.
    int GetMaximum() const { return m_maximum; }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CSize m_requested;
    int m_maximum;
};

class CErrorDesignExportDlg : public CDialog {
public:
    static constexpr UINT IDD = 1039;
    static constexpr UINT IDC_LOCATION = 1043;
    static constexpr UINT IDC_SYSTEM = 1044;
    static constexpr UINT IDC_ADVICE = 1045;
    static constexpr UINT IDC_SAVE = 1614;

    CErrorDesignExportDlg(CImageExportParam* parameters, wxWindow* parent, bool outOfMemory);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void OnSaveToFile();

    CImageExportParam* m_parameters;
    CString m_location;
    CString m_system;
    CString m_advice;
};

class CClipboardParamDlg : public CDialog {
public:
    static constexpr UINT IDD = 1276;
    static constexpr UINT IDC_NOTE = 1306;
    static constexpr UINT IDC_LIST = 1273;

    // `copy` renders and copies the chosen size at its resolution.
    CClipboardParamDlg(CPattern& design, std::function<void(const CSize&, int)> copy, wxWindow* parent);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void SetupColumns();

    // Held by reference until OnInitDialog builds the ladder from it, so the design must outlive
    // the window.
    CPattern& m_design;
    std::function<void(const CSize&, int)> m_copy;
    // Filled in OnInitDialog; the list rows index its m_sizes.
    CClipboardLadder m_ladder;
};
