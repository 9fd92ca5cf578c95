#include "controls/ListGuards.h"

namespace {

// The selected row and the top row, and the selected colour's code when the list is a colour list.
void SavePosition(IListCtrlCalls& list, int& top, int& selected, CString& code) {
    selected = list.GetNextSelectedItem(-1);
    top = list.GetTopIndex();
    IColorListAccess* colors = list.GetColorListAccess();
    if (selected >= 0 && colors) {
        CString found;
        if (colors->GetItemMfgCode(selected, found))
            code = found;
    }
}

// Scrolls the old top row back to the top, then selects the colour where it is now, or the old row.
void RestorePosition(IListCtrlCalls& list, int top, int selected, const CString& code) {
    if (selected < 0)
        return;
    if (top >= 0) {
        list.EnsureVisible(top, true);
        list.EnsureVisible(top + list.GetCountPerPage() - 1, true);
    }
    IColorListAccess* colors = list.GetColorListAccess();
    if (!code.empty() && colors) {
        const int found = colors->FindItemByMfgCode(code);
        if (found >= 0)
            selected = found;
    }
    // The old row may be gone with the colour.
    if (selected >= list.GetItemCount())
        return;
    list.EnsureVisible(selected, false);
    list.SelectItem(selected);
}

} // namespace

CStorePositionListCtrl::CStorePositionListCtrl(IListCtrlCalls* list) : m_list(list) {
    if (m_list)
        SavePosition(*m_list, m_top, m_selected, m_code);
}

CStorePositionListCtrl::~CStorePositionListCtrl() {
    if (m_list)
        RestorePosition(*m_list, m_top, m_selected, m_code);
}
