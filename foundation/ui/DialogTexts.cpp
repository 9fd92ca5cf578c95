#include "foundation/ui/DialogTexts.h"

#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/ui/DlgHost.h"

namespace {

// The control's text: what an edit or combo box holds, else its label.
bool GetControlText(platform::CDlgHost* dialog, UINT id, CString& text) {
    if (dialog == nullptr || dialog->GetDlgItem(id) == nullptr)
        return false;
    text = dialog->GetDlgItemText(id);
    return true;
}

void SetControlText(platform::CDlgHost* dialog, UINT id, const CString& text) {
    if (dialog != nullptr)
        dialog->SetDlgItemText(id, text);
}

template <class T> bool IsPositive(T value, bool zeroAllowed) {
    return zeroAllowed ? value >= 0 : value > 0;
}

} // namespace

bool GetDlgItemPositiveFloat(platform::CDlgHost* dialog, UINT id, float& value, bool zeroAllowed) {
    CString text;
    if (!GetControlText(dialog, id, text) || text.empty())
        return false;
    value = static_cast<float>(ParseDouble(text));
    return IsPositive(value, zeroAllowed);
}

bool GetDlgItemPositiveInt(platform::CDlgHost* dialog, UINT id, int& value, bool zeroAllowed) {
    CString text;
    if (!GetControlText(dialog, id, text) || text.empty())
        return false;
    value = ParseInt(text);
    return IsPositive(value, zeroAllowed);
}

void SetUndoRedoTexts(platform::CDlgHost* dialog, UINT undoId, UINT redoId) {
    SetControlText(dialog, undoId, GetUndoTipText());
    SetControlText(dialog, redoId, GetRedoTipText());
}
