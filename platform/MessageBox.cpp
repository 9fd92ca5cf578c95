/*
 * Routes boxes and beeps to one installed handler, looked up afresh on each call. With none, a box
 * goes to stderr as UTF-8 and its answer comes from the button bits of the flags alone, so nothing
 * waits for a user.
 */
#include "platform/MessageBox.h"

#include "platform/CodePage.h"

#include <cstdio>

namespace platform {
namespace {

Hook<IMessageBoxHandler*>& HandlerHook() {
    static Hook<IMessageBoxHandler*> handler;
    return handler;
}

} // namespace

IMessageBoxHandler* GetMessageBoxHandler() {
    return HandlerHook().Get();
}

ScopedHook<IMessageBoxHandler*> InstallMessageBoxHandler(IMessageBoxHandler* handler) {
    return {HandlerHook(), handler};
}

int ClosedMessageBoxResult(UINT flags) {
    // The mask drops the icon and default-button bits: MB_YESNO with MB_ICONQUESTION is 0x24,
    // masks to 0x4 and gives IDNO, as that box has no cancel button.
    switch (flags & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

bool IsMessageBoxButton(UINT flags, int result) {
    switch (flags & MB_TYPEMASK) {
    case MB_OK:
        return result == IDOK;
    case MB_OKCANCEL:
        return result == IDOK || result == IDCANCEL;
    case MB_YESNO:
        return result == IDYES || result == IDNO;
    case MB_YESNOCANCEL:
        return result == IDYES || result == IDNO || result == IDCANCEL;
    // Unlisted button sets accept no result, not even the IDCANCEL that ClosedMessageBoxResult
    // gives for them.
    default:
        return false;
    }
}

} // namespace platform

int MessageBox(wxWindow* owner, const CString& text, const CString& caption, UINT flags) {
    if (platform::IMessageBoxHandler* handler = platform::GetMessageBoxHandler())
        return handler->Show(owner, text, caption, flags);
    std::fprintf(stderr, "%s: %s\n", platform::Cp1251ToUtf8(caption).c_str(), platform::Cp1251ToUtf8(text).c_str());
    return platform::ClosedMessageBoxResult(flags);
}

BOOL MessageBeep(UINT type) {
    if (platform::IMessageBoxHandler* handler = platform::GetMessageBoxHandler())
        handler->Beep(type);
    return TRUE;
}
