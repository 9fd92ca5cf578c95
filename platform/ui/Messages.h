#pragma once
// Window messages between the programs' windows: names registered once per process, handlers by message
// id on wx windows, Send (synchronous, returns the handler's result) and Post (queued, delivered later).
// WM_COMMAND reaches the window as a wxEVT_MENU event with the command's wx id (platform/ui/CommandIds.h). A window that has been
// destroyed, or is being destroyed, receives nothing.

#include "platform/WinTypes.h"

#include <functional>
#include <utility>

class wxWindow;

constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_USER = 0x0400;

// The message id of a name, the same for every call with that name in this process (names compare
// without regard to case, blanks count); ids start at 0xC000. 0 for an empty name.
UINT RegisterWindowMessage(const CString& name);

// The handler's result; 0 when the window has no handler for the message.
LRESULT SendMessage(wxWindow* window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues the message; it is sent when the program's event loop next runs. FALSE without a window.
BOOL PostMessage(wxWindow* window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

namespace platform {

using MessageHandler = std::function<LRESULT(WPARAM wParam, LPARAM lParam)>;

// Sets (or with an empty handler removes) the window's handler of one message; the handler goes with the
// window when it is destroyed.
void SetMessageHandler(wxWindow* window, UINT message, MessageHandler handler);

// A registered message named at compile time. The programs' names are constants of this type in one catalogue
// (foundation/ui/RegisteredMessages.h), so a message is named by its constant and a misspelt one does not compile.
class RegisteredMessage {
public:
    explicit consteval RegisteredMessage(const char* name) : m_name(name) {}

    const char* Name() const { return m_name; }
    // The message's id in this process, registered on first use.
    UINT Id() const { return RegisterWindowMessage(m_name); }

    LRESULT Send(wxWindow* window, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessage(window, Id(), wParam, lParam);
    }
    BOOL Post(wxWindow* window, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return PostMessage(window, Id(), wParam, lParam);
    }
    void SetHandler(wxWindow* window, MessageHandler handler) const {
        SetMessageHandler(window, Id(), std::move(handler));
    }

private:
    const char* m_name;
};

} // namespace platform
