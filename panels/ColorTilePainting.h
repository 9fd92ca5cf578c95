#pragma once
// How the palette list box paints one colour tile, as a function of a CDC, the tile's rectangle and its state.

#include "platform/WinTypes.h"

#include <vector>

class CDC;
class CFont;
class CImageList;
class CPaletteColor;
class CColorListBoxParam;

inline constexpr COLORREF kTileBoxBackground = 0x00D2D0D4;
inline constexpr COLORREF kTileLightEdge = 0x00D8D8D8;
inline constexpr COLORREF kTileDarkEdge = 0x00202020;

// The tile width the list box uses: the stored one, cut to a client wider than 16 pixels.
int GetTileWidth(int storedWidth, int clientWidth);

// Where each text of a tile goes: right-aligned from right - 5, leftwards, a gap as wide as the text is high.
struct CTileText {
    CString text;
    CRect rect;
};
std::vector<CTileText> LayoutTileTexts(CDC* dc, const CRect& tile, const CPaletteColor& row,
                                       const std::vector<int32_t>& columns);

// Paints the tile; the swatch image `swatch` of `swatches` (when given and the tile shows icons) goes at left + 1
// over the colour, and the texts keep clear of `swatchWidth` pixels there (0 for none). Answers true for a
// selected tile, whose owner is then told its selection was painted.
bool DrawColorTile(CDC* dc, const CRect& tile, const CPaletteColor& row, const CColorListBoxParam& params,
                   bool selected, int swatchWidth, CFont* normalFont, CFont* markedFont, CImageList* swatches = nullptr,
                   int swatch = -1);
