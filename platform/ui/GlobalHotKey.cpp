/*
 * Turns key presses anywhere on an X11 desktop into WM_HOTKEY messages for a chosen window.
 * Registering translates the virtual key to a keycode, grabs it on the root window and lists the
 * object in g_keys; one GDK filter then compares each key press with that list and posts the
 * message for the first match. The list, the filter flag and the error flag are shared without a
 * lock, so all calls belong on the GUI thread.
 */
#include "platform/ui/GlobalHotKey.h"

#include "platform/ui/Messages.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Holds plain pointers to the objects with a live grab; Unregister, which the destructor also
// runs, takes them out before they can dangle.
std::vector<GlobalHotKey*> g_keys;
bool g_filterInstalled = false;
bool g_grabFailed = false;

// Xlib's default error handler ends the process, so a refused grab has to be caught here and
// turned into a flag.
int TrapError(Display*, XErrorEvent*) {
    g_grabFailed = true;
    return 0;
}

// The lock keys must not stop a hot key: it is grabbed with each combination of them.
const unsigned kLockMasks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

Display* X11Display() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return nullptr;
    return GDK_DISPLAY_XDISPLAY(display);
}

// Letters, digits and function keys are mapped by offset, the rest by table: 0x74 gives XK_F1 + 4,
// which is XK_F5. NoSymbol makes Register fail.
KeySym VirtualKeyToKeySym(UINT vk) {
    if (vk >= 'A' && vk <= 'Z')
        return XK_a + (vk - 'A');
    if (vk >= '0' && vk <= '9')
        return XK_0 + (vk - '0');
    if (vk >= 0x70 && vk <= 0x87)
        return XK_F1 + (vk - 0x70);
    struct Pair {
        UINT vk;
        KeySym sym;
    };
    static constexpr Pair kSyms[] = {
        {0x08, XK_BackSpace}, {0x09, XK_Tab},         {0x0D, XK_Return}, {0x13, XK_Pause},       {0x1B, XK_Escape},
        {0x20, XK_space},     {0x21, XK_Prior},       {0x22, XK_Next},   {0x23, XK_End},         {0x24, XK_Home},
        {0x25, XK_Left},      {0x26, XK_Up},          {0x27, XK_Right},  {0x28, XK_Down},        {0x2D, XK_Insert},
        {0x2E, XK_Delete},    {0x60, XK_KP_0},        {0x61, XK_KP_1},   {0x62, XK_KP_2},        {0x63, XK_KP_3},
        {0x64, XK_KP_4},      {0x65, XK_KP_5},        {0x66, XK_KP_6},   {0x67, XK_KP_7},        {0x68, XK_KP_8},
        {0x69, XK_KP_9},      {0x6A, XK_KP_Multiply}, {0x6B, XK_KP_Add}, {0x6D, XK_KP_Subtract}, {0x6F, XK_KP_Divide},
    };
    for (const Pair& p : kSyms)
        if (p.vk == vk)
            return p.sym;
    return NoSymbol;
}

GdkFilterReturn FilterKeys(GdkXEvent* native, GdkEvent*, gpointer) {
    const XEvent* event = static_cast<const XEvent*>(native);
    if (event->type != KeyPress)
        return GDK_FILTER_CONTINUE;
    for (const GlobalHotKey* key : g_keys)
        if (key->Matches(event->xkey.keycode, event->xkey.state)) {
            key->Deliver();
            return GDK_FILTER_REMOVE;
        }
    return GDK_FILTER_CONTINUE;
}

// Grabs or releases the key with every lock combination; false when the server refused a grab.
bool Grab(Display* display, unsigned keycode, unsigned mask, bool grab) {
    const Window root = DefaultRootWindow(display);
    // Errors of earlier requests are brought in first, so they reach the previous handler and are
    // not taken for a failed grab.
    XSync(display, False);
    g_grabFailed = false;
    XErrorHandler old = XSetErrorHandler(TrapError);
    for (unsigned lock : kLockMasks) {
        if (grab)
            XGrabKey(display, int(keycode), mask | lock, root, False, GrabModeAsync, GrabModeAsync);
        else
            XUngrabKey(display, int(keycode), mask | lock, root);
    }
    // XGrabKey returns no result; a refusal arrives as a later error event, so the handler must
    // stay until this round trip is done.
    XSync(display, False);
    XSetErrorHandler(old);
    return !g_grabFailed;
}

} // namespace

GlobalHotKey::~GlobalHotKey() {
    Unregister();
}

bool GlobalHotKey::Register(wxWindow* target, int id, UINT modifiers, UINT virtualKey) {
    // The old key is given up first, so a failed call leaves the object with no hot key at all.
    Unregister();
    Display* display = X11Display();
    if (display == nullptr || target == nullptr)
        return false;
    const KeySym sym = VirtualKeyToKeySym(virtualKey);
    const KeyCode keycode = sym == NoSymbol ? 0 : XKeysymToKeycode(display, sym);
    if (keycode == 0)
        return false;
    unsigned mask = 0;
    if ((modifiers & MOD_SHIFT) != 0)
        mask |= ShiftMask;
    if ((modifiers & MOD_CONTROL) != 0)
        mask |= ControlMask;
    if ((modifiers & MOD_ALT) != 0)
        mask |= Mod1Mask;
    if ((modifiers & MOD_WIN) != 0)
        mask |= Mod4Mask;
    // Taken in this program already: the server would not tell, so the list does.
    for (const GlobalHotKey* key : g_keys)
        if (key->Matches(keycode, mask))
            return false;
    if (!Grab(display, keycode, mask, true)) {
        // Some lock combinations may have been granted before one was refused; those are released
        // again.
        Grab(display, keycode, mask, false);
        return false;
    }
    if (!g_filterInstalled) {
        gdk_window_add_filter(nullptr, FilterKeys, nullptr);
        g_filterInstalled = true;
    }
    m_target = target;
    m_id = id;
    m_modifiers = modifiers;
    m_virtualKey = virtualKey;
    m_keycode = keycode;
    m_mask = mask;
    g_keys.push_back(this);
    return true;
}

void GlobalHotKey::Unregister() {
    // A zero keycode marks an unregistered object, which makes repeated calls harmless.
    if (m_keycode == 0)
        return;
    if (Display* display = X11Display())
        Grab(display, m_keycode, m_mask, false);
    g_keys.erase(std::remove(g_keys.begin(), g_keys.end(), this), g_keys.end());
    m_keycode = 0;
    m_target = nullptr;
}

bool GlobalHotKey::Matches(unsigned keycode, unsigned state) const {
    // Lock bits are dropped before comparing: Ctrl with Mod2Mask set still equals a stored
    // ControlMask, while an extra Shift does not.
    return keycode == m_keycode && (state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask)) == m_mask;
}

void GlobalHotKey::Deliver() const {
    if (m_target)
        PostMessage(m_target.get(), WM_HOTKEY, static_cast<WPARAM>(m_id),
                    MAKELPARAM(static_cast<WORD>(m_modifiers), static_cast<WORD>(m_virtualKey)));
}

} // namespace platform
