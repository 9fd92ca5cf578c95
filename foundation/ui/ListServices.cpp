#include "foundation/ui/ListServices.h"

#include "foundation/Placement.h"

#include <algorithm>

CVisibleListItems::CVisibleListItems(IListItemsView& list) : m_list(list) {
    Reset();
}

void CVisibleListItems::Reset() {
    m_client = m_list.ListClientRect();
    m_current = m_list.ListItemCount() > 0 ? m_list.ListTopItem() - 1 : -1;
}

bool CVisibleListItems::GetNext(long& item) {
    for (;;) {
        m_current = m_list.ListNextItem(m_current, false);
        if (m_current < 0)
            return false;
        CRect r;
        if (!m_list.ListItemRect(m_current, r))
            continue;
        if (IsItemRectVisible(r, m_client)) {
            item = m_current;
            return true;
        }
    }
}

CListSelectionKeeper::CListSelectionKeeper(IListItemsView& list) : m_list(list) {
    Remember();
}

void CListSelectionKeeper::Remember() {
    m_top = m_list.ListItemCount() > 0 ? m_list.ListTopItem() : -1;
    m_perPage = m_list.ListCountPerPage();
    for (long i = m_list.ListNextItem(-1, true); i >= 0; i = m_list.ListNextItem(i, true))
        m_selected.push_back(i);
}

CListSelectionKeeper::~CListSelectionKeeper() {
    const long count = m_list.ListItemCount();
    for (long i : m_selected) {
        if (i < count)
            m_list.ListSelectItem(i);
    }
    if (m_top < 0 || m_top >= count)
        return;
    // Scrolling the item a page below into view first, then the top item, leaves the top item at the top; near
    // the end of a shorter list the last item stands in for the one a page below.
    if (m_perPage > 0)
        m_list.ListEnsureVisible(std::min<long>(m_top + m_perPage, count - 1));
    m_list.ListEnsureVisible(m_top);
}
