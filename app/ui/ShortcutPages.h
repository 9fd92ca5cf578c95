#pragma once
// The application sheet's shortcut-keys page (commands of the main menu in a two-column tree, a key field and the
// menu colour of a command) and toolbar-buttons page (the toolbar's entries as a list: reorder by dragging, remove
// with Delete, add by dragging commands from the tree onto the toolbar).

#include "app/AcceleratorStore.h"
#include "app/MenuCommandTree.h"
#include "platform/ui/PropertySheet.h"

#include <functional>
#include <map>
#include <memory>
#include <wx/dragimag.h>
#include <wx/textctrl.h>

class CBmToolbar;
class CColorStatic;
class CMSOfficeMenu;
class CTbTreeCtrl;
class wxDataViewCtrl;
class wxImageList;
class wxListCtrl;
class wxListEvent;
class wxMouseEvent;
class wxNotebook;
class wxSpinButton;
class CAccelTreeModel;
class CCustShortcutKeyPage;

// The field in which a key combination is pressed: it shows the combination (hot-key flags and a virtual-key
// code) and hands it to its page when a key goes up.
class CAccelHotKeyCtrl : public wxTextCtrl {
public:
    CAccelHotKeyCtrl(wxWindow* parent, CCustShortcutKeyPage* page);
    // For another window than the page: told when a key went up in the field.
    CAccelHotKeyCtrl(wxWindow* parent, std::function<void()> onKeyUp);
    void SetHotKey(BYTE modifiers, WORD key);
    BYTE GetModifiers() const { return m_modifiers; }
    WORD GetKey() const { return m_key; }
    // A key pressed and let go in the field (wx key code and modifiers).
    void OnKeyDownCode(int wxKeyCode, int wxModifiers);
    void OnKeyUpCode();

private:
    CCustShortcutKeyPage* m_page;
    std::function<void()> m_onKeyUp;
    BYTE m_modifiers = 0;
    WORD m_key = 0;
};

class CCustShortcutKeyPage : public CPropertyPage {
public:
    enum : UINT {
        IDD = 288,
        IDC_TABS = 1541,
        IDC_TREE = 1543,
        IDC_HOTKEY = 1544,
        IDC_DESCRIPTION_LABEL = 1545,
        IDC_DESCRIPTION = 1546,
        IDC_NOTE = 1306,
        IDC_STANDARD_COLOR = 1883,
        IDC_OWN_COLOR = 1884,
        IDC_COLOR = 1461,
        IDC_COLOR_GROUP = 3901,
    };
    static constexpr UINT kMenuId = 128;
    static constexpr UINT kNoIconId = 653;

    // `iconSource`: the frame's menu for the command icons (may be null); `install` puts the stored shortcuts into
    // the main window and its menu.
    CCustShortcutKeyPage(CMSOfficeMenu* iconSource, std::function<void(const CAcceleratorStore&)> install);
    ~CCustShortcutKeyPage() override;
    BOOL OnApply() override;

    // The tree's chosen command (-1 for none or a heading).
    int GetChosenCommand() const;
    int GetTabCount() const;
    // After a key went up in the field.
    void AssignHotKey();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void FillTree(int tab);
    void SizeColumns();
    void OnTreeSelection();
    void ShowColorButton(COLORREF color);
    void OnColorButton();
    void OnRadio(UINT id);

    CMSOfficeMenu* m_iconSource;
    std::function<void(const CAcceleratorStore&)> m_install;
    std::unique_ptr<CMSOfficeMenu> m_menu;
    CAcceleratorStore m_store{kMenuId};
    wxNotebook* m_tabs = nullptr;
    wxDataViewCtrl* m_tree = nullptr;
    CAccelTreeModel* m_model = nullptr;
    CAccelHotKeyCtrl* m_hotKey = nullptr;
    std::unique_ptr<CColorStatic> m_description, m_descriptionLabel, m_note;
    COLORREF m_buttonColor = 0;
    bool m_filling = false;
};

class CCustTbBtnPage : public CPropertyPage {
public:
    enum : UINT {
        IDD = 289,
        IDC_NOTE = 1306,
        IDC_TABS = 1541,
        IDC_TREE = 1543,
        IDC_DESCRIPTION = 1546,
        IDC_ALREADY_THERE = 1869,
        IDC_ENTRIES = 1320,
        IDC_SEPARATOR_WIDTH = 1873,
        IDC_SEPARATOR_SPIN = 1876,
        IDC_SEPARATOR_LABEL = 1874,
        IDC_INSTRUCTIONS = 1870,
        IDC_DEFAULT = 1555,
    };

    CCustTbBtnPage(CMSOfficeMenu* iconSource, CBmToolbar& toolbar);
    ~CCustTbBtnPage() override;

    // Refills the entry list, choosing the row (clamped to the last; -1 none).
    void FillEntryList(int index);
    int GetChosenEntry() const;
    // Moves the dragged row onto the row hit at the list point; a point on no row, or on the dragged row itself,
    // changes nothing.
    void DropEntry(int draggedRow, const wxPoint& listPoint);
    // The Delete key on the page, whichever control has the focus: the chosen entry goes.
    void OnDeleteKey();

    // The page whose list the toolbar's tree drops refill; null when none is shown.
    static CCustTbBtnPage* GetShownPage();

protected:
    void CreateControls() override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

private:
    void FillTree(int tab);
    void RefreshDescription();
    void OnBeginDrag(wxListEvent& event);
    void OnDragMotion(wxMouseEvent& event);
    void OnDragEnd(wxMouseEvent& event);

    CMSOfficeMenu* m_iconSource;
    CBmToolbar& m_toolbar;
    std::unique_ptr<CMSOfficeMenu> m_menu;
    wxNotebook* m_tabs = nullptr;
    CTbTreeCtrl* m_tree = nullptr;
    wxListCtrl* m_list = nullptr;
    std::unique_ptr<wxImageList> m_treeImages;
    // The tree items' commands, by item.
    std::map<void*, int> m_itemData;
    std::unique_ptr<CColorStatic> m_description, m_alreadyThere, m_note;
    wxSpinButton* m_separatorSpin = nullptr;
    // The row drag.
    std::unique_ptr<wxDragImage> m_dragImage;
    int m_draggedRow = -1;
};

// The frame's up-call after a tree drop added an entry to the toolbar: the shown toolbar page refills its list.
void RefillToolbarPageList(int index);
