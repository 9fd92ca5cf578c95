/*
 * Measures how wide a list's columns must be and sets those widths. ListColumnNeed measures one
 * column, and the width of the whole list and the fitting are both built on it. Every row is
 * measured on each call, so fitting on each resize costs rows times columns.
 */
#include "platform/ui/ListColumns.h"

#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/settings.h>

#include <algorithm>

namespace {

// Room the list and its header draw round a text: a few pixels either side and the header's sort mark space.
constexpr int kCellMargin = 14;
constexpr int kHeaderMargin = 18;

} // namespace

int platform::ListColumnNeed(const wxListCtrl& list, int column) {
    wxListItem head;
    head.SetMask(wxLIST_MASK_TEXT);
    // GetColumn is not const in wxWidgets, though it only reads the column here.
    const_cast<wxListCtrl&>(list).GetColumn(column, head);
    int need = head.GetText().empty() ? 0 : list.GetTextExtent(head.GetText()).x + kHeaderMargin;
    int image = 0;
    if (column == 0)
        if (wxImageList* images = list.GetImageList(wxIMAGE_LIST_SMALL);
            images != nullptr && images->GetImageCount() > 0) {
            int height = 0;
            images->GetSize(0, image, height);
            // With icons 16 wide, each cell that has a text needs 22 more.
            image += 6;
        }
    for (int row = 0; row < list.GetItemCount(); ++row) {
        const wxString text = list.GetItemText(row, column);
        if (!text.empty())
            need = std::max(need, list.GetTextExtent(text).x + kCellMargin + image);
    }
    return need;
}

int platform::ListWidthNeed(const wxListCtrl& list) {
    int width = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &list) + 4;
    for (int c = 0; c < list.GetColumnCount(); ++c)
        width += ListColumnNeed(list, c);
    return width;
}

void platform::FitListColumns(wxListCtrl& list, int fill) {
    const int count = list.GetColumnCount();
    int used = 0;
    for (int c = 0; c < count; ++c) {
        // A column is widened but not narrowed: one 120 wide that needs 90 stays at 120.
        const int width = std::max(list.GetColumnWidth(c), ListColumnNeed(list, c));
        if (c != fill && width != list.GetColumnWidth(c))
            list.SetColumnWidth(c, width);
        if (c != fill)
            used += width;
    }
    if (fill < 0 || fill >= count)
        return;
    // The client area less a scroll bar that may come with more rows.
    const int room = list.GetClientSize().x - used - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, &list);
    // The fill column may shrink again, down to its need. With a client width of 400, 250 used and
    // a bar of 15, the room is 135; a need of 100 gives 135, a need of 160 gives 160.
    const int width = std::max(room, ListColumnNeed(list, fill));
    if (width != list.GetColumnWidth(fill))
        list.SetColumnWidth(fill, width);
}

void platform::KeepListColumnsFitted(wxListCtrl& list, int fill) {
    FitListColumns(list, fill);
    list.Bind(wxEVT_SIZE, [&list, fill](wxSizeEvent& event) {
        // Skipped so that the list's own size handling still runs.
        event.Skip();
        FitListColumns(list, fill);
    });
}
