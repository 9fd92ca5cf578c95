#pragma once
// Plain text through the clipboard. The owner window is accepted for the callers' sake; the installed
// clipboard knows its own.

#include "platform/WinTypes.h"

class wxWindow;

// False when the clipboard is busy or refuses the text.
bool SetClipboardText(const CString& text, wxWindow* owner = nullptr);
// False unless the clipboard holds text and it could be read.
bool GetClipboardText(CString& text, wxWindow* owner = nullptr);
