#pragma once
// Services for report-mode list controls: walking the items visible in the client area, and keeping the
// selection and scroll position around a refill.

#include "platform/WinTypes.h"

#include <vector>

class wxListCtrl;

class CVisibleListItems {
public:
    explicit CVisibleListItems(wxListCtrl& list);
    // Takes the client rectangle and starts again at the top item.
    void Reset();
    // The next item with a corner in the client area; false when no further item is visible.
    bool GetNext(long& item);

private:
    wxListCtrl& m_list;
    CRect m_client;
    long m_current = -1;
};

// On the stack around code that empties and refills a list: the destructor selects the remembered items again
// and scrolls the remembered top item back to the top. It only adds selection; it clears nothing.
class CListSelectionKeeper {
public:
    explicit CListSelectionKeeper(wxListCtrl& list);
    ~CListSelectionKeeper();
    CListSelectionKeeper(const CListSelectionKeeper&) = delete;
    CListSelectionKeeper& operator=(const CListSelectionKeeper&) = delete;

private:
    wxListCtrl& m_list;
    std::vector<long> m_selected;
    long m_top;
    int m_perPage;
};
