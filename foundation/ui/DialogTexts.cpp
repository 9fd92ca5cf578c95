#include "foundation/ui/DialogTexts.h"

#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "platform/ui/WxString.h"

#include <wx/textentry.h>
#include <wx/window.h>

namespace {

// The control's text: what an edit or combo box holds, else its label.
bool GetControlText(wxWindow* dialog, int id, CString& text) {
    wxWindow* const control = dialog != nullptr ? dialog->FindWindow(id) : nullptr;
    if (control == nullptr)
        return false;
    const auto* entry = dynamic_cast<const wxTextEntry*>(control);
    text = platform::FromWx(entry != nullptr ? entry->GetValue() : control->GetLabel());
    return true;
}

void SetControlText(wxWindow* dialog, int id, const CString& text) {
    wxWindow* const control = dialog != nullptr ? dialog->FindWindow(id) : nullptr;
    if (control == nullptr)
        return;
    if (auto* entry = dynamic_cast<wxTextEntry*>(control)) {
        entry->ChangeValue(platform::ToWx(text));
    } else {
        control->SetLabel(platform::ToWx(text));
    }
}

template <class T> bool IsPositive(T value, bool zeroAllowed) {
    return zeroAllowed ? value >= 0 : value > 0;
}

} // namespace

bool GetDlgItemPositiveFloat(wxWindow* dialog, int id, float& value, bool zeroAllowed) {
    CString text;
    if (!GetControlText(dialog, id, text) || text.empty())
        return false;
    value = static_cast<float>(ParseDouble(text));
    return IsPositive(value, zeroAllowed);
}

bool GetDlgItemPositiveInt(wxWindow* dialog, int id, int& value, bool zeroAllowed) {
    CString text;
    if (!GetControlText(dialog, id, text) || text.empty())
        return false;
    value = ParseInt(text);
    return IsPositive(value, zeroAllowed);
}

void SetUndoRedoTexts(wxWindow* dialog, int undoId, int redoId) {
    SetControlText(dialog, undoId, GetUndoTipText());
    SetControlText(dialog, redoId, GetRedoTipText());
}
