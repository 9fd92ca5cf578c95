/*
 * Shows a design's password windows and passes what is typed to the password rules. For a prompt,
 * Ask runs CAskPasswordDlg, which stays open until AcceptTypedPassword takes the text or the user
 * cancels. For protection, RunPatternProtection passes the edit check and the export check before
 * it opens CPatternProtection, and the design is given the edited pair only after OK, through
 * ApplyDesignPasswords.
 */
#include "tools/ui/PasswordDialogs.h"

#include "design/Pattern.h"
#include "foundation/LogFont.h"
#include "foundation/StringResources.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/EditMask.h"
#include "platform/ui/WxString.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

enum : UINT {
    IDC_PASSWORD_AUTHOR_LABEL = 1403,
    IDC_PASSWORD_EMAIL_LABEL = 1405,
    IDC_EDIT_LABEL = 1530,
    IDC_EXPORT_LABEL = 1539
};

// Null both when the window has no such control and when the control is not a text field.
wxTextCtrl* EditOf(const platform::CDlgHost& host, UINT id) {
    return dynamic_cast<wxTextCtrl*>(host.GetDlgItem(id));
}

} // namespace

bool CAskPasswordDlg::s_mask = true;

CAskPasswordDlg::CAskPasswordDlg(const CPattern& design, int kind, wxWindow* parent)
    : CDialog(IDD, parent), m_design(design), m_kind(kind) {}

// The author and address fields are read-only and take no part in DoDataExchange; OnInitDialog
// fills them from the design.
void CAskPasswordDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_NOTE), 0, wxBOTTOM, layout.DluY(4));
    auto* author = layout.Edit(IDC_AUTHOR, 160, wxTE_READONLY);
    content->Add(layout.Row(IDC_PASSWORD_AUTHOR_LABEL, author), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    auto* email = layout.Edit(IDC_EMAIL, 160, wxTE_READONLY);
    content->Add(layout.Row(IDC_PASSWORD_EMAIL_LABEL, email), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Label(IDC_MAIL_LINK), 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.Edit(IDC_PASSWORD, 160), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Check(IDC_MASK), 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
}

// The length check follows the exchange of its own field, so a failed check refers to that field
// and makes UpdateData fail in OnOK.
void CAskPasswordDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_PASSWORD, m_password);
    DDV_MaxChars(pDX, m_password, kMaxPasswordLength);
}

BOOL CAskPasswordDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(LoadResString(GetPasswordPromptTitleId(m_kind)));
    // The box must take the kept setting before OnMaskPassword runs, because that method reads the
    // box back into s_mask. In the other order a still unchecked box would overwrite the setting.
    CheckDlgButton(IDC_MASK, s_mask ? BST_CHECKED : BST_UNCHECKED);
    OnMaskPassword();
    if (!m_design.m_attr.m_author.empty())
        SetDlgItemText(IDC_AUTHOR, m_design.m_attr.m_author);
    // Without an address the link target stays empty and the address field is left as it was
    // created.
    const bool withMail = !m_design.m_attr.m_email.empty();
    if (withMail) {
        SetDlgItemText(IDC_EMAIL, m_design.m_attr.m_email);
        m_linkTarget = MakeMailLinkTarget(m_design.m_attr.m_email);
    }
    // Blue with the hand cursor; a click starts a letter only when the design names an address.
    m_mailLink.SetLink(m_linkTarget);
    m_mailLink.SubclassDlgItem(IDC_MAIL_LINK, *this);
    CLogFont linkFont("Tahoma", 15);
    linkFont.SetBold(true);
    linkFont.SetItalic(true);
    linkFont.SetUnderline(true);
    m_mailLink.SetLogFont(linkFont);
    m_mailLink.EnableNotify();
    return TRUE;
}

// The check box is the source here: its state goes into the shared setting first, then onto the
// password field. Used both at start and on each click of the box.
void CAskPasswordDlg::OnMaskPassword() {
    s_mask = IsDlgButtonChecked(IDC_MASK) == BST_CHECKED;
    platform::SetEditPasswordMask(EditOf(*this, IDC_PASSWORD), s_mask);
}

BOOL CAskPasswordDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_MASK && code == BN_CLICKED) {
        OnMaskPassword();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

// Closes the window only for an accepted password. A failed exchange or a refused password leaves
// it open, and after a refusal the focus returns to the password field for another try.
void CAskPasswordDlg::OnOK() {
    if (!UpdateData(TRUE))
        return;
    if (AcceptTypedPassword(m_design, m_kind, m_password)) {
        EndDialog(IDOK);
        return;
    }
    if (wxWindow* edit = GetDlgItem(IDC_PASSWORD))
        edit->SetFocus();
}

// The typed text is handed over only after OK; on cancel the caller's string keeps its old value.
bool CAskPasswordPrompt::Ask(const CPattern& design, int kind, CString& typed) {
    CAskPasswordDlg dialog(design, kind, m_parent);
    if (dialog.DoModal() != IDOK)
        return false;
    typed = dialog.GetPassword();
    return true;
}

// Works on copies of both passwords, so typing here and then cancelling leaves the design as it
// was.
CPatternProtection::CPatternProtection(const CPattern& design, wxWindow* parent)
    : CDialog(IDD, parent), m_editPassword(design.m_editPassword), m_exportPassword(design.m_exportPassword) {}

void CPatternProtection::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Row(IDC_EDIT_LABEL, layout.Edit(IDC_EDIT_PASSWORD, 140)), 0, wxEXPAND | wxBOTTOM,
                 layout.DluY(4));
    content->Add(layout.Row(IDC_EXPORT_LABEL, layout.Edit(IDC_EXPORT_PASSWORD, 140)), 0, wxEXPAND | wxBOTTOM,
                 layout.DluY(6));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CPatternProtection::OnInitDialog() {
    return CDialog::OnInitDialog();
}

void CPatternProtection::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_EDIT_PASSWORD, m_editPassword);
    DDV_MaxChars(pDX, m_editPassword, kMaxPasswordLength);
    DDX_Text(pDX, IDC_EXPORT_PASSWORD, m_exportPassword);
    DDV_MaxChars(pDX, m_exportPassword, kMaxPasswordLength);
}

void CPatternProtection::GetPasswords(CString& editPassword, CString& exportPassword) const {
    editPassword = m_editPassword;
    exportPassword = m_exportPassword;
}

// The checks run in order and stop at the first refusal, so the export password is not asked for
// when the edit check fails. OK alone does not mean true: the result is what ApplyDesignPasswords
// returns.
bool RunPatternProtection(CPattern& design, CDesignPasswordList& accepted, IPasswordPrompt& prompt, wxWindow* parent) {
    if (!CheckDesignPassword(design, PASSWORD_EDIT, accepted, prompt) ||
        !CheckDesignPassword(design, PASSWORD_EXPORT, accepted, prompt))
        return false;
    CPatternProtection dialog(design, parent);
    if (dialog.DoModal() != IDOK)
        return false;
    CString editPassword, exportPassword;
    dialog.GetPasswords(editPassword, exportPassword);
    return ApplyDesignPasswords(design, editPassword, exportPassword, accepted);
}
