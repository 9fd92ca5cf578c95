#pragma once
// The uninstaller's one window: the question, Continue and Exit, and a status line with a progress bar while a
// step runs.

#include "platform/ui/Dialog.h"
#include "uninstall/UninstallSteps.h"

class wxGauge;

class CUninstallDlg : public CDialog {
public:
    // The install folder, the uninstaller's own path and how an installed file is removed.
    CUninstallDlg(const CString& folder, const CString& uninstaller, RemoveFileFunction removeFile,
                  wxWindow* parent = nullptr);

    void ShowStatus(const CString& text);
    void HideStatus();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void OnContinue();
    void PaintPending();
    void Wait(std::chrono::milliseconds pause);

    CString m_folder;
    CString m_uninstaller;
    RemoveFileFunction m_removeFile;
    // Pauses between the items of the steps, so that each can be seen.
    std::chrono::milliseconds m_filePause{100};
    std::chrono::milliseconds m_folderPause{900};
};
