#pragma once
// The rows of the shortcut-keys and toolbar-buttons pages' command trees picked by the text a person reads on them:
// the command's cleaned menu text, or the text of the toolbar page's extra rows.

#include "app/MenuCommandTree.h"
#include "app/ui/ShortcutPages.h"
#include "controls/MSOfficeMenu.h"
#include "platform/ui/WxString.h"

#include <wx/string.h>

namespace app_uitest {

// The text the pages' trees show on the command's row; empty when the main menu lacks it.
inline wxString CommandRowText(int command) {
    std::vector<CCommandTreeNode> extras;
    for (int tab = 0; tab < 3; ++tab)
        AppendToolbarTreeExtras(extras, tab);
    for (const CCommandTreeNode& node : extras)
        if (node.data == command)
            return platform::ToWx(node.text);
    CMSOfficeMenu menu;
    if (!menu.LoadMenuById(CCustShortcutKeyPage::kMenuId))
        return wxString();
    return platform::ToWx(FindMenuCommandText(menu, static_cast<UINT>(command)));
}

} // namespace app_uitest
