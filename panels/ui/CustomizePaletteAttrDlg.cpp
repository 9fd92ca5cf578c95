/*
 * Gives grams, bead count and price of a package to the checked palette colours and shows the
 * total cost. The edits reach m_model.m_typed only when the change button is pressed; the model
 * then works on the checked mfg codes, and the list and the total are shown anew if it reports a
 * change. Checks are carried across a refill by code, because hiding the unused colours moves or
 * removes rows. OK and Cancel are both passed to the model, and both store the list's column
 * widths.
 */
#include "panels/ui/CustomizePaletteAttrDlg.h"

#include "controls/ui/StyleButtonWindows.h"
#include "design/Pattern.h"
#include "foundation/StringResources.h"
#include "panels/ColorListModel.h"
#include "panels/ui/MultiColorList.h"
#include "platform/DataExchangeRules.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/FindBeadDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr UINT kPaletteAttrIcon = 790;

// Used for grams as well as prices: 12.5 becomes 12.50. A text too long for the buffer is cut by
// snprintf, not written past its end.
CString FormatMoney(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

CCustomizePaletteAttrDlg::CCustomizePaletteAttrDlg(wxWindow* parent, IPanelsHost& host, CColorSet& palette)
    : CDialog(IDD, parent), m_host(host), m_palette(palette), m_model(host, palette) {}

void CCustomizePaletteAttrDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    m_list = new CCheckColorList(this, IDC_COLORS, wxSize(layout.DluX(260), layout.DluY(120)),
                                 "CustomizePaletteAttrDlg_18_May_2021", true, 3);
    AddDlgItem(IDC_COLORS, m_list);
    content->Add(m_list, 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(
        layout.Line({layout.Button(IDC_CHECK_ALL), layout.Button(IDC_CLEAR_ALL), layout.Check(IDC_HIDE_UNUSED)}), 0,
        wxBOTTOM, layout.DluY(2));
    // Room for the list's corner button right of the find button.
    wxSizer* listButtons = layout.Line({layout.Button(IDC_COLUMNS), layout.Button(IDC_FIND)});
    listButtons->AddSpacer(32);
    content->Add(listButtons, 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Label(IDC_HINT), 0, wxBOTTOM, layout.DluY(2));
    content->Add(layout.Row(IDC_BEADS_LABEL, layout.Edit(IDC_PACKAGE_BEADS, 50)), 0, wxBOTTOM, layout.DluY(2));
    content->Add(layout.Row(IDC_GRAMS_LABEL, layout.Edit(IDC_PACKAGE_GRAMS, 50)), 0, wxBOTTOM, layout.DluY(2));
    content->Add(layout.Row(IDC_PRICE_LABEL, layout.Edit(IDC_PACKAGE_PRICE, 50)), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Button(IDC_CHANGE), 0, wxBOTTOM, layout.DluY(4));
    content->Add(layout.Label(IDC_TOTAL), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CCustomizePaletteAttrDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_list->ApplyViewParameters();
    // Every column shown whole, as far as the screen lets the dialog grow.
    m_list->SetMinSize(wxSize(std::max(m_list->GetSize().x, m_list->GetWidthForColumns(1100)), -1));
    SetDlgItemText(IDC_PACKAGE_PRICE, FormatMoney(m_model.m_typed.m_price));
    SetDlgItemText(IDC_PACKAGE_GRAMS, FormatMoney(m_model.m_typed.m_grams));
    SetDlgItemText(IDC_PACKAGE_BEADS, platform::FormatDdxInt(m_model.m_typed.m_beadsTube));
    // The box takes the stored setting before ShowList runs, because ShowList reads the box and
    // writes it back to the setting. In the other order the unticked box would overwrite the
    // stored choice.
    CheckDlgButton(IDC_HIDE_UNUSED, GetHideUnusedColors() ? 1 : 0);
    ShowList();
    SetDlgItemText(IDC_GRAMS_LABEL, LoadResString(IDS_GRAMS_TEXT));
    SetDlgItemText(IDC_BEADS_LABEL, LoadResString(IDS_BEADS_TEXT));
    SetDlgItemText(IDC_PRICE_LABEL, LoadResString(IDS_PRICE_TEXT));
    if (wxWindow* total = GetDlgItem(IDC_TOTAL))
        total->SetForegroundColour(wxColour(0x00, 0x60, 0x00));
    if (wxWindow* hint = GetDlgItem(IDC_HINT))
        hint->SetForegroundColour(wxColour(0x60, 0x40, 0x00));
    ShowTotal();
    SetIcon(kPaletteAttrIcon);
    // The sizes have to be final here, as the corner button below is placed from the find button's
    // rectangle.
    Layout();
    Fit();
    // The list's corner button just right of the find button.
    if (wxWindow* find = GetDlgItem(IDC_FIND)) {
        // GetRight is the last pixel inside the rectangle. A find button at x 100 and 80 wide
        // gives 179, so left becomes 190, ten pixels clear of it. The right edge passed below is
        // then 209, and three pixels in from that is 206, which leaves 16 pixels from left for the
        // button.
        const wxRect r = find->GetRect();
        const int left = r.GetRight() + 1 + 10, top = r.GetTop() + 4;
        // The button's rectangle is taken 3 pixels in from the right and 1 down from the top of the one given.
        if (CStyleButton* corner =
                m_list->CreateCornerButtonAt(CRect(left + 16 + 3 - 200, top - 1, left + 16 + 3, top + 100)))
            corner->Raise();
    }
    return TRUE;
}

std::vector<CString> CCustomizePaletteAttrDlg::GetCheckedCodes() const {
    std::vector<CString> codes;
    // Colours are remembered by mfg code and not by row, so that the result still means the same
    // colours after the list is refilled. An index the palette has no colour for is left out.
    for (int index : m_list->GetCheckedIndices())
        if (const CPaletteColor* color = m_palette.GetColor(index))
            codes.push_back(color->m_mfgCode);
    return codes;
}

void CCustomizePaletteAttrDlg::ShowList() {
    // Has to be read before Fill replaces the rows together with their checks.
    const std::vector<CString> checked = GetCheckedCodes();
    SetHideUnusedColors(IsDlgButtonChecked(IDC_HIDE_UNUSED) != 0);
    m_list->Fill(m_model.GetCountedPalette(), GetHideUnusedColors() ? LIST_MODE_USED : LIST_MODE_STORED_ORDER,
                 &m_host.GetDesign());
    // Collected in item order after the fill, since the answer for each row is applied to the item
    // of the same number. A checked colour that is no longer listed loses its check.
    std::vector<CPaletteColor> shown;
    for (int item = 0; item < m_list->GetItemCount(); ++item)
        shown.push_back(*m_list->GetModel().GetItemEntry(item));
    const std::vector<bool> recheck = RecheckRows(checked, shown);
    for (size_t row = 0; row < recheck.size(); ++row)
        m_list->SetItemChecked(static_cast<int>(row), recheck[row]);
}

void CCustomizePaletteAttrDlg::ShowTotal() {
    SetDlgItemText(IDC_TOTAL, m_model.GetTotalCostText());
}

BOOL CCustomizePaletteAttrDlg::OnCommand(UINT id, UINT code) {
    if ((id == IDC_CHECK_ALL || id == IDC_CLEAR_ALL) && code == BN_CLICKED) {
        m_list->SetAllChecked(id == IDC_CHECK_ALL);
        return TRUE;
    }
    if (id == IDC_COLUMNS && code == BN_CLICKED) {
        m_list->ChooseColumns();
        return TRUE;
    }
    if (id == IDC_FIND && code == BN_CLICKED) {
        ShowFindBeadDialog(GetColorListFinder(m_list));
        return TRUE;
    }
    if (id == IDC_HIDE_UNUSED && code == BN_CLICKED) {
        ShowList();
        return TRUE;
    }
    if (id == IDC_CHANGE && code == BN_CLICKED) {
        // Text that doesn't parse counts as zero, and it is left to the model to judge the three
        // values.
        m_model.m_typed.m_beadsTube = platform::ParseDdxInt(GetDlgItemText(IDC_PACKAGE_BEADS)).value_or(0);
        m_model.m_typed.m_grams = platform::ParseDdxDouble(GetDlgItemText(IDC_PACKAGE_GRAMS)).value_or(0.0);
        m_model.m_typed.m_price = platform::ParseDdxDouble(GetDlgItemText(IDC_PACKAGE_PRICE)).value_or(0.0);
        // A result above zero is the id of the control to put the focus in, and nothing is
        // refreshed then. Zero refreshes the list and the total if the model holds changes; a
        // negative result leaves the dialog as it is.
        const int focus = m_model.Change(GetCheckedCodes());
        if (focus > 0) {
            if (wxWindow* edit = GetDlgItem(static_cast<UINT>(focus)))
                edit->SetFocus();
        } else if (focus == 0 && m_model.IsChanged()) {
            ShowList();
            ShowTotal();
        }
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CCustomizePaletteAttrDlg::OnOK() {
    m_list->StoreColumnWidths();
    // The dialog's result is what the model returns, so the caller learns the outcome from the
    // model.
    EndDialog(m_model.OnOK());
}

void CCustomizePaletteAttrDlg::OnCancel() {
    m_model.OnCancel();
    // The column widths are kept on Cancel too, as they belong to the view of the list and not to
    // the edited values.
    m_list->StoreColumnWidths();
    CDialog::OnCancel();
}
