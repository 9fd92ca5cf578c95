/*
 * Keeps pointers to the DC, the design and the part's palette, which must outlive the context;
 * cell and rectangle are the caller's to set.
 */
#include "view/BeadPaintContext.h"

#include "design/DesignPart.h"

CBeadPaintContext::CBeadPaintContext(CDC* dc, const CPattern* pattern, const CDesignPart& part, int effect,
                                     int displayMode, int exportFlag, int symbolStyle)
    : m_pDC(dc), m_pPattern(pattern), m_pPalette(&part.m_palette), m_effect(effect), m_displayMode(displayMode),
      m_bExport(exportFlag), m_symbolStyle(symbolStyle), m_partPercent(part.m_percent) {}
