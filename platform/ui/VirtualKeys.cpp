/*
 * Translates keys between wx key codes and Windows virtual-key codes, and modifiers from wx bits
 * to hot-key control flags and on to global hot-key flags. Both key lookups compute letters,
 * digits and function keys, then scan one shared table, so a pair added there works in both
 * directions. Nothing is kept between calls.
 */
#include "platform/ui/VirtualKeys.h"

#include <wx/defs.h>

namespace {
struct KeyPair {
    int wx;
    UINT vk;
};
// Each code appears once per column, since the first match wins. Punctuation needs entries because
// its character codes mean other keys: '.' is 0x2E, which as a virtual key is Delete.
constexpr KeyPair kKeys[] = {
    {WXK_BACK, 0x08},
    {WXK_TAB, 0x09},
    {WXK_RETURN, 0x0D},
    {WXK_PAUSE, 0x13},
    {WXK_CAPITAL, 0x14},
    {WXK_ESCAPE, 0x1B},
    {WXK_SPACE, 0x20},
    {WXK_PAGEUP, 0x21},
    {WXK_PAGEDOWN, 0x22},
    {WXK_END, 0x23},
    {WXK_HOME, 0x24},
    {WXK_LEFT, 0x25},
    {WXK_UP, 0x26},
    {WXK_RIGHT, 0x27},
    {WXK_DOWN, 0x28},
    {WXK_PRINT, 0x2A},
    {WXK_INSERT, 0x2D},
    {WXK_DELETE, 0x2E},
    {WXK_HELP, 0x2F},
    {WXK_NUMPAD0, 0x60},
    {WXK_NUMPAD1, 0x61},
    {WXK_NUMPAD2, 0x62},
    {WXK_NUMPAD3, 0x63},
    {WXK_NUMPAD4, 0x64},
    {WXK_NUMPAD5, 0x65},
    {WXK_NUMPAD6, 0x66},
    {WXK_NUMPAD7, 0x67},
    {WXK_NUMPAD8, 0x68},
    {WXK_NUMPAD9, 0x69},
    {WXK_NUMPAD_MULTIPLY, 0x6A},
    {WXK_NUMPAD_ADD, 0x6B},
    {WXK_NUMPAD_SUBTRACT, 0x6D},
    {WXK_NUMPAD_DECIMAL, 0x6E},
    {WXK_NUMPAD_DIVIDE, 0x6F},
    {WXK_NUMLOCK, 0x90},
    {WXK_SCROLL, 0x91},
    {WXK_SHIFT, 0x10},
    {WXK_CONTROL, 0x11},
    {WXK_ALT, 0x12},
    {';', 0xBA},
    {'=', 0xBB},
    {',', 0xBC},
    {'-', 0xBD},
    {'.', 0xBE},
    {'/', 0xBF},
    {'`', 0xC0},
    {'[', 0xDB},
    {'\\', 0xDC},
    {']', 0xDD},
    {'\'', 0xDE},
};
} // namespace

namespace platform {

UINT WxKeyToVirtualKey(int wxKeyCode) {
    // Capitalised first: 'a' is 0x61, which as a virtual key would be numpad 1.
    if (wxKeyCode >= 'a' && wxKeyCode <= 'z')
        return static_cast<UINT>(wxKeyCode - 'a' + 'A');
    if ((wxKeyCode >= 'A' && wxKeyCode <= 'Z') || (wxKeyCode >= '0' && wxKeyCode <= '9'))
        return static_cast<UINT>(wxKeyCode);
    // F1 to F24 are consecutive on both sides, so F5 gives 0x70 + 4 = 0x74.
    if (wxKeyCode >= WXK_F1 && wxKeyCode <= WXK_F24)
        return static_cast<UINT>(0x70 + (wxKeyCode - WXK_F1));
    for (const KeyPair& k : kKeys)
        if (k.wx == wxKeyCode)
            return k.vk;
    return 0;
}

int VirtualKeyToWxKey(UINT virtualKey) {
    // Letters come back as capitals, so 'a' does not survive a round trip.
    if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
        return static_cast<int>(virtualKey);
    if (virtualKey >= 0x70 && virtualKey <= 0x87)
        return WXK_F1 + static_cast<int>(virtualKey - 0x70);
    for (const KeyPair& k : kKeys)
        if (k.vk == virtualKey)
            return k.wx;
    return 0;
}

// Other modifier bits are dropped; HOTKEYF_EXT is never set here.
BYTE HotKeyFlagsFromWxModifiers(int wxModifiers) {
    BYTE flags = 0;
    if ((wxModifiers & wxMOD_SHIFT) != 0)
        flags |= HOTKEYF_SHIFT;
    if ((wxModifiers & wxMOD_CONTROL) != 0)
        flags |= HOTKEYF_CONTROL;
    if ((wxModifiers & wxMOD_ALT) != 0)
        flags |= HOTKEYF_ALT;
    return flags;
}

UINT HotKeyFlagsToModifiers(BYTE hotKeyFlags) {
    UINT modifiers = 0;
    // Mapped bit by bit, as the layouts differ: Shift+Control, 0x03, becomes 0x06.
    if ((hotKeyFlags & HOTKEYF_SHIFT) != 0)
        modifiers |= MOD_SHIFT;
    if ((hotKeyFlags & HOTKEYF_CONTROL) != 0)
        modifiers |= MOD_CONTROL;
    if ((hotKeyFlags & HOTKEYF_ALT) != 0)
        modifiers |= MOD_ALT;
    if ((hotKeyFlags & HOTKEYF_EXT) != 0)
        modifiers |= MOD_WIN;
    return modifiers;
}

} // namespace platform
