#pragma once
// Between the programs' font descriptions and wx fonts. Heights are pixels at 96 per inch (negative: the
// character height, as font dialogs give it; positive: the cell height, taken the same way).

#include "platform/WinTypes.h"

#include <wx/font.h>

namespace platform {
wxFont LogFontToWxFont(const LOGFONT& font);
// Face, height (negative), weight, italic, underline and strike-out; the other fields 0 but the Cyrillic
// character set.
LOGFONT WxFontToLogFont(const wxFont& font);
} // namespace platform
