#pragma once
// CPromptPrintDlg: the print command's explanation that a design is printed by exporting it, to a picture file
// or a PDF document, and printing that file with another program. It remembers the choice in the application
// settings.

#include "platform/ui/Dialog.h"

class CPromptPrintDlg : public CDialog {
public:
    static constexpr UINT IDD = 1100;
    static constexpr UINT IDC_FIRST_LINE = 1306;
    static constexpr UINT IDC_TO_PICTURE = 1102;
    static constexpr UINT IDC_TO_PDF = 1104;
    static constexpr UINT IDC_REST = 1362;

    explicit CPromptPrintDlg(wxWindow* parent);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};

// Runs the prompt; the export command to post (the PDF or the picture export), 0 when cancelled.
UINT RunPrintPrompt(wxWindow* parent);
