#pragma once
// CDialog over wxDialog. Modal: construct (usually on the stack), DoModal. Modeless: construct with new,
// Create, and end with DestroyWindow, which deletes the object once wx is done with it. The window is built
// by DoModal or Create: the caption from the dialog table, CreateControls (the layout), then OnInitDialog
// once, before the window shows. Enter presses the default button, Esc is Cancel, Tab follows the order the
// controls were created in.

#include "platform/MessageBox.h"
#include "platform/ui/DlgHost.h"

#include <functional>
#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/weakref.h>

namespace platform {
// The window manager's title bar shows the whole caption beside the window's icon and its buttons: a dialog
// narrower than that grows (our dialogs do as they are built; a plain wxDialog calls it once laid out).
void WidenForCaption(wxDialog& dialog);
// A shown window that grew is moved back inside its display's work area, as far as its size allows, and below its
// main window's menu and tool bars where it fits: the place it had was for the smaller window.
void KeepOnScreen(wxTopLevelWindow& window);
} // namespace platform

class CDialog : public wxDialog, public platform::CDlgHost {
public:
    explicit CDialog(UINT nIDTemplate = 0, wxWindow* pParentWnd = nullptr);
    ~CDialog() override;

    // IDOK, IDCANCEL or the value given to EndDialog; -1 when the window could not be built. Every run starts
    // from fresh controls and OnInitDialog, as a new window does.
    virtual int DoModal();
    // Builds and shows the window modeless; FALSE when it could not be built.
    virtual BOOL Create(UINT nIDTemplate, wxWindow* pParentWnd = nullptr);
    // At the first showing the window takes its place (Place), and again once the window manager has told the
    // frame it puts round the window, before the window is mapped where it can.
    bool Show(bool show = true) override;
    // How the window finds its place from its size (a place beside the control pane): false while it cannot yet
    // (the window it stands beside is not laid out), and a modeless window then comes up at the next size `follow`
    // takes or once the rule can place it. The rule runs again whenever `follow` changes its size, unless the user
    // has moved the window from its place. A place the program gives the window afterwards (Move) replaces the rule.
    void SetPlacement(std::function<bool()> place, wxWindow* follow = nullptr);
    // Places the window by its rule; without one, where the program last put it, or centred on its owner when the
    // program gave it no place. Then it is kept inside its display's work area, and but for a place the program
    // gave, below its main window's menu and tool bars where it fits. False when the rule could not place it yet.
    bool Place();
    // Whether the window stands at a place the program gave it (its own, beside what it serves), not by a rule.
    bool HasOwnPlace() const { return m_placed && !m_place; }
    // Modeless: destroys the window and deletes the object; modal: ends it with IDCANCEL.
    virtual BOOL DestroyWindow();
    // Modal: DoModal answers `result`. Modeless: the window hides, as the platform's modeless dialogs do.
    void EndDialog(int nResult);

    // The resource icon by id, or a wx icon.
    using platform::CDlgHost::SetIcon;
    using wxDialog::SetIcon;

    void SetDefID(UINT id) { m_defaultId = id; }
    virtual UINT GetDefID() const { return m_defaultId; }

    // Called once when this modeless window goes, unless its owner is going itself (then the owner takes the
    // window with it and is told nothing).
    void SetClosedNotice(std::function<void()> notice) { m_closedNotice = std::move(notice); }
    bool IsModeless() const { return m_modeless; }

    // The id the window is known by while it runs modally: its template's; a sheet, which has none, answers
    // another.
    virtual UINT GetModalTemplateId() const { return GetTemplateId(); }

protected:
    // Moves or sizes the window to keep it whole without making that its place: the rule it was given still
    // places it (a window kept on the display before the pane it stands beside is laid out still goes there).
    void KeepWhole(const wxRect& rect);
    // The window's style when it is made; popups without a frame answer their own.
    virtual long GetDialogStyle() const { return wxDEFAULT_DIALOG_STYLE; }
    // Creates the controls and their layout (see DialogLayout.h); the window exists, OnInitDialog follows.
    virtual void CreateControls() {}
    // Default: UpdateData(FALSE).
    virtual BOOL OnInitDialog();
    // Default: UpdateData(TRUE), then EndDialog(IDOK) only when it succeeded.
    virtual void OnOK();
    // Default: EndDialog(IDCANCEL).
    virtual void OnCancel();
    // IDOK and IDCANCEL clicks go to OnOK and OnCancel.
    BOOL OnCommand(UINT id, UINT code) override;

    // Builds the window (caption, controls, OnInitDialog) once.
    bool BuildWindow(wxWindow* parent);
    // Makes the controls afresh, as a new window would have them, and runs OnInitDialog again.
    void RebuildControls();
    // Notes where the program placed the window (see Place).
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void OnCharHook(wxKeyEvent& event);
    void OnFrameSize(wxSizeEvent& event);
    void OnFollowedSize(wxSizeEvent& event);
    void WaitForPlace();
    void ShowPlaced();
    void MoveUnmappedToPlace();
    void OnClose(wxCloseEvent& event);
    void WindowGoes();
    bool OwnerGoing() const;

    wxWindow* m_parent;
    wxWeakRef<wxWindow> m_owner;
    bool m_hasOwner = false;
    bool m_built = false;
    bool m_placed = false;
    bool m_placing = false;
    wxPoint m_programPlace;
    bool m_everShown = false;
    bool m_mapped = false;
    bool m_frameUntold = false;
    wxSize m_sizeUntold;
    bool m_showWhenPlaced = false;
    wxTimer m_placeRetry;
    int m_placeTries = 0;
    wxPoint m_lastPlace;
    std::function<bool()> m_place;
    wxWeakRef<wxWindow> m_follow;
    bool m_modeless = false;
    bool m_gone = false;
    bool m_ended = false;
    int m_result = IDCANCEL;
    UINT m_defaultId = IDOK;
    std::function<void()> m_closedNotice;
};
