#pragma once
// The set-up's services that ask the display: the keyboard layouts the X server was given, and the folder
// browser.

#include "platform/WinTypes.h"

#include <utility>

class wxWindow;

// The first two layouts of a comma-separated XKB layout list ("us,ru" → "us", "ru"; missing ones empty).
std::pair<CString, CString> SplitKeyboardLayouts(const CString& layouts);

// The layouts of the X server's keyboard (the root window's _XKB_RULES_NAMES), in place of the system's preload
// list; empty texts where there is none.
class CKeyboardLayoutKey {
public:
    CKeyboardLayoutKey();
    CString GetFirstLayout() const { return m_layouts.first; }
    CString GetSecondLayout() const { return m_layouts.second; }

private:
    std::pair<CString, CString> m_layouts;
};

// The folder browser: caption and text by string id, the folder as the start and the answer. True when a folder
// was chosen and exists; false when cancelled or when the caption string is empty.
bool BrowseForFolder(bool mode, CString& folder, wxWindow* owner, UINT captionId, UINT textId, bool status,
                     const void* icon = nullptr);
