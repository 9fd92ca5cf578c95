#pragma once
// CCustShortcutKeyDlg: "Настройка горячих клавиш". One tab per top-level menu, a tree of that menu's commands
// with their icons and keys, the hot-key field the main program's shortcut page uses, and the selected
// command's description in the control library's coloured statics.

#include "app/AcceleratorStore.h"
#include "controls/ui/ColorStatic.h"
#include "platform/ui/Dialog.h"

#include <memory>

class wxNotebook;
class wxTreeListCtrl;
class wxTreeListEvent;
class wxImageList;
class CMSOfficeMenu;
class CAccelHotKeyCtrl;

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
    // A key pressed for the selected command (modifier flags 1 Shift, 2 Ctrl, 4 Alt).
    void TakeKey(BYTE flags, WORD key);

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    void FillTree(int tab);
    void RefreshKeys();
    void OnSelectionChanged();
    int SelectedCommand() const;
    int CommandImage(int command);

    UINT m_menuId;
    CMSOfficeMenu* m_iconMenu;
    CAcceleratorStore m_table;
    wxNotebook* m_tabs = nullptr;
    wxTreeListCtrl* m_tree = nullptr;
    CAccelHotKeyCtrl* m_key = nullptr;
    std::unique_ptr<wxImageList> m_images;
    CColorStatic m_description{RGB(0x60, 0x40, 0x00), "", 0, false, false};
    CColorStatic m_caption{RGB(0x60, 0x60, 0x60), "", 0, false, false};
    CColorStatic m_hint{RGB(0x60, 0x60, 0x60), "", 0, false, false};
};

} // namespace tintarium
