/*
 * Refills a single-selection list with palette names and marks the current palette, keeping item
 * numbers equal to path positions so that the caller can index its own vector.
 */
#include "panels/ui/SelectPaletteListCtrl.h"

#include "panels/PalettePageRules.h"
#include "platform/ui/WxString.h"

CSelectPaletteListCtrl::CSelectPaletteListCtrl(wxWindow* parent, const wxPoint& pos, const wxSize& size)
    : wxListCtrl(parent, wxID_ANY, pos, size, wxLC_LIST | wxLC_SINGLE_SEL) {}

void CSelectPaletteListCtrl::SetPaths(const std::vector<CString>& paths, const CString& current) {
    DeleteAllItems();
    const std::vector<CString> names = GetPaletteChoiceNames(paths);
    for (size_t i = 0; i < names.size(); ++i)
        InsertItem(static_cast<long>(i), platform::ToWx(names[i]));
    const int chosen = FindPaletteChoice(paths, current);
    // With no match for the current path the new items stay unselected.
    if (chosen < 0)
        return;
    SetItemState(chosen, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(chosen);
}
