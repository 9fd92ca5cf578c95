#pragma once
// Bead painting shared by every renderer of a design: a bead's sub-cells, each rotated by the bead's angle and
// painted with its effect, the colour symbols inside or over the beads, and the fonts and text sizes of one
// part's symbols during a pass.

#include "platform/WinTypes.h"
#include "platform/dc/GdiObjects.h"

#include <map>
#include <memory>
#include <utility>

class CBeadCell;
class CBeadPaintContext;
class CDC;
class CDesignPart;
class CFontContainer;

// The symbols of one part during a pass: the part's symbol font, made from its first shown bead and selected for
// the whole pass, the fonts of each colour's symbol size, and the extents of the symbols drawn in them.
class CPartSymbols {
public:
    CPartSymbols(const CDesignPart& part, int symbolSizePercent);
    ~CPartSymbols();
    CPartSymbols(const CPartSymbols&) = delete;
    CPartSymbols& operator=(const CPartSymbols&) = delete;

    // Once per pass: makes the fonts for that bead's size and selects the symbol font with a transparent
    // background. A font that cannot be made was reported to the user; symbols then take the DC's font.
    void Prepare(CDC* dc, const CRect& beadRect);
    bool IsPrepared() const { return m_prepared; }
    // The font of a colour's symbol on a sub-cell grid of that side; null when there is none.
    CFont* GetColorFont(int colorIndex, int gridSide);
    // The text's extent in the DC's current font, measured once per font.
    CSize GetExtent(CDC* dc, const CString& text);

private:
    const CDesignPart& m_part;
    int m_percent;
    bool m_prepared = false;
    CFont m_symbolFont;
    std::unique_ptr<CFontContainer> m_fonts;
    std::map<std::pair<HGDIOBJ, CString>, CSize> m_extents;
};

// Every sub-cell of the context's bead in the context's rectangle: shown ones with their colour and the effect
// (38 takes the sub-cell's own), hidden ones as empty beads; with symbols, each in its colour's font.
void PaintBeadCell(CBeadPaintContext& context, int effect, CPartSymbols* symbols);
// One sub-cell in the context's rectangle, turned by the bead's angle; colour index -1 paints an empty bead.
// With symbols shown and symbol style 0 the symbol turns with the bead.
void PaintSubCell(CBeadPaintContext& context, int colorIndex, int effect, CPartSymbols* symbols);
// The colour's symbol upright in the middle of the context's rectangle, in the design's symbol colour (display
// modes 1 and 2) or black, or the forced colour.
void DrawUprightSymbol(CBeadPaintContext& context, int colorIndex, CPartSymbols* symbols,
                       const COLORREF* forcedColor = nullptr);
// Every shown sub-cell of the context's bead, without symbols (the effect previews).
void DrawBeadItems(CBeadPaintContext& context, int effect);

// Sub-cell i of a bead whose sub-cells form an n x n grid (row by row), inside the bead's rectangle.
CRect GetSubCellGridRect(const CRect& bead, int n, int i);

// The effect a sub-cell is painted with: the given one, or for 38 the sub-cell's own (effect byte - 1, 37 for 0).
int ResolveSubCellEffect(int effect, BYTE effectByte);
