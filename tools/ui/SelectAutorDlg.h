#pragma once
// CSelectAutorDlg: the popup in which the user picks an author folder of the picture collection (or the recent
// pictures). Typing part of a name selects the first author it fits; Enter or a double click takes the selection.

#include "platform/ui/Dialog.h"

#include <vector>

class CSelectAutorDlg : public CDialog {
public:
    static constexpr UINT IDD = 796;
    static constexpr UINT IDC_AUTHORS = 1633;
    static constexpr UINT IDC_FIND_LABEL = 1306;
    static constexpr UINT IDC_FIND = 1404;

    // `folders` must outlive the dialog; `selected` is a list index (0 the recent pictures).
    CSelectAutorDlg(const std::vector<CString>& folders, CPoint position, int selected, wxWindow* parent);

    // After OK: -1 for the recent pictures, else the folder's index; -1 after Cancel.
    int GetResult() const { return m_chosen - 1; }

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    const std::vector<CString>& m_folders;
    CPoint m_position;
    int m_selected;
    int m_chosen = 0;
};
