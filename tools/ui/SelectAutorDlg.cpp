/*
 * Shows a list of picture authors at a given point and reports which row was taken. Row 0 stands
 * for the recent pictures and folder i sits in row i + 1, so typing a name adds one to the index
 * found and GetResult takes one off again. OnOK and OnCancel both store the row in m_chosen before
 * they end the dialog, because the result is read after the window has closed.
 */
#include "tools/ui/SelectAutorDlg.h"

#include "platform/ui/DialogLayout.h"
#include "platform/ui/WxString.h"
#include "tools/WizardSourceRules.h"

#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>

CSelectAutorDlg::CSelectAutorDlg(const std::vector<CString>& folders, CPoint position, int selected, wxWindow* parent)
    : CDialog(IDD, parent), m_folders(folders), m_position(position), m_selected(selected) {}

void CSelectAutorDlg::CreateControls() {
    platform::CDialogLayout layout(*this);
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(layout.List(IDC_AUTHORS, 140, 120), 1, wxEXPAND | wxBOTTOM, layout.DluY(4));
    content->Add(layout.Row(IDC_FIND_LABEL, layout.Edit(IDC_FIND, 90)), 0, wxEXPAND);
    layout.Finish(content);
}

BOOL CSelectAutorDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // At the given point, moved back inside the display.
    const wxRect screen =
        wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND ? 0u
                                                                : static_cast<unsigned>(wxDisplay::GetFromWindow(this)))
            .GetGeometry();
    const wxSize size = GetSize();
    // GetRight is the last pixel inside, hence the + 1. On a display 1920 wide, a 300 wide window
    // asked for at 1900 moves to 1620.
    const int x = std::max(0, std::min(m_position.x, screen.GetRight() + 1 - size.x));
    const int y = std::max(0, std::min(m_position.y, screen.GetBottom() + 1 - size.y));
    Move(x, y);
    SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
    auto* list = dynamic_cast<wxListBox*>(GetDlgItem(IDC_AUTHORS));
    if (list != nullptr) {
        for (const CString& item : GetAuthorFinderItems(m_folders))
            list->Append(platform::ToWx(item));
        // An index outside the list leaves it without a selection.
        if (m_selected >= 0 && m_selected < static_cast<int>(list->GetCount()))
            list->SetSelection(m_selected);
    }
    return TRUE;
}

BOOL CSelectAutorDlg::OnCommand(UINT id, UINT code) {
    if (id == IDC_AUTHORS && code == LBN_DBLCLK) {
        // A double click on empty space selects nothing and must not close the dialog.
        if (GetListCurSel(IDC_AUTHORS) >= 0)
            OnOK();
        return TRUE;
    }
    if (id == IDC_FIND && code == EN_CHANGE) {
        const int author = FindAuthor(m_folders, GetDlgItemText(IDC_FIND));
        // Text that fits no author keeps the current selection.
        if (author >= 0)
            SetListCurSel(IDC_AUTHORS, author + 1);
        return TRUE;
    }
    return CDialog::OnCommand(id, code);
}

void CSelectAutorDlg::OnOK() {
    m_chosen = GetListCurSel(IDC_AUTHORS);
    EndDialog(IDOK);
}

void CSelectAutorDlg::OnCancel() {
    // Row 0 makes GetResult return -1.
    m_chosen = 0;
    EndDialog(IDCANCEL);
}
