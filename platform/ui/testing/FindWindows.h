#pragma once
// Windows found as a test finds what a person sees: a control by its id or, for controls that carry no id of
// their own, by its type under a window; a sheet's page by its type.

#include "platform/WinTypes.h"
#include "platform/ui/DlgHost.h"
#include "platform/ui/PropertySheet.h"

#include <stdexcept>
#include <wx/window.h>

namespace platform::uitest {

// The first window of the type under `root` (itself included), depth first; null when none is.
template <class T> T* FindDescendant(wxWindow* root) {
    if (root == nullptr)
        return nullptr;
    if (auto* found = dynamic_cast<T*>(root))
        return found;
    for (wxWindow* child : root->GetChildren())
        if (T* found = FindDescendant<T>(child))
            return found;
    return nullptr;
}

// The control of the id on the dialog or page, as the type; null when it has none of that type.
template <class T> T* DlgItem(const platform::CDlgHost& host, UINT id) {
    return dynamic_cast<T*>(host.GetDlgItem(id));
}

// The sheet's page of the type; a sheet without one fails the test that asked.
template <class Page> Page& PageOf(const CPropertySheet& sheet) {
    for (int i = 0; i < sheet.GetPageCount(); ++i)
        if (auto* page = dynamic_cast<Page*>(sheet.GetPage(i)))
            return *page;
    throw std::logic_error("the sheet has no page of the type asked for");
}

} // namespace platform::uitest
