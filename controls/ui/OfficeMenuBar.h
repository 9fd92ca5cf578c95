#pragma once
// The main frame's menu bar: a strip that draws the menu's top-level texts plainly and opens their pop-ups as
// the program's menus (F10, Alt with a mnemonic, a click; Left and Right go to the neighbours while one is
// open). Shortcut texts in the pop-ups are only shown: the frame's accelerator table takes the keys.

#include "controls/MSOfficeMenu.h"
#include "controls/ui/PaintedWindow.h"

#include <wx/weakref.h>

class COfficeMenuBar : public CPaintedWindow {
public:
    // The menu stays the caller's (the frame's loaded menu).
    COfficeMenuBar(wxWindow* frame, CMSOfficeMenu& menu);
    ~COfficeMenuBar() override;

    // Opens the pop-up of a top-level entry and tracks it (and its neighbours) until the menu closes.
    void OpenAt(int index, bool fromKeyboard = false);
    int HitTest(int x) const;
    int FindMnemonic(wxChar c) const;
    // Re-measures the entries after the menu changed.
    void Relayout();

protected:
    void PaintClient(CDC* dc, const CRect& client) override;

private:
    void OnCharHook(wxKeyEvent& event);

    CMSOfficeMenu& m_menu;
    wxWeakRef<wxWindow> m_frame;
    std::vector<int> m_lefts; // one more than the entries
    int m_open = -1;
    int m_next = -1;
};
