#pragma once
// The program's menus on screen. GTK menus cannot show the picture column, section titles or the command
// colours, so a menu model is shown as a chain of plain pop-up windows, one per open level, under one
// controller: it takes the mouse, hit-tests the chain, cascades sub-menus and closes on a click outside, Esc or
// when the owner goes inactive. Keys come through the owner top-level's char hook (GTK pop-ups do not reliably
// get the focus).

#include "controls/MSOfficeMenu.h"

#include <wx/eventfilter.h>
#include <wx/popupwin.h>
#include <wx/weakref.h>

#include <functional>
#include <memory>
#include <vector>

class wxGUIEventLoop;
class COfficeMenuPopup;

class COfficeMenuTracker : public wxEvtHandler, private wxEventFilter {
public:
    // update: run on each level before it is shown (the owner's update handlers fill the entries).
    COfficeMenuTracker(wxWindow* owner, CMSOfficeMenu& menu, std::function<void(CMSOfficeMenu&)> update = {});
    ~COfficeMenuTracker() override;

    // Shows the menu at a screen point and runs until a command is chosen or the menu closes; the command, or
    // 0. While it runs, Left and Right at the first level are given to `sideKey` (the menu bar's neighbours).
    UINT Track(const wxPoint& screenPoint);
    std::function<bool(int keyCode)> m_sideKey;
    // Opened from the keyboard: the first entry that can be chosen starts selected.
    bool m_selectFirst = false;

    // What the controller acts on (public for the menu bar and for tests).
    bool OnKey(int keyCode);
    void OnMouse(const wxPoint& screenPoint, wxEventType type);
    void Close(UINT command);
    int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
    int GetSelection(int level) const;
    COfficeMenuPopup* GetLevelWindow(int level) const;

    static COfficeMenuTracker* GetActive();

private:
    struct Level {
        CMSOfficeMenu* menu;
        wxWeakRef<COfficeMenuPopup> window;
    };
    void OpenLevel(CMSOfficeMenu& menu, const wxPoint& screenPoint);
    void CloseLevelsAfter(int level);
    void Select(int level, int row);
    void OpenSubMenu(int level);
    // Moves the selection of the deepest level by step, over rows that cannot be chosen.
    void Move(int step);
    void Choose(int level, int row);
    bool IsSelectable(const CMSOfficeMenu& menu, int row) const;
    void OnCharHook(wxKeyEvent& event);
    void OnActivate(wxActivateEvent& event);
    // A press anywhere but on the chain closes the menu and goes no further.
    int FilterEvent(wxEvent& event) override;

    wxWeakRef<wxWindow> m_owner;
    wxWeakRef<wxWindow> m_hookWindow;
    CMSOfficeMenu& m_menu;
    std::function<void(CMSOfficeMenu&)> m_update;
    std::vector<Level> m_levels;
    bool m_open = false;
    UINT m_chosen = 0;
    wxGUIEventLoop* m_loop = nullptr;
};

// One level of the chain.
class COfficeMenuPopup : public wxPopupWindow {
public:
    COfficeMenuPopup(wxWindow* parent, CMSOfficeMenu& menu, COfficeMenuTracker& tracker);

    int HitTest(const wxPoint& client) const;
    wxRect GetRowRect(int row) const;
    void SetSelection(int row);
    int GetSelection() const { return m_selection; }
    void Invalidate();

private:
    void Paint();
    UINT StateOf(int row) const;

    CMSOfficeMenu& m_menu;
    COfficeMenuTracker& m_tracker;
    std::vector<int> m_tops; // row tops, one more than the rows
    int m_width = 0;
    int m_selection = -1;
};

// Shows the entries of a plain menu as the program's context menu at a screen point (sub-menus become plain
// entries with command -1, command 1 a section title). The owner's update handlers fill the entries; the chosen
// command reaches the owner as wxEVT_MENU. When the menu goes, `destroyMessage` (not 0) is posted to the owner
// if it still exists.
void TrackOfficePopupMenu(const CMSOfficeMenu* source, int x, int y, wxWindow* owner, UINT destroyMessage);

// Runs the update handlers of the owner's frame on every command entry of the menu (entries without a handler
// keep their state).
void UpdateMenuFromHandlers(wxWindow* owner, CMSOfficeMenu& menu);
