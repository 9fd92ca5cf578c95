/*
 * Edits how the colour map is set beside or below an exported picture: its position, swatches,
 * texts, gaps and fonts, all held in the design's m_imageExportParam. CreateControls builds the
 * window, OnInitDialog fills it from that record and OnOK reads the controls back, stopping if the
 * gap to the map is refused. ChooseFont doesn't wait for OK but writes fonts and colours straight
 * into the record. The swatch size has two controls, an edit and a spin button, and each one
 * updates the other.
 */
#include "output/ui/ColorMapLayoutDlg.h"

#include "controls/ui/FontChooser.h"
#include "controls/ui/MyColorDialog.h"
#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "output/PdfText.h"
#include "output/PictureExportRules.h"
#include "platform/DataExchangeRules.h"
#include "platform/ui/DialogLayout.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using PictureExportRules::kMaxGap;
// The limits of the spin button, used again whenever a typed swatch size is turned into a
// position.
constexpr int kSwatchMin = 1;
constexpr int kSwatchMax = 555;

// What is shown is also what OnOK reads back, so a gap stored as 1.26 opens as 1.3 and is kept as
// 1.3 after OK.
CString OneDecimal(double value) {
    return PdfFormat("%.1f", value);
}

// Callers pass the stored value as the fallback, so text that can't be read leaves the setting as
// it was.
float ReadFloat(const CDialog& dialog, UINT id, float fallback) {
    return static_cast<float>(platform::ParseDdxDouble(dialog.GetDlgItemText(id)).value_or(fallback));
}

} // namespace

// The design is edited through this pointer and has to outlive the window.
CColorMapLayoutDlg::CColorMapLayoutDlg(CPattern* design, wxWindow* parent) : CDialog(IDD, parent), m_design(design) {}

void CColorMapLayoutDlg::CreateControls() {
    // Two columns of groups stand side by side, with the font buttons and OK and Cancel across the
    // full width below. Each group is closed with EndGroup before the next begins, so its controls
    // go into the right box.
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    auto* left = new wxBoxSizer(wxVERTICAL);
    auto* right = new wxBoxSizer(wxVERTICAL);

    wxStaticBoxSizer* place = layout.BeginGroup(3001);
    place->Add(layout.Line({layout.Radio(IDC_RIGHT, true), layout.Radio(IDC_BELOW, false)}));
    place->Add(layout.Line({layout.Label(3002), layout.Edit(IDC_COLUMNS, 30)}), 0, wxTOP, layout.DluY(4));
    for (UINT id : {IDC_COLUMNS_NOTE, IDC_COLUMNS_NOTE2}) {
        wxStaticText* note = layout.Label(id);
        note->SetForegroundColour(wxColour(0x4C, 0x4C, 0x4C));
        place->Add(note);
    }
    place->Add(layout.Line({layout.Label(3003), layout.Edit(IDC_GAP_MAP, 40)}), 0, wxTOP, layout.DluY(4));
    place->Add(layout.Line({layout.Label(3004), layout.Edit(IDC_GAP_PALETTES, 40)}), 0, wxTOP, layout.DluY(4));
    layout.EndGroup();
    left->Add(place, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));

    wxStaticBoxSizer* draw = layout.BeginGroup(3005);
    draw->Add(layout.Line({layout.DropList(IDC_DRAW_AS, 80), layout.Check(IDC_SYMBOL)}));
    wxTextCtrl* swatch = layout.Edit(IDC_SWATCH, 30);
    // Made by hand, so it takes the group's box as its parent and is registered with AddDlgItem;
    // OnInitDialog and OnCommand look it up by that id.
    auto* spin = new wxSpinButton(draw->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    spin->SetRange(kSwatchMin, kSwatchMax);
    AddDlgItem(IDC_SWATCH_SPIN, spin);
    // One half of the link between the two swatch controls: the spin button writes its position
    // into the edit. The other half, from edit to spin button, is in OnCommand.
    spin->Bind(wxEVT_SPIN,
               [this](wxSpinEvent& event) { SetDlgItemText(IDC_SWATCH, std::to_string(event.GetPosition())); });
    draw->Add(layout.Line({layout.Label(3006), layout.DropList(IDC_SIZE_MODE, 90), swatch, spin}), 0, wxTOP,
              layout.DluY(4));
    layout.EndGroup();
    left->Add(draw, 0, wxEXPAND);

    wxStaticBoxSizer* print = layout.BeginGroup(3007);
    print->Add(layout.Row(3008, layout.DropList(IDC_CODE, 90)));
    print->Add(layout.Row(3009, layout.DropList(IDC_CONSUMPTION, 90)), 0, wxTOP, layout.DluY(4));
    print->Add(layout.Line({layout.DropList(IDC_RULE_MODE, 50), layout.Edit(IDC_RULE_COUNT, 25),
                            layout.DropList(IDC_RULE_SIDE, 50)}),
               0, wxTOP, layout.DluY(4));
    print->Add(layout.Label(3010));
    layout.EndGroup();
    right->Add(print, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));

    wxStaticBoxSizer* gaps = layout.BeginGroup(3011);
    gaps->Add(layout.Row(3012, layout.Edit(IDC_GAP_SWATCH_CODE, 40)));
    gaps->Add(layout.Row(3013, layout.Edit(IDC_GAP_CODE_USE, 40)), 0, wxTOP, layout.DluY(4));
    gaps->Add(layout.Row(3014, layout.Edit(IDC_GAP_COLUMNS, 40)), 0, wxTOP, layout.DluY(4));
    layout.EndGroup();
    right->Add(gaps, 0, wxEXPAND);

    columns->Add(left, 1, wxEXPAND | wxRIGHT, layout.DluX(7));
    columns->Add(right, 1, wxEXPAND);
    content->Add(columns, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Button(IDC_DESCRIPTION_FONT, 200), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Button(IDC_HEADER_FONT, 200), 0, wxEXPAND | wxBOTTOM, layout.DluY(7));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CColorMapLayoutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CImageExportParam& p = m_design->m_imageExportParam;
    // Position 1 is to the right; any other value shows as below.
    CheckRadioButton(IDC_RIGHT, IDC_BELOW, p.m_colorMapPosition == 1 ? IDC_RIGHT : IDC_BELOW);
    // In mode 1 the swatch follows the bead size, so the stored number is worked out afresh before
    // it is shown.
    if (p.m_swatchSizeMode == 1)
        p.m_swatchSize = p.GetColorMapBeadSize(*m_design, 0);
    // Only the position is held within the range. A stored size of 600 puts the spin button at
    // 555, while the edit is given 600.
    if (auto* spin = dynamic_cast<wxSpinButton*>(GetDlgItem(IDC_SWATCH_SPIN)))
        spin->SetValue(std::clamp(p.m_swatchSize, kSwatchMin, kSwatchMax));
    SetDlgItemText(IDC_SWATCH, std::to_string(p.m_swatchSize));

    // The first entry stands for drawing as a bead, so the list index is the reverse of the flag:
    // 1 selects entry 0. OnOK turns it back the same way.
    for (UINT id : {1221u, 1223u})
        AddListItem(IDC_DRAW_AS, LoadResString(id));
    SetListCurSel(IDC_DRAW_AS, p.m_drawAsBead != 0 ? 0 : 1);
    for (UINT id : {1225u, 1227u})
        AddListItem(IDC_SIZE_MODE, LoadResString(id));
    SetListCurSel(IDC_SIZE_MODE, p.m_swatchSizeMode == 1 ? 1 : 0);
    CheckDlgButton(IDC_SYMBOL, p.m_symbolInside != 0 ? 1 : 0);

    for (UINT id : {1047u, 1048u, 1049u})
        AddListItem(IDC_CODE, LoadResString(id));
    // The three entries match the values 0 to 2; a larger stored value shows the first entry.
    SetListCurSel(IDC_CODE, p.m_codeText <= 2 ? p.m_codeText : 0);

    // The entries offered depend on m_colorClassMix, so an index has no fixed meaning and each
    // item stores its own value. If the stored choice is not offered, the first entry is selected.
    int selected = 0;
    for (const auto& [text, data] : PictureExportRules::GetConsumptionItems(p.m_colorClassMix)) {
        const int item = AddListItem(IDC_CONSUMPTION, LoadResString(text));
        SetListItemData(IDC_CONSUMPTION, item, static_cast<ULONG_PTR>(data));
        if (data == p.m_consumptionText)
            selected = item;
    }
    SetListCurSel(IDC_CONSUMPTION, selected);

    SetDlgItemText(IDC_GAP_MAP, OneDecimal(p.m_gapPictureToMap));
    for (UINT id : {1112u, 1113u})
        AddListItem(IDC_RULE_MODE, LoadResString(id));
    // Mode and side are treated as two-way choices: anything but 0 selects the second entry.
    SetListCurSel(IDC_RULE_MODE, p.m_codeRule.m_mode == 0 ? 0 : 1);
    for (UINT id : {1114u, 1115u})
        AddListItem(IDC_RULE_SIDE, LoadResString(id));
    SetListCurSel(IDC_RULE_SIDE, p.m_codeRule.m_side == 0 ? 0 : 1);
    SetDlgItemText(IDC_RULE_COUNT, std::to_string(p.m_codeRule.m_count));

    // The captions are templates for the font's name and must be read before the two updates below
    // replace them. A button without a text falls back to "%s".
    m_descriptionTemplate = GetDialogText(IDC_DESCRIPTION_FONT).value_or("%s");
    m_headerTemplate = GetDialogText(IDC_HEADER_FONT).value_or("%s");
    UpdateDescriptionFontText();
    UpdateHeaderFontText();

    SetDlgItemText(IDC_GAP_PALETTES, OneDecimal(p.m_gapBetweenPalettes));
    SetDlgItemText(IDC_GAP_COLUMNS, OneDecimal(p.m_gapBetweenColumns));
    SetDlgItemText(IDC_GAP_SWATCH_CODE, OneDecimal(p.m_gapSwatchToCode));
    SetDlgItemText(IDC_GAP_CODE_USE, OneDecimal(p.m_gapCodeToConsumption));
    SetDlgItemText(IDC_COLUMNS, std::to_string(p.m_columnsPerBlock));
    // Comes after the lists are filled, because the widths are taken from their items.
    platform::FitDropListsToItems(GetHostWindow());
    return TRUE;
}

void CColorMapLayoutDlg::UpdateDescriptionFontText() {
    // Built from the saved template and not from the current caption, which already has a font
    // name in it; the header button works the same way.
    SetDlgItemText(IDC_DESCRIPTION_FONT,
                   PictureExportRules::FontButtonText(m_descriptionTemplate,
                                                      m_design->m_imageExportParam.m_descriptionFont.lfFaceName));
}

void CColorMapLayoutDlg::UpdateHeaderFontText() {
    SetDlgItemText(IDC_HEADER_FONT, PictureExportRules::FontButtonText(
                                        m_headerTemplate, m_design->m_imageExportParam.m_headerFont.lfFaceName));
}

BOOL CColorMapLayoutDlg::OnCommand(UINT id, UINT code) {
    if ((id == IDC_DESCRIPTION_FONT || id == IDC_HEADER_FONT) && code == BN_CLICKED) {
        ChooseFont(id == IDC_DESCRIPTION_FONT);
        return TRUE;
    }
    // Typing moves the spin button but leaves the text alone, so 700 can stand in the edit while
    // the position is 555.
    if (id == IDC_SWATCH && code == EN_CHANGE) {
        if (auto* spin = dynamic_cast<wxSpinButton*>(GetDlgItem(IDC_SWATCH_SPIN)))
            spin->SetValue(SwatchPosition());
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CColorMapLayoutDlg::ChooseFont(bool description) {
    CImageExportParam& p = m_design->m_imageExportParam;
    // References to the record's own fields let one path serve both fonts, and a choice lands in
    // the record directly.
    LOGFONT& font = description ? p.m_descriptionFont : p.m_headerFont;
    COLORREF& color = description ? p.m_descriptionColor : p.m_headerColor;
    // The toolkit's font window has no colour: the colour window follows it. Both stay chosen on Cancel.
    CFontChooser chooser(&font, 0, GetHostWindow());
    // Cancelling the font window ends the whole step, so the colour is not asked for.
    if (!chooser.DoModal())
        return;
    CMyColorDialog colors(color, GetHostWindow(), "");
    if (colors.DoModal() == IDOK)
        color = colors.GetColor();
    // Runs even if the colour window was cancelled, as the font has already changed by then.
    if (description)
        UpdateDescriptionFontText();
    else
        UpdateHeaderFontText();
}

int CColorMapLayoutDlg::SwatchPosition() const {
    // The up-down control keeps its position within its range, whatever the edit shows.
    const long long typed = platform::ParseDdxLong(GetDlgItemText(IDC_SWATCH)).value_or(kSwatchMin);
    return static_cast<int>(std::clamp<long long>(typed, kSwatchMin, kSwatchMax));
}

void CColorMapLayoutDlg::OnOK() {
    // The record is filled step by step. A refused map gap returns halfway, with the fields above
    // it already stored and the ones below it untouched, and the window stays open for another
    // try.
    CImageExportParam& p = m_design->m_imageExportParam;
    p.m_colorMapPosition = IsDlgButtonChecked(IDC_RIGHT) != 0 ? 1 : 0;
    p.m_swatchSizeMode = GetListCurSel(IDC_SIZE_MODE) == 1 ? 1 : 0;
    // In mode 1 the typed size is ignored and the bead size taken again; otherwise the clamped
    // number from the edit counts.
    p.m_swatchSize = p.m_swatchSizeMode == 1 ? p.GetColorMapBeadSize(*m_design, 0) : SwatchPosition();
    p.m_drawAsBead = GetListCurSel(IDC_DRAW_AS) == 0 ? 1 : 0;
    p.m_symbolInside = IsDlgButtonChecked(IDC_SYMBOL) != 0 ? 1 : 0;
    // An empty selection is -1 and would wrap to 255 in a BYTE, so it is raised to 0 first.
    p.m_codeText = static_cast<BYTE>(std::max(GetListCurSel(IDC_CODE), 0));
    const int consumption = GetListCurSel(IDC_CONSUMPTION);
    // Stores the item's value and not its index; without a selection the old choice stays.
    if (consumption >= 0)
        p.m_consumptionText = static_cast<BYTE>(GetListItemData(IDC_CONSUMPTION, consumption));

    const CString gap = GetDlgItemText(IDC_GAP_MAP);
    // The record goes along with the text, as no other line here stores the gap between picture
    // and map. On refusal the message quotes the typed text and the largest gap allowed.
    if (!PictureExportRules::AcceptMapGap(p, gap)) {
        if (wxWindow* edit = GetDlgItem(IDC_GAP_MAP))
            edit->SetFocus();
        MessageBoxText(PdfFormat(LoadResString(IDS_BAD_GAP).c_str(), gap.c_str(), kMaxGap), MB_OK);
        return;
    }

    // The copy allows a comparison once the three fields are read, so pressing OK with the rule
    // unchanged doesn't write to the registry.
    const COmitName before = p.m_codeRule;
    p.m_codeRule.m_mode = GetListCurSel(IDC_RULE_MODE) == 0 ? 0 : 1;
    p.m_codeRule.m_side = GetListCurSel(IDC_RULE_SIDE) == 0 ? 0 : 1;
    // The count is held to 0 to 200, so 250 becomes 200, and text that can't be read becomes 0.
    p.m_codeRule.m_count = static_cast<int>(
        std::clamp<long long>(platform::ParseDdxLong(GetDlgItemText(IDC_RULE_COUNT)).value_or(0), 0, 200));
    // A rule the user changed here becomes the one new exports start from.
    if (p.m_codeRule != before)
        p.m_codeRule.SaveToRegistry();
    // The remaining gaps have no limit check here, unlike the one to the map.
    p.m_gapBetweenPalettes = ReadFloat(*this, IDC_GAP_PALETTES, p.m_gapBetweenPalettes);
    // Clamped before the cast, because the field has 16 bits: 40000 is stored as 32767, where a
    // bare cast would give -25536. Unreadable text keeps the old count.
    p.m_columnsPerBlock = static_cast<int16_t>(std::clamp<long long>(
        platform::ParseDdxLong(GetDlgItemText(IDC_COLUMNS)).value_or(p.m_columnsPerBlock), 0, 32767));
    p.m_gapBetweenColumns = ReadFloat(*this, IDC_GAP_COLUMNS, p.m_gapBetweenColumns);
    p.m_gapSwatchToCode = ReadFloat(*this, IDC_GAP_SWATCH_CODE, p.m_gapSwatchToCode);
    p.m_gapCodeToConsumption = ReadFloat(*this, IDC_GAP_CODE_USE, p.m_gapCodeToConsumption);
    CDialog::OnOK();
}
