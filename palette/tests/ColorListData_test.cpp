/*
 * Checks the column layout and options of a colour list: the defaults for a list kind, column
 * lookup, the saved form, and the titles and classes of columns. Ids reduces a layout to its
 * column ids, and Save writes one into a buffer of exactly the size it announces. The load tests
 * start from such saved bytes and change or cut them at fixed offsets, so a change to the saved
 * layout means changing those offsets too.
 */
#include "foundation/MemoryStream.h"
#include "palette/ColorListData.h"
#include "palette/tests/PaletteTestSupport.h"

#include <gtest/gtest.h>

namespace {

using palette_test::Cp;

// Also checks that the widths are still the default -7, so it suits only layouts that nobody has
// resized.
std::vector<int> Ids(const CColorListData& data) {
    std::vector<int> ids;
    for (const CColumnInfo& c : data.m_columns) {
        ids.push_back(c.m_id);
        EXPECT_EQ(c.m_width, -7);
    }
    return ids;
}

TEST(ColorListData, DefaultsByKind) {
    struct Case {
        int kind;
        // In the order keep selection, highlight deficit, usage editable, option 4, as the
        // comparison below lists them.
        std::vector<BYTE> options;
        std::vector<int> ids;
    } cases[] = {
        {0, {0, 0, 0, 1}, {38, 39, 0, 3}},
        {1, {0, 0, 0, 0}, {0, 39}},
        {2, {0, 0, 1, 0}, {0, 39, 3, 17}},
        {3, {1, 0, 0, 1}, {0, 3, 4, 5, 6, 7, 18, 20}},
        {5, {1, 0, 0, 1}, {0, 23, 24, 25, 26, 27, 28, 3}},
        {6, {1, 0, 0, 1}, {0, 39, 34, 3}},
        {7, {1, 0, 0, 1}, {0, 39, 3}},
        {8, {0, 0, 0, 1}, {0}},
        {9, {1, 0, 0, 1}, {0, 39, 3, 37}},
        {10, {0, 0, 0, 1}, {39, 0, 3}},
        {11, {0, 0, 0, 0}, {}},
        {-1, {0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases) {
        const CColorListData data(c.kind);
        EXPECT_EQ(Ids(data), c.ids) << c.kind;
        EXPECT_EQ(
            (std::vector<BYTE>{data.m_keepSelection, data.m_highlightDeficit, data.m_usageEditable, data.m_option4}),
            c.options);
        EXPECT_EQ(data.m_sortDescending, 1);
        EXPECT_EQ(data.m_sortColumn, 0);
        EXPECT_EQ(data.m_viewMode, 0);
        EXPECT_EQ(data.m_swatchStyle, 0);
        // A kind without columns answers false here, although it has no width that differs from
        // the default.
        EXPECT_EQ(data.HasDefaultWidths(), !c.ids.empty());
    }
    CColorListData outside(12);
    outside.m_keepSelection = 1;
    outside.ResetColumns();
    EXPECT_EQ(outside.m_keepSelection, 1); // a kind outside 0..10 keeps its options
}

TEST(ColorListData, ColumnLookups) {
    const CColorListData kind0(0), kind1(1);
    EXPECT_EQ(kind0.FindColumn(COLUMN_SYMBOL_ID), 0);
    EXPECT_EQ(kind0.FindColumn(COLUMN_COLOR), 1);
    EXPECT_EQ(kind0.FindColumn(COLUMN_MFG_CODE), 2);
    EXPECT_EQ(kind0.FindColumn(COLUMN_COUNT), 3);
    EXPECT_EQ(kind1.FindColumn(COLUMN_SYMBOL_ID), -1);
    EXPECT_EQ(kind1.FindColumn(COLUMN_COUNT), -1);
    // Two columns are equal when their ids are, whatever their widths.
    EXPECT_EQ(CColumnInfo(3, 10), CColumnInfo(3, -7));
    EXPECT_FALSE(CColumnInfo(3, 10) == CColumnInfo(4, 10));
}

// The buffer has exactly the announced size, so zero bytes remaining proves that GetSaveSize and
// SaveTo agree. A new field has to be added to both.
std::vector<BYTE> Save(const CColorListData& data) {
    std::vector<BYTE> bytes(data.GetSaveSize());
    CMemoryStream stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(data.SaveTo(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    return bytes;
}

// Each value is set to something the defaults of kind 7 or the target's kind 0 do not have, where
// it is to prove that saving and loading carry it.
TEST(ColorListData, SaveAndLoad) {
    CColorListData data(7);
    data.m_columns[1].m_width = 55;
    data.m_keepSelection = 0;
    data.m_highlightDeficit = 1;
    data.m_option4 = 0;
    data.m_sortDescending = 0;
    data.m_sortColumn = 2;
    data.m_viewMode = 2;
    data.m_swatchStyle = 1;
    const std::vector<BYTE> bytes = Save(data);
    // 5 bytes of switches, 4 of sort column, 4 of column count, 3 columns of 8 bytes, 4 of view
    // mode, 4 of swatch style and 124 reserved make 169.
    ASSERT_EQ(bytes.size(), 169u);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[1], 1);
    EXPECT_EQ(bytes[5], 2);     // sort column
    EXPECT_EQ(bytes[9], 3);     // column count
    EXPECT_EQ(bytes[13], 0);    // first id
    EXPECT_EQ(bytes[17], 0xF9); // -7
    // The second column record starts at 13 + 8 = 21 with its id, and its width follows 4 bytes
    // later.
    EXPECT_EQ(bytes[25], 55);
    EXPECT_EQ(bytes[37], 2);                                        // view mode
    EXPECT_EQ(std::count(bytes.begin() + 45, bytes.end(), 0), 124); // reserved

    // Starts with the four columns of kind 0, so the three found after loading show that the old
    // ones are replaced, not added to.
    CColorListData loaded(0);
    std::vector<BYTE> copy = bytes;
    CMemoryStream in(copy.data(), static_cast<uint32_t>(copy.size()));
    EXPECT_TRUE(loaded.LoadFrom(in));
    EXPECT_EQ(in.GetRemaining(), 0u);
    EXPECT_EQ(loaded.m_listKind, 0); // not saved
    EXPECT_EQ(loaded.m_keepSelection, 0);
    EXPECT_EQ(loaded.m_highlightDeficit, 1);
    EXPECT_EQ(loaded.m_option4, 0);
    EXPECT_EQ(loaded.m_sortDescending, 0);
    EXPECT_EQ(loaded.m_sortColumn, 2);
    ASSERT_EQ(loaded.m_columns.size(), 3u);
    EXPECT_EQ(loaded.m_columns[1].m_id, 39);
    EXPECT_EQ(loaded.m_columns[1].m_width, 55);
    EXPECT_EQ(loaded.m_viewMode, 2);
    EXPECT_EQ(loaded.m_swatchStyle, 1);
}

TEST(ColorListData, LoadRepairsAndRefuses) {
    CColorListData data(7);
    std::vector<BYTE> bytes = Save(data);
    bytes[5] = 9;  // sort column 9 of 3
    bytes[41] = 5; // switch 5
    CColorListData loaded(0);
    CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(loaded.LoadFrom(in));
    // The sort column is loaded as stored, even outside the three columns, whereas the swatch
    // style 5 falls back to 0.
    EXPECT_EQ(loaded.m_sortColumn, 9);
    EXPECT_EQ(loaded.m_swatchStyle, 0);

    // Cut anywhere, the load fails and never reads past the end.
    for (size_t length = 0; length < bytes.size(); ++length) {
        // A separate vector of just this length, so that a read past the cut leaves the buffer
        // instead of finding the rest of the saved bytes.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + length);
        CColorListData target(0);
        CMemoryStream stream(cut.data(), static_cast<uint32_t>(cut.size()));
        EXPECT_FALSE(target.LoadFrom(stream)) << length;
    }

    // A column count the data cannot hold fails without a large allocation.
    std::vector<BYTE> huge = Save(data);
    // The count is little-endian, so these four bytes make 0x7FFFFFFF, about two thousand million
    // columns.
    huge[9] = 0xFF;
    huge[10] = 0xFF;
    huge[11] = 0xFF;
    huge[12] = 0x7F;
    CMemoryStream stream(huge.data(), static_cast<uint32_t>(huge.size()));
    EXPECT_FALSE(loaded.LoadFrom(stream));
    EXPECT_LT(loaded.m_columns.capacity(), 100u);

    // So does a negative one, rather than reading the next fields from the column records.
    for (BYTE high : {0xFF, 0x80}) {
        std::vector<BYTE> negative = Save(data);
        negative[9] = negative[10] = negative[11] = 0xFF;
        // FF gives a count of -1 and 80 gives 0x80FFFFFF, a large negative number; as an unsigned
        // count both would be huge.
        negative[12] = high;
        CMemoryStream negativeStream(negative.data(), static_cast<uint32_t>(negative.size()));
        EXPECT_FALSE(loaded.LoadFrom(negativeStream)) << int(high);
    }
}

class ColumnTitles : public palette_test::WithStrings {};

TEST_F(ColumnTitles, TitlesAndClasses) {
    struct Case {
        int id;
        const char* title;
        int cls;
    } cases[] = {
        {0, "Mfg код", 0},         {1, "Индекс", 1},         {5, "Цена упаковки", 2},
        {8, "Цвет\\тип", 0},       {17, "Использование", 0}, {19, "Упаковок 'в дефиците'", 1},
        {23, "Оттенок", 2},        {31, "Синий цвет", 1},    {36, "Артикул", 0},
        {37, "Размер символа", 1}, {38, "Символ ID", 3},     {39, "Вид цвета", 3},
        {40, "Неизвестно", 3},     {-1, "Неизвестно", 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetColumnTitle(c.id), Cp(c.title)) << c.id;
        EXPECT_EQ(GetColumnClass(c.id), c.cls) << c.id;
    }
    // The table above samples single ids; these lists settle the class of every id from -2 to 41.
    // Class 1 is for the integers, 2 for the reals, 0 for the other ids up to 37, and 3 for 38, 39
    // and the ids outside the range.
    const std::vector<int> integers = {1, 3, 4, 13, 14, 15, 16, 18, 19, 26, 27, 28, 29, 30, 31, 37};
    const std::vector<int> reals = {5, 6, 7, 20, 21, 23, 24, 25};
    for (int id = -2; id < 42; ++id) {
        const bool isInt = std::count(integers.begin(), integers.end(), id) > 0;
        const bool isReal = std::count(reals.begin(), reals.end(), id) > 0;
        const int expected = isInt ? 1 : isReal ? 2 : (id >= 0 && id <= 37) ? 0 : 3;
        EXPECT_EQ(GetColumnClass(id), expected) << id;
    }
}

} // namespace
