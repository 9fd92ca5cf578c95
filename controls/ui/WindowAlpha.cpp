/*
 * Applies an alpha only after checking for null and toolkit support.
 */
#include "controls/ui/WindowAlpha.h"

#include <wx/window.h>

bool SetWindowAlpha(wxWindow* window, BYTE alpha) {
    return window != nullptr && window->CanSetTransparent() && window->SetTransparent(alpha);
}
