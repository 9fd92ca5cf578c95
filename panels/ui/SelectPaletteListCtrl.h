#pragma once
// The list that offers palette files by name; item i stands for path i of the caller's vector.

#include "platform/WinTypes.h"

#include <vector>

#include <wx/listctrl.h>

class CSelectPaletteListCtrl : public wxListCtrl {
public:
    CSelectPaletteListCtrl(wxWindow* parent, const wxPoint& pos, const wxSize& size);

    // One item per path, named by its file name; the current palette's item is selected and shown.
    void SetPaths(const std::vector<CString>& paths, const CString& current);
};
