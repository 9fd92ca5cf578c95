#include "panels/ui/ChangePaletteDlg.h"

#include "palette/PaletteFiles.h"
#include "platform/ui/DialogLayout.h"

#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/utils.h>

namespace {

constexpr UINT kSmallIcon = 773;

// The row text of a palette file: its name without folder and extension.
CString FileTitle(const CString& path) {
    const size_t slash = path.find_last_of('/');
    CString name = slash == CString::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    return dot == CString::npos ? name : name.substr(0, dot);
}

} // namespace

CChangePaletteDlg::CChangePaletteDlg(wxWindow* parent, IPanelsHost& host, std::vector<CString> paths)
    : CDialog(IDD, parent), m_model(host), m_paths(std::move(paths)) {}

void CChangePaletteDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.List(IDC_PALETTES, 160, 120), 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.ButtonRow({IDC_TRY, IDC_UNDO_TRY, IDOK, IDCANCEL}), 0, wxALIGN_RIGHT);
    layout.Finish(content);
}

BOOL CChangePaletteDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    wxBusyCursor wait;
    SetIcon(kSmallIcon);
    if (m_paths.empty())
        ListPaletteFiles(m_paths);
    for (const CString& path : m_paths)
        AddListItem(IDC_PALETTES, FileTitle(path));
    const CString name = m_model.GetWorkingPaletteName();
    const int row = FindListItemExact(IDC_PALETTES, name);
    if (row >= 0)
        SetListCurSel(IDC_PALETTES, row);
    if (wxWindow* list = GetDlgItem(IDC_PALETTES))
        list->SetFocus();
    const std::optional<CString> caption = GetDialogCaption();
    SetWindowText(caption.value_or(CString()) + " " + name);
    UpdateButtons();
    Layout();
    Fit();
    return FALSE;
}

void CChangePaletteDlg::UpdateButtons() {
    EnableDlgItem(IDC_UNDO_TRY, m_model.CanUndo());
    EnableDlgItem(IDOK, m_model.IsApplied());
}

BOOL CChangePaletteDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_TRY && code == BN_CLICKED) {
        const int row = GetListCurSel(IDC_PALETTES);
        const bool chosen = row >= 0 && row < static_cast<int>(m_paths.size());
        m_model.Try(chosen ? GetListItemText(IDC_PALETTES, row) : CString(), chosen ? m_paths[row] : CString());
        UpdateButtons();
        return TRUE;
    }
    if (id == IDC_UNDO_TRY && code == BN_CLICKED) {
        m_model.Undo();
        UpdateButtons();
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CChangePaletteDlg::OnOK() {
    wxBusyCursor wait;
    EndDialog(m_model.OnOK());
}

void CChangePaletteDlg::OnCancel() {
    m_model.OnCancel();
    CDialog::OnCancel();
}
