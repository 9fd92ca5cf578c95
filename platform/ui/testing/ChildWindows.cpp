#include "platform/ui/testing/ChildWindows.h"

#include <wx/control.h>
#include <wx/stattext.h>

namespace platform::uitest {
namespace {

// The windows under `window` in the order the window lays them out, without the top-level ones it owns.
void CollectInside(wxWindow* window, std::vector<wxWindow*>& found) {
    for (wxWindow* child : window->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        found.push_back(child);
        CollectInside(child, found);
    }
}

std::vector<wxWindow*> WindowsInside(wxWindow* root) {
    std::vector<wxWindow*> found;
    if (root != nullptr)
        CollectInside(root, found);
    return found;
}

bool Shows(wxWindow* window, std::string_view text) {
    // wx's UTF-8 buffer lives in its string: the string is kept while the buffer is read.
    const wxString stripped = wxControl::RemoveMnemonics(window->GetLabel()).Strip(wxString::both);
    const wxScopedCharBuffer label = stripped.utf8_str();
    const std::string_view shown(label.data(), label.length());
    return !text.empty() && shown.substr(0, text.size()) == text;
}

} // namespace

wxWindow* FindByLabel(wxWindow* root, std::string_view text) {
    const std::vector<wxWindow*> windows = WindowsInside(root);
    for (wxWindow* window : windows)
        if (dynamic_cast<wxStaticText*>(window) == nullptr && Shows(window, text))
            return window;
    for (wxWindow* window : windows)
        if (Shows(window, text))
            return window;
    return nullptr;
}

wxWindow* FieldAfterLabel(wxWindow* root, std::string_view text) {
    const std::vector<wxWindow*> windows = WindowsInside(root);
    for (size_t i = 0; i + 1 < windows.size(); ++i)
        if (dynamic_cast<wxStaticText*>(windows[i]) != nullptr && Shows(windows[i], text))
            return windows[i + 1];
    return nullptr;
}

} // namespace platform::uitest
