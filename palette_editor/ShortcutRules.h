#pragma once
// The rules of the shortcut dialog: menu texts as the tabs and the tree show them, the remembered tab, the
// description of a command and which keys a command may take.

#include "app/AcceleratorStore.h"
#include "platform/WinTypes.h"

namespace tintarium {

// Without mnemonic '&' (a doubled one stays doubled) and without the tab part.
CString StripMenuText(const CString& text);
// A remembered tab past the menu's top-level items starts at the first.
int ClampTabIndex(int remembered, int tabCount);
// The first line of the command's string; empty when there is none.
CString GetCommandDescription(UINT commandId);
// Key 0 removes the command's shortcut; any other key, plain keys too, must not belong to another command.
// False, and the table unchanged, when it does.
bool TakeShortcutKey(CAcceleratorStore& store, const CShortcutRecord& record);
// The message for a key another command holds.
CString MakeKeyTakenText(const CString& commandText);

} // namespace tintarium
