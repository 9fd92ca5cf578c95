/*
 * Flattens the windows under a root into one list, parents before their children, and answers both
 * lookups with the first match in that list, so the order of creation decides between equal
 * labels.
 */
#include "platform/ui/testing/FindControl.h"

#include <wx/control.h>
#include <wx/stattext.h>

namespace platform::uitest {
namespace {

void Collect(wxWindow* window, std::vector<wxWindow*>& found) {
    for (wxWindow* child : window->GetChildren()) {
        // Skips its children too, so a dialog owned by a window adds none of its controls.
        if (child->IsTopLevel())
            continue;
        found.push_back(child);
        Collect(child, found);
    }
}

bool Shows(wxWindow* window, std::string_view text) {
    const wxScopedCharBuffer label = wxControl::RemoveMnemonics(window->GetLabel()).Strip(wxString::both).utf8_str();
    const std::string_view shown(label.data(), label.length());
    // An empty text would be a start of every label, so it is refused.
    return !text.empty() && shown.substr(0, text.size()) == text;
}

} // namespace

std::vector<wxWindow*> WindowsUnder(wxWindow* root) {
    std::vector<wxWindow*> found;
    if (root != nullptr)
        Collect(root, found);
    return found;
}

wxWindow* FindByLabel(wxWindow* root, std::string_view text) {
    for (wxWindow* window : WindowsUnder(root))
        if (dynamic_cast<wxStaticText*>(window) == nullptr && Shows(window, text))
            return window;
    for (wxWindow* window : WindowsUnder(root))
        if (Shows(window, text))
            return window;
    return nullptr;
}

wxWindow* FieldAfterLabel(wxWindow* root, std::string_view text) {
    const std::vector<wxWindow*> windows = WindowsUnder(root);
    // The bound is on i + 1 because the answer is the next entry; an empty list ends at once.
    for (size_t i = 0; i + 1 < windows.size(); ++i)
        if (dynamic_cast<wxStaticText*>(windows[i]) != nullptr && Shows(windows[i], text))
            return windows[i + 1];
    return nullptr;
}

} // namespace platform::uitest
