#pragma once
// Message boxes and beeps. The call has the Windows shape; what shows the box is installed by the program:
// the GUI installs the wx dialog (platform/ui/WxMessageBox.h), tests install a recorder that answers from a
// script (platform/testing/MessageBoxRecorder.h). Without a handler the box is written to stderr and answered
// as if closed without a button.

#include "platform/Hook.h"
#include "platform/WinTypes.h"

class wxWindow;

// Buttons.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons.
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
// Default button and modality.
constexpr UINT MB_DEFBUTTON1 = 0x0;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFMASK = 0xF00;
constexpr UINT MB_SYSTEMMODAL = 0x1000; // modal over all the program's windows, kept on top

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace platform {

class IMessageBoxHandler {
public:
    virtual ~IMessageBoxHandler() = default;
    virtual int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) = 0;
    virtual void Beep(UINT type) = 0;
};

// Installs the handler (not owned; null for none) until the guard goes.
ScopedHook<IMessageBoxHandler*> InstallMessageBoxHandler(IMessageBoxHandler* handler);
// The installed handler; null for none.
IMessageBoxHandler* GetMessageBoxHandler();

// The result when the box is closed without pressing a button: IDOK for MB_OK, IDNO for MB_YESNO,
// IDCANCEL otherwise.
int ClosedMessageBoxResult(UINT flags);
// Whether `result` names one of the buttons the flags ask for.
bool IsMessageBoxButton(UINT flags, int result);

} // namespace platform

// Shows a box with the text and caption (cp1251) and the flags' buttons and icon; returns the button
// pressed (IDOK, IDCANCEL, IDYES, IDNO).
int MessageBox(wxWindow* owner, const CString& text, const CString& caption, UINT flags);
BOOL MessageBeep(UINT type);
