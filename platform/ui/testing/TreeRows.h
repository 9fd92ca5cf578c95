#pragma once
// Rows of tree controls picked as a person picks them: the row found by the text it shows, its parents opened and
// the row scrolled into sight, then clicked through the X server in the middle of its rectangle. Each answers true
// once the control holds that row selected, false when no row shows the text or the click did not take.

#include <optional>

#include <wx/string.h>

class wxDataViewCtrl;
class wxTreeCtrl;
class wxTreeListCtrl;

namespace platform::uitest {

bool XClickTreeRow(wxTreeCtrl* tree, const wxString& text);
// The row whose text in `column` is `text`.
bool XClickDataViewRow(wxDataViewCtrl* view, const wxString& text, unsigned column = 0);
bool XClickTreeListRow(wxTreeListCtrl* tree, const wxString& text);

// What a column shows on the row whose first column shows `text`; nullopt without such a row.
std::optional<wxString> TreeListRowText(wxTreeListCtrl* tree, const wxString& text, unsigned column);

} // namespace platform::uitest
