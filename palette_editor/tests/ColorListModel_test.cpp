/*
 * Drives the list model without a window: the fixture fills m_list from a palette, a test clicks,
 * drags, inserts or deletes, and the outcome is compared as a string of colour codes. The settings
 * tests pass data between models through the store, under the shared name "TestList". Column
 * widths must be laid out with RebuildColumns before a test relies on column positions.
 */
#include "palette_editor/ColorListModel.h"

#include "foundation/MemoryStream.h"
#include "palette_editor/tests/EditorTestSupport.h"

using namespace editor_test;
using namespace tintarium;

namespace {

// Codes reads the order of the items on show, PaletteCodes the order of the rows beneath. The two
// may differ: SwapItemRows moves items only, and RebuildRowsFromListOrder brings the rows into
// line.
class ColorList : public EditorTest {
protected:
    // Items show the colours whose codes are given, in that order.
    void Fill(std::initializer_list<CPaletteColor> colors) {
        ::CColorSet palette;
        for (const CPaletteColor& c : colors)
            palette.AddColor(c);
        m_list.SetColorSet(palette, false);
    }
    CString Codes() const {
        CString s;
        for (const CPaletteColor& c : m_list.GetColorsInListOrder())
            s += c.m_mfgCode + " ";
        return s;
    }
    // The codes of the palette the list hands on, in its row order.
    CString PaletteCodes() const {
        ::CColorSet palette;
        m_list.CopyRowsToColorSet(palette);
        CString s;
        for (const CPaletteColor& c : palette.m_colors)
            s += c.m_mfgCode + " ";
        return s;
    }
    CColorListModel m_list{"TestList"};
};

// The colours are all RGB 1, 1, 1, which leaves only code and index to decide an order.
CPaletteColor Indexed(const char* code, int index) {
    CPaletteColor c = Color(1, 1, 1, code);
    c.m_index = index;
    return c;
}

} // namespace

// The chooser offers every column: a choice of all of them, and of the twenty an older store could hold, comes
// back at the next start.
TEST_F(ColorList, EveryChosenColumnIsStoredAndReadBack) {
    for (int count : {20, 21, static_cast<int>(COLUMN_COUNT)}) {
        std::vector<CColumnInfo> chosen;
        // The ids run down from the last column, so the order of the choice is checked along with
        // its content.
        for (int id = 0; id < count; ++id)
            chosen.push_back({COLUMN_COUNT - 1 - id, kSharedWidth});
        CColorListModel list("TestList");
        list.SetColumns(chosen);
        ASSERT_TRUE(list.SaveSettings());
        // A fresh model of the same name shares nothing with the first but the stored record.
        CColorListModel again("TestList");
        again.LoadSettings();
        EXPECT_EQ(again.GetColumns(), chosen) << count;
    }
}

namespace {

struct StoredSort {
    bool descending = false;
    int32_t column = -1;
};

// The sort the list's record keeps, as it writes it.
StoredSort StoredSortOf(const CColorListModel& list) {
    std::vector<BYTE> bytes(list.GetSettingsSize(), 0);
    CMemoryStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_TRUE(list.WriteSettings(s));
    StoredSort stored;
    stored.descending = bytes[1] != 0;
    // The dword starts at offset 2, which is not aligned for an int32_t, so it is copied out
    // instead of being read through a cast pointer.
    std::memcpy(&stored.column, &bytes[2], sizeof stored.column);
    return stored;
}

} // namespace

TEST_F(ColorList, DefaultRecordIsFiveColumns) {
    m_list.LoadSettings();
    EXPECT_EQ(m_list.GetColumns(), CColorListModel::DefaultColumns());
    // 74 fixed bytes and 8 for each of the five columns: 74 + 40 = 114.
    EXPECT_EQ(m_list.GetSettingsSize(), 114u);
    ASSERT_TRUE(m_list.SaveSettings());
    CColorListModel again("TestList");
    // The clicks leave column 3 sorted, so the 0 found after loading must come from the record.
    again.OnColumnClick(3);
    again.OnColumnClick(3); // the clicked column the other way round
    again.LoadSettings();
    // Read back as the record stores them: the way round in byte 1, the sorted column in the dword at 2.
    const StoredSort stored = StoredSortOf(again);
    EXPECT_EQ(stored.column, 0);
    EXPECT_TRUE(stored.descending);
}

TEST_F(ColorList, StoredColumnCountsOutsideOneToEveryColumnKeepOptionDirectionAndSort) {
    for (int32_t count : {COLUMN_COUNT + 1, 0, -1}) {
        // Room for one column more than exist, so that with the count COLUMN_COUNT + 1 it is the
        // count that gets refused and not a buffer that ends too early.
        std::vector<BYTE> bytes(74 + 8 * (COLUMN_COUNT + 1), 0);
        CMemoryStream s(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // The record's head in its stored order: remember-selection option, direction, sorted
        // column, number of columns. The reader takes the first three before it meets the bad
        // count, and they are expected to stay.
        s.WriteByte(BYTE{1});
        s.WriteByte(BYTE{0});
        s.WriteDword(int32_t{2});
        s.WriteDword(count);
        CColorListModel list("TestList");
        // A choice unlike the default one, so that finding the default columns afterwards proves
        // they were put in its place.
        list.SetColumns({{COLUMN_SWATCH}});
        CMemoryStream read(bytes.data(), static_cast<uint32_t>(bytes.size()));
        EXPECT_FALSE(list.ReadSettings(read)) << count;
        EXPECT_TRUE(list.GetRememberSelection());
        EXPECT_FALSE(StoredSortOf(list).descending);
        EXPECT_EQ(StoredSortOf(list).column, 2);
        EXPECT_EQ(list.GetColumns(), CColorListModel::DefaultColumns()) << count;
    }
}

TEST_F(ColorList, CellTexts) {
    CPaletteColor c = Color(200, 10, 10, "A1");
    // Prices are held in hundredths: 123456 shows as 1 234.56, with a space between the thousands.
    c.m_tubePriceCent = 123456;
    c.m_gramsTube = 10.0f;
    const struct {
        int id;
        const char* text;
    } cases[] = {
        {COLUMN_PACKAGE_PRICE, "1 234.56"},
        {COLUMN_GRAMS_PACKAGE, "10.0"},
        {COLUMN_RED_DOMINANCE, "890"},
        {COLUMN_MARK, "[X]"},
        {COLUMN_SWATCH, ""},
        {40, "Unknown"},
        {COLUMN_MFG, "A1"},
        {COLUMN_BEADS_PACKAGE, "2000"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(CColorListModel::FormatCell(c, k.id), k.text) << k.id;
    c.m_enabled = 0;
    EXPECT_EQ(CColorListModel::FormatCell(c, COLUMN_MARK), "[  ]");
    EXPECT_EQ(CColorListModel::GetColumnTitle(40), Cp("Неизвестно"));
    EXPECT_EQ(CColorListModel::GetColumnTitle(COLUMN_RED_DOMINANCE), Cp("Красный цвет"));
    EXPECT_EQ(CColorListModel::GetColumnTitle(COLUMN_MARK), Cp("Закладка"));
}

TEST_F(ColorList, SortsByColumnAndDirection) {
    m_list.SetColumns({{COLUMN_MFG}, {COLUMN_INDEX}, {COLUMN_DURABILITY}});
    m_list.RebuildColumns(300);
    // "a" and "c" share index 3 and so test the tie: they keep their order in both directions. "B"
    // (0x42) comes before "a" (0x61) when codes are compared by bytes, which separates it from "b"
    // in the sorts by code.
    Fill({Indexed("b", 2), Indexed("a", 3), Indexed("B", 1), Indexed("c", 3)});
    // The index column shows the highest first.
    m_list.OnColumnClick(1);
    EXPECT_EQ(Codes(), "a c b B ");
    EXPECT_EQ(m_list.GetHeaderText(1), Cp("Индекс") + " ^");
    EXPECT_EQ(m_list.GetHeaderText(0), Cp("MFG код"));
    // Again: the other way; equal keys keep their order.
    m_list.OnColumnClick(1);
    EXPECT_EQ(Codes(), "B b a c ");
    EXPECT_EQ(m_list.GetHeaderText(1), Cp("Индекс") + " v");
    // Another column keeps the direction: codes by bytes, reversed.
    m_list.OnColumnClick(0);
    EXPECT_EQ(Codes(), "c b a B ");
    EXPECT_EQ(m_list.GetHeaderText(0), Cp("MFG код") + " v");
    m_list.OnColumnClick(0);
    EXPECT_EQ(Codes(), "B a b c ");
}

TEST_F(ColorList, ClearDirectionIsTheExactReverseForDistinctKeys) {
    m_list.SetColumns({{COLUMN_MFG}, {COLUMN_DURABILITY}});
    m_list.RebuildColumns(200);
    CPaletteColor colors[] = {Color(1, 1, 1, "1"), Color(1, 1, 1, "2"), Color(1, 1, 1, "3"), Color(1, 1, 1, "4")};
    const char* durability[] = {"b", "", "ab", "B"};
    for (size_t i = 0; i < 4; ++i)
        colors[i].m_durability = durability[i];
    Fill({colors[0], colors[1], colors[2], colors[3]});
    // The first click on a text column sorts upwards by bytes: "", "B", "ab", "b" belong to the
    // codes 2, 4, 3, 1. With four distinct keys the second click must give exactly the reverse.
    m_list.OnColumnClick(1);
    EXPECT_EQ(Codes(), "2 4 3 1 ");
    m_list.OnColumnClick(1);
    EXPECT_EQ(Codes(), "1 3 4 2 ");
    // Outside the columns: codes ascending either way.
    EXPECT_TRUE(CColorListModel::GetCompareFunction(30, false)(Color(0, 0, 0, "a"), Color(0, 0, 0, "b")));
    EXPECT_FALSE(CColorListModel::GetCompareFunction(30, true)(Color(0, 0, 0, "b"), Color(0, 0, 0, "a")));
}

TEST_F(ColorList, SelectionSurvivesASort) {
    m_list.SetColumns({{COLUMN_MFG}});
    m_list.RebuildColumns(100);
    Fill({Color(1, 1, 1, "b"), Color(1, 1, 1, "a")});
    // The selection belongs to the colour and not to its place: "b" is selected at item 0 and is
    // found at item 1 once "a" has moved in front of it.
    m_list.SelectItem(0);
    m_list.SortRows();
    EXPECT_EQ(m_list.GetSelectedItem(), 1);
    EXPECT_EQ(m_list.GetSelectedMfgCode(), "b");
    m_list.ClearSelection();
    m_list.SortRows();
    EXPECT_EQ(m_list.GetSelectedItem(), -1);
}

TEST_F(ColorList, DraggingTwoRowsDownSwaps) {
    Fill({Color(1, 1, 1, "a"), Color(1, 1, 1, "b"), Color(1, 1, 1, "c")});
    ASSERT_TRUE(m_list.SwapItemRows(0, 2));
    EXPECT_EQ(Codes(), "c b a ");
    EXPECT_EQ(m_list.GetSelectedItem(), 2);
    // The rows themselves stay; the palette order reaches them when taken.
    EXPECT_EQ(PaletteCodes(), "a b c ");
    m_list.RebuildRowsFromListOrder();
    EXPECT_EQ(PaletteCodes(), "c b a ");
    // There is no item 5 in a list of three, so the swap is refused.
    EXPECT_FALSE(m_list.SwapItemRows(0, 5));
}

TEST_F(ColorList, RowInsertionAndDeletionKeepEveryItemsColour) {
    Fill({Color(1, 1, 1, "a"), Color(1, 1, 1, "b"), Color(1, 1, 1, "c")});
    m_list.SwapItemRows(0, 2); // c b a
    m_list.InsertRow(1, Color(1, 1, 1, "n"), 0);
    EXPECT_EQ(Codes(), "c n b a ");
    m_list.InsertRow(4, Color(1, 1, 1, "e"), -1);
    EXPECT_EQ(Codes(), "c n b a e ");
    // DeleteRow counts in items: item 1 is "n", the colour inserted above.
    ASSERT_TRUE(m_list.DeleteRow(1));
    EXPECT_EQ(Codes(), "c b a e ");
    EXPECT_FALSE(m_list.DeleteRow(9));
    // DeleteRows counts in rows, which are a, b, c, e here although the items show c, b, a, e.
    // Rows 0 and 3 are "a" and "e", and what remains is shown in row order.
    m_list.DeleteRows({0, 3});
    EXPECT_EQ(Codes(), "b c ");
}

TEST_F(ColorList, MarkClickOnlyInsideItsColumn) {
    m_list.SetColumns({{COLUMN_MFG}, {COLUMN_MARK}});
    m_list.RebuildColumns(200); // 100 each
    Fill({Color(1, 1, 1, "a"), Color(1, 1, 1, "")});
    m_list.SelectItem(0);
    // A value that is not a mark, so the 0 checked below must have been written by the click.
    BYTE mark = 9;
    EXPECT_FALSE(m_list.MarkClick(50, 0, mark));
    // The mark column spans 100 to 200. A click exactly on its left edge does not count.
    EXPECT_FALSE(m_list.MarkClick(100, 0, mark));
    EXPECT_TRUE(m_list.MarkClick(150, 0, mark));
    EXPECT_EQ(mark, 0);
    // The colour without a code is still marked; only "a" lost its mark.
    EXPECT_EQ(m_list.CountMarkedRows(), 1);
    // A colour without a code keeps its mark.
    m_list.SelectItem(1);
    EXPECT_FALSE(m_list.MarkClick(150, 1, mark));
    // Without the mark column nothing changes.
    m_list.SetColumns({{COLUMN_MFG}});
    m_list.RebuildColumns(200);
    m_list.SelectItem(0);
    EXPECT_FALSE(m_list.MarkClick(150, 0, mark));
}

TEST_F(ColorList, MarksOfAllRows) {
    Fill({Color(1, 1, 1, "a", 0), Color(1, 1, 1, "b")});
    // The result tells whether a mark changed: "a" starts unmarked, so the first call changes
    // something and the second does not.
    EXPECT_TRUE(m_list.SetAllMarks(1));
    EXPECT_EQ(m_list.CountMarkedRows(), 2);
    EXPECT_FALSE(m_list.SetAllMarks(1));
}

TEST_F(ColorList, WidthsSharedUntilStored) {
    m_list.SetColumns({{COLUMN_MFG}, {COLUMN_MARK}, {COLUMN_SWATCH}});
    // 301 / 3 gives 100 for each column, and the odd pixel stays unused. Once the widths are
    // stored, the next rebuild keeps them even with a room of 999.
    m_list.RebuildColumns(301);
    EXPECT_EQ(m_list.GetHeaderWidths(), (std::vector<int>{100, 100, 100}));
    m_list.SetHeaderWidth(0, 40);
    m_list.StoreColumnWidths();
    m_list.RebuildColumns(999);
    EXPECT_EQ(m_list.GetHeaderWidths(), (std::vector<int>{40, 100, 100}));
    int left = 0, right = 0;
    ASSERT_TRUE(m_list.GetColumnExtent(2, left, right));
    // The third column starts after 40 + 100 pixels and is 100 wide.
    EXPECT_EQ(left, 140);
    EXPECT_EQ(right, 240);
}

// In the first case the needs add up to 550, so 450 pixels are left and each of the five columns
// gets 90 more: 100 becomes 190. The case without columns matters because an equal part cannot be
// worked out for zero of them.
TEST(ColorListWidths, SharedWidthsHoldEachColumnsWidestText) {
    const struct {
        int room;
        std::vector<int> needs;
        std::vector<int> widths;
    } cases[] = {
        // Room to spare: each its need and an equal part of the rest.
        {1000, {100, 290, 60, 60, 40}, {190, 380, 150, 150, 130}},
        // Exactly enough.
        {300, {100, 200}, {100, 200}},
        // Not enough for every need: equal parts, as before.
        {300, {250, 250}, {150, 150}},
        {0, {}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tintarium::ShareColumnWidths(c.room, c.needs), c.widths) << c.room;
}
