#pragma once
// The cells of the colour legend beside an exported design picture: a swatch (a bead of the design's effect or a
// plain square), optionally the colour's symbol in it, and one or two texts beside it.

#include "platform/WinTypes.h"

class CDC;
class CFont;
class CImageExportParam;
class CPaletteColor;
class CPattern;

// What the legend's layout fixes for every cell.
struct CColorMapCellLayout {
    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_firstTextWidth = 0;  // the first text column
    int m_secondTextWidth = 0; // the second text column
};

// How wide and high one colour's texts make a cell.
struct CColorMapCellMeasure {
    int m_width = 0;
    int m_height = 0;
    int m_firstTextWidth = 0;
    int m_secondTextWidth = 0;
};

// One cell with its top-left corner at the DC's origin.
void DrawColorMapCells(CDC* dc, CPattern& design, int part, const CColorMapCellLayout& layout,
                       const CImageExportParam& settings, CFont* symbolFont, CFont* textFont,
                       const CPaletteColor& color, COLORREF textColor, int runningNumber);
void MeasureColorMapCell(CDC* dc, const CPattern& design, const CColorMapCellLayout& layout,
                         const CImageExportParam& settings, const CPaletteColor& color, CFont* textFont,
                         int runningNumber, CColorMapCellMeasure& measure);
