#pragma once
// Partly transparent windows, where the display can show them (top-level windows under a compositor).

#include "platform/WinTypes.h"

class wxWindow;

constexpr DWORD LWA_COLORKEY = 0x1;
constexpr DWORD LWA_ALPHA = 0x2;

// A colour key is not supported and answers false; alpha answers whether the window took it.
bool SetLayeredAttributes(wxWindow* window, COLORREF colorKey, BYTE alpha, DWORD flags);
bool SetWindowAlpha(wxWindow* window, BYTE alpha);
