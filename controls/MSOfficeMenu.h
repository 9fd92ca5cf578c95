#pragma once
// The program's menu model: entries drawn by the program in a flat light style with a picture column, icons,
// check boxes, section titles and right-aligned shortcut texts. Menus are loaded from standard menu
// templates; the windows that show them (the menu bar strip and the pop-up chain) live in controls/ui.

#include "controls/OwnerDraw.h"
#include "platform/WinTypes.h"
#include "platform/dc/DC.h"
#include "platform/dc/Icon.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDC;
class CMSOfficeMenu;
class IControlsHost;

// Who is told when a menu goes away. Menus hold it weakly: an owner that is gone is told nothing.
class IMenuOwner {
public:
    virtual ~IMenuOwner() = default;
    virtual void PostMenuMessage(UINT message) = 0;
};

struct CMSOfficeMenuItem {
    std::u16string m_text; // a label, or a label, a tab and a shortcut text
    int m_picture = -1;    // index into the image list; -1 none
    UINT m_flags = 0;      // MF_ flags the entry was added with (MF_GRAYED, MF_CHECKED, MFT_RADIOCHECK its state)
    UINT m_command = 0;    // the command id; 0 for a separator or a sub-menu entry
    CMSOfficeMenu* m_subMenu = nullptr; // the sub-menu an MF_POPUP entry opens
    std::unique_ptr<CImageList> m_imageList;

    bool IsSeparator() const { return (m_flags & MF_SEPARATOR) != 0; }
    bool IsPopup() const { return (m_flags & MF_POPUP) != 0; }
    bool IsGrayed() const { return (m_flags & (MF_GRAYED | MF_DISABLED)) != 0; }
    bool IsChecked() const { return (m_flags & MF_CHECKED) != 0; }
    bool IsRadio() const { return (m_flags & MFT_RADIOCHECK) != 0; }
    CString GetTextA() const;
};

class CMSOfficeMenu {
public:
    explicit CMSOfficeMenu(std::weak_ptr<IMenuOwner> owner = {}, UINT destroyMessage = 0);
    virtual ~CMSOfficeMenu();
    CMSOfficeMenu(const CMSOfficeMenu&) = delete;
    CMSOfficeMenu& operator=(const CMSOfficeMenu&) = delete;

    // The resource library's menu with that id, through its standard template.
    virtual bool LoadMenuById(UINT id);
    // A standard menu template (header, then entries with 0x80 ending each level). False, with nothing
    // built, when the template is malformed or runs out before its last level ends.
    virtual bool LoadMenu(std::span<const BYTE> menuTemplate);
    // Releases the entries and every sub-menu object.
    virtual bool DestroyMenu();

    // An owner-drawn entry; command 0 makes a separator (one with text is a section title).
    bool AppendItem(std::u16string_view text, UINT flags, UINT command, CMSOfficeMenu* subMenu = nullptr);
    // Takes the entry at a position out; false when there is none. A sub-menu it opened stays with the menu
    // that owns it, as the system's own removal leaves a pop-up alive.
    bool RemoveMenu(int position);
    // Depth-first in position order; false (menu null, position -1) when absent.
    bool FindCommand(UINT command, CMSOfficeMenu*& menu, int& position);
    void SetCommandIcons(const std::vector<std::pair<UINT, UINT>>& commandIcons);
    // Pads the labels so the shortcut texts start in one column. The padding is measured in the menu font when
    // the entries are next read, added to or taken out: a menu nobody opened measures nothing.
    void AlignShortcutColumn();
    void AppendShortcutTexts(IControlsHost& table);
    // A copy the caller destroys, or null.
    HICON GetCommandIcon(UINT command) const;

    int GetMenuItemCount() const { return static_cast<int>(m_items.size()); }
    // The entry, its shortcut column aligned.
    CMSOfficeMenuItem* GetItem(int position);
    const CMSOfficeMenuItem* GetItem(int position) const;
    // -1 for a sub-menu entry, 0 for a separator.
    UINT GetMenuItemID(int position) const;
    CMSOfficeMenu* GetSubMenu(int position) const;
    void SetItemState(int position, UINT mask, bool on);

    // Width and height of one entry's row.
    void MeasureItem(const CMSOfficeMenuItem& item, int& width, int& height) const;
    // Paints one entry's row; state holds ODS_SELECTED, ODS_GRAYED and ODS_CHECKED.
    void DrawItem(CDC* dc, const CRect& rect, const CMSOfficeMenuItem& item, UINT state) const;

    int m_iconWidth = 16;
    int m_iconHeight = 15;

private:
    void Release();
    bool Build(std::span<const BYTE> menuTemplate);
    void AlignPendingShortcuts() const;
    // The entry as it is, its column not aligned first (for what needs no text).
    CMSOfficeMenuItem* Entry(int position) const;

    std::weak_ptr<IMenuOwner> m_owner;
    UINT m_destroyMessage;
    std::vector<std::unique_ptr<CMSOfficeMenuItem>> m_items;
    std::vector<std::unique_ptr<CMSOfficeMenu>> m_subMenus;
    bool m_created = false;
    mutable bool m_alignPending = false;
};

// A standard menu template of the resource library's menu (separators as entries of id 0 and no text).
std::vector<BYTE> BuildMenuTemplate(UINT menuId);

// The program-wide menu tables.
void ClearMenuColorItems();
std::vector<std::pair<int32_t, COLORREF>>& GetMenuColorItems();
bool SaveMenuColorItems();
bool LoadMenuColorItems();
// The colour of the first pair with the command; black when there is none.
COLORREF FindMenuColorItem(UINT command);
void AddCheckBoxCommand(UINT command);
bool IsCheckBoxCommand(UINT command);
void ClearCheckBoxCommands();
// The system kind of the menu painters: 3, an NT system with the new shell.
int GetMenuSystemKind();
bool IsNewShell();
