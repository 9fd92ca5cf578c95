/*
 * Gives wx windows message ids and handlers in the manner of window messages. One table maps names
 * to ids, another maps each window to its handlers; SendMessage looks the handler up and calls it
 * at once, while PostMessage queues a SendMessage on the application. WM_COMMAND goes past the
 * table and becomes a menu event. Only the name table is locked, so setting handlers and sending
 * belong on one thread.
 */
#include "platform/ui/Messages.h"

#include "platform/CodePage.h"
#include "platform/ui/CommandIds.h"

#include <map>
#include <mutex>
#include <unordered_map>
#include <wx/app.h>
#include <wx/weakref.h>
#include <wx/window.h>

namespace {

struct NoCase {
    bool operator()(const CString& a, const CString& b) const { return platform::Cp1251CompareNoCase(a, b) < 0; }
};

// Names are registered during static initialisation of many files, so the table is built on first use.
struct NameTable {
    std::mutex lock;
    std::map<CString, UINT, NoCase> ids;
    UINT next = 0xC000;
};
NameTable& Names() {
    static NameTable table;
    return table;
}

using Handlers = std::unordered_map<UINT, platform::MessageHandler>;
// Keyed by address, so OnDestroy must remove the entry, or a later window at that address would
// inherit the handlers.
std::unordered_map<wxWindow*, Handlers>& Windows() {
    static std::unordered_map<wxWindow*, Handlers> windows;
    return windows;
}

// Destroy() of a top-level window only schedules its deletion; from then on it takes no messages.
bool Gone(wxWindow* window) {
    return !window || window->IsBeingDeleted() || (wxTheApp && wxTheApp->IsScheduledForDestruction(window));
}

void OnDestroy(wxWindowDestroyEvent& event) {
    // Erased by the event's window, not the one the handler is bound to: a child's destroy event
    // may travel up to its parent, whose handlers must stay.
    if (event.GetEventObject() == event.GetWindow())
        Windows().erase(event.GetWindow());
    event.Skip();
}

} // namespace

UINT RegisterWindowMessage(const CString& name) {
    if (name.empty())
        return 0;
    NameTable& names = Names();
    std::lock_guard guard(names.lock);
    // Only a new name uses up an id: "A" gets 0xC000, "a" gets 0xC000 again, and "B" then gets
    // 0xC001.
    const auto [it, added] = names.ids.try_emplace(name, names.next);
    if (added)
        ++names.next;
    return it->second;
}

LRESULT SendMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Gone(window))
        return 0;
    if (message == WM_COMMAND) {
        // Only the low word, the command id, is used; the answer is 0 whatever the menu handler
        // did.
        const int id = platform::WxCommandId(LOWORD(static_cast<DWORD>(wParam)));
        if (id == 0)
            return 0;
        wxCommandEvent command(wxEVT_MENU, id);
        command.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(command);
        return 0;
    }
    const auto w = Windows().find(window);
    if (w == Windows().end())
        return 0;
    const auto h = w->second.find(message);
    if (h == w->second.end())
        return 0;
    // A copy: the handler may replace itself or destroy its window.
    const platform::MessageHandler handler = h->second;
    return handler(wParam, lParam);
}

BOOL PostMessage(wxWindow* window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Gone(window) || !wxTheApp)
        return FALSE;
    // The window may go before the queue runs; the weak reference is then empty and the message is
    // dropped.
    wxWeakRef<wxWindow> target(window);
    wxTheApp->CallAfter([target, message, wParam, lParam] {
        if (target)
            SendMessage(target.get(), message, wParam, lParam);
    });
    return TRUE;
}

namespace platform {

void SetMessageHandler(wxWindow* window, UINT message, MessageHandler handler) {
    if (Gone(window))
        return;
    auto& windows = Windows();
    auto w = windows.find(window);
    // The destroy handler is bound once, together with the entry. Removing the last handler leaves
    // an empty entry, so setting one again does not bind twice.
    if (w == windows.end()) {
        if (!handler)
            return;
        w = windows.emplace(window, Handlers()).first;
        window->Bind(wxEVT_DESTROY, &OnDestroy);
    }
    if (handler) {
        w->second[message] = std::move(handler);
    } else {
        w->second.erase(message);
    }
}

} // namespace platform
