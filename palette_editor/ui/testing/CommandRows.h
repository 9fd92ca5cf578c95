#pragma once
// The shortcut dialog's command rows by the text a person reads on them: the command's menu text as the tree
// shows it.

#include "palette_editor/ShortcutRules.h"
#include "palette_editor/ui/MainFrame.h"
#include "platform/Resources.h"
#include "platform/ui/WxString.h"

#include <wx/string.h>

namespace tintarium_uitest {

inline wxString FindCommandText(const std::vector<platform::ResourceMenuItem>& items, UINT command) {
    for (const platform::ResourceMenuItem& item : items) {
        if (item.type == platform::MenuItemType::Popup) {
            if (wxString found = FindCommandText(item.items, command); !found.empty())
                return found;
        } else if (item.id == command && !item.text.empty()) {
            return platform::ToWx(tintarium::StripMenuText(item.text));
        }
    }
    return wxString();
}

// The text of the command's row in the editor's shortcut dialog; empty when its menu lacks the command.
inline wxString CommandRowText(UINT command) {
    const platform::CResourceLibrary* library = platform::GetResourceLibrary();
    const auto menu = library ? library->Menu(tintarium::CMainFrame::kMainMenu) : std::nullopt;
    return menu ? FindCommandText(*menu, command) : wxString();
}

} // namespace tintarium_uitest
