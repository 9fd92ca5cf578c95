/*
 * Checks the tile list box model and the rules for its tile sizes. A fill turns an order of
 * palette indices into tiles; the tests then follow how the selection survives a refill, how
 * lookups answer and how clicks with Ctrl and Shift build a multiple selection. The last test
 * feeds size texts at and just past their limits and checks the refusal, the notice and the stored
 * width. The steps inside the first two tests depend on each other, since each starts from the
 * selection the one before left.
 */
#include "palette/ColorSet.h"
#include "panels/ColorListBoxModel.h"
#include "panels/ColorListBoxParam.h"
#include "panels/ColorListModel.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Grey i has the level 20 * i and its own index as code, so a test can tell from either which
// colour it got. Levels fit a byte up to 13 colours (12 * 20 = 240).
CColorSet Greys(int n) {
    CColorSet set;
    for (int i = 0; i < n; ++i)
        set.AddColor(
            CPaletteColor(CRgbColor(static_cast<BYTE>(i * 20), static_cast<BYTE>(i * 20), static_cast<BYTE>(i * 20)),
                          std::to_string(i).c_str(), i % 2 ? 5 : 0));
    return set;
}

TEST(ColorListBox, FillsAndReselection) {
    CColorListBoxModel box;
    CColorSet set = Greys(5);
    EXPECT_EQ(box.GetSelection(), -1);
    EXPECT_EQ(box.GetItemData(0), -1) << "no tiles, no data";
    // With no tiles the nearest search still answers 0, and the output pointer may be null.
    EXPECT_EQ(box.FindNearestColor(RGB(1, 1, 1), nullptr), 0);

    // Tile positions and colour indices run in opposite directions here, so mixing the two up
    // shows: tile 0 holds colour 4 and tile 1 colour 3.
    set.m_listOrderB = {4, 3, 2, 1, 0};
    box.FillStoredOrder(set);
    EXPECT_EQ(box.GetCount(), 5);
    EXPECT_EQ(box.GetSelection(), 0); // nothing selected before: tile 0
    EXPECT_EQ(box.GetItemData(box.GetSelection()), 4);
    box.SetSelection(1); // colour 3
    EXPECT_EQ(box.GetItemData(box.GetSelection()), 3);
    box.SetSelection(-1);
    EXPECT_EQ(box.GetSelection(), -1);
    EXPECT_EQ(box.GetItemData(0), 4); // none selected: tile 0's data

    box.SetSelection(1);
    // Colour 3 is selected before this fill. Index 9 is outside the five colours and is left out,
    // so the tiles are 0, 3, 3 and the selection goes to the last 3, at position 2.
    set.m_listOrderA = {0, 3, 9, 3};
    box.FillPickedColors(set); // colour 3 twice: the last of them
    EXPECT_EQ(box.GetCount(), 3);
    EXPECT_EQ(box.GetSelection(), 2);

    box.SetSelection(0); // colour 0, which the next fill lacks: the same position
    set.m_listOrderA = {2, 4};
    box.FillPickedColors(set);
    EXPECT_EQ(box.GetSelection(), 0);
    set.m_listOrderA.clear();
    box.FillPickedColors(set);
    EXPECT_EQ(box.GetCount(), 0);
    EXPECT_FALSE(box.FillUsedColors(set, nullptr));
    EXPECT_EQ(box.GetCount(), 0);

    CColorListModel list;
    list.SetRows(set.m_colors);
    // Items are appended in the order 3, 1, 4, so tile 0 carries colour 3, tile 1 colour 1 and
    // tile 2 colour 4.
    for (int i : {3, 1, 4})
        list.AppendItem(i);
    box.FillFromListCtrl(list, 2);
    EXPECT_EQ(box.GetCount(), 3);
    EXPECT_EQ(box.GetSelection(), 2);
    EXPECT_EQ(box.GetItemData(0), 3);
    // The positions are 0 to 2, so 3 is just past the end and has no entry.
    EXPECT_EQ(box.GetItemEntry(3), nullptr);
    EXPECT_EQ(box.SelectByMfgText("1"), 1);
    CPaletteColor out(CRgbColor(0, 0, 0), "x");
    // The greys are 60, 20 and 80, which lie 15, 55 and 5 away from 75, so tile 2 wins and its
    // entry is copied out.
    EXPECT_EQ(box.FindNearestColor(RGB(75, 75, 75), &out), 2); // 80 of 60, 20, 80
    EXPECT_EQ(out.m_mfgCode, "4");
}

TEST(ColorListBox, MultipleSelection) {
    CColorSet set = Greys(8);
    CColorListBoxModel box;
    box.FillStoredOrder(set);
    using V = std::vector<int>;
    // Single selection: every click selects one tile, Ctrl and Shift or not.
    box.ClickTile(2, true, false);
    box.ClickTile(5, false, true);
    EXPECT_EQ(box.GetSelectedPositions(), V{5});

    box.SetMultiSelect(true);
    // The clicks below start from tile 2 alone, which is also the caret. Each row builds on the
    // selection and caret of the row before, so their order matters.
    box.SetSelection(2);
    struct Click {
        int tile;
        bool ctrl, shift;
        V selected;
        int caret;
    } clicks[] = {
        {5, true, false, {2, 5}, 5},       // Ctrl adds
        {3, true, false, {2, 3, 5}, 3},    // and adds
        {5, true, false, {2, 3}, 3},       // and takes away again
        {6, false, true, {3, 4, 5, 6}, 6}, // Shift: the run from the caret, the others dropped
        {0, true, true, {0, 1, 2, 3, 4, 5, 6}, 0}, // Ctrl + Shift: the run added to the others
        {4, false, false, {4}, 4},         // a plain click: that tile alone
        {4, true, false, {}, -1},          // the last one taken away: none
        {9, true, false, {}, -1},          // outside the tiles: nothing
    };
    for (const Click& c : clicks) {
        box.ClickTile(c.tile, c.ctrl, c.shift);
        EXPECT_EQ(box.GetSelectedPositions(), c.selected) << c.tile;
        // GetSelection gives the caret. Taking tile 5 away leaves it on 3, where the next Shift
        // run begins, and it is -1 once nothing is selected.
        EXPECT_EQ(box.GetSelection(), c.caret) << c.tile;
        for (int tile = 0; tile < box.GetCount(); ++tile)
            EXPECT_EQ(box.IsSelected(tile), std::count(c.selected.begin(), c.selected.end(), tile) == 1) << tile;
    }
    // A fill starts again from one selected tile.
    box.ClickTile(1, false, false);
    // Tiles 1 and 3 are now selected with the caret on 3, and the fill keeps the caret's tile
    // only.
    box.ClickTile(3, true, false);
    box.FillStoredOrder(set);
    EXPECT_EQ(box.GetSelectedPositions(), V{3});
}

class TileApply : public ::testing::Test {
protected:
    // Each test runs with its own settings store, put in place here and taken out in TearDown.
    void SetUp() override { m_store.Add(platform::testing::OwnSettingsStore()); }
    void TearDown() override { m_store.Clear(); }
    platform::HookSet m_store;
};

TEST_F(TileApply, RefusalsAndHeightNotice) {
    CColorListBoxParam params("Tiles");
    // Widths 30 to 200 and heights 12 to 96 are accepted, limits included, and one step outside is
    // refused. Height 20 brings no notice, the accepted 12 and 96 do, and a refused height brings
    // the refusal alone.
    struct Case {
        const char *width, *height;
        UINT refusal;
        bool notice;
    } cases[] = {
        {"30", "20", 0, false},
        {"200", "20", 0, false},
        {"29", "20", IDS_TILE_WIDTH_INVALID, false},
        {"201", "20", IDS_TILE_WIDTH_INVALID, false},
        {"100", "12", 0, true},
        {"100", "96", 0, true},
        {"100", "11", IDS_TILE_HEIGHT_INVALID, false},
        {"100", "97", IDS_TILE_HEIGHT_INVALID, false},
    };
    for (const Case& c : cases) {
        // No case asks for width 150, so finding it afterwards means nothing was stored. That
        // covers "100" with "11" too: a refused height must also keep the valid width out.
        params.m_tileWidth = 150;
        const CTileApplyResult r = ApplyTileSizes(params, c.width, c.height, 200, 20);
        EXPECT_EQ(r.refusal, c.refusal) << c.width << " " << c.height;
        EXPECT_EQ(r.heightNotice, c.notice) << c.width << " " << c.height;
        EXPECT_EQ(params.m_tileWidth == 150, c.refusal != 0 || std::string(c.width) == "150");
    }
    // Cancel puts back the record of the opening moment.
    CColorListBoxParam opening = params;
    params.m_font.SetFaceName("Other");
    EXPECT_FALSE(params == opening);
    params = opening;
    EXPECT_TRUE(params == opening);
}

} // namespace
