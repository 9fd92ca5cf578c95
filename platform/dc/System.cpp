/*
 * Answers colour and metric queries from fixed built-in values unless an installed provider
 * supplies its own. Each query asks its hook first and falls back to the built-in value when no
 * provider is set or the provider declines. A declining colour provider returns CLR_INVALID, a
 * declining metrics provider any negative number. The two hooks are independent, so one can be
 * installed without the other.
 */
#include "platform/dc/System.h"

#include "platform/dc/GdiRecords.h"

#include <array>

namespace {

constexpr COLORREF Grey(int v) {
    return RGB(v, v, v);
}

// Indexed directly by the COLOR_ constants, so the order must follow their values. The filler at
// 25, an index without a constant, keeps HOTLIGHT at 26 and the entries after it in place.
constexpr std::array<COLORREF, 31> kColors = {
    Grey(200),          // SCROLLBAR
    RGB(0, 0, 0),       // BACKGROUND
    RGB(153, 180, 209), // ACTIVECAPTION
    RGB(191, 205, 219), // INACTIVECAPTION
    Grey(240),          // MENU
    Grey(255),          // WINDOW
    Grey(100),          // WINDOWFRAME
    Grey(0),            // MENUTEXT
    Grey(0),            // WINDOWTEXT
    Grey(0),            // CAPTIONTEXT
    Grey(180),          // ACTIVEBORDER
    RGB(244, 247, 252), // INACTIVEBORDER
    Grey(171),          // APPWORKSPACE
    RGB(0, 120, 215),   // HIGHLIGHT
    Grey(255),          // HIGHLIGHTTEXT
    Grey(240),          // BTNFACE
    Grey(160),          // BTNSHADOW
    Grey(109),          // GRAYTEXT
    Grey(0),            // BTNTEXT
    Grey(0),            // INACTIVECAPTIONTEXT
    Grey(255),          // BTNHIGHLIGHT
    Grey(105),          // 3DDKSHADOW
    Grey(227),          // 3DLIGHT
    Grey(0),            // INFOTEXT
    RGB(255, 255, 225), // INFOBK
    Grey(0),            // 25, unused
    RGB(0, 102, 204),   // HOTLIGHT
    RGB(185, 209, 234), // GRADIENTACTIVECAPTION
    RGB(215, 228, 242), // GRADIENTINACTIVECAPTION
    RGB(0, 120, 215),   // MENUHILIGHT
    Grey(240),          // MENUBAR
};

// The hook is a function-local static, built on first call, so installing or querying works even
// during another file's static initialisation.
platform::Hook<platform::MetricsProvider>& Provider() {
    static platform::Hook<platform::MetricsProvider> provider;
    return provider;
}

platform::Hook<platform::ColorProvider>& ColorProviderHook() {
    static platform::Hook<platform::ColorProvider> provider;
    return provider;
}

} // namespace

COLORREF GetSysColor(int index) {
    // Checked before the hook, so a provider only sees indices 0 to 30. The 0 returned otherwise
    // is also black, so a caller cannot tell a bad index from a black entry.
    if (index < 0 || index >= static_cast<int>(kColors.size()))
        return 0;
    if (auto provider = ColorProviderHook().Get()) {
        const COLORREF c = provider(index);
        if (c != CLR_INVALID)
            return c;
    }
    return kColors[static_cast<size_t>(index)];
}

namespace platform {

// Never consults the hook, so a provider may call it for a fallback without recursing. Aliases
// such as SM_CXFIXEDFRAME share the value of the constant they equal and need no case of their
// own.
int DefaultSystemMetric(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return 1920;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return 1080;
    case SM_CYFULLSCREEN:
        return 1017;
    case SM_CXMAXIMIZED:
        return 1936;
    case SM_CYMAXIMIZED:
        return 1056;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CYCAPTION:
        return 23;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_CYSMCAPTION:
        return 22;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK:
        return 13;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 36;
    case SM_CXMIN:
        return 136;
    case SM_CYMIN:
        return 39;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CMONITORS:
        return 1;
    default:
        return 0;
    }
}

ScopedHook<MetricsProvider> InstallSystemMetricsProvider(MetricsProvider provider) {
    return {Provider(), provider};
}

ScopedHook<ColorProvider> InstallSysColorProvider(ColorProvider provider) {
    return {ColorProviderHook(), provider};
}

} // namespace platform

int GetSystemMetrics(int index) {
    if (auto provider = Provider().Get()) {
        // Unlike the colour query, the index arrives here unchecked, so a provider must cope with
        // any int. Zero counts as an answer: for SM_CXSCREEN a provider's 0 is returned as is,
        // while -1 leads to 1920.
        const int v = provider(index);
        if (v >= 0)
            return v;
    }
    return platform::DefaultSystemMetric(index);
}
