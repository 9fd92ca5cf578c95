/*
 * Carries the stored PDF page size between the application settings and the controls. Show and
 * Read are the two ends of the path: a command reads the controls into a value set, lets
 * CPdfPageSizeRules change it and shows the result. Width and height stay text all the way, so the
 * rules and not the page decide whether they are usable. Apply hands the same value set to the
 * rules, which write to the settings or refuse. m_ready is set at the end of OnInitDialog, so
 * filling the controls does not count as a change by the user.
 */
#include "output/ui/PdfPageSizePage.h"

#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "output/PdfText.h"
#include "platform/DataExchangeRules.h"
#include "platform/MessageBox.h"
#include "platform/ui/DialogLayout.h"
#include "resources/ids/Shared.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Show and Read use the list index itself as the unit, so this order has to match the codes in
// CPdfPageSizeValues::unit: 0 inch, 1 centimetre, 2 millimetre.
const UINT kUnits[] = {IDS_UNIT_INCH, IDS_UNIT_CM, IDS_UNIT_MM};
// The list index goes to ChooseSheet as the sheet's number, A2 being 0 and A4 being 2. A reordered
// table would pick the wrong size.
const char* const kSheets[] = {"A2", "A3", "A4", "A5"};

} // namespace

CPDFPageSizePage::CPDFPageSizePage() : CPropertyPage(IDD) {}

void CPDFPageSizePage::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_LABEL), 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.Row(IDC_UNIT_LABEL, layout.DropList(IDC_UNIT, 50)), 0, wxBOTTOM, layout.DluY(3));
    content->Add(layout.Row(IDC_WIDTH_LABEL, layout.Edit(IDC_WIDTH, 50)), 0, wxBOTTOM, layout.DluY(3));
    content->Add(layout.Row(IDC_HEIGHT_LABEL, layout.Edit(IDC_HEIGHT, 50)), 0, wxBOTTOM, layout.DluY(6));
    wxStaticBoxSizer* group = layout.BeginGroup(IDC_SHEET_GROUP);
    group->Add(
        layout.Line({layout.Label(IDC_SHEET_LABEL), layout.DropList(IDC_SHEET, 40), layout.Button(IDC_DEFAULT, 60)}));
    layout.EndGroup();
    content->Add(group, 0, wxEXPAND | wxBOTTOM, layout.DluY(6));
    // The zoom stays hidden: its stored value is still checked and written back.
    wxStaticText* zoomLabel = layout.Label(IDC_ZOOM_LABEL);
    wxTextCtrl* zoom = layout.Edit(IDC_ZOOM, 50);
    content->Add(layout.Line({zoomLabel, zoom}));
    zoomLabel->Hide();
    zoom->Hide();
    layout.Finish(content);
}

BOOL CPDFPageSizePage::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    m_widthEdit.SubclassDlgItem(IDC_WIDTH, *this);
    m_heightEdit.SubclassDlgItem(IDC_HEIGHT, *this);
    m_zoomEdit.SubclassDlgItem(IDC_ZOOM, *this);
    // The bound is the length of kUnits and has to grow with it.
    for (int i = 0; i < 3; ++i) {
        const int item = AddListItem(IDC_UNIT, LoadResString(kUnits[i]));
        SetListItemData(IDC_UNIT, item, static_cast<ULONG_PTR>(i));
    }
    for (const char* sheet : kSheets)
        AddListItem(IDC_SHEET, sheet);
    // Without application settings a default-constructed record supplies the opening values. It
    // lives until this function returns, which is enough because Show takes what it needs at once.
    CAppData fallback;
    const CAppData* app = GetAppData() != nullptr ? GetAppData() : &fallback;
    Show(CPdfPageSizeRules::FromAppData(*app));
    const wxFont font(wxFontInfo(12).FaceName(wxASCII_STR("Arial")));
    for (UINT id : {IDC_LABEL, IDC_ZOOM_LABEL})
        if (wxWindow* label = GetDlgItem(id)) {
            label->SetFont(font);
            label->SetForegroundColour(wxColour(0x60, 0x40, 0x00));
            // GTK takes the new font only when it next draws: the room is measured in the font itself.
            label->SetMinSize(label->GetTextExtent(label->GetLabel()));
        }
    // The labels were laid out in their old font; the new minimum sizes take effect with this
    // pass.
    if (wxWindow* page = GetHostWindow())
        page->Layout();
    m_ready = true;
    return TRUE;
}

void CPDFPageSizePage::Show(const CPdfPageSizeValues& values) {
    SetListCurSel(IDC_UNIT, values.unit);
    SetDlgItemText(IDC_WIDTH, values.widthText);
    SetDlgItemText(IDC_HEIGHT, values.heightText);
    SetListCurSel(IDC_SHEET, values.sheet);
    // Kept as a number beside the field, so that Read has a value to return when the zoom text
    // cannot be parsed.
    m_zoom = values.zoom;
    SetDlgItemText(IDC_ZOOM, PdfFormat("%.3f", values.zoom));
}

// Takes the controls as they stand, without checking them; a refusal comes from the rules in
// OnApply.
CPdfPageSizeValues CPDFPageSizePage::Read() const {
    CPdfPageSizeValues values;
    values.unit = GetListCurSel(IDC_UNIT);
    values.widthText = GetDlgItemText(IDC_WIDTH);
    values.heightText = GetDlgItemText(IDC_HEIGHT);
    values.sheet = GetListCurSel(IDC_SHEET);
    values.zoom = platform::ParseDdxDouble(GetDlgItemText(IDC_ZOOM)).value_or(m_zoom);
    return values;
}

BOOL CPDFPageSizePage::OnCommand(UINT id, UINT code) {
    if (!m_ready)
        return CPropertyPage::OnCommand(id, code);
    if (id == IDC_SHEET && code == CBN_SELCHANGE) {
        // Reading first carries the unit, the zoom and any unsaved typing into the rule, so Show
        // puts back whatever the rule leaves alone.
        CPdfPageSizeValues values = Read();
        CPdfPageSizeRules::ChooseSheet(values, GetListCurSel(IDC_SHEET));
        Show(values);
        SetModified();
        return TRUE;
    }
    if (id == IDC_DEFAULT && code == BN_CLICKED) {
        CPdfPageSizeValues values = Read();
        CPdfPageSizeRules::Reset(values);
        Show(values);
        SetModified();
        return TRUE;
    }
    // A new unit leaves the typed numbers as they are; they are read in that unit when the page is
    // next handed to the rules.
    if ((id == IDC_UNIT && code == CBN_SELCHANGE) ||
        ((id == IDC_WIDTH || id == IDC_HEIGHT || id == IDC_ZOOM) && code == EN_CHANGE)) {
        SetModified();
        return TRUE;
    }
    return CPropertyPage::OnCommand(id, code);
}

BOOL CPDFPageSizePage::OnApply() {
    CAppData* app = GetAppData();
    if (app == nullptr)
        return CPropertyPage::OnApply();
    CString message;
    int focus = 0;
    // On refusal the rule supplies the message and the id of the field to correct. FALSE reports
    // the failure, and the base OnApply is not reached.
    if (!CPdfPageSizeRules::Apply(Read(), *app, message, focus)) {
        MessageBox(nullptr, message, LoadResString(IDS_APP_TITLE), MB_OK | MB_ICONERROR);
        if (wxWindow* field = GetDlgItem(static_cast<UINT>(focus)))
            field->SetFocus();
        return FALSE;
    }
    return CPropertyPage::OnApply();
}
