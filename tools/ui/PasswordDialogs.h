#pragma once
// The design's password windows: the prompt asked before a protected design is edited or exported, and the
// protection dialog in which the author sets both passwords.

#include "controls/ui/ColorStatic.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "tools/DesignPasswords.h"

class CPattern;

class CAskPasswordDlg : public CDialog {
public:
    enum : UINT {
        IDD = 282,
        IDC_PASSWORD = 1529,
        IDC_MASK = 1764,
        IDC_AUTHOR = 1404,
        IDC_EMAIL = 1410,
        IDC_MAIL_LINK = 1966,
        IDC_NOTE = 1362,
    };

    CAskPasswordDlg(const CPattern& design, int kind, wxWindow* parent = nullptr);

    const CString& GetPassword() const { return m_password; }
    // One mask setting for every prompt of the run, on at start.
    static bool s_mask;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void OnMaskPassword();

    const CPattern& m_design;
    int m_kind;
    CString m_password;
    CString m_linkTarget;
    CHyperLink m_mailLink;
};

// The prompt as the password check runs it.
class CAskPasswordPrompt : public IPasswordPrompt {
public:
    explicit CAskPasswordPrompt(wxWindow* parent = nullptr) : m_parent(parent) {}
    bool Ask(const CPattern& design, int kind, CString& typed) override;

private:
    wxWindow* m_parent;
};

class CPatternProtection : public CDialog {
public:
    enum : UINT { IDD = 284, IDC_EDIT_PASSWORD = 1529, IDC_EXPORT_PASSWORD = 1538 };

    explicit CPatternProtection(const CPattern& design, wxWindow* parent = nullptr);
    void GetPasswords(CString& editPassword, CString& exportPassword) const;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    CString m_editPassword;
    CString m_exportPassword;
};

// Command "Защита...": both passwords are checked first, then the dialog's OK sets them. True when the design
// changed.
bool RunPatternProtection(CPattern& design, CDesignPasswordList& accepted, IPasswordPrompt& prompt,
                          wxWindow* parent = nullptr);
