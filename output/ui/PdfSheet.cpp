/*
 * Joins the data, layout and protection pages over one design and serves as the IPdfSheetPages
 * through which CPdfSheetRules works. OK and the store button pass the sheet itself to the rules,
 * which call back through the small overrides to store, check, switch page or report. The order of
 * those steps thus belongs to the rules, and the overrides just forward. The layout and protection
 * pages point straight at the design's m_pdfData, so storing a page changes the design's record
 * before the sheet closes.
 */
#include "output/ui/PdfSheet.h"

#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/button.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

constexpr UINT kPdfSheetIcon = 622;

} // namespace

// Whether the layout and protection pages are compact follows from the data page's template, so
// the three match in size. The design, the palette and the colour list are held by reference and
// must outlive the sheet.
CPdfSheet::CPdfSheet(CPattern& design, const CColorSet& palette, std::vector<CPaletteColor>& colors, UINT dataTemplate,
                     wxWindow* parent, UINT firstPage)
    : CPropertySheet(IDS_CAPTION, parent, firstPage), m_design(design), m_palette(palette), m_colors(colors),
      m_dataPage(design, palette, dataTemplate),
      m_layoutPage(&design.m_pdfData,
                   dataTemplate == CPdfDataPage::IDD_ROUND_COMPACT || dataTemplate == CPdfDataPage::IDD_FLAT_COMPACT),
      m_protectPage(&design.m_pdfData,
                    dataTemplate == CPdfDataPage::IDD_ROUND_COMPACT || dataTemplate == CPdfDataPage::IDD_FLAT_COMPACT) {
    // This order gives the page numbers used by firstPage and ShowPage: data 0, layout 1,
    // protection 2.
    AddPage(&m_dataPage);
    AddPage(&m_layoutPage);
    AddPage(&m_protectPage);
}

void CPdfSheet::CreateControls() {
    CPropertySheet::CreateControls();
    // No Apply: the settings take effect with OK. The store button and its label read as one sentence left of OK.
    if (wxWindow* apply = GetDlgItem(ID_APPLY_NOW))
        apply->Hide();
    // The button row is expected as the second item of the sheet's column. If it is not there, the
    // sheet opens without the store button and its label.
    wxSizer* column = GetSizer();
    wxSizerItem* rowItem = column != nullptr && column->GetItemCount() > 1 ? column->GetItem(size_t(1)) : nullptr;
    wxSizer* row = rowItem != nullptr ? rowItem->GetSizer() : nullptr;
    if (row == nullptr)
        return;
    const wxFont font(wxFontInfo(9).FaceName(wxASCII_STR("Tahoma")));
    auto* store = new wxButton(this, wxID_ANY, platform::ToWx(LoadResString(IDS_STORE_TEXT)));
    store->SetFont(font);
    // The button is created with wxID_ANY; registering it under this id is what lets OnCommand
    // recognise its click.
    AddDlgItem(IDC_STORE_DEFAULT, store);
    auto* label = new wxStaticText(this, wxID_ANY, platform::ToWx(LoadResString(IDS_STORE_LABEL_TEXT)));
    label->SetFont(font);
    label->SetForegroundColour(*wxBLACK);
    row->Insert(0, store, 0, wxALIGN_CENTER_VERTICAL);
    row->Insert(1, label, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    // The row has become wider, so the window is sized again to hold it.
    Fit();
}

BOOL CPdfSheet::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    SetIcon(kPdfSheetIcon);
    return TRUE;
}

BOOL CPdfSheet::OnCommand(UINT id, UINT code) {
    if (id == IDC_STORE_DEFAULT && code == BN_CLICKED) {
        CPdfSheetRules::StoreAsDefault(*this, m_design.m_pdfData);
        return TRUE;
    }
    return CPropertySheet::OnCommand(id, code);
}

void CPdfSheet::OnOK() {
    // Copied before the rules run, because storing the pages writes into this same record and the
    // earlier value would be gone.
    const COmitName ruleBefore = m_design.m_pdfData.mfgCodeOmit;
    // A refusal leaves the sheet open with its pages as they are.
    if (!CPdfSheetRules::OnOK(*this, m_design.m_pdfData, m_palette, m_colors, ruleBefore))
        return;
    CPropertySheet::OnOK();
}

void CPdfSheet::StoreListColumnWidths() {
    m_dataPage.StoreListColumns();
}

bool CPdfSheet::StoreDataPage() {
    return m_dataPage.SaveToData();
}

bool CPdfSheet::CheckPictureSizes() {
    return m_dataPage.ValidateForExport();
}

void CPdfSheet::CopyListColors(std::vector<CPaletteColor>& colors) {
    m_dataPage.FillExportColorList(colors);
}

bool CPdfSheet::ValidateProtection() {
    // With messages on, the page itself reports the refusal and moves the focus.
    return m_protectPage.Validate(true);
}

void CPdfSheet::StoreLayoutPage() {
    m_layoutPage.StoreToData();
}

void CPdfSheet::ShowPage(int page) {
    SetActivePage(page);
}

void CPdfSheet::ShowError(UINT stringId) {
    MessageBoxById(stringId, MB_ICONERROR);
}

void CPdfSheet::ShowErrorText(const CString& text) {
    MessageBoxText(text, MB_ICONERROR);
}

// Looks on the active page alone, so for a control elsewhere ShowPage has to come first. An id not
// found there is ignored.
void CPdfSheet::FocusControl(int id) {
    if (CPropertyPage* page = GetActivePage())
        if (wxWindow* control = page->GetDlgItem(static_cast<UINT>(id)))
            control->SetFocus();
}

int RunPdfSheet(CPattern& design, const CColorSet& palette, std::vector<CPaletteColor>& colors, wxWindow* parent) {
    const CAppData* app = GetAppData();
    // Without application settings the full-size pages are used.
    const bool compact = app != nullptr && app->bSmallDialogs;
    CPdfSheet sheet(design, palette, colors, CPdfDataPage::TemplateFor(design, compact), parent);
    const int answer = sheet.DoModal();
    // Runs after OK and Cancel alike, while the sheet and its data page still exist.
    sheet.DataPage().RestoreStarSide();
    return answer;
}
