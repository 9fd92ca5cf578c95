/*
 * Turns a menu into trees of commands, supplies the texts shown for commands and toolbar entries,
 * and assigns shortcut keys. BuildCommandTree walks one tab's submenu through AddMenuItems, and
 * AppendToolbarTreeExtras adds entries that do not come from the menu. Menu texts pass through
 * StripMenuText, while command descriptions and toolbar button texts come from string resources
 * and are cut at their line break. AssignHotKey changes the given store only in memory; saving it
 * is left to the caller.
 */
#include "app/MenuCommandTree.h"

#include "controls/MSOfficeMenu.h"
#include "foundation/AppMessageBoxes.h"
#include "foundation/StringResources.h"
#include "platform/MessageBox.h"
#include "resources/ids/Stitchora_RU.h"

namespace {

constexpr UINT kHeadingCommand = 1;
constexpr int kZoomListTab = 2;

// Separators, popups and headings end the current group: a heading, A, B, a separator and C give
// the heading with children A and B, then C beside it. While a group is open, current points into
// an element of parent, which growing parent can move, so it is set again after each heading or
// popup is added.
void AddMenuItems(const CMSOfficeMenu& menu, std::vector<CCommandTreeNode>& parent) {
    std::vector<CCommandTreeNode>* current = &parent;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const CMSOfficeMenuItem* item = menu.GetItem(i);
        if (item == nullptr)
            continue;
        if (item->IsSeparator()) {
            current = &parent;
            continue;
        }
        CCommandTreeNode node;
        node.text = StripMenuText(item->GetTextA());
        if (item->IsPopup()) {
            if (item->m_subMenu != nullptr)
                AddMenuItems(*item->m_subMenu, node.children);
            parent.push_back(std::move(node));
            current = &parent;
        } else if (item->m_command == kHeadingCommand) {
            parent.push_back(std::move(node));
            current = &parent.back().children;
        } else {
            node.data = static_cast<int>(item->m_command);
            current->push_back(std::move(node));
        }
    }
}

// Cuts the text before a line break that stands after its first character; false when there is none.
bool CutAtLineBreak(CString& text) {
    const size_t pos = text.find('\n');
    if (pos == CString::npos || pos == 0)
        return false;
    text.resize(pos);
    return true;
}

} // namespace

// Drops the mnemonic mark and the shortcut part: "&Open\tCtrl+O" gives "Open". A tab in first
// place and an ampersand at the very end are kept.
CString StripMenuText(const CString& text) {
    CString out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t' && i > 0)
            break;
        if (c == '&' && i + 1 < text.size() && text[i + 1] != '&')
            continue;
        if (c == '&' && i + 1 < text.size()) {
            // A doubled ampersand is no mnemonic and stays as it is.
            out += "&&";
            // Both characters are used up here, so "&&&x" gives "&&x".
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

std::vector<CString> GetMenuTabTexts(const CMSOfficeMenu& menu) {
    std::vector<CString> tabs;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        if (const CMSOfficeMenuItem* item = menu.GetItem(i))
            tabs.push_back(StripMenuText(item->GetTextA()));
    return tabs;
}

std::vector<CCommandTreeNode> BuildCommandTree(const CMSOfficeMenu& menu, int tab) {
    std::vector<CCommandTreeNode> roots;
    if (const CMSOfficeMenu* sub = menu.GetSubMenu(tab))
        AddMenuItems(*sub, roots);
    return roots;
}

void AppendToolbarTreeExtras(std::vector<CCommandTreeNode>& roots, int tab) {
    if (tab == kZoomListTab)
        roots.push_back({LoadResString(IDS_ZOOM_LIST_ITEM), kTreeZoomListData, {}});
    roots.push_back({LoadResString(IDS_SEPARATOR_ITEM), kTreeSeparatorData, {}});
}

CString GetCommandDescription(int command) {
    if (command <= 0)
        return {};
    CString text = LoadResString(static_cast<UINT>(command));
    // The result is ignored: a text without a break is used whole, whereas GetToolbarEntryText
    // replaces such a text with "...".
    CutAtLineBreak(text);
    return text;
}

CString GetToolbarEntryText(const CBmToolbarLayout::CLayoutItem& item) {
    switch (item.kind) {
    case 0: {
        CString text = item.id > 0 ? LoadResString(static_cast<UINT>(item.id)) : CString();
        return CutAtLineBreak(text) ? text : CString("...");
    }
    case 1:
        return LoadResString(IDS_ZOOM_LIST_ITEM);
    case 2:
        return LoadResString(IDS_MODE_LIST_ITEM);
    default:
        return LoadResString(IDS_SEPARATOR_ITEM);
    }
}

CString FindMenuCommandText(CMSOfficeMenu& menu, UINT command) {
    CMSOfficeMenu* owner = nullptr;
    int position = -1;
    if (!menu.FindCommand(command, owner, position) || owner == nullptr)
        return {};
    const CMSOfficeMenuItem* item = owner->GetItem(position);
    return item != nullptr ? StripMenuText(item->GetTextA()) : CString();
}

// Key 0 removes a shortcut and so skips the check for clashes. A refused key leaves the store
// unchanged.
EHotKeyResult AssignHotKey(CAcceleratorStore& store, CMSOfficeMenu* menu, int command, BYTE modifiers, WORD key) {
    if (command <= 0)
        return EHotKeyResult::Ignored;
    const CShortcutRecord record{modifiers, key, static_cast<WORD>(command)};
    if (key == 0 || store.IsKeyFree(record)) {
        store.SetShortcut(record);
        return EHotKeyResult::Assigned;
    }
    CString owner;
    for (const CShortcutRecord& other : store.GetRecords())
        if (other.flags == modifiers && other.key == key && other.cmd != record.cmd) {
            // Without a menu, or when the command is not found in it, the message ends with an
            // empty owner line.
            owner = menu != nullptr ? FindMenuCommandText(*menu, other.cmd) : CString();
            break;
        }
    MessageBoxText(LoadResString(IDS_KEY_USED) + "\n" + owner, MB_ICONHAND);
    return EHotKeyResult::Refused;
}
