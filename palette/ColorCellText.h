#pragma once
// The text a colour list shows in each column for one colour; the PDF colour tables print the same texts.

#include "platform/WinTypes.h"

#include <vector>

class CPaletteColor;
class CColumnInfo;

// The cell text of a column id; painted columns (contour, symbol, swatch) are empty, unknown ids "Unknown".
CString FormatColorCell(const CPaletteColor& color, int id);
// The same for the id at a position of the column vector; empty for a position outside it.
CString FormatColorCellByColumn(const CPaletteColor& color, const std::vector<CColumnInfo>& columns, int position);
