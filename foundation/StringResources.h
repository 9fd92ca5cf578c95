#pragma once
// Texts of the program's resource library, loaded at the moment of use.

#include "platform/WinTypes.h"

#include <string>

// The text of a string-table id; empty when the library lacks it.
CString LoadResString(UINT id);
// The whole text into `text`; answers its length (0 and an empty text for a missing id).
int LoadStringStd(UINT id, std::string& text);

// The short captions of the Undo and Redo commands: their strings' parts after the first line break.
CString GetUndoTipText();
CString GetRedoTipText();

// The reason of a failed call (an errno value) in the user's words: in Russian for the failures a file or a folder
// meets (no right, read-only, full, missing...), the system's own text otherwise.
CString GetFileErrorText(int error);
// The same reason for the last failed call (errno); false when there is none.
bool GetLastErrorText(CString& text);
