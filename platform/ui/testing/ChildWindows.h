#pragma once
// Finds windows as a person sees them, without asking their owners for their members: a window's controls by kind
// (the first or every descendant of a class), by the program's command id or by the text they show, a sheet's page
// by its kind, and the top-level windows on the screen by kind.

#include "platform/WinTypes.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/DlgHost.h"
#include "platform/ui/PropertySheet.h"

#include <wx/bookctrl.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <string_view>
#include <vector>

namespace platform::uitest {

// Every descendant of `root` that is a `T`, depth first in the order the children were made.
template <class T> void CollectChildren(wxWindow* root, std::vector<T*>& found) {
    if (root == nullptr)
        return;
    for (wxWindow* child : root->GetChildren()) {
        if (auto* match = dynamic_cast<T*>(child))
            found.push_back(match);
        CollectChildren(child, found);
    }
}

template <class T> std::vector<T*> ChildrenOf(wxWindow* root) {
    std::vector<T*> found;
    CollectChildren(root, found);
    return found;
}

// The first descendant of `root` that is a `T`, or null.
template <class T> T* ChildOf(wxWindow* root) {
    const std::vector<T*> found = ChildrenOf<T>(root);
    return found.empty() ? nullptr : found.front();
}

// The first window of the type under `root`, `root` itself included, depth first; null when none is.
template <class T> T* FindDescendant(wxWindow* root) {
    if (auto* found = dynamic_cast<T*>(root))
        return found;
    return ChildOf<T>(root);
}

// The control of the id on the dialog or page, as the type; null when it has none of that type.
template <class T> T* DlgItem(const platform::CDlgHost& host, UINT id) {
    return dynamic_cast<T*>(host.GetDlgItem(id));
}

// The descendant of `root` (or `root` itself) that carries the program's command id, as a `T`, or null.
template <class T = wxWindow> T* ByCommand(wxWindow* root, UINT commandId) {
    return root != nullptr ? dynamic_cast<T*>(root->FindWindow(platform::WxCommandId(commandId))) : nullptr;
}

// The control a person knows by the text it shows (UTF-8, without mnemonics; a start of it is enough) under `root`
// (not in the top-level windows it owns): a button or a check box first, else a label. Null when none shows it.
wxWindow* FindByLabel(wxWindow* root, std::string_view text);
// The control right after the label that shows the text (the field a label names); null for none.
wxWindow* FieldAfterLabel(wxWindow* root, std::string_view text);

// Turns a tab control to its tab `tab` as a click on the tab does (its page-change events follow).
inline void SelectTab(wxWindow* tabs, int tab) {
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(tabs))
        book->SetSelection(static_cast<size_t>(tab));
}

// The top-level windows on the screen (shown, not going) that are a `T`, in the order they were made.
template <class T> std::vector<T*> ShownTopLevels() {
    std::vector<T*> found;
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* match = dynamic_cast<T*>(window); match != nullptr && !window->IsBeingDeleted() && window->IsShown())
            found.push_back(match);
    return found;
}

// The first of them, or null.
template <class T> T* ShownTopLevel() {
    const std::vector<T*> found = ShownTopLevels<T>();
    return found.empty() ? nullptr : found.front();
}

// The first page of the sheet that is a `T`, or null.
template <class T> T* PageOf(const CPropertySheet& sheet) {
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* page = dynamic_cast<T*>(sheet.GetPage(i)))
            return page;
    return nullptr;
}

} // namespace platform::uitest
