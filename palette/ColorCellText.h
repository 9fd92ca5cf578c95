#pragma once
// The text a colour list shows in each column for one colour; the PDF colour tables print the same texts.

#include "palette/PaletteColor.h"
#include "platform/WinTypes.h"

#include <iterator>
#include <vector>

class CColumnInfo;

// A colour's describing texts in the order both colour lists give them columns: colour type, type of colour,
// durability, safety, notes.
inline constexpr CString CPaletteColor::*kColorNoteTexts[] = {&CPaletteColor::m_colorType, &CPaletteColor::m_typeColor,
                                                              &CPaletteColor::m_durability, &CPaletteColor::m_safeColor,
                                                              &CPaletteColor::m_miscInfo};
// The describing text of a column id, in a list whose describing columns run on from the id `first`; null for
// other ids. For a const colour, a const text.
template <class Color> auto* ColorNoteText(Color& color, int id, int first) {
    const int note = id - first;
    return note >= 0 && note < static_cast<int>(std::size(kColorNoteTexts)) ? &(color.*kColorNoteTexts[note]) : nullptr;
}

// The cell text of a column id; painted columns (contour, symbol, swatch) are empty, unknown ids "Unknown".
CString FormatColorCell(const CPaletteColor& color, int id);
// The same for the id at a position of the column vector; empty for a position outside it.
CString FormatColorCellByColumn(const CPaletteColor& color, const std::vector<CColumnInfo>& columns, int position);
