#pragma once
// The program's two message-box routines: every message shows under the application title (IDS_APP_TITLE),
// owned by the main window and system-modal.

#include "platform/WinTypes.h"

class wxWindow;

// The text of string `id` (empty when missing); the help context is accepted and ignored (callers pass -1).
int MessageBoxById(UINT id, UINT flags, int helpContext = -1);
// A ready-made text, for messages whose placeholders the caller filled in.
int MessageBoxText(const CString& text, UINT flags);

// The owner of the boxes: the main window while it exists, else none.
void SetMessageBoxOwner(wxWindow* owner);
