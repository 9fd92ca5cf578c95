#pragma once
// A frame with the programs' command handling: command ids from its menus, tool bar, buttons, accelerators and
// WM_COMMAND reach the handlers of its table with the programs' ids, and wx's update pass asks the table's update
// handlers what each menu item, tool button and button shows. The programs' main frames derive from it.

#include "platform/CmdUI.h"

#include <wx/frame.h>

class CFrameWnd : public wxFrame {
public:
    CFrameWnd(wxWindow* parent, const CString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);

    platform::CCommandTable& Commands() { return m_commands; }

    // Runs the command's handler; FALSE when it has none.
    BOOL ExecuteCommand(UINT id) { return m_commands.Execute(id) ? TRUE : FALSE; }
    // Brings the frame's menus, tool bar and buttons up to date now (wx also does it when idle and before a
    // menu opens).
    void UpdateCommandUI() { UpdateWindowUI(wxUPDATE_UI_RECURSE); }

    // Shown maximised, sized to `screen` until the window manager maximises it; `normal` is where the window goes
    // when the user restores it.
    void ShowMaximized(const CRect& screen, const CRect& normal);
    // The rectangle on the screen a program keeps for its next start: the window's own, or while maximised (or
    // iconised) its last normal one, where the restore button takes it, so a maximised start can be restored.
    CRect GetRectToKeep() const;

private:
    void OnCommandEvent(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);
    void NoteNormalRect();

    platform::CCommandTable m_commands;
    // The window's rectangle as it was last neither maximised nor iconised; empty before it was first placed.
    CRect m_normal;
    // Shown maximised at start and not yet restored by the user: the normal rectangle stays the one given.
    bool m_startingMaximized = false;
};
