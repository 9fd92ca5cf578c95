#pragma once
// Reading numbers from and setting texts of a dialog's controls.

#include "platform/WinTypes.h"

class wxWindow;

// False when the control is missing or its text is empty (value untouched). Otherwise the value is the
// text's number (0 when it is none) and the result tells whether it is above 0, or at least 0 when zero is
// allowed.
bool GetDlgItemPositiveFloat(wxWindow* dialog, int id, float& value, bool zeroAllowed);
bool GetDlgItemPositiveInt(wxWindow* dialog, int id, int& value, bool zeroAllowed);

// The short Undo and Redo captions ("Отмена", "Повтор") on the two controls.
void SetUndoRedoTexts(wxWindow* dialog, int undoId, int redoId);
