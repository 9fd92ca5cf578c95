/*
 * Checks the text shown for one colour in a list column, chosen first by column id and then by
 * position in a list of columns. Several expected texts are worked out from more than one field,
 * so changing a value of the test colour can change more than one row of the table.
 */
#include "palette/ColorCellText.h"

#include "palette/ColorListData.h"
#include "palette/PaletteColor.h"

#include <gtest/gtest.h>

namespace {

TEST(ColorCellText, EachColumnShowsItsFigure) {
    // With 2000 beads to a tube, 12345 beads fill 6.17 tubes: at 4 g each they weigh 24.690 g, and
    // 7 tubes are needed. The deficit is 12345 less the 2000 assigned, 10345.
    CPaletteColor color(CRgbColor(200, 100, 50), "DB-0123", 12345, 42, 0, 14050);
    color.m_nick = "Nick";
    color.m_assignedQty = 2000;
    color.m_gramsTube = 4.0f;
    color.m_symbolSize = 90;
    color.m_enabled = 0;
    struct Case {
        int id;
        const char* expected;
    } cases[] = {
        {COLUMN_MFG_CODE, "DB-0123"},
        {COLUMN_INDEX, "42"},
        {COLUMN_NICK, "Nick"},
        {COLUMN_COUNT, "12 345"},
        {COLUMN_BEADS_TUBE, ""}, // 0 stays empty, though the figures count it as 2000
        {COLUMN_TUBE_PRICE, "140.50"},
        {COLUMN_GRAMS_TUBE, "4.000"},
        {COLUMN_TOTAL_GRAMS, "24.690"},
        {COLUMN_ASSIGNED, "2 000"},
        {COLUMN_DEFICIT, "10 345"},
        {COLUMN_USAGE, "[  ]"},
        {COLUMN_TUBE_COUNT, "7"},
        {COLUMN_RED_CHANNEL, "200"},
        {COLUMN_RED_DOMINANCE, "760"},
        {COLUMN_SYMBOL_SIZE, "90"},
        {COLUMN_CONTOUR_COLOR, ""},
        {COLUMN_SYMBOL_ID, ""},
        {COLUMN_COLOR, ""},
        {40, "Unknown"},
        {-1, "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatColorCell(color, c.id), c.expected) << c.id;
}

TEST(ColorCellText, ByColumnTakesThePositionsId) {
    const CPaletteColor color(CRgbColor(1, 2, 3), "A1", 0, 7);
    const std::vector<CColumnInfo> columns = {{COLUMN_INDEX, 10}, {COLUMN_MFG_CODE, 10}};
    EXPECT_EQ(FormatColorCellByColumn(color, columns, 0), "7");
    EXPECT_EQ(FormatColorCellByColumn(color, columns, 1), "A1");
    // A position outside the list gives an empty text, unlike an unknown id, which gives
    // "Unknown".
    EXPECT_EQ(FormatColorCellByColumn(color, columns, 2), "");
    EXPECT_EQ(FormatColorCellByColumn(color, columns, -1), "");
}

} // namespace
