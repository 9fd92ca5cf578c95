/*
 * Edits the tile view's look directly in the record owned by the CColorListBox, not in a copy.
 * OnInitDialog fills the controls from that record, and Apply checks the sizes, writes the check
 * boxes back and has the tile view rebuild itself. The font and text choosers work on the record
 * before Apply is pressed. The copy taken in the constructor lets OnCancel undo these edits and
 * earlier uses of Apply alike. Nothing here saves the record to storage.
 */
#include "panels/ui/ColorListBoxParDlg.h"

#include "controls/ui/FontChooser.h"
#include "foundation/AppMessageBoxes.h"
#include "panels/ColorListBoxModel.h"
#include "panels/ui/ColorListBox.h"
#include "panels/ui/ColumnChooserDlg.h"
#include "platform/MessageBox.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>

namespace {

constexpr UINT kListSettingsIcon = 566;
// Group boxes and labels without ids of their own.
constexpr UINT kSizeGroup = 3001, kShowGroup = 3002, kTextGroup = 3003, kMarkGroup = 3004;
constexpr UINT kWidthLabel = 3005, kHeightLabel = 3006;

// Ties a check box to its BYTE field. OnInitDialog and Apply both walk kFlags, so a new option
// needs one entry there and its check box in CreateControls.
struct CFlag {
    UINT id;
    BYTE CColorListBoxParam::*field;
};
constexpr CFlag kFlags[] = {
    {CColorListBoxParDlg::IDC_SHOW_ICON, &CColorListBoxParam::m_showIcon},
    {CColorListBoxParDlg::IDC_SHOW_TEXT, &CColorListBoxParam::m_showText},
    {CColorListBoxParDlg::IDC_DOTTED, &CColorListBoxParam::m_markDottedContour},
    {CColorListBoxParDlg::IDC_CROSSHAIR, &CColorListBoxParam::m_markCrosshair},
    {CColorListBoxParDlg::IDC_BOLD, &CColorListBoxParam::m_markBold},
    {CColorListBoxParDlg::IDC_ITALIC, &CColorListBoxParam::m_markItalic},
    {CColorListBoxParDlg::IDC_UNDERLINE, &CColorListBoxParam::m_markUnderline},
};

// The format must hold two integer placeholders. Results longer than 127 characters are cut to fit
// the buffer.
CString FormatRange(const CString& format, int from, int to) {
    char text[128];
    std::snprintf(text, sizeof text, format.c_str(), from, to);
    return text;
}

} // namespace

// Only a reference to the box is kept, so the box has to outlive the dialog. The opening height is
// kept beside the full copy because each Apply compares against it, not against the height last
// applied.
CColorListBoxParDlg::CColorListBoxParDlg(CColorListBox& box, int largestWidth, wxWindow* parent)
    : CDialog(IDD, parent), m_box(box), m_largestWidth(largestWidth), m_openingHeight(box.GetViewParams().m_tileHeight),
      m_opening(box.GetViewParams()) {}

// Range labels, check boxes and edits made here are the ones OnInitDialog fills by id, so a
// control dropped here has to go there too.
void CColorListBoxParDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    const int gap = layout.DluY(2);
    wxStaticBoxSizer* sizes = layout.BeginGroup(kSizeGroup);
    sizes->Add(layout.Line({layout.Row(kWidthLabel, layout.Edit(IDC_WIDTH, 40)), layout.Label(IDC_WIDTH_RANGE)}), 0,
               wxBOTTOM, gap);
    sizes->Add(layout.Line({layout.Row(kHeightLabel, layout.Edit(IDC_HEIGHT, 40)), layout.Label(IDC_HEIGHT_RANGE)}));
    layout.EndGroup();
    content->Add(sizes, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* show = layout.BeginGroup(kShowGroup);
    show->Add(layout.Check(IDC_SHOW_ICON), 0, wxBOTTOM, gap);
    show->Add(layout.Check(IDC_SHOW_TEXT));
    layout.EndGroup();
    content->Add(show, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* text = layout.BeginGroup(kTextGroup, wxHORIZONTAL);
    text->Add(layout.Button(IDC_CHOOSE_TEXT, 70), 0, wxRIGHT, layout.DluX(4));
    text->Add(layout.Button(IDC_FONT));
    layout.EndGroup();
    content->Add(text, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    wxStaticBoxSizer* marks = layout.BeginGroup(kMarkGroup);
    for (const UINT id : {IDC_DOTTED, IDC_CROSSHAIR, IDC_BOLD, IDC_ITALIC, IDC_UNDERLINE})
        marks->Add(layout.Check(id), 0, wxBOTTOM, gap);
    layout.EndGroup();
    content->Add(marks, 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.ButtonRow({IDC_APPLY, IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CColorListBoxParDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    const CColorListBoxParam& params = m_box.GetViewParams();
    SetDlgItemText(IDC_WIDTH, std::to_string(params.m_tileWidth));
    SetDlgItemText(IDC_HEIGHT, std::to_string(params.m_tileHeight));
    for (const CFlag& flag : kFlags)
        CheckDlgButton(flag.id, params.*flag.field ? 1 : 0);
    // The label's own resource text is the format, so it is read, filled with the limits and
    // written back. This works once per dialog, as the placeholders are gone afterwards.
    SetDlgItemText(IDC_WIDTH_RANGE, FormatRange(GetDlgItemText(IDC_WIDTH_RANGE), kTileWidthMin, m_largestWidth));
    SetDlgItemText(IDC_HEIGHT_RANGE, FormatRange(GetDlgItemText(IDC_HEIGHT_RANGE), kTileHeightMin, kTileHeightMax));
    for (const UINT id : {IDC_WIDTH_RANGE, IDC_HEIGHT_RANGE})
        if (wxWindow* range = GetDlgItem(id))
            range->SetForegroundColour(wxColour(0x40, 0x40, 0x40));
    SetIcon(kListSettingsIcon);
    return TRUE;
}

bool CColorListBoxParDlg::Apply() {
    CColorListBoxParam& params = m_box.GetViewParams();
    const CString widthText = GetDlgItemText(IDC_WIDTH);
    const CTileApplyResult result =
        ApplyTileSizes(params, widthText, GetDlgItemText(IDC_HEIGHT), m_largestWidth, m_openingHeight);
    // A refused size ends the method before the check boxes are read and before the tile view is
    // refreshed.
    if (result.refusal != 0) {
        // The refusal's string id also tells which field was wrong: the width for its own id, the
        // height for the others. The message quotes the typed text and the focus goes to that
        // field.
        const bool width = result.refusal == IDS_TILE_WIDTH_INVALID;
        const CString typed = width ? widthText : GetDlgItemText(IDC_HEIGHT);
        MessageBoxText(FormatTileSizeRefusal(result.refusal, typed, m_largestWidth), MB_ICONSTOP);
        if (wxWindow* edit = GetDlgItem(width ? IDC_WIDTH : IDC_HEIGHT))
            edit->SetFocus();
        return false;
    }
    for (const CFlag& flag : kFlags)
        params.*flag.field = IsDlgButtonChecked(flag.id) ? 1 : 0;
    // Only a notice: the other settings still take effect below. The tile view sizes its swatch
    // images once, when it is constructed.
    if (result.heightNotice)
        MessageBoxById(IDS_TILE_HEIGHT_AFTER_RESTART, MB_ICONINFORMATION);
    // Needed after the record is written, since the tile view keeps fonts and layout derived from
    // it.
    m_box.ApplyViewParams();
    return true;
}

BOOL CColorListBoxParDlg::OnCommand(UINT id, UINT code) {
    // Other notifications, such as edits in the size fields, change nothing until Apply reads the
    // controls.
    if (code != BN_CLICKED)
        return CDialog::OnCommand(id, code);
    CColorListBoxParam& params = m_box.GetViewParams();
    switch (id) {
    case IDC_APPLY:
        // The result is ignored because the dialog stays open either way.
        Apply();
        return TRUE;
    case IDC_FONT: {
        // Taken only by Apply or OK, which rebuild the tile view's fonts.
        CFontChooser chooser(&params.m_font, 0, this);
        chooser.DoModal();
        return TRUE;
    }
    case IDC_CHOOSE_TEXT: {
        // Tiles store column ids alone while the chooser works with columns that have widths, so a
        // default width goes in and the returned widths are dropped.
        std::vector<CColumnInfo> columns;
        for (const int32_t column : params.m_textColumns)
            columns.emplace_back(column, kDefaultColumnWidth);
        CSelectDisplayingColumnsDlg chooser(this, columns, CSelectDisplayingColumnsDlg::IDD_TEXT_ATTRIBUTES);
        if (chooser.DoModal() == IDOK) {
            // Written to the live record at once, so the tile view's GetRowText follows the new
            // columns before Apply; OnCancel restores the old ones.
            params.m_textColumns.clear();
            for (const CColumnInfo& column : chooser.GetColumns())
                params.m_textColumns.push_back(column.m_id);
        }
        return TRUE;
    }
    default:
        return CDialog::OnCommand(id, code);
    }
}

// A refused size keeps the dialog open with the faulty field focused.
void CColorListBoxParDlg::OnOK() {
    if (Apply())
        EndDialog(IDOK);
}

void CColorListBoxParDlg::OnCancel() {
    // The tile view is rebuilt only when something differs from the opening record, be it applied
    // or merely chosen.
    if (!(m_box.GetViewParams() == m_opening)) {
        m_box.GetViewParams() = m_opening;
        m_box.ApplyViewParams();
    }
    CDialog::OnCancel();
}
