#pragma once
// Setting texts of a dialog's controls, found by their ids.

#include "platform/WinTypes.h"

namespace platform {
class CDlgHost;
}

// The short Undo and Redo captions ("Отмена", "Повтор") on the two controls.
void SetUndoRedoTexts(platform::CDlgHost* dialog, UINT undoId, UINT redoId);
