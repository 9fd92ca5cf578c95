#pragma once
// A key combination taken for the whole desktop: while it is registered, pressing it anywhere reaches one
// window as WM_HOTKEY (wParam the hot key's id, lParam the modifiers and the virtual-key code). Works on
// X11 (XWayland included); elsewhere registering fails, as a refused RegisterHotKey does.

#include "platform/ui/VirtualKeys.h"

#include <wx/weakref.h>
#include <wx/window.h>

constexpr UINT WM_HOTKEY = 0x0312;

namespace platform {

class GlobalHotKey {
public:
    GlobalHotKey() = default;
    ~GlobalHotKey();
    GlobalHotKey(const GlobalHotKey&) = delete;
    GlobalHotKey& operator=(const GlobalHotKey&) = delete;

    // modifiers: MOD_ALT, MOD_CONTROL, MOD_SHIFT, MOD_WIN (Mod4). False off X11, for a key the keyboard has not, or when
    // another program holds the combination. A registered key is released first.
    bool Register(wxWindow* target, int id, UINT modifiers, UINT virtualKey);
    void Unregister();

    // For the event filter.
    bool Matches(unsigned keycode, unsigned state) const;
    void Deliver() const;

private:
    wxWeakRef<wxWindow> m_target;
    int m_id = 0;
    UINT m_modifiers = 0;
    UINT m_virtualKey = 0;
    unsigned m_keycode = 0;
    unsigned m_mask = 0;
};

} // namespace platform
