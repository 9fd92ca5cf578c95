#pragma once
// Reading numbers from and setting texts of a dialog's controls, found by their ids.

#include "platform/WinTypes.h"

namespace platform {
class CDlgHost;
}

// False when the control is missing or its text is empty (value untouched). Otherwise the value is the
// text's number (0 when it is none) and the result tells whether it is above 0, or at least 0 when zero is
// allowed.
bool GetDlgItemPositiveFloat(platform::CDlgHost* dialog, UINT id, float& value, bool zeroAllowed);
bool GetDlgItemPositiveInt(platform::CDlgHost* dialog, UINT id, int& value, bool zeroAllowed);

// The short Undo and Redo captions ("Отмена", "Повтор") on the two controls.
void SetUndoRedoTexts(platform::CDlgHost* dialog, UINT undoId, UINT redoId);
