#pragma once
// What the controls reach of the colour lists and palette controls above them. The colour list and palette
// windows implement these; the guards and the list buttons only call through them.

#include "platform/WinTypes.h"

class IColorListAccess;

// The calls of a list control that the controls make: selection, scrolling and the colour list behind it.
class IListCtrlCalls {
public:
    virtual int GetItemCount() const = 0;
    // The first selected row after `after` (-1: from the start); -1 when none.
    virtual int GetNextSelectedItem(int after) const = 0;
    virtual int GetTopIndex() const = 0;
    virtual int GetCountPerPage() const = 0;
    // Scrolls as little as needed to show the row; `partialOK`: a partly shown row counts as shown.
    virtual void EnsureVisible(int row, bool partialOK) = 0;
    // Gives the row the selected state.
    virtual void SelectItem(int row) = 0;
    // Non-null when the list is a colour list.
    virtual IColorListAccess* GetColorListAccess() { return nullptr; }

protected:
    ~IListCtrlCalls() = default;
};

class IPaletteViewHost;

// A colour list: rows whose item data is a palette entry.
class IColorListAccess {
public:
    // The manufacturer code of the row's palette entry; false when the row has no valid entry.
    virtual bool GetItemMfgCode(int row, CString& code) const = 0;
    // The first row whose entry has exactly this code, or -1.
    virtual int FindItemByMfgCode(const CString& code) const = 0;
    virtual void CycleViewMode() = 0;
    virtual void ToggleSwatchStyle() = 0;
    // The palette control that hosts the list; null when the list stands alone.
    virtual IPaletteViewHost* GetPaletteHost() = 0;

protected:
    ~IColorListAccess() = default;
};

// A palette control: its colours in an owner-drawn list box (view mode 2) or in its list control.
class IPaletteViewHost {
public:
    virtual int GetViewMode() const = 0;
    virtual IListCtrlCalls& GetListCtrl() = 0;
    virtual int GetListBoxCurSel() const = 0;
    virtual void SetListBoxCurSel(int row) = 0;
    virtual CString GetListBoxText(int row) const = 0;

protected:
    ~IPaletteViewHost() = default;
};
