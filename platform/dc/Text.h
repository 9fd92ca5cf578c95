#pragma once
// Fonts and text runs: LOGFONTs resolved through fontconfig with the face names mapped onto the installed fonts,
// texts laid out by pango and rasterised once per font, text and transform into a coverage mask.

#include "platform/WinTypes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoFontDescription PangoFontDescription;

namespace platform {

// Which characters a symbol face's one-byte codes stand for: the bytes themselves, Adobe's Symbol encoding or
// Webdings'.
enum class SymbolCodes { none, symbol, webdings };

struct FontFace {
    LOGFONT lf{};
    PangoFontDescription* desc = nullptr;
    std::string family; // what the face resolved to
    double emPixels = 0;
    int ascent = 0;
    int descent = 0;
    int cellHeight = 0;
    int weight = 400;
    bool smooth = false;
    SymbolCodes symbolCodes = SymbolCodes::none; // how charset 2's one-byte codes read
    mutable int averageWidth = -1; // read when first asked for (AverageCharWidth)
    int maxWidth = 0;
};

// A laid-out text: its extent and its ink as 8-bit coverage relative to the text's top-left.
struct TextRun {
    int width = 0;
    int height = 0;
    int maskLeft = 0;
    int maskTop = 0;
    int maskWidth = 0;
    int maskHeight = 0;
    bool smooth = false;
    bool inked = false; // the mask is made (a run only measured has none)
    std::vector<uint8_t> mask;
};

// The face of a font description (cached for the run of the program); null when fonts cannot be used.
const FontFace* ResolveFont(const LOGFONT& lf);
// The face's average character width, from pango's metrics of its language's sample text at the face's size.
int AverageCharWidth(const FontFace* face);
// The run of a text in the face; wide = the bytes are UTF-16 code units, else cp1251 (or symbol codes).
// linear = the transform's 2 x 2 part, null for none. Valid until the next call. Without ink, only its extent
// is sure to be there: a text measured and never drawn costs no rasterising.
const TextRun* GetTextRun(const FontFace* face, std::string_view bytes, bool wide, bool smooth, const double* linear,
                          bool ink = true);

// The font file fontconfig picks for a face name, mapped as our text maps it.
std::string FontFileFor(const char* faceName, bool bold = false, bool italic = false);
// The Type 1 font of the face fontconfig picks, with the metrics file beside it (for writers that embed Type 1
// but not OpenType outlines); false when there is none.
bool Type1FontFilesFor(const char* faceName, bool bold, bool italic, std::string& font, std::string& metrics);

} // namespace platform
