#pragma once
// What a palette reads of a colour list control when it stores the list's row order: the control's own list
// mode and, row by row from the top, the item data (a colour index). The colour list control implements it.

#include "platform/WinTypes.h"

class IColorListRows {
public:
    virtual int GetListKind() const = 0;
    virtual int GetItemCount() const = 0;
    virtual LPARAM GetItemData(int row) const = 0;

protected:
    ~IColorListRows() = default;
};
