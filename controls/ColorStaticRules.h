#pragma once
// The rules of the coloured statics and links without their windows.

#include "platform/WinTypes.h"

constexpr COLORREF kLinkColor = 0xC00000;
constexpr UINT kLinkCursorId = 610;

// The static's own font: Cyrillic, the face and height, weight 900 when bold, underlined when asked.
LOGFONT MakeColorStaticFont(const CString& faceName, int height, bool bold, bool underline);

// Whether a link may be handed to the shell: only web and mail addresses (the target may come from a file).
bool IsOpenableLink(const CString& link);
