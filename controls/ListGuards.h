#pragma once
// A scope guard that keeps a list's place while it is filled again: made on the stack before the refill, it
// remembers the selected row, the top row and the selected colour's code, and at the end of the scope brings the
// list back to the same colour and scroll position.

#include "controls/ColorListAccess.h"

class CStorePositionListCtrl {
public:
    explicit CStorePositionListCtrl(IListCtrlCalls* list);
    virtual ~CStorePositionListCtrl();
    CStorePositionListCtrl(const CStorePositionListCtrl&) = delete;
    CStorePositionListCtrl& operator=(const CStorePositionListCtrl&) = delete;

private:
    IListCtrlCalls* m_list;
    int m_top = -1;
    int m_selected = -1;
    CString m_code;
};
