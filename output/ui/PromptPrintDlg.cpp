/*
 * Asks where a print request should go and turns the answer into an export command. nPrintChoice
 * in the application settings carries the choice: it preselects a button, OK writes it, and
 * RunPrintPrompt reads it back once the dialog has closed. Cancelling leaves the setting alone and
 * yields no command.
 */
#include "output/ui/PromptPrintDlg.h"

#include "foundation/AppData.h"
#include "output/PdfExportCommand.h"
#include "platform/ui/DialogLayout.h"

#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr UINT kSmallIcon = 572;
// The explanation's colour, 0x004060 as a COLORREF.
const wxColour kTextColour(0x60, 0x40, 0x00);

} // namespace

CPromptPrintDlg::CPromptPrintDlg(wxWindow* parent) : CDialog(IDD, parent) {}

void CPromptPrintDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_FIRST_LINE), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.RadioGroup({IDC_TO_PICTURE, IDC_TO_PDF}), 0, wxLEFT | wxBOTTOM, layout.DluY(4));
    wxStaticText* rest = layout.Label(IDC_REST);
    // Without the wrap this long text would stretch the dialog to a single line's width.
    rest->Wrap(layout.DluX(220));
    content->Add(rest, 0, wxBOTTOM, layout.DluY(7));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CPromptPrintDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const wxFont font(wxFontInfo(10).FaceName(wxASCII_STR("Arial")).Bold());
    for (UINT id : {IDC_FIRST_LINE, IDC_REST}) {
        if (wxWindow* label = GetDlgItem(id)) {
            label->SetFont(font);
            label->SetForegroundColour(kTextColour);
        }
    }
    const CAppData* app = GetAppData();
    // Zero stands for the picture and any other value for the PDF; without settings the picture is
    // preselected.
    CheckRadioButton(IDC_TO_PICTURE, IDC_TO_PDF,
                     app != nullptr && app->nPrintChoice != 0 ? IDC_TO_PDF : IDC_TO_PICTURE);
    SetIcon(kSmallIcon);
    // The bold font was set after the controls were laid out, so positions and window size are
    // worked out again.
    Layout();
    Fit();
    return TRUE;
}

void CPromptPrintDlg::OnOK() {
    // Stored before the base closes the dialog, because the caller reads the setting right after
    // DoModal.
    if (CAppData* app = GetAppData())
        app->nPrintChoice = GetCheckedRadioButton(IDC_TO_PICTURE, IDC_TO_PDF) == IDC_TO_PICTURE ? 0 : 1;
    CDialog::OnOK();
}

UINT RunPrintPrompt(wxWindow* parent) {
    CPromptPrintDlg dialog(parent);
    if (dialog.DoModal() != IDOK)
        return 0;
    const CAppData* app = GetAppData();
    return GetPrintChoiceCommand(app != nullptr ? app->nPrintChoice : 0);
}
