#include "foundation/ui/ListServices.h"

#include "foundation/Placement.h"

#include <algorithm>
#include <wx/listctrl.h>

CVisibleListItems::CVisibleListItems(wxListCtrl& list) : m_list(list) {
    Reset();
}

void CVisibleListItems::Reset() {
    const wxRect client = m_list.GetClientRect();
    m_client = CRect(client.x, client.y, client.x + client.width, client.y + client.height);
    m_current = m_list.GetItemCount() > 0 ? m_list.GetTopItem() - 1 : -1;
}

bool CVisibleListItems::GetNext(long& item) {
    for (;;) {
        m_current = m_list.GetNextItem(m_current, wxLIST_NEXT_ALL);
        if (m_current < 0)
            return false;
        wxRect r;
        if (!m_list.GetItemRect(m_current, r))
            continue;
        if (IsItemRectVisible(CRect(r.x, r.y, r.x + r.width, r.y + r.height), m_client)) {
            item = m_current;
            return true;
        }
    }
}

CListSelectionKeeper::CListSelectionKeeper(wxListCtrl& list)
    : m_list(list), m_top(list.GetItemCount() > 0 ? list.GetTopItem() : -1), m_perPage(list.GetCountPerPage()) {
    for (long i = list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
         i = list.GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        m_selected.push_back(i);
}

CListSelectionKeeper::~CListSelectionKeeper() {
    const long count = m_list.GetItemCount();
    for (long i : m_selected) {
        if (i < count)
            m_list.SetItemState(i, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    if (m_top < 0 || m_top >= count)
        return;
    // Scrolling the item a page below into view first, then the top item, leaves the top item at the top; near
    // the end of a shorter list the last item stands in for the one a page below.
    if (m_perPage > 0)
        m_list.EnsureVisible(std::min<long>(m_top + m_perPage, count - 1));
    m_list.EnsureVisible(m_top);
}
