#pragma once
// CScaleCombo: the editable zoom combo of the navigation window and the current-design dialog. It acts on no view
// itself: it asks its parent for the zoom the user chose ("MsgNewScaleAsked"), asks it for the zoom it shows when
// a typed value is refused ("MsgGetCurScale") and shows what the parent tells it ("MsgSetScale").

#include "platform/WinTypes.h"

#include <wx/combobox.h>
#include <wx/font.h>

#include <vector>

class CScaleCombo : public wxComboBox {
public:
    explicit CScaleCombo(wxWindow* parent, wxWindowID id = wxID_ANY);

    // The list (with or without the fit entry) and the combo's font.
    void Init(bool withFit);
    // The zoom steps, 100 % selected.
    void FillScaleList(bool withFit);
    // False when no item is selected.
    bool GetSelectedScale(int& percent, bool& fit) const;
    // A typed zoom, as the zoom rules read it; a refused one shows the parent's current zoom instead.
    bool ParseScaleText(CString& text, int& percent);
    void SetScaleText(int percent);
    // The tip is the first line of string 279.
    void AddToolTip();

private:
    void OnSelEndOk(wxCommandEvent& event);
    void OnEnter(wxCommandEvent& event);
    LRESULT OnSetScale(LPARAM percent);

    wxFont m_font;
    std::vector<int> m_values;
    bool m_focused = false;
};
