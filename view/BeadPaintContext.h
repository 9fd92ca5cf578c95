#pragma once
// The record every bead painter is called with: where to paint, the design whose settings decide the look, the
// palette of the part being painted and the pass's effect, display mode and export flag; the bead and its
// rectangle are refreshed before each bead.

#include "design/BeadCell.h"
#include "platform/WinTypes.h"

class CDC;
class CPattern;
class CDesignPart;
class CColorSet;

class CBeadPaintContext {
public:
    // The palette and the sequin hole percent come from the part.
    CBeadPaintContext(CDC* dc, const CPattern* pattern, const CDesignPart& part, int effect, int displayMode,
                      int exportFlag, int symbolStyle);

    CDC* m_pDC;
    const CPattern* m_pPattern;
    const CColorSet* m_pPalette;
    CBeadCell m_cell;
    CRect m_rect;
    int m_effect;      // 0..36 one effect for every bead, 37 by colour code, 38 each bead by its own
    int m_displayMode; // symbol display mode of this pass
    int m_bExport;     // not 0: export contour widths
    int m_symbolStyle; // 1: symbols in the export style
    BYTE m_partPercent;
    // A look painted before is copied from its kept pixels where the DC takes them (BeadSprites.h); off, every
    // bead is painted by its painter.
    bool m_keptLooks = true;
};
