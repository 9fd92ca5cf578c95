#pragma once
// The part of a combo box through which the design offers its forbidden-zone scope: items and selection (-1 none)
// and whether the user can change it. The adjustment sheet implements it on its own combo.

#include "platform/WinTypes.h"

class IColorGroupCombo {
public:
    virtual void ResetContent() = 0;
    virtual int AddString(const CString& text) = 0;
    virtual void SetCurSel(int index) = 0;
    virtual int GetCurSel() const = 0;
    virtual void EnableWindow(bool enable) = 0;

protected:
    ~IColorGroupCombo() = default;
};
