/*
 * Reads the client width from a wxWindow, 0 for a null one, and leaves the drawing to the overload
 * that takes a width.
 */
#include "foundation/ui/EmbossedText.h"

#include <wx/window.h>

void DrawEmbossedText(CDC* dc, const CString& text, const LOGFONT& font, wxWindow* window, COLORREF textColor,
                      COLORREF shadowColor, int y, int x, CRect* outRect) {
    const int clientWidth = window != nullptr ? window->GetClientSize().GetWidth() : 0;
    DrawEmbossedText(dc, text, font, clientWidth, textColor, shadowColor, y, x, outRect);
}
