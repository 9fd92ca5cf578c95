#pragma once
// Embossed text centred in a window's client width.

#include "foundation/TextMeasuring.h"

class wxWindow;

// As the DC form, with x = -1 centring the text in the window's client area (a null window counts as 0 wide).
void DrawEmbossedText(CDC* dc, const CString& text, const LOGFONT& font, wxWindow* window, COLORREF textColor,
                      COLORREF shadowColor, int y, int x = -1, CRect* outRect = nullptr);
