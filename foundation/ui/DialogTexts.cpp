/*
 * Puts the Undo and Redo captions from the string resources on two controls of a dialog; with a
 * null dialog no control is set.
 */
#include "foundation/ui/DialogTexts.h"

#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/ui/DlgHost.h"

namespace {

void SetControlText(platform::CDlgHost* dialog, UINT id, const CString& text) {
    if (dialog != nullptr)
        dialog->SetDlgItemText(id, text);
}

} // namespace

void SetUndoRedoTexts(platform::CDlgHost* dialog, UINT undoId, UINT redoId) {
    SetControlText(dialog, undoId, GetUndoTipText());
    SetControlText(dialog, redoId, GetRedoTipText());
}
