/*
 * Finds a row by its text in the control's items or model, then has ClickRow scroll to it, click
 * it and wait for the selection. The two kinds of control share that loop through CRowPick, whose
 * callbacks hold the item found by reference: bringIntoSight sets it, and rect relies on it, so
 * the search must run first in each attempt. A tree list is clicked through its inner data view.
 * TreeListRowText only reads and needs no row in sight.
 */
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
    // A hidden root has no row to click, so its text never matches, but its children are still
    // searched.
    if (tree->GetItemText(item) == text && (item != tree->GetRootItem() || !tree->HasFlag(wxTR_HIDE_ROOT)))
        return item;
    // The cookie holds the place among this item's children, so each level of the recursion needs
    // its own.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie))
        if (const wxTreeItemId found = FindTreeItem(tree, child, text); found.IsOk())
            return found;
    return wxTreeItemId();
}

wxString CellText(const wxDataViewModel& model, const wxDataViewItem& item, unsigned column) {
    wxVariant value;
    model.GetValue(value, item, column);
    // A column with icons holds its text inside a wxDataViewIconText, which has to be unpacked
    // before the text can be compared.
    if (value.GetType() == wxASCII_STR("wxDataViewIconText")) {
        wxDataViewIconText iconText;
        iconText << value;
        return iconText.GetText();
    }
    return value.IsNull() ? wxString() : value.GetString();
}

wxDataViewItem FindDataViewItem(const wxDataViewModel& model, const wxDataViewItem& parent, const wxString& text,
                                unsigned column) {
    // A parent that is not Ok stands for the model's invisible root, so the first call starts at
    // the top-level rows.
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

// The row brought into sight and clicked in its middle once it lies whole in the control's client area, and the
// loop run until the control says the row is selected. GTK scrolls a row there only once it has taken in the
// rows a tab change made, so a row not yet in sight or a click that did not take is tried again, as a person
// would.
struct CRowPick {
    wxWindow* control;
    std::function<bool()> bringIntoSight; // false when no row shows the text
    std::function<wxRect()> rect;
    std::function<bool()> selected;
};

bool ClickRow(const CRowPick& pick) {
    wxRect row;
    const auto inSight = [&] {
        row = pick.rect();
        const wxSize client = pick.control->GetClientSize();
        // The full height must fit but only the left edge in width, as a row may be wider than the
        // control. GetBottom is the last line inside: y 180 with height 20 gives 199, which fits a
        // client height of 200.
        return !row.IsEmpty() && row.y >= 0 && row.GetBottom() < client.y && row.x < client.x;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
        PumpEvents();
        // A text that no row shows ends the pick at once; only scrolling and clicking are tried
        // again.
        if (!pick.bringIntoSight())
            return false;
        if (!PumpUntil(inSight, 5000))
            continue;
        // Centres the click on the part inside the client area: a row at x 20, 700 wide, in a
        // client width of 300 is cut to 280 and clicked at 160, where its own middle, 370, would
        // lie outside.
        const int width = std::min(row.width, pick.control->GetClientSize().x - row.x);
        XClickAt(ScreenPoint(pick.control, CPoint(row.x + width / 2, row.y + row.height / 2)));
        if (PumpUntil(pick.selected, 4000))
            return true;
    }
    return false;
}

} // namespace

bool XClickTreeRow(wxTreeCtrl* tree, const wxString& text) {
    if (tree == nullptr || !AwaitReachable(tree))
        return false;
    wxTreeItemId item;
    return ClickRow({tree,
                     [&] {
                         item = FindTreeItem(tree, tree->GetRootItem(), text);
                         if (item.IsOk())
                             tree->EnsureVisible(item);
                         return item.IsOk();
                     },
                     [&] {
                         wxRect row;
                         // The last argument asks for the rectangle of the label alone, so the
                         // click misses the indent and the expander. An item not visible gives an
                         // empty rectangle, which ClickRow takes as not yet in sight.
                         return tree->GetBoundingRect(item, row, true) ? row : wxRect();
                     },
                     [&] { return tree->GetSelection().IsOk() && tree->GetItemText(tree->GetSelection()) == text; }});
}

bool XClickDataViewRow(wxDataViewCtrl* view, const wxString& text, unsigned column) {
    if (view == nullptr || view->GetModel() == nullptr || !AwaitReachable(view))
        return false;
    const wxDataViewModel& model = *view->GetModel();
    wxDataViewItem item;
    return ClickRow({view,
                     [&] {
                         item = FindDataViewItem(model, wxDataViewItem(), text, column);
                         if (item.IsOk())
                             view->EnsureVisible(item);
                         return item.IsOk();
                     },
                     [&] { return view->GetItemRect(item, view->GetColumn(0)); },
                     [&] {
                         // The selection is compared by text, not by item, so another row with the
                         // same text in this column also counts.
                         const wxDataViewItem chosen = view->GetSelection();
                         return chosen.IsOk() && CellText(model, chosen, column) == text;
                     }});
}

bool XClickTreeListRow(wxTreeListCtrl* tree, const wxString& text) {
    if (tree == nullptr || tree->GetDataView() == nullptr)
        return false;
    return XClickDataViewRow(tree->GetDataView(), text, 0);
}

std::optional<wxString> TreeListRowText(wxTreeListCtrl* tree, const wxString& text, unsigned column) {
    // GetNextItem goes through the whole tree depth first, collapsed branches included; of several
    // rows with the same text the first one answers.
    for (wxTreeListItem item = tree->GetFirstItem(); item.IsOk(); item = tree->GetNextItem(item))
        if (tree->GetItemText(item, 0) == text)
            return tree->GetItemText(item, column);
    return std::nullopt;
}

} // namespace platform::uitest
