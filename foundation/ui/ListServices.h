#pragma once
// Services for report-mode list controls: walking the items visible in the client area, and keeping the
// selection and scroll position around a refill.

#include "platform/WinTypes.h"

#include <optional>
#include <vector>

// The calls the services make of a list (the suite's painted list answers them).
class IListItemsView {
public:
    virtual long ListItemCount() const = 0;
    virtual long ListTopItem() const = 0;
    virtual int ListCountPerPage() const = 0;
    // The next item after `after` (-1: from the start), only selected ones when asked; -1 when none.
    virtual long ListNextItem(long after, bool selectedOnly) const = 0;
    // The item's bounds in client coordinates; false for no such item.
    virtual bool ListItemRect(long item, CRect& rect) const = 0;
    virtual CRect ListClientRect() const = 0;
    virtual void ListSelectItem(long item) = 0;
    virtual void ListEnsureVisible(long item) = 0;

protected:
    ~IListItemsView() = default;
};

class CVisibleListItems {
public:
    explicit CVisibleListItems(IListItemsView& list);
    // Takes the client rectangle and starts again at the top item.
    void Reset();
    // The next item with a corner in the client area; false when no further item is visible.
    bool GetNext(long& item);

private:
    IListItemsView& m_list;
    CRect m_client;
    long m_current = -1;
};

// On the stack around code that empties and refills a list: the destructor selects the remembered items again
// and scrolls the remembered top item back to the top. It only adds selection; it clears nothing.
class CListSelectionKeeper {
public:
    explicit CListSelectionKeeper(IListItemsView& list);
    ~CListSelectionKeeper();
    CListSelectionKeeper(const CListSelectionKeeper&) = delete;
    CListSelectionKeeper& operator=(const CListSelectionKeeper&) = delete;

private:
    void Remember();

    IListItemsView& m_list;
    std::vector<long> m_selected;
    long m_top = -1;
    int m_perPage = 0;
};
