/*
 * Lets the user type a row count and a hole size and apply them to the design while the window
 * stays open. OnInitDialog takes the starting texts from m_rows and closes the window again when
 * it gets none. After that OnCommand passes the two action buttons to m_rows, and Refresh has the
 * owner redraw the design. OK leaves the design as last applied, whereas Cancel calls on m_rows
 * first and redraws if that reports a change.
 */
#include "tools/ui/AddRemoveGeomDlg.h"

#include "foundation/Texts.h"
#include "foundation/ui/WindowPlacement.h"
#include "platform/ui/DialogLayout.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

namespace {

// The program's picture of the rows window, in its title bar.
constexpr UINT kRowsIcon = 869;

// Null is accepted because the result of GetDlgItem is passed straight in. The height is in
// pixels, and the width of 0 leaves the platform to pick the matching one.
void SetBold(wxWindow* window, int height, bool bold, bool italic) {
    if (window == nullptr)
        return;
    wxFontInfo info = wxFontInfo().FaceName(wxASCII_STR("Arial"));
    if (bold)
        info.Bold();
    if (italic)
        info.Italic();
    wxFont font(info);
    font.SetPixelSize(wxSize(0, height));
    window->SetFont(font);
}

} // namespace

CAddRemoveGeomDlg::CAddRemoveGeomDlg(CPattern& design, wxWindow* parent)
    : CDialog(IDD, parent), m_rows(design), m_design(design) {}

void CAddRemoveGeomDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.Label(IDC_START_ROWS), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Row(IDC_ROWS_LABEL, layout.Edit(IDC_ROWS, 40)), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Label(IDC_START_HOLE), 0, wxEXPAND | wxBOTTOM, layout.DluY(2));
    content->Add(layout.Row(IDC_HOLE_LABEL, layout.Edit(IDC_HOLE, 40)), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Label(IDC_NOTE), 0, wxEXPAND | wxBOTTOM, layout.DluY(4));
    auto* actions = new wxBoxSizer(wxHORIZONTAL);
    actions->Add(layout.Button(IDC_APPLY, 60), 0, wxRIGHT, layout.DluX(4));
    actions->Add(layout.Button(IDC_BACK_TO_ORIGINAL, 90));
    content->Add(actions, 0, wxBOTTOM, layout.DluY(6));
    content->Add(layout.ButtonRow({IDOK, IDCANCEL}), 0, wxEXPAND);
    layout.Finish(content);
    for (UINT id : {IDC_ROWS_LABEL, IDC_HOLE_LABEL, IDC_START_ROWS, IDC_START_HOLE})
        SetBold(GetDlgItem(id), 14, true, false);
    SetBold(GetDlgItem(IDC_NOTE), 15, false, true);
}

BOOL CAddRemoveGeomDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CString rows, hole;
    bool holeEnabled = false;
    if (!m_rows.GetStartTexts(rows, hole, holeEnabled)) {
        // OnInitDialog is still running here, so the closing is put off until the event loop is
        // reached; destroying the window now would pull it away from under its own set-up.
        CallAfter([this] { OnCancel(); });
        return TRUE;
    }
    // The label's own text is the format string, so it must be read before the formatted result
    // replaces it, and this can be done once per window.
    const CString rowsFormat = GetDlgItemText(IDC_START_ROWS);
    // Star kinds count their rows up to the middle ring, other kinds by the whole ring count.
    const int startRows = IsStarKind(m_design.m_kind) ? m_design.GetMiddleRing() : m_design.m_ringCount;
    SetDlgItemText(IDC_START_ROWS, FormatString(rowsFormat.c_str(), startRows));
    SetDlgItemText(IDC_ROWS, rows);
    if (holeEnabled) {
        const CString holeFormat = GetDlgItemText(IDC_START_HOLE);
        SetDlgItemText(IDC_START_HOLE, FormatString(holeFormat.c_str(), static_cast<int>(m_design.m_starHiddenRows)));
        SetDlgItemText(IDC_HOLE, hole);
    } else {
        // Without a hole the label is emptied and the edit greyed out, but OnApply still reads the
        // edit and passes its text on.
        SetDlgItemText(IDC_START_HOLE, CString());
        EnableDlgItem(IDC_HOLE, FALSE);
    }
    SetIcon(kRowsIcon);
    // Beside the pane, clear of the rows it adds or takes away.
    PositionWindowBesidePane(this);
    return TRUE;
}

void CAddRemoveGeomDlg::Refresh() {
    wxBusyCursor wait;
    if (m_redraw)
        m_redraw();
}

void CAddRemoveGeomDlg::OnApply() {
    wxBusyCursor wait;
    const std::pair<COLORREF, int> color = m_newBeadColor ? m_newBeadColor() : std::make_pair(COLORREF{0}, 0);
    CString rows = GetDlgItemText(IDC_ROWS);
    // Apply may rewrite the text it is given. The copy shows whether it did, so that the edit is
    // set again just in that case.
    const CString before = rows;
    const bool changed = m_rows.Apply(rows, GetDlgItemText(IDC_HOLE), color.first, color.second);
    if (rows != before)
        SetDlgItemText(IDC_ROWS, rows);
    if (changed)
        Refresh();
}

BOOL CAddRemoveGeomDlg::OnCommand(UINT id, UINT code) {
    if (code == BN_CLICKED && id == IDC_APPLY) {
        OnApply();
        return TRUE;
    }
    if (code == BN_CLICKED && id == IDC_BACK_TO_ORIGINAL) {
        m_rows.BackToOriginal();
        Refresh();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CAddRemoveGeomDlg::OnOK() {
    // Nothing is applied here: a number typed after the last press of Apply is dropped.
    DestroyWindow();
}

void CAddRemoveGeomDlg::OnCancel() {
    if (m_rows.Cancel())
        Refresh();
    DestroyWindow();
}
