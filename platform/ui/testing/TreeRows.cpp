#include "platform/ui/testing/TreeRows.h"

#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <wx/dataview.h>
#include <wx/treectrl.h>
#include <wx/treelist.h>

#include <functional>

namespace platform::uitest {

namespace {

wxTreeItemId FindTreeItem(wxTreeCtrl* tree, const wxTreeItemId& item, const wxString& text) {
    if (!item.IsOk())
        return wxTreeItemId();
    if (tree->GetItemText(item) == text && (item != tree->GetRootItem() || !tree->HasFlag(wxTR_HIDE_ROOT)))
        return item;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
        if (const wxTreeItemId found = FindTreeItem(tree, child, text); found.IsOk())
            return found;
    return wxTreeItemId();
}

wxString CellText(const wxDataViewModel& model, const wxDataViewItem& item, unsigned column) {
    wxVariant value;
    model.GetValue(value, item, column);
    if (value.GetType() == wxASCII_STR("wxDataViewIconText")) {
        wxDataViewIconText iconText;
        iconText << value;
        return iconText.GetText();
    }
    return value.IsNull() ? wxString() : value.GetString();
}

wxDataViewItem FindDataViewItem(const wxDataViewModel& model, const wxDataViewItem& parent, const wxString& text,
                                unsigned column) {
    wxDataViewItemArray children;
    model.GetChildren(parent, children);
    for (const wxDataViewItem& child : children) {
        if (CellText(model, child, column) == text)
            return child;
        if (model.IsContainer(child))
            if (const wxDataViewItem found = FindDataViewItem(model, child, text, column); found.IsOk())
                return found;
    }
    return wxDataViewItem();
}

// A click in the middle of the client rectangle, and the loop run until the control says the row is selected.
bool ClickAndAwait(wxWindow* control, const wxRect& row, const std::function<bool()>& selected) {
    if (row.IsEmpty())
        return false;
    XClickAt(ScreenPoint(control, CPoint(row.x + row.width / 2, row.y + row.height / 2)));
    return PumpUntil(selected, 8000);
}

} // namespace

bool XClickTreeRow(wxTreeCtrl* tree, const wxString& text) {
    if (tree == nullptr || !AwaitReachable(tree))
        return false;
    const wxTreeItemId item = FindTreeItem(tree, tree->GetRootItem(), text);
    if (!item.IsOk())
        return false;
    tree->EnsureVisible(item);
    PumpEvents();
    wxRect row;
    if (!tree->GetBoundingRect(item, row, true))
        return false;
    return ClickAndAwait(tree, row, [&] { return tree->GetSelection() == item; });
}

bool XClickDataViewRow(wxDataViewCtrl* view, const wxString& text, unsigned column) {
    if (view == nullptr || view->GetModel() == nullptr || !AwaitReachable(view))
        return false;
    const wxDataViewItem item = FindDataViewItem(*view->GetModel(), wxDataViewItem(), text, column);
    if (!item.IsOk())
        return false;
    view->EnsureVisible(item);
    PumpEvents();
    const wxRect row = view->GetItemRect(item, view->GetColumn(0));
    return ClickAndAwait(view, row, [&] { return view->GetSelection() == item; });
}

bool XClickTreeListRow(wxTreeListCtrl* tree, const wxString& text) {
    if (tree == nullptr || tree->GetDataView() == nullptr)
        return false;
    return XClickDataViewRow(tree->GetDataView(), text, 0);
}

std::optional<wxString> TreeListRowText(wxTreeListCtrl* tree, const wxString& text, unsigned column) {
    for (wxTreeListItem item = tree->GetFirstItem(); item.IsOk(); item = tree->GetNextItem(item))
        if (tree->GetItemText(item, 0) == text)
            return tree->GetItemText(item, column);
    return std::nullopt;
}

} // namespace platform::uitest
