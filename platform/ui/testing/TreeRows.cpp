#include "platform/ui/testing/TreeRows.h"

#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <wx/dataview.h>
#include <wx/treectrl.h>
#include <wx/treelist.h>

#include <algorithm>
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

// Once the row lies whole in the control's client area (GTK scrolls it there when it lays the control out), a
// click in its middle, and the loop run until the control says the row is selected; a click that did not take is
// made once more, as a person would.
bool ClickAndAwait(wxWindow* control, const std::function<wxRect()>& rowRect, const std::function<bool()>& selected) {
    wxRect row;
    const auto inSight = [&] {
        row = rowRect();
        const wxSize client = control->GetClientSize();
        return !row.IsEmpty() && row.y >= 0 && row.GetBottom() < client.y && row.x < client.x;
    };
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!PumpUntil(inSight, 8000))
            return false;
        XClickAt(ScreenPoint(control, CPoint(row.x + std::min(row.width, control->GetClientSize().x - row.x) / 2,
                                             row.y + row.height / 2)));
        if (PumpUntil(selected, 4000))
            return true;
    }
    return false;
}

} // namespace

bool XClickTreeRow(wxTreeCtrl* tree, const wxString& text) {
    if (tree == nullptr || !AwaitReachable(tree))
        return false;
    const wxTreeItemId item = FindTreeItem(tree, tree->GetRootItem(), text);
    if (!item.IsOk())
        return false;
    tree->EnsureVisible(item);
    const auto rowRect = [&] {
        wxRect row;
        return tree->GetBoundingRect(item, row, true) ? row : wxRect();
    };
    return ClickAndAwait(tree, rowRect, [&] { return tree->GetSelection() == item; });
}

bool XClickDataViewRow(wxDataViewCtrl* view, const wxString& text, unsigned column) {
    if (view == nullptr || view->GetModel() == nullptr || !AwaitReachable(view))
        return false;
    const wxDataViewItem item = FindDataViewItem(*view->GetModel(), wxDataViewItem(), text, column);
    if (!item.IsOk())
        return false;
    view->EnsureVisible(item);
    return ClickAndAwait(view, [&] { return view->GetItemRect(item, view->GetColumn(0)); },
                         [&] { return view->GetSelection() == item; });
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
