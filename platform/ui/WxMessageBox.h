#pragma once
// The message box the GUI programs install: a small wx dialog with the flags' icon and buttons.

#include "platform/MessageBox.h"

#include <wx/dialog.h>

namespace platform {

class CMessageDialog : public wxDialog {
public:
    CMessageDialog(wxWindow* owner, const CString& text, const CString& caption, UINT flags);
    // IDOK, IDCANCEL, IDYES or IDNO; closing the dialog any other way gives ClosedMessageBoxResult.
    int Run();

private:
    void AddButtons(wxSizer* sizer);
    void OnButton(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    UINT m_flags;
};

class CWxMessageBox : public IMessageBoxHandler {
public:
    int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override;
    void Beep(UINT type) override;
};

// Installs the wx message box while the guard lives.
ScopedHook<IMessageBoxHandler*> InstallWxMessageBox();

} // namespace platform
