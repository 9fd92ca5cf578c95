#pragma once
// CCustShortcutKeyDlg: "Настройка горячих клавиш". One tab per top-level menu, a tree of that menu's commands
// with their keys, a key field and the selected command's description. The tree is a wx tree list with two
// columns; the key field takes the pressed key combination.

#include "app/AcceleratorStore.h"
#include "platform/ui/Dialog.h"

class wxNotebook;
class wxTreeListCtrl;
class wxTextCtrl;
class wxTreeListEvent;
class CMSOfficeMenu;

namespace tintarium {

class CCustShortcutKeyDlg : public CDialog {
public:
    static constexpr UINT kTemplate = 144;
    enum : UINT {
        IDC_CAPTION = 124,
        IDC_TABS = 125,
        IDC_TREE = 146,
        IDC_KEY = 147,
        IDC_DESCRIPTION = 148,
        IDC_HINT = 240
    };

    CCustShortcutKeyDlg(UINT menuId, UINT acceleratorId, CMSOfficeMenu* iconMenu, wxWindow* parent);
    // The table as edited; after OK also stored.
    const CAcceleratorStore& GetTable() const { return m_table; }
    // What the user does: chooses a tab, a command, presses a key (modifier flags 1 Shift, 2 Ctrl, 4 Alt).
    void SelectTab(int index);
    bool SelectCommand(UINT command);
    void TakeKey(BYTE flags, WORD key);
    CString GetShownKey(UINT command) const;
    CString GetDescription() const;
    bool IsKeyFieldEnabled() const;

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillTree(int tab);
    void RefreshKeys();
    void OnSelectionChanged();
    void OnKeyDown(wxKeyEvent& event);
    void OnKeyUp(wxKeyEvent& event);
    int SelectedCommand() const;

    UINT m_menuId;
    CMSOfficeMenu* m_iconMenu;
    CAcceleratorStore m_table;
    wxNotebook* m_tabs = nullptr;
    wxTreeListCtrl* m_tree = nullptr;
    wxTextCtrl* m_key = nullptr;
    BYTE m_fieldFlags = 0;
    WORD m_fieldKey = 0;
};

} // namespace tintarium
