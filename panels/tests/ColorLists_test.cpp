/*
 * Checks how colour lists store their settings and how their rows are chosen, sorted, moved and
 * searched. The settings tests write records through the program's own functions or plant raw
 * bytes under the same registry key, then load them to see what is kept, repaired or replaced by
 * defaults. The model tests keep two numberings apart: an item is a place in the list, and its
 * data is the index of a row. Sorting and moving rearrange items only, so the expected results are
 * lists of row indices read in item order.
 */
#include "foundation/MemoryStream.h"
#include "foundation/ProgramNames.h"
#include "foundation/RegistryKey.h"
#include "palette/ColorSet.h"
#include "palette/PaletteDesign.h"
#include "panels/ColorListBoxParam.h"
#include "panels/ColorListModel.h"
#include "panels/ColorListPainting.h"
#include "panels/ColorListRecord.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "resources/ids/Stitchora_RU.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Puts a settings store in place for one test and removes it afterwards, so values saved by one
// test are not left to the next. Store and Stored bypass the load and save functions under test,
// which lets a test plant a damaged record or compare the exact bytes saved.
class SettingsFixture : public ::testing::Test {
protected:
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    void TearDown() override { m_store.Clear(); }

    static void Store(const CString& name, const std::vector<BYTE>& bytes) {
        CRegistryWriteKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        ASSERT_TRUE(key.SetBinary(name, bytes.data(), static_cast<DWORD>(bytes.size())));
    }
    static std::vector<BYTE> Stored(const CString& name) {
        CRegistryReadKey key(ProgramKeyPath, HKEY_CURRENT_USER);
        DWORD size = 0;
        // An absent value gives an empty vector, the same as a value of no bytes.
        if (!key.GetValueSize(name, size))
            return {};
        std::vector<BYTE> bytes(size);
        key.QueryValue(name, bytes.data(), size, &size);
        return bytes;
    }

    platform::HookSet m_store;
};

// Sample settings shared by the record tests. The width -7 is deliberately unusable, and sort
// column 2 is a position among the three columns, not a column id.
CColorListData ThreeColumns() {
    CColorListData data(0);
    data.m_columns = {{0, 40}, {3, -7}, {23, 55}};
    data.m_sortColumn = 2;
    data.m_sortDescending = 0;
    data.m_highlightDeficit = 1;
    data.m_viewMode = 1;
    data.m_swatchStyle = 1;
    return data;
}

using ColorListRecord = SettingsFixture;

// Three columns make a record of 233 bytes, and saving must store exactly the bytes that
// WriteColorListRecord produces.
TEST_F(ColorListRecord, SizeAndRoundTrip) {
    const CColorListData data = ThreeColumns();
    std::vector<BYTE> bytes;
    ASSERT_TRUE(WriteColorListRecord(data, bytes));
    EXPECT_EQ(bytes.size(), 233u);
    EXPECT_EQ(GetColorListRecordSize(data), 233u);

    SaveColorListViewParams("Some_List", data);
    EXPECT_EQ(Stored("Some_List"), bytes);
    CColorListData loaded(0);
    ASSERT_TRUE(LoadColorListViewParams("Some_List", loaded));
    ASSERT_EQ(loaded.m_columns.size(), 3u);
    EXPECT_EQ(loaded.m_columns[2].m_id, 23);
    EXPECT_EQ(loaded.m_columns[2].m_width, 55);
    // The width -7 does not survive the round trip; the default width comes back instead, while
    // the valid 55 next to it is kept.
    EXPECT_EQ(loaded.m_columns[1].m_width, kDefaultColumnWidth);
    EXPECT_EQ(loaded.m_sortColumn, 2);
    EXPECT_EQ(loaded.m_sortDescending, 0);
    EXPECT_EQ(loaded.m_highlightDeficit, 1);
    EXPECT_EQ(loaded.m_viewMode, 1);
    EXPECT_EQ(loaded.m_swatchStyle, 1);
}

// A bad field is repaired alone, while a record that cannot be read whole is dropped whole. Swatch
// style 2 turns into 0 and the three columns stay, but one missing byte loses the columns as well.
TEST_F(ColorListRecord, RepairsAndDefaults) {
    CColorListData data = ThreeColumns();
    data.m_swatchStyle = 2;
    data.m_sortColumn = 7; // past the three columns: kept, the sort clamps it
    std::vector<BYTE> bytes;
    ASSERT_TRUE(WriteColorListRecord(data, bytes));
    Store("Repaired", bytes);
    CColorListData loaded = MakeColorListViewParams("Repaired", false, 0);
    EXPECT_EQ(loaded.m_swatchStyle, 0);
    EXPECT_EQ(loaded.m_sortColumn, 7);
    EXPECT_EQ(loaded.m_columns.size(), 3u);

    // One byte short of the reserve: the owner's defaults.
    bytes.pop_back();
    Store("Short", bytes);
    // Nothing of the short record leaks through: it held sort column 7, view mode 1 and ascending
    // order, yet 0, 0 and descending come back. The true passed here shows up in m_keepSelection,
    // where the false used for "Missing" below gives 0.
    CColorListData shortData = MakeColorListViewParams("Short", true, 0);
    EXPECT_EQ(shortData.m_columns, CColorListData(0).m_columns);
    EXPECT_EQ(shortData.m_keepSelection, 1);
    EXPECT_EQ(shortData.m_option4, 1);
    EXPECT_EQ(shortData.m_sortDescending, 1);
    EXPECT_EQ(shortData.m_sortColumn, 0);
    EXPECT_EQ(shortData.m_viewMode, 0);

    // Nothing stored.
    CColorListData none = MakeColorListViewParams("Missing", false, 1);
    EXPECT_EQ(none.m_keepSelection, 0);
    EXPECT_EQ(none.m_usageEditable, 0);
}

// For kind 2 the usage column is editable after every load, with a 0 stored or with nothing
// stored, so the stored flag has no say there.
TEST_F(ColorListRecord, KindTwoEditsUsageWhateverIsStored) {
    CColorListData data(2);
    data.m_usageEditable = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(WriteColorListRecord(data, bytes));
    Store("KindTwo", bytes);
    EXPECT_EQ(MakeColorListViewParams("KindTwo", true, 2).m_usageEditable, 1);
    EXPECT_EQ(MakeColorListViewParams("Nothing", true, 2).m_usageEditable, 1);
}

// The record is found by its value name alone. Kind 9 therefore reads the columns that kind 6
// saved, and a change of layout in one owner shows in the other.
TEST_F(ColorListRecord, OwnersOfOneValueShareTheLayout) {
    CColorListData first = MakeColorListViewParams(kPaletteSymbolsPageValue, true, 6);
    first.m_columns = {{38, 30}, {0, 60}};
    SaveColorListViewParams(kPaletteSymbolsPageValue, first);
    const CColorListData second = MakeColorListViewParams(kPaletteSymbolsPageValue, true, 9);
    ASSERT_EQ(second.m_columns.size(), 2u);
    EXPECT_EQ(second.m_columns[0].m_id, 38);
    EXPECT_EQ(second.m_columns[1].m_width, 60);
}

using ColorListBoxParamStore = SettingsFixture;

TEST_F(ColorListBoxParamStore, SizeRoundTripAndDamage) {
    // Constructing with a name loads what is stored under it. Nothing is stored yet, so these are
    // the defaults.
    CColorListBoxParam param("TileLook");
    EXPECT_EQ(param.m_tileWidth, 150);
    EXPECT_EQ(param.m_textColumns, std::vector<int32_t>{0});
    EXPECT_STREQ(param.m_font.lfFaceName, "Tahoma");
    EXPECT_EQ(param.m_font.lfHeight, 18);
    EXPECT_EQ(param.m_font.lfCharSet, 204);

    param.m_textColumns = {0, 2};
    param.m_tileWidth = 90;
    param.m_markCrosshair = 1;
    param.m_font.SetFaceName("DejaVu Sans");
    // GetSaveSize must agree with the bytes really written, so the 99 is checked before the save
    // and again on the stored value.
    EXPECT_EQ(param.GetSaveSize(), 99u);
    ASSERT_TRUE(param.Save());
    EXPECT_EQ(Stored("TileLook").size(), 99u);
    const CColorListBoxParam loaded("TileLook");
    EXPECT_TRUE(loaded == param);

    // A column count beyond the bytes that follow: all defaults.
    std::vector<BYTE> bytes = Stored("TileLook");
    // Byte 15 begins the number of text columns, 2 in this record. 200 columns cannot fit in 99
    // bytes, so the load has to notice this before it reads them.
    bytes[15] = 200;
    Store("TileLook", bytes);
    const CColorListBoxParam damaged("TileLook");
    // The tile width and the crosshair mark were stored as 90 and 1, so finding 150 and 0 shows
    // that a failed load leaves no half-filled settings.
    EXPECT_EQ(damaged.m_tileWidth, 150);
    EXPECT_EQ(damaged.m_textColumns, std::vector<int32_t>{0});
    EXPECT_EQ(damaged.m_markCrosshair, 0);

    // Every cut fails to load.
    bytes = Stored("TileLook");
    // The stored record still carries the count 200; putting 2 back makes the cut the only reason
    // for each failure below.
    bytes[15] = 2;
    // Lengths 0 to 98 leave out the complete record, so every pass reads a true prefix, including
    // cuts in the middle of a field.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CColorListBoxParam cut("Other");
        CMemoryStream in(bytes.data(), static_cast<uint32_t>(length));
        EXPECT_FALSE(cut.LoadFrom(in)) << length;
    }
}

class ColorListBoxParamChecks : public WithProgramStrings {};

// Both ends of each range are valid: 30 to 400 for the width, 12 to 96 for the height. An empty
// text is refused, but "40px" passes because the number at its start is enough. The result is 0
// for a good value, otherwise the id of the refusal text.
TEST_F(ColorListBoxParamChecks, TileSizes) {
    struct Case {
        const char* text;
        bool width;
        UINT expected;
    } cases[] = {
        {"30", true, 0},
        {"400", true, 0},
        {"29", true, IDS_TILE_WIDTH_INVALID},
        {"401", true, IDS_TILE_WIDTH_INVALID},
        {"", true, IDS_TILE_WIDTH_INVALID},
        {"12", false, 0},
        {"96", false, 0},
        {"11", false, IDS_TILE_HEIGHT_INVALID},
        {"97", false, IDS_TILE_HEIGHT_INVALID},
        {"40px", false, 0},
    };
    for (const Case& c : cases) {
        int value = 0;
        const UINT id = c.width ? CheckTileWidth(c.text, 400, value) : CheckTileHeight(c.text, value);
        EXPECT_EQ(id, c.expected) << c.text;
    }
    // The refusal quotes the text as typed and names the range. The last argument is the upper
    // limit for a width only; the height message says 96 although 400 is passed.
    EXPECT_EQ(FormatTileSizeRefusal(IDS_TILE_WIDTH_INVALID, "29", 400),
              platform::Utf8ToCp1251("Недопустимое значение ширины <29>\nЗначение должно быть в диапазоне 30 - 400"));
    EXPECT_EQ(FormatTileSizeRefusal(IDS_TILE_HEIGHT_INVALID, "97", 400),
              platform::Utf8ToCp1251("Недопустимое значение высоты <97>\nЗначение должно быть в диапазоне 12 - 96"));
}

// With three equal channels, the distance between two of these colours depends on the difference
// of their grey values alone, so the nearest colour can be worked out by hand.
CPaletteColor MakeGreyColor(const char* code, BYTE grey, DWORD count = 0) {
    return CPaletteColor(CRgbColor(grey, grey, grey), code, count);
}

// The rows of the items in list order.
std::vector<int> Items(const CColorListModel& model) {
    std::vector<int> items;
    for (int item = 0; item < model.GetItemCount(); ++item)
        items.push_back(model.GetItemData(item));
    return items;
}

// Item i starts out showing row i, so after an operation the result of Items reads directly as the
// new order.
CColorListModel ModelOf(std::vector<CPaletteColor> rows) {
    CColorListModel model;
    // The size has to be taken before the rows are moved into the model, as the vector cannot be
    // relied on to hold them afterwards.
    const int n = static_cast<int>(rows.size());
    model.SetRows(std::move(rows));
    for (int i = 0; i < n; ++i)
        model.AppendItem(i);
    return model;
}

// The same flag means different directions. With true, count, code and red channel run from the
// largest down (50, 7, 5), while index, beads per tube, tube price and grams per tube run from the
// smallest up (1, 2, 3). With false each order turns round.
TEST(ColorListSort, DirectionsPerColumn) {
    std::vector<CPaletteColor> rows{MakeGreyColor("A", 10, 5), MakeGreyColor("B", 20, 50), MakeGreyColor("C", 30, 7)};
    rows[0].m_index = 3, rows[1].m_index = 1, rows[2].m_index = 2;
    rows[0].m_beadsTube = 300, rows[1].m_beadsTube = 100, rows[2].m_beadsTube = 200;
    rows[0].m_tubePriceCent = 9, rows[1].m_tubePriceCent = 7, rows[2].m_tubePriceCent = 8;
    rows[0].m_gramsTube = 3.f, rows[1].m_gramsTube = 1.f, rows[2].m_gramsTube = 2.f;
    struct Case {
        int id;
        std::vector<int> expected;
    } cases[] = {
        {COLUMN_COUNT, {1, 2, 0}},       {COLUMN_INDEX, {1, 2, 0}},      {COLUMN_BEADS_TUBE, {1, 2, 0}},
        {COLUMN_TUBE_PRICE, {1, 2, 0}},  {COLUMN_GRAMS_TUBE, {1, 2, 0}}, {COLUMN_MFG_CODE, {2, 1, 0}},
        {COLUMN_RED_CHANNEL, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        CColorListModel model = ModelOf(rows);
        model.SortItems(c.id, true);
        EXPECT_EQ(Items(model), c.expected) << c.id;
        model.SortItems(c.id, false);
        // A plain reversal is the right expectation only because no two rows share a value in
        // these columns; rows that tie would keep their earlier order instead.
        std::vector<int> reversed(c.expected.rbegin(), c.expected.rend());
        EXPECT_EQ(Items(model), reversed) << c.id;
        // Other parts' colours follow the list through the same order.
        std::vector<int> byLess{0, 1, 2};
        // ColorRowLess must give the model's own order when used outside it, so that another
        // container sorted with it stays in step with the list.
        const auto less = ColorRowLess(c.id, true);
        std::stable_sort(byLess.begin(), byLess.end(), [&](int a, int b) {
            return less(rows[static_cast<size_t>(a)], rows[static_cast<size_t>(b)]);
        });
        EXPECT_EQ(byLess, c.expected) << c.id;
    }
    // Total grams: count 5 x 3 g / 300, 50 x 1 / 100, 7 x 2 / 200: smallest first.
    CColorListModel model = ModelOf(rows);
    // The totals come to 0.05, 0.5 and 0.07 grams, which puts the rows in the order 0, 2, 1.
    model.SortItems(COLUMN_TOTAL_GRAMS, true);
    EXPECT_EQ(Items(model), (std::vector<int>{0, 2, 1}));
}

// Rows that tie keep the order of the sort before. By code the rows stand 2, 1, 3, 0; by count
// only row 1 has any, so it goes to the front and 2, 3, 0 follow unchanged. Repeating the sort
// changes nothing.
TEST(ColorListSort, StableOverTwoSorts) {
    CColorListModel model =
        ModelOf({MakeGreyColor("D", 1), MakeGreyColor("B", 2, 4), MakeGreyColor("A", 3), MakeGreyColor("C", 4)});
    model.SortItems(COLUMN_MFG_CODE, false);
    EXPECT_EQ(Items(model), (std::vector<int>{2, 1, 3, 0}));
    model.SortItems(COLUMN_COUNT, true);
    EXPECT_EQ(Items(model), (std::vector<int>{1, 2, 3, 0}));
    model.SortItems(COLUMN_COUNT, true);
    EXPECT_EQ(Items(model), (std::vector<int>{1, 2, 3, 0}));
}

TEST(ColorListSort, HeaderMarks) {
    CColumnSortMarks marks;
    marks.Reset({"Mfg", "Count", "Hue"});
    // Mark takes the column by reference because it corrects a position past the end: 9 becomes 2,
    // the last of three columns.
    int32_t column = 1;
    // Mark returns the header texts to change, as pairs of column and text. The first call has no
    // old mark to remove, so there is one pair; later calls first restore the plain title and then
    // set the new one, even on the same column.
    auto changes = marks.Mark(column, true);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (std::pair<int, CString>{1, "Count v"}));
    changes = marks.Mark(column, false);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], (std::pair<int, CString>{1, "Count"}));
    EXPECT_EQ(changes[1], (std::pair<int, CString>{1, "Count ^"}));
    column = 9; // stored past the columns: the last one
    changes = marks.Mark(column, true);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(changes[0], (std::pair<int, CString>{1, "Count"}));
    EXPECT_EQ(changes[1], (std::pair<int, CString>{2, "Hue v"}));
    // The mark stands on "Hue": the next column marked takes it off there.
    column = 0;
    changes = marks.Mark(column, true);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0], (std::pair<int, CString>{2, "Hue"}));
}

// One part of single-sub-cell cells, each of a colour index.
class FakeDesign : public IPaletteDesign {
public:
    explicit FakeDesign(std::vector<int> cells) : m_cells(std::move(cells)) {}
    bool IsAnyStar() const override { return false; }
    bool IsStar() const override { return false; }
    int GetPartCount() const override { return 1; }
    int GetCellCount(int) const override { return static_cast<int>(m_cells.size()); }
    BYTE GetCellSide(int, int) const override { return 1; }
    int GetSubCellCount(int, int) const override { return 1; }
    int GetSubCellColorIndex(int, int cell, int) const override { return m_cells[static_cast<size_t>(cell)]; }
    // All cells are shown and woven, so no colour is left out of the used list on either ground.
    BYTE GetSubCellShown(int, int, int) const override { return 1; }
    bool IsCellWoven(int, int) const override { return true; }
    void AssignSymbolsInOrder(int, const std::vector<int>&) override {}

private:
    std::vector<int> m_cells;
};

// Counts are 0, 3, 0, 3, 0 and only colour 3 is disabled, so choosing by count gives 1 and 3 while
// choosing by the enabled flag gives 0, 1, 2 and 4.
CColorSet FiveColors() {
    CColorSet set;
    for (int i = 0; i < 5; ++i)
        set.AddColor(MakeGreyColor(std::to_string(i).c_str(), static_cast<BYTE>(i * 40), i % 2 ? 3 : 0));
    set.m_colors[3].m_enabled = 0;
    return set;
}

TEST(ColorListModes, RowsOfEachMode) {
    std::vector<int> order;
    CColorSet set = FiveColors();
    // The used mode reads the cells of a design; without one the list is empty, even though two
    // colours have a count.
    GetFillListOrder(LIST_MODE_USED, set, nullptr, order);
    EXPECT_TRUE(order.empty());

    FakeDesign design({4, 2, 4, 2, 0});
    // Each colour found in the cells is listed once, and the result is not sorted by index: 4, 2,
    // 4, 2, 0 gives 4, 2, 0.
    GetFillListOrder(LIST_MODE_USED, set, &design, order);
    EXPECT_EQ(order, (std::vector<int>{4, 2, 0}));

    // A stored order counts only when it has one entry for each colour. Two entries for five
    // colours are ignored and the colours come in their own order.
    set.m_listOrderB = {3, 1};
    GetFillListOrder(LIST_MODE_STORED_ORDER, set, nullptr, order);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    set.m_listOrderB = {4, 3, 9, 2, 1};
    set.m_listOrderB.resize(5);
    set.m_listOrderB[2] = -1; // entries that are no colour are skipped
    // The length now fits, so the order is used. Its -1 is dropped, and colour 0, which it does
    // not name, is not added at the end.
    GetFillListOrder(LIST_MODE_STORED_ORDER, set, nullptr, order);
    EXPECT_EQ(order, (std::vector<int>{4, 3, 2, 1}));

    set = FiveColors();
    GetFillListOrder(LIST_MODE_ENABLED, set, nullptr, order);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 4}));
    GetFillListOrder(LIST_MODE_PICKED, set, nullptr, order);
    EXPECT_TRUE(order.empty());

    // With no list order set, a count above zero makes a colour used.
    GetUsedOrOtherOrder(set, true, order);
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    GetUsedOrOtherOrder(set, false, order);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 4}));
    // Once an order is given it decides instead of the counts. The used colours are 4 and 0 in
    // that order, 7 is skipped as no colour, and all the rest are other, even 1 and 3 with their
    // count of 3.
    set.m_listOrderA = {4, 7, 0};
    GetUsedOrOtherOrder(set, true, order);
    EXPECT_EQ(order, (std::vector<int>{4, 0}));
    GetUsedOrOtherOrder(set, false, order);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ColorListModel, QueriesRefuseWhatIsNoRow) {
    CColorListModel model = ModelOf({MakeGreyColor("A", 10), MakeGreyColor("B", 200)});
    // Item 2 exists but its data points past the two rows, so asking for its entry must give null
    // just as a negative item does.
    model.AppendItem(5);
    EXPECT_EQ(model.GetItemEntry(2), nullptr);
    EXPECT_EQ(model.GetItemEntry(-1), nullptr);
    EXPECT_EQ(model.FindItemByMfgCode("B"), 1);
    EXPECT_EQ(model.FindItemByMfgCode("b"), -1);
    CPaletteColor out = MakeGreyColor("x", 0);
    // Grey 190 is 10 away from 200 and 180 away from 10, so item 1 wins and its colour is copied
    // out.
    EXPECT_EQ(model.FindNearestColor(RGB(190, 190, 190), &out), 1);
    EXPECT_EQ(out.m_mfgCode, "B");
    EXPECT_EQ(model.FindNearestRow(RGB(0, 0, 0)), 0);

    CColorListModel empty;
    CPaletteColor untouched = MakeGreyColor("keep", 0);
    // On an empty model FindNearestColor gives 0 and leaves the output alone, whereas
    // FindNearestRow gives -1. A result of 0 from the first therefore does not prove that a row
    // was found.
    EXPECT_EQ(empty.FindNearestColor(RGB(1, 2, 3), &untouched), 0);
    EXPECT_EQ(untouched.m_mfgCode, "keep");
    EXPECT_EQ(empty.FindNearestRow(RGB(1, 2, 3)), -1);
}

TEST(ColorListModel, SwapAndMove) {
    struct Swap {
        int a, b;
        bool ok;
    } swaps[] = {{0, 2, true}, {-1, 1, false}, {1, 1, false}, {0, 3, false}};
    // A swap needs two different items that both exist. The valid pair 0 and 2 shows that the item
    // between them is left in place.
    for (const Swap& s : swaps) {
        CColorListModel model = ModelOf({MakeGreyColor("A", 1), MakeGreyColor("B", 2), MakeGreyColor("C", 3)});
        EXPECT_EQ(model.SwapItems(s.a, s.b), s.ok) << s.a << "," << s.b;
        if (s.ok) {
            EXPECT_EQ(Items(model), (std::vector<int>{2, 1, 0}));
        }
    }
    // The target counts the list before the item is taken out, and the count itself, 4, means the
    // end. Moving down returns the target less one: from 0 to 3 gives 2. Neighbours exchange
    // places, as in the move from 1 to 2. Equal places and places outside the list return -1 and
    // change nothing.
    struct Move {
        int to, from, position;
        std::vector<int> items;
    } moves[] = {
        {0, 2, 0, {2, 0, 1, 3}},  {3, 0, 2, {1, 2, 0, 3}},  {2, 1, 1, {0, 2, 1, 3}},  {4, 0, 3, {1, 2, 3, 0}},
        {1, 1, -1, {0, 1, 2, 3}}, {5, 0, -1, {0, 1, 2, 3}}, {0, 4, -1, {0, 1, 2, 3}},
    };
    for (const Move& m : moves) {
        CColorListModel model =
            ModelOf({MakeGreyColor("A", 1), MakeGreyColor("B", 2), MakeGreyColor("C", 3), MakeGreyColor("D", 4)});
        EXPECT_EQ(model.MoveItem(m.to, m.from), m.position) << m.to << "<-" << m.from;
        EXPECT_EQ(Items(model), m.items) << m.to << "<-" << m.from;
    }
}

TEST(ColorListDrag, DropsOfADraggedRow) {
    // (dragged item, row under the pointer or -1 where there is none) -> new position and order.
    struct Drop {
        int from, hit, position;
        std::vector<int> items;
    } drops[] = {
        {2, 2, -1, {0, 1, 2, 3}},  // on its own place: nothing
        {2, -1, 0, {2, 0, 1, 3}},  // below the last row: to the first place
        {1, 0, 0, {1, 0, 2, 3}},   // the second onto the first: the two exchange
        {0, 1, 0, {1, 0, 2, 3}},   // the first onto the second: the same exchange
        {0, 3, 2, {1, 2, 0, 3}},   // further down: before the row it was dropped on
        {3, 9, -1, {0, 1, 2, 3}},  // past the last row means the last: its own place
        {4, 1, -1, {0, 1, 2, 3}},  // no such dragged row
    };
    // The pointer position is settled before the move: -1 becomes the first place and 9 is cut to
    // the last row, 3. For item 3 that is its own place, so nothing moves.
    for (const Drop& d : drops) {
        CColorListModel model =
            ModelOf({MakeGreyColor("A", 1), MakeGreyColor("B", 2), MakeGreyColor("C", 3), MakeGreyColor("D", 4)});
        EXPECT_EQ(DropDraggedItem(model, d.from, d.hit), d.position) << d.from << " on " << d.hit;
        EXPECT_EQ(Items(model), d.items) << d.from << " on " << d.hit;
    }
    CColorListModel empty;
    // Without rows there is nothing to drag, so -1 comes back although a hit of -1 otherwise means
    // the first place.
    EXPECT_EQ(DropDraggedItem(empty, 0, -1), -1);
}

TEST(ColorListDrag, BeadShapeIcons) {
    EXPECT_EQ(GetBeadEffectIconId(0), 737u);
    EXPECT_EQ(GetBeadEffectIconId(4), 688u);
    EXPECT_EQ(GetBeadEffectIconId(27), 717u);
    EXPECT_EQ(GetBeadEffectIconId(36), 734u);
    // The valid shapes run from 0 to 36; on either side of them the id is 0.
    EXPECT_EQ(GetBeadEffectIconId(37), 0u);
    EXPECT_EQ(GetBeadEffectIconId(-1), 0u);
    // A square of the row's height at the right end of the first column, wherever the row is scrolled to.
    EXPECT_EQ(GetBeadIconRect(CRect(0, 40, 300, 58), 100), CRect(82, 40, 100, 58));
    // The row is 18 high and its first column now ends at -30 + 100 = 70, so the icon runs from 52
    // to 70.
    EXPECT_EQ(GetBeadIconRect(CRect(-30, 40, 270, 58), 100), CRect(52, 40, 70, 58));
}

TEST(ColorListNearest, CtrlRightClickPlan) {
    // Greys around the selected item 3 (128): 120 at 1, 140 at 5, 100 at 4, 200 at 6 are the four nearest.
    CColorListModel model =
        ModelOf({MakeGreyColor("0", 0), MakeGreyColor("1", 120), MakeGreyColor("2", 250), MakeGreyColor("3", 128),
                 MakeGreyColor("4", 100), MakeGreyColor("5", 140), MakeGreyColor("6", 200)});
    std::vector<int> found;
    // The distances in grey are 8, 12, 28 and 72 for items 1, 5, 4 and 6, and the result lists the
    // nearest first.
    model.FindNearestItems(3, 4, found, 0);
    EXPECT_EQ(found, (std::vector<int>{1, 5, 4, 6}));
    // The targets alternate below and above item 3 at growing distance: 4, 2, 5, 1. Each pair is a
    // target and the place where the wanted item stands by then, so the swaps are valid only when
    // done in this order.
    const auto plan = PlanNearestSwaps(3, found, model.GetItemCount());
    // The third swap follows item 4 to position 1, where the first swap put it.
    EXPECT_EQ(plan, (std::vector<std::pair<int, int>>{{4, 1}, {2, 5}, {5, 1}, {1, 6}}));
    for (const auto& [target, from] : plan)
        model.SwapItems(target, from);
    EXPECT_EQ(Items(model), (std::vector<int>{0, 6, 5, 3, 1, 4, 2}));

    // Nearest neighbours already beside it stay where they are.
    EXPECT_EQ(PlanNearestSwaps(3, {4, 2}, 7), (std::vector<std::pair<int, int>>{}));
    // One swap settles both places: once item 2 stands at 4, item 4 already stands at 2.
    EXPECT_EQ(PlanNearestSwaps(3, {2, 4}, 7), (std::vector<std::pair<int, int>>{{4, 2}}));

    // Near the top: position 0 is never a target, the rest go below.
    EXPECT_EQ(PlanNearestSwaps(1, {3, 4, 5}, 6), (std::vector<std::pair<int, int>>{{2, 3}, {3, 4}, {4, 5}}));
    // Near the end: above only, down to position 1.
    // The second swap has already put item 2 at position 1.
    EXPECT_EQ(PlanNearestSwaps(4, {0, 1, 2, 3}, 5), (std::vector<std::pair<int, int>>{{3, 0}, {2, 1}}));

    // Asking for more than there is ends the passes early.
    CColorListModel two = ModelOf({MakeGreyColor("A", 1), MakeGreyColor("B", 2)});
    found.clear();
    // Only one other item exists, so four requested neighbours give one result and the selected
    // item itself is never added.
    two.FindNearestItems(0, 4, found, 0);
    EXPECT_EQ(found, std::vector<int>{1});
}

} // namespace
