#pragma once
// Report lists whose columns show their texts whole: a column as wide as its header and widest cell need, one
// column taking the room the others leave in the list.

class wxListCtrl;

namespace platform {

// The width that shows the column's header and every cell whole, the small image of the first column counted.
int ListColumnNeed(const wxListCtrl& list, int column);
// The width the list needs for all its columns at their need beside a vertical scroll bar.
int ListWidthNeed(const wxListCtrl& list);
// Every column at least at its need; the `fill` column (when there is one) also takes the room left in the list.
void FitListColumns(wxListCtrl& list, int fill = -1);
// FitListColumns now and whenever the list changes size; after rows change, the owner calls FitListColumns.
void KeepListColumnsFitted(wxListCtrl& list, int fill = -1);

} // namespace platform
