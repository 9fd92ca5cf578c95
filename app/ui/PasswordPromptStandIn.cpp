/*
 * Asks for one of a design's two passwords and keeps the accepted text until the prompt is
 * destroyed. OnOK reads the edit, compares it with the design's own text and closes the prompt
 * only on a match. Ticking the mask box replaces the edit control, but the new one takes over the
 * same id, so OnOK reads it the same way.
 */
#include "app/ui/PasswordPromptStandIn.h"

#include "design/DesignPasswordList.h"
#include "design/Pattern.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

constexpr UINT kEditTitle = 633;
constexpr UINT kExportTitle = 635;
constexpr UINT kWrongPassword = 59109;

// One choice for the whole run, as the prompt's check box leaves it.
bool g_maskPassword = true;

} // namespace

// The design is held by reference and read again at each OK, so it must outlive the prompt.
CPasswordPromptStandIn::CPasswordPromptStandIn(const CPattern& design, int kind, wxWindow* parent)
    : CDialog(IDD, parent), m_design(design), m_kind(kind) {}

// GetPassword gives a reference into the prompt, so a caller must use or copy the text before this
// runs.
CPasswordPromptStandIn::~CPasswordPromptStandIn() {
    WipeText(m_password);
}

void CPasswordPromptStandIn::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_NOTE), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Edit(IDC_PASSWORD, 160, g_maskPassword ? wxTE_PASSWORD : 0), 0, wxEXPAND | wxBOTTOM,
                 layout.DluY(4));
    content->Add(layout.Check(IDC_MASK_PASSWORD), 0, wxBOTTOM, layout.DluY(7));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CPasswordPromptStandIn::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(LoadResString(m_kind == 0 ? kEditTitle : kExportTitle));
    CheckDlgButton(IDC_MASK_PASSWORD, g_maskPassword ? BST_CHECKED : BST_UNCHECKED);
    GetDlgItem(IDC_PASSWORD)->SetFocus();
    // As in Win32, FALSE says that the focus has been set here and must not be moved to the first
    // control.
    return FALSE;
}

BOOL CPasswordPromptStandIn::OnCommand(UINT id, UINT code) {
    if (id == IDC_MASK_PASSWORD && code == BN_CLICKED) {
        OnMaskPassword();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CPasswordPromptStandIn::OnMaskPassword() {
    g_maskPassword = IsDlgButtonChecked(IDC_MASK_PASSWORD) == BST_CHECKED;
    ApplyMask();
}

void CPasswordPromptStandIn::ApplyMask() {
    auto* edit = dynamic_cast<wxTextCtrl*>(GetDlgItem(IDC_PASSWORD));
    // HasFlag tells how the present edit was made; if that already matches the choice, a rebuild
    // would only lose the cursor position.
    if (edit == nullptr || edit->HasFlag(wxTE_PASSWORD) == g_maskPassword)
        return;
    // GTK fixes the echo when the entry is made: the edit is made again in its place.
    const wxString text = edit->GetValue();
    auto* replacement = new wxTextCtrl(edit->GetParent(), wxID_ANY, text, wxDefaultPosition, edit->GetSize(),
                                       g_maskPassword ? wxTE_PASSWORD : 0);
    // The new edit takes the old one's sizer slot while the old one is still there to be found.
    edit->GetContainingSizer()->Replace(edit, replacement);
    // The id is moved to the new edit before the old one is destroyed, so lookups by id never
    // reach a dying window.
    AddDlgItem(IDC_PASSWORD, replacement);
    edit->Destroy();
    // A new window comes last in the tab order; this puts it back between the note and the check
    // box.
    replacement->MoveAfterInTabOrder(GetDlgItem(IDC_NOTE));
    Layout();
    replacement->SetFocus();
}

void CPasswordPromptStandIn::OnOK() {
    CString typed = GetDlgItemText(IDC_PASSWORD);
    // Kind 0 takes the edit password, any other kind the export password.
    const CString& expected = m_kind == 0 ? m_design.m_editPassword : m_design.m_exportPassword;
    if (!SamePasswordText(typed, expected)) {
        WipeText(typed);
        MessageBoxById(kWrongPassword, MB_ICONHAND);
        GetDlgItem(IDC_PASSWORD)->SetFocus();
        return;
    }
    // The former content is overwritten before the move replaces it.
    WipeText(m_password);
    m_password = std::move(typed);
    EndDialog(IDOK);
}
