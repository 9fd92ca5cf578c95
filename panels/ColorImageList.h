#pragma once
// Small colour swatches for the colour lists, cached by colour value: a plain tile of the colour, or a bead
// of the colour drawn by the design view's bead painter, with the colour's symbol centred on it.

#include "platform/dc/GdiObjects.h"
#include "platform/dc/Icon.h"

#include <map>

class CDC;
class CPaletteColor;
class CPattern;
class CSymbolSet;

class CColorImageList : public CImageList {
public:
    inline static constexpr COLORREF kMaskColor = 0x010101;

    CColorImageList(int width, int height);

    void SetBackColor(COLORREF color) { m_backColor = color; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // The cached image of a colour; -1 when none.
    int FindImage(COLORREF key) const;
    // Whether the colour has its entry, a failed drawing's -1 too.
    bool IsCached(COLORREF key) const { return m_imageOf.count(key) != 0; }
    // A plain tile of the colour on a miss; -1 for the colour -1 (cached either way).
    int GetColorImageIndex(COLORREF color);
    // The entry's swatch on a miss, on the list's background (a failed drawing is cached as -1 too).
    int GetPaletteColorImageIndex(const CPaletteColor& entry, const CSymbolSet& symbols, int symbol, bool plain,
                                  const CPattern* design, CDC* dc);
    // The tile view's form: on a white background, cached only when drawn.
    int GetImageIndex(COLORREF color, const CSymbolSet& symbols, int symbol, bool plain, const CPaletteColor* entry,
                      const CPattern* design);
    void RemoveAll();

private:
    int m_width;
    int m_height;
    COLORREF m_backColor = RGB(255, 255, 255);
    std::map<COLORREF, int> m_imageOf;
};

// Draws one swatch of `color` into the bitmap selected in `dc` at (0, 0, width, height): a plain tile, or a
// bead of the entry's shape on `back`, with the symbol centred. Never adds a part to the design: without
// parts the bead is painted with a default part. False when nothing could be drawn (colour -1, no font).
bool DrawSwatch(CDC* dc, int width, int height, COLORREF color, const CSymbolSet& symbols, int symbol, bool plain,
                const CPaletteColor* entry, const CPattern* design, COLORREF back);
