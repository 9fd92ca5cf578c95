#pragma once
// What the shortcut-keys and toolbar-buttons pages show of the main menu: cleaned item texts, the command tree of
// one top-level menu, the command descriptions, the toolbar entries' texts, and the decision on a pressed key.

#include "app/AcceleratorStore.h"
#include "controls/BmToolbarLayout.h"
#include "platform/WinTypes.h"

#include <vector>

class CMSOfficeMenu;

// A single "&" before another character goes; the text ends at the first tab that is not its first character.
CString StripMenuText(const CString& text);

// Item data of the tree: the command id, -1 for headings and sub-menus, and the toolbar page's two extras.
constexpr int kTreeHeadingData = -1;
constexpr int kTreeZoomListData = 279;
constexpr int kTreeSeparatorData = 0x0F000000;

struct CCommandTreeNode {
    CString text;
    int data = kTreeHeadingData;
    std::vector<CCommandTreeNode> children;
};

// The cleaned texts of the menu's top-level items, one tab each.
std::vector<CString> GetMenuTabTexts(const CMSOfficeMenu& menu);
// The items of top-level menu `tab`: a separator sends the following items back to the level it stands on; an item
// with command 1 is a heading whose following items are its children; a sub-menu's items go under its node.
std::vector<CCommandTreeNode> BuildCommandTree(const CMSOfficeMenu& menu, int tab);
// The toolbar page's extra root items: the zoom list under the third tab only, then a separator item.
void AppendToolbarTreeExtras(std::vector<CCommandTreeNode>& roots, int tab);

// The command's string cut before a line break that stands after its first character; empty without a string.
CString GetCommandDescription(int command);
// A toolbar entry's row text: a button's string up to its line break ("..." without one), the boxes' and the
// separator's names.
CString GetToolbarEntryText(const CBmToolbarLayout::CLayoutItem& item);
// The cleaned text of the command's menu item; empty when the menu lacks it.
CString FindMenuCommandText(CMSOfficeMenu& menu, UINT command);

enum class EHotKeyResult { Ignored, Assigned, Refused };

// The pressed combination for the chosen command (-1 or 0: none chosen). Key 0 removes the command's shortcut;
// any other key is set only when no other command has it (string 440 with that command's text otherwise), a plain
// key as well, so one key never stands on two commands.
EHotKeyResult AssignHotKey(CAcceleratorStore& store, CMSOfficeMenu* menu, int command, BYTE modifiers, WORD key);
