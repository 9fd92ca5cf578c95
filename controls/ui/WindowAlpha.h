#pragma once
// Partly transparent windows, where the display can show them (top-level windows under a compositor).

#include "platform/WinTypes.h"

class wxWindow;

// Whether the window took the alpha.
bool SetWindowAlpha(wxWindow* window, BYTE alpha);
