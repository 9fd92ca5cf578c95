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
// The font wxFont(info) makes for a size in pixels (the largest whole point size whose character height fits):
// wx finds it by halving and doubling from the default size, measuring each; this starts from a guess and
// keeps each face's measured heights for the run of the program, so a font costs a measurement or two, each a
// load of the font at that size (its extents), not a layout of text.
wxFont PixelSizedFont(const wxFontInfo& info);
} // namespace platform
