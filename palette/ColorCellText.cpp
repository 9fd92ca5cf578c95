/*
 * Turns one colour and a column id into the text of a list cell. A request by position is first
 * mapped to an id through the column vector. The describing texts are tried next, and a switch
 * then covers the other ids, taking a stored string, a grouped number, a printf format or the
 * colour's own formatter. No state is kept between calls, so a cell follows the colour's present
 * values.
 */
#include "palette/ColorCellText.h"

#include "foundation/Texts.h"
#include "palette/ColorListData.h"
#include "palette/PaletteColor.h"

#include <algorithm>
#include <cstdio>

namespace {

// The `auto` parameter makes this a template, so the value reaches snprintf with the type the
// caller gave it. That type has to match the format: an int for "%d", a double for "%.3f".
CString Printf(const char* format, auto value) {
    char buffer[64];
    // snprintf answers the length the whole text would have had, even when the buffer was too
    // short, and a negative number on failure.
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
    // A text of 70 characters is therefore cut to the 63 that fit before the terminator; a failure
    // gives an empty string.
    return n > 0 ? CString(buffer, static_cast<size_t>(std::min(n, static_cast<int>(sizeof buffer) - 1))) : CString();
}

// Counts show a blank between thousands and nothing for 0.
CString GroupedOrBlank(DWORD number) {
    return number == 0 ? CString() : FormatGroupedNumber(number, ' ');
}

} // namespace

CString FormatColorCell(const CPaletteColor& c, int id) {
    // The describing columns are the ids 8 to 12, in the order of kColorNoteTexts: id 10 gives 10
    // - 8 = 2, the durability. That is why the switch has no cases for them.
    if (const CString* note = ColorNoteText(c, id, COLUMN_COLOR_TYPE))
        return *note;
    switch (id) {
    case COLUMN_MFG_CODE:
        return c.m_mfgCode;
    case COLUMN_INDEX:
        return Printf("%d", c.m_index);
    case COLUMN_NICK:
        return c.m_nick;
    case COLUMN_COUNT:
        return GroupedOrBlank(c.m_count);
    case COLUMN_BEADS_TUBE:
        return GroupedOrBlank(c.m_beadsTube);
    case COLUMN_TUBE_PRICE:
        return FormatCents(c.m_tubePriceCent);
    case COLUMN_GRAMS_TUBE:
        return Printf("%.3f", static_cast<double>(c.m_gramsTube));
    case COLUMN_TOTAL_GRAMS:
        return Printf("%.3f", c.GetTotalGrams());
    case COLUMN_TUBE_REMAINDER:
        return c.FormatTubeRemainder();
    case COLUMN_REGISTER:
        return GroupedOrBlank(c.m_registerQty);
    case COLUMN_ASSIGNED:
        return GroupedOrBlank(c.m_assignedQty);
    case COLUMN_DEFICIT:
        return GroupedOrBlank(c.GetDeficit());
    case COLUMN_USAGE:
        return c.m_enabled ? "[X]" : "[  ]";
    case COLUMN_TUBE_COUNT:
        return GroupedOrBlank(c.GetTubeCount());
    case COLUMN_DEFICIT_TUBES:
        return GroupedOrBlank(c.GetDeficitTubeCount());
    case COLUMN_TOTAL_PRICE:
        return c.FormatTotalPrice();
    case COLUMN_DEFICIT_PRICE:
        return c.FormatDeficitPrice();
    case COLUMN_PALETTE_NAME:
        return c.m_paletteName;
    case COLUMN_HUE:
        return c.FormatHue();
    case COLUMN_SATURATION:
        return c.FormatSaturation();
    case COLUMN_LIGHTNESS:
        return c.FormatLightness();
    case COLUMN_RED_CHANNEL:
        return c.FormatRedChannel();
    case COLUMN_GREEN_CHANNEL:
        return c.FormatGreenChannel();
    case COLUMN_BLUE_CHANNEL:
        return c.FormatBlueChannel();
    case COLUMN_RED_DOMINANCE:
        return c.FormatRedDominance();
    case COLUMN_GREEN_DOMINANCE:
        return c.FormatGreenDominance();
    case COLUMN_BLUE_DOMINANCE:
        return c.FormatBlueDominance();
    case COLUMN_BEAD_SHAPE:
        return c.GetBeadShapeText();
    case COLUMN_KIND:
        return c.GetKindName();
    case COLUMN_SHINE:
        return c.m_shine;
    case COLUMN_ARTICLE:
        return c.m_article;
    case COLUMN_SYMBOL_SIZE:
        return Printf("%u", static_cast<unsigned>(c.m_symbolSize));
    case COLUMN_CONTOUR_COLOR:
    case COLUMN_SYMBOL_ID:
    case COLUMN_COLOR:
        return {};
    default:
        return "Unknown";
    }
}

CString FormatColorCellByColumn(const CPaletteColor& color, const std::vector<CColumnInfo>& columns, int position) {
    // Tested as int before the cast below, where -1 would turn into a huge index.
    if (position < 0 || position >= static_cast<int>(columns.size()))
        return {};
    return FormatColorCell(color, columns[static_cast<size_t>(position)].m_id);
}
