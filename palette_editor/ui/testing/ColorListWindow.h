#pragma once
// The editor's colour list as a person finds it among the frame's windows, and what its rows show: their texts and
// which of them stand selected.

#include "palette_editor/ui/ColorListCtrl.h"
#include "platform/ui/testing/ChildWindows.h"

#include <vector>

namespace tintarium_uitest {

// The colour list of the editor's frame; null when the frame shows none.
inline tintarium::CColorListCtrl* ColorList(wxWindow* frame) {
    return platform::uitest::ChildOf<tintarium::CColorListCtrl>(frame);
}

// The rows the list shows selected, top to bottom.
inline std::vector<long> SelectedRows(const wxListCtrl* list) {
    std::vector<long> rows;
    for (long row = list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        rows.push_back(row);
    return rows;
}

// The one row the list shows selected; -1 when none or several are.
inline long SelectedRow(const wxListCtrl* list) {
    const std::vector<long> rows = SelectedRows(list);
    return rows.size() == 1 ? rows.front() : -1;
}

} // namespace tintarium_uitest
