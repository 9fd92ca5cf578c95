#include "controls/ui/WindowAlpha.h"

#include <wx/window.h>

bool SetLayeredAttributes(wxWindow* window, COLORREF /*colorKey*/, BYTE alpha, DWORD flags) {
    if (window == nullptr || (flags & LWA_COLORKEY) != 0 || (flags & LWA_ALPHA) == 0)
        return false;
    return window->CanSetTransparent() && window->SetTransparent(alpha);
}

bool SetWindowAlpha(wxWindow* window, BYTE alpha) {
    return SetLayeredAttributes(window, 0, alpha, LWA_ALPHA);
}
