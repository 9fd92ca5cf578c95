#pragma once
// Small sizer builders for dialogs and pages. Sizes are in dialog units of the window's font (4 units a
// character wide, 8 a character high); texts come from the resource library's dialog table by control id;
// controls are registered under their control ids and created in layout order, which is the Tab order.

#include "platform/ui/DlgHost.h"

#include <initializer_list>
#include <vector>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxListBox;
class wxRadioButton;
class wxSizer;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

// The sheet and dialog buttons' ids.
constexpr UINT ID_APPLY_NOW = 0x3021;

namespace platform {

class CDialogLayout {
public:
    // The host's window must exist.
    explicit CDialogLayout(CDlgHost& host);

    int DluX(int x) const;
    int DluY(int y) const;

    // Controls, in the current group box when one is open. A width or height of 0 keeps the control's own.
    wxStaticText* Label(UINT id);
    wxTextCtrl* Edit(UINT id, int widthDlu = 0, long style = 0);
    wxCheckBox* Check(UINT id, bool threeState = false);
    wxRadioButton* Radio(UINT id, bool startsGroup);
    wxButton* Button(UINT id, int widthDlu = 50);
    // A drop-down list (no typing) and a combo box with an edit.
    wxChoice* DropList(UINT id, int widthDlu = 0);
    wxComboBox* Combo(UINT id, int widthDlu = 0);
    wxListBox* List(UINT id, int widthDlu = 0, int heightDlu = 0);

    // The label's text, then the control.
    wxSizer* Row(UINT labelId, wxWindow* control);
    // Items in a row or a column with the standard gaps.
    wxSizer* Line(std::initializer_list<wxObject*> items, int orient = wxHORIZONTAL);
    // A group box with the id's text; controls made until EndGroup go inside it.
    wxStaticBoxSizer* BeginGroup(UINT groupId, int orient = wxVERTICAL);
    void EndGroup();
    // Radio buttons, the first starting the group.
    wxSizer* RadioGroup(std::initializer_list<UINT> ids, int orient = wxVERTICAL);
    // Buttons at the right; IDOK (when present) is the default button. IDOK = 1, IDCANCEL = 2, ID_APPLY_NOW.
    wxSizer* ButtonRow(std::initializer_list<UINT> ids);

    // Puts `content` in the window with the standard margin and fits the window to it.
    void Finish(wxSizer* content);

private:
    wxWindow* Parent() const { return m_parents.back(); }
    wxString Text(UINT id) const;
    template <class T> T* Register(UINT id, T* control);

    CDlgHost& m_host;
    std::vector<wxWindow*> m_parents;
};

// Drop lists are filled after their window is laid out: each one in `window` grows to show its widest item whole
// (GTK's arrow and padding included), and the window and its top-level window grow with them when needed.
void FitDropListsToItems(wxWindow* window);
// After a control of `window` asked for more room than it had when the window was fitted: the window and its
// top-level window grow to their sizers' new minimum (they never shrink) and are laid out again.
void GrowToControls(wxWindow* window);
// The width a tabbed book needs to show all of its tabs, as GTK measures them (it hides the tabs that do not fit
// behind scroll arrows).
int TabsWidth(wxWindow* book);

} // namespace platform
