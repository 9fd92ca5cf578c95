#pragma once
// Small window pieces the preference pages share: a read-only count edit with its up-down buttons (the buttons
// write the edit's text, as a buddy does), a slider registered under its id, and resource icons as bitmaps.

#include "platform/ui/DlgHost.h"

#include <functional>
#include <wx/bitmap.h>
#include <wx/colour.h>

class wxSlider;
class wxSpinButton;
class wxTextCtrl;
class wxImageList;

namespace prefs_ui {

inline wxColour ToWxColour(COLORREF c) {
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

class CSpinEdit {
public:
    // Makes the read-only edit `editId` and the buttons `spinId` in the host's window.
    void Create(platform::CDlgHost& host, wxWindow* parent, UINT editId, UINT spinId);
    void SetRange(int minimum, int maximum);
    // Moves the buttons and writes the edit's text.
    void SetPos(int position);
    int GetPos() const;
    wxTextCtrl* Edit() const { return m_edit; }
    wxSpinButton* Spin() const { return m_spin; }
    // After the buttons moved (and wrote the edit).
    std::function<void()> m_changed;
    // After the buttons were let go.
    std::function<void()> m_ended;

private:
    wxTextCtrl* m_edit = nullptr;
    wxSpinButton* m_spin = nullptr;
};

// A slider under the host's id; `moved` runs while it is dragged (thumb tracking and every other move), `ended`
// when a drag ends.
wxSlider* MakeSlider(platform::CDlgHost& host, wxWindow* parent, UINT id, int minimum, int maximum,
                     std::function<void(int)> moved, std::function<void(int)> ended = {});

// The resource library's icon at that size; an invalid bitmap when there is none.
wxBitmap ResourceIconBitmap(UINT iconId, int size);
// Adds the icon to the list, or an empty picture of the list's size in its place, so indices stay as counted.
int AddResourceIcon(wxImageList& list, UINT iconId);

} // namespace prefs_ui
