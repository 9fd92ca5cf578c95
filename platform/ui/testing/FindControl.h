#pragma once
// Controls found the way a person finds them: by the text they show or the label beside them, in the order the
// window lays them out.

#include <string_view>
#include <vector>

#include <wx/window.h>

namespace platform::uitest {

// Every window under `root` (not the top-level ones it owns), depth first in the order of their creation.
std::vector<wxWindow*> WindowsUnder(wxWindow* root);

template <class T> std::vector<T*> ControlsOf(wxWindow* root) {
    std::vector<T*> found;
    for (wxWindow* window : WindowsUnder(root))
        if (auto* control = dynamic_cast<T*>(window))
            found.push_back(control);
    return found;
}

// The control a person knows by the text it shows (UTF-8, without mnemonics; a start of it is enough): a button or
// a check box first, else a label. Null when none shows it.
wxWindow* FindByLabel(wxWindow* root, std::string_view text);
// The control right after the label that shows the text (the field a label names); null for none.
wxWindow* FieldAfterLabel(wxWindow* root, std::string_view text);

} // namespace platform::uitest
