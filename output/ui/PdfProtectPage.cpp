/*
 * Edits the protection settings and document properties directly in a CPdfData record, with no
 * working copy in the page. DoDataExchange ties each control to its member, and Validate pulls the
 * controls into the record before CPdfProtectRules judges it. Both the page's own OnApply and the
 * sheet's ValidateProtection go through Validate. A refused set of values therefore already stands
 * in the record while the user corrects it.
 */
#include "output/ui/PdfProtectPage.h"

#include "design/PdfData.h"
#include "foundation/AppMessageBoxes.h"
#include "output/PdfPageRules.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/EditMask.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// These ids serve CreateControls alone, so they stay out of the class's public ids.
constexpr UINT kProtectionGroup = 1499;
constexpr UINT kPropertiesGroup = 1500;
constexpr UINT kRestrictLabel = 1485;
constexpr UINT kTitleLabel = 1501;
constexpr UINT kAuthorLabel = 1502;
constexpr UINT kSubjectLabel = 1503;
constexpr UINT kKeywordsLabel = 1504;
constexpr UINT kCreatorLabel = 1505;
// Counted in characters and set on both password fields in OnInitDialog.
constexpr int kPasswordLimit = 32;

} // namespace

// The record is borrowed: it has to outlive the page, since the data exchange writes through this
// pointer. The compact flag selects the template here and the tighter arrangement in
// CreateControls.
CPdfProtectPage::CPdfProtectPage(CPdfData* data, bool compact)
    : CPropertyPage(compact ? IDD_COMPACT : IDD), m_data(data), m_compact(compact) {}

void CPdfProtectPage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    wxStaticBoxSizer* protection = layout.BeginGroup(kProtectionGroup);
    protection->Add(layout.Label(kRestrictLabel));
    // The compact page puts the three restrictions side by side to save height; the full page
    // stacks them.
    const int orient = m_compact ? wxHORIZONTAL : wxVERTICAL;
    protection->Add(
        layout.Line({layout.Check(IDC_NO_PRINT), layout.Check(IDC_NO_MODIFY), layout.Check(IDC_NO_COPY)}, orient), 0,
        wxTOP | wxLEFT, layout.DluY(3));
    protection->Add(layout.Row(IDC_MASTER_LABEL, layout.Edit(IDC_MASTER, 120)), 0, wxTOP, layout.DluY(4));
    protection->Add(layout.Row(IDC_USER_LABEL, layout.Edit(IDC_USER, 120)), 0, wxTOP, layout.DluY(3));
    protection->Add(layout.Check(IDC_MASK), 0, wxTOP, layout.DluY(3));
    layout.EndGroup();
    content->Add(protection, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* properties = layout.BeginGroup(kPropertiesGroup);
    properties->Add(layout.Row(kTitleLabel, layout.Edit(IDC_TITLE, 180)), 0, wxEXPAND);
    properties->Add(layout.Row(kAuthorLabel, layout.Edit(IDC_AUTHOR, 180)), 0, wxEXPAND | wxTOP, layout.DluY(3));
    properties->Add(layout.Row(kSubjectLabel, layout.Edit(IDC_SUBJECT, 180)), 0, wxEXPAND | wxTOP, layout.DluY(3));
    wxTextCtrl* keywords = layout.Edit(IDC_KEYWORDS, 180, wxTE_MULTILINE);
    // The width from the layout is kept and just the height is replaced: 20 dialog units on the
    // compact page, 32 on the full one.
    keywords->SetMinSize(wxSize(keywords->GetMinSize().x, layout.DluY(m_compact ? 20 : 32)));
    properties->Add(layout.Row(kKeywordsLabel, keywords), 0, wxEXPAND | wxTOP, layout.DluY(3));
    properties->Add(layout.Row(kCreatorLabel, layout.Edit(IDC_CREATOR, 180)), 0, wxEXPAND | wxTOP, layout.DluY(3));
    layout.EndGroup();
    content->Add(properties, 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CPdfProtectPage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    for (UINT id : {IDC_MASTER, IDC_USER})
        if (auto* edit = dynamic_cast<wxTextCtrl*>(GetDlgItem(id)))
            edit->SetMaxLength(kPasswordLimit);
    // The master label in dark red, the user label in green.
    if (wxWindow* label = GetDlgItem(IDC_MASTER_LABEL))
        label->SetForegroundColour(wxColour(0xA4, 0x00, 0x00));
    if (wxWindow* label = GetDlgItem(IDC_USER_LABEL))
        label->SetForegroundColour(wxColour(0x00, 0x80, 0x00));
    // Has to follow the base initialisation and the exchange that fills the controls, because it
    // reads the state of the mask box.
    ApplyMask();
    return TRUE;
}

// One list serves both directions: UpdateData(TRUE) moves the controls into the record,
// UpdateData(FALSE) the record into the controls. A new setting needs its line here to be both
// shown and stored.
void CPdfProtectPage::DoDataExchange(CDataExchange* pDX) {
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_NO_PRINT, m_data->noPrint);
    DDX_Check(pDX, IDC_NO_MODIFY, m_data->noModify);
    DDX_Check(pDX, IDC_NO_COPY, m_data->noCopy);
    DDX_Text(pDX, IDC_MASTER, m_data->masterPassword);
    DDX_Text(pDX, IDC_USER, m_data->userPassword);
    DDX_Check(pDX, IDC_MASK, m_data->maskPasswords);
    DDX_Text(pDX, IDC_TITLE, m_data->docTitle);
    DDX_Text(pDX, IDC_AUTHOR, m_data->docAuthor);
    DDX_Text(pDX, IDC_SUBJECT, m_data->docSubject);
    DDX_Text(pDX, IDC_KEYWORDS, m_data->docKeywords);
    DDX_Text(pDX, IDC_CREATOR, m_data->docCreator);
}

BOOL CPdfProtectPage::OnCommand(UINT id, UINT code) {
    if (id == IDC_MASK && code == BN_CLICKED) {
        // The display follows the click at once; maskPasswords itself changes with the next
        // exchange.
        ApplyMask();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

// The state comes from the check box and not from the record, which may still hold the earlier
// choice.
void CPdfProtectPage::ApplyMask() {
    const bool masked = IsDlgButtonChecked(IDC_MASK) == BST_CHECKED;
    for (UINT id : {IDC_MASTER, IDC_USER})
        platform::SetEditPasswordMask(dynamic_cast<wxTextCtrl*>(GetDlgItem(id)), masked);
}

BOOL CPdfProtectPage::OnApply() {
    // The base is reached when the rule passes; otherwise the message has been shown and FALSE
    // goes back to the sheet.
    return Validate(true) ? CPropertyPage::OnApply() : FALSE;
}

bool CPdfProtectPage::Validate(bool showMessages) {
    // A page that has not been opened has no controls to read. The record is then judged as it
    // stands, so stored settings are checked even if the user never visits the page.
    if (IsCreated())
        UpdateData(TRUE);
    UINT message = 0;
    int focus = 0;
    if (CPdfProtectRules::Validate(*m_data, message, focus))
        return true;
    if (showMessages) {
        MessageBoxById(message, MB_ICONERROR);
        // The rule names the field to correct by its control id.
        if (wxWindow* field = GetDlgItem(static_cast<UINT>(focus)))
            field->SetFocus();
    }
    return false;
}
