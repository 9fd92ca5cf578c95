#pragma once
// The frame's password prompt until the design tools' own prompt takes its place: asks for a design's edit
// (kind 0) or export (kind 1) password. OK accepts only the design's password of that kind, compared exactly; a wrong
// one shows string 59109 and the prompt stays open. The typed text is masked while the mask box is ticked (the choice
// is kept for the run).

#include "platform/ui/Dialog.h"

class CPattern;

class CPasswordPromptStandIn : public CDialog {
public:
    static constexpr UINT IDD = 282;
    static constexpr UINT IDC_PASSWORD = 1529;
    static constexpr UINT IDC_MASK_PASSWORD = 1764;
    static constexpr UINT IDC_NOTE = 1362;

    CPasswordPromptStandIn(const CPattern& design, int kind, wxWindow* parent);
    ~CPasswordPromptStandIn() override;

    // The accepted text; emptied (overwritten) when the prompt goes.
    CString& GetPassword() { return m_password; }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void OnMaskPassword();
    // Swaps the edit for one with or without echo, keeping its text.
    void ApplyMask();

    const CPattern& m_design;
    int m_kind;
    CString m_password;
};
