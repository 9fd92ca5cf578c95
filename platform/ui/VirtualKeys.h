#pragma once
// Windows virtual-key codes and hot-key modifier flags for wx key events, as the settings records and the
// shortcut store keep keys.

#include "platform/WinTypes.h"

// Modifier flags of a hot-key control.
constexpr BYTE HOTKEYF_SHIFT = 0x01;
constexpr BYTE HOTKEYF_CONTROL = 0x02;
constexpr BYTE HOTKEYF_ALT = 0x04;
// Shown as Win: the X server's Mod4.
constexpr BYTE HOTKEYF_EXT = 0x08;
// Modifier flags of a global hot key.
constexpr UINT MOD_ALT = 0x0001;
constexpr UINT MOD_CONTROL = 0x0002;
constexpr UINT MOD_SHIFT = 0x0004;
constexpr UINT MOD_WIN = 0x0008;

constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;

namespace platform {
// The virtual-key code of a wx key code (letters by their capital), 0 when there is none.
UINT WxKeyToVirtualKey(int wxKeyCode);
// The wx key code of a virtual-key code, 0 when there is none.
int VirtualKeyToWxKey(UINT virtualKey);
// HOTKEYF_ flags of wx modifiers (wxMOD_SHIFT, wxMOD_CONTROL, wxMOD_ALT).
BYTE HotKeyFlagsFromWxModifiers(int wxModifiers);
// The flags of a hot-key control as RegisterHotKey takes them (Shift and Alt change places).
UINT HotKeyFlagsToModifiers(BYTE hotKeyFlags);
} // namespace platform
