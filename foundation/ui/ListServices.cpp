#include "foundation/ui/ListServices.h"

#include "foundation/Placement.h"

#include <algorithm>
#include <wx/listctrl.h>

long CWxListItemsView::ListItemCount() const {
    return m_list.GetItemCount();
}

long CWxListItemsView::ListTopItem() const {
    return m_list.GetItemCount() > 0 ? m_list.GetTopItem() : -1;
}

int CWxListItemsView::ListCountPerPage() const {
    return m_list.GetCountPerPage();
}

long CWxListItemsView::ListNextItem(long after, bool selectedOnly) const {
    return m_list.GetNextItem(after, wxLIST_NEXT_ALL, selectedOnly ? wxLIST_STATE_SELECTED : wxLIST_STATE_DONTCARE);
}

bool CWxListItemsView::ListItemRect(long item, CRect& rect) const {
    wxRect r;
    if (!m_list.GetItemRect(item, r))
        return false;
    rect = CRect(r.x, r.y, r.x + r.width, r.y + r.height);
    return true;
}

CRect CWxListItemsView::ListClientRect() const {
    const wxRect client = m_list.GetClientRect();
    return CRect(client.x, client.y, client.x + client.width, client.y + client.height);
}

void CWxListItemsView::ListSelectItem(long item) {
    m_list.SetItemState(item, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
}

void CWxListItemsView::ListEnsureVisible(long item) {
    m_list.EnsureVisible(item);
}

CVisibleListItems::CVisibleListItems(wxListCtrl& list) : m_wx(std::in_place, list), m_list(*m_wx) {
    Reset();
}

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

CListSelectionKeeper::CListSelectionKeeper(wxListCtrl& list) : m_wx(std::in_place, list), m_list(*m_wx) {
    Remember();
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
