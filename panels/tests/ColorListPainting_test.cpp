/*
 * Checks the helpers that draw colour list cells, answer clicks on them, arrange their columns and
 * describe a palette. The painting tests draw on small canvases and then count or read back
 * pixels, so fills, borders and clipping are compared to the exact pixel. The geometry, click,
 * chooser and palette tests need no canvas: they pass plain values or a small model and compare
 * what comes back. Most run a table of cases, building fresh objects for each so that no case sees
 * what an earlier one changed.
 */
#include "foundation/LogFont.h"
#include "palette/ColorSet.h"
#include "panels/ColorListModel.h"
#include "panels/ColorListPainting.h"
#include "panels/PalettePageRules.h"
#include "platform/CodePage.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

namespace {

// A row is in deficit when its count exceeds the assigned quantity, by as little as one (4192
// against 4191); a surplus such as 0 against 3 is none. Without a deficit the background keeps the
// caller's value but the text is still set to black, which is why text starts at 1.
TEST(ColorListPainting, DeficitHighlight) {
    struct Case {
        DWORD count, assigned;
        bool highlighted;
    } cases[] = {{5, 5, false}, {1, 0, true}, {0, 3, false}, {4192, 4191, true}};
    for (const Case& c : cases) {
        CPaletteColor row(CRgbColor(1, 2, 3), "A", c.count);
        row.m_assignedQty = c.assigned;
        COLORREF text = 1, back = 0x123456;
        EXPECT_EQ(GetDeficitColors(row, text, back), c.highlighted) << c.count;
        EXPECT_EQ(text, c.highlighted ? RGB(164, 0, 0) : RGB(0, 0, 0));
        EXPECT_EQ(back, c.highlighted ? COLORREF(0x0091F7FF) : COLORREF(0x123456));
    }
}

// The contour thins with the cell: size 5 has inset 2 and size 3 has inset 1, each leaving one
// pixel of fill inside 24 or 8 contour pixels. At size 2 the inset is 0 and the contour takes all
// 4 pixels.
TEST(ColorListPainting, ContourCellInset) {
    struct Case {
        int size, inset;
    } cases[] = {{5, 2}, {3, 1}, {2, 0}};
    const COLORREF contour = RGB(0, 0, 200), fill = RGB(200, 0, 0);
    for (const Case& c : cases) {
        TestCanvas canvas(12, 12);
        const CRect cell(2, 2, 2 + c.size, 2 + c.size);
        EXPECT_EQ(GetContourInset(cell), c.inset);
        PaintContourCell(&canvas.dc, cell, contour, fill);
        // Inset 0 needs its own branch, since the formula would give 2 x 2 = 4 fill pixels for a
        // cell that is expected to hold none.
        const int inner = c.inset ? (c.size - 2 * c.inset) * (c.size - 2 * c.inset) : 0;
        EXPECT_EQ(canvas.Count(fill), inner) << c.size;
        EXPECT_EQ(canvas.Count(contour), c.size * c.size - inner) << c.size;
        if (c.inset) {
            EXPECT_EQ(canvas.At(2 + c.inset, 2 + c.inset), fill);
        }
    }
    TestCanvas canvas(10, 10);
    // The right and bottom edges are exclusive, so the cell covers 8 x 4 = 32 pixels and has no
    // contour.
    PaintColorCell(&canvas.dc, CRect(1, 1, 9, 5), fill);
    EXPECT_EQ(canvas.Count(fill), 32);
}

TEST(ColorListPainting, SymbolCells) {
    // When both flags are set the first one wins and gives the highlight colour; the second alone
    // gives a fixed grey, and with neither the row's own background is returned.
    EXPECT_EQ(GetSymbolCellBack(true, true, RGB(0, 0, 128), RGB(255, 255, 255)), RGB(0, 0, 128));
    EXPECT_EQ(GetSymbolCellBack(false, true, RGB(0, 0, 128), RGB(255, 255, 255)), COLORREF(0xC8D0D4));
    EXPECT_EQ(GetSymbolCellBack(false, false, RGB(0, 0, 128), RGB(250, 240, 230)), RGB(250, 240, 230));
    EXPECT_EQ(GetSymbolTextColor(RGB(128, 127, 127)), RGB(0, 0, 0));       // 382
    EXPECT_EQ(GetSymbolTextColor(RGB(127, 127, 127)), RGB(255, 255, 255)); // 381

    CLogFont lf("DejaVu Sans", 14);
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    TestCanvas canvas(40, 20, RGB(9, 9, 9));
    // The cell covers x 5 to 24, so the probes at x 4 and x 25 are the nearest pixels outside it.
    const CRect cell(5, 2, 25, 18);
    PaintSymbolCell(&canvas.dc, cell, "W", RGB(0, 0, 128), RGB(255, 255, 255), &font);
    EXPECT_GT(canvas.Count(RGB(255, 255, 255)), 0); // white text on the dark highlight
    EXPECT_GT(canvas.Count(RGB(0, 0, 128)), 0);
    EXPECT_EQ(canvas.At(4, 10), RGB(9, 9, 9)); // clipped to the cell
    EXPECT_EQ(canvas.At(25, 10), RGB(9, 9, 9));
}

// A column starts at the sum of the widths before it, less the scroll: column 2 starts at 50 + 30
// = 80, or at 20 when scrolled by 60. An index equal to the number of columns is refused.
TEST(ColorListPainting, ColumnExtentsFollowTheScroll) {
    const std::vector<int> widths{50, 30, 40};
    int left = 0, right = 0;
    ASSERT_TRUE(GetColumnExtent(widths, 2, 0, left, right));
    EXPECT_EQ(left, 80);
    EXPECT_EQ(right, 120);
    ASSERT_TRUE(GetColumnExtent(widths, 2, 60, left, right));
    EXPECT_EQ(left, 20);
    EXPECT_EQ(right, 60);
    EXPECT_FALSE(GetColumnExtent(widths, 3, 0, left, right));
}

TEST(ColorListPainting, CornerButton) {
    // The button is 16 wide and 15 high, 3 pixels in from the right edge and 1 down from the top.
    EXPECT_EQ(GetCornerButtonRect(CRect(10, 10, 200, 300)), CRect(181, 11, 197, 26));
}

// Only the first case toggles; each other case breaks one condition. The left edge 40 belongs to
// the column and the right edge 80 does not, so x 39 and x 80 both miss.
TEST(ColorListPainting, UsageClick) {
    struct Case {
        BYTE editable;
        bool usageShown;
        int x;
        bool onItem;
        bool toggles;
    } cases[] = {
        {1, true, 50, true, true},  {1, true, 39, true, false},  {1, true, 80, true, false},
        {0, true, 50, true, false}, {1, false, 50, true, false}, {1, true, 50, false, false},
    };
    for (const Case& c : cases) {
        CColorListModel model;
        model.SetRows({CPaletteColor(CRgbColor(1, 1, 1), "A"), CPaletteColor(CRgbColor(2, 2, 2), "B")});
        // The items are appended in reverse, so item 1 shows row 0. A click that mixed up item and
        // row numbers would report entry 1 and switch the wrong row.
        model.AppendItem(1);
        model.AppendItem(0);
        CColorListData params(0);
        params.m_usageEditable = c.editable;
        params.m_columns = {{0, 50}, {c.usageShown ? COLUMN_USAGE : COLUMN_COUNT, 40}};
        int entry = -1, enabled = -1;
        // Scrolled 10 pixels sideways: the usage column spans 40..80 on the screen.
        EXPECT_EQ(ClickUsageColumn(model, params, {50, 40}, 10, c.x, c.onItem, 1, entry, enabled), c.toggles) << c.x;
        if (c.toggles) {
            EXPECT_EQ(entry, 0);
            EXPECT_EQ(enabled, 0);
            EXPECT_EQ(model.Rows()[0].m_enabled, 0);
        } else {
            EXPECT_EQ(model.Rows()[0].m_enabled, 1);
        }
    }
}

std::vector<int> Ids(const std::vector<CColumnInfo>& columns) {
    std::vector<int> ids;
    for (const CColumnInfo& c : columns)
        ids.push_back(c.m_id);
    return ids;
}

// Positions count the list as it stands before the dragged column is taken out, so 3 means below
// the end of a three-column list. A drop on the next neighbour exchanges the two, because
// inserting before it would change nothing.
TEST(ColumnChooser, Drops) {
    using M = CColumnChooserModel;
    struct Case {
        int source, index, target, position;
        bool changed;
        std::vector<int> used;
    } cases[] = {
        {M::USED, 0, M::USED, 1, true, {3, 0, 23}},     // neighbours swap
        {M::USED, 1, M::USED, 0, true, {3, 0, 23}},     // neighbours swap, upwards
        {M::USED, 0, M::USED, 3, true, {3, 23, 0}},     // below the end
        {M::USED, 2, M::USED, 0, true, {23, 0, 3}},     // further up
        {M::USED, 2, M::USED, 3, false, {0, 3, 23}},    // the last below the end
        {M::USED, 1, M::USED, 1, false, {0, 3, 23}},    // its own place
        {M::USED, 1, M::NONE, 0, false, {0, 3, 23}},    // outside both lists
        {M::OTHER, 0, M::OTHER, 3, false, {0, 3, 23}},  // other to other
        {M::OTHER, 0, M::USED, 3, true, {0, 3, 23, 1}}, // appended
        {M::USED, 1, M::OTHER, 0, true, {0, 23}},
    };
    for (const Case& c : cases) {
        M model({{0, 40}, {3, 77}, {23, -7}});
        // There are 40 column ids, and each is either used or other: 3 used leave 37. A drop may
        // move an id between the lists but must neither lose nor double it.
        EXPECT_EQ(model.Other().size(), 37u);
        EXPECT_EQ(model.Drop(c.source, c.index, c.target, c.position), c.changed)
            << c.source << c.index << c.target << c.position;
        EXPECT_EQ(Ids(model.Used()), c.used);
        EXPECT_EQ(model.Used().size() + model.Other().size(), 40u);
    }
    M last({{5, 10}});
    EXPECT_TRUE(last.IsOkEnabled());
    // Taking out the last used column is allowed, but OK stays disabled until one is back. The
    // drop position counts in the other list too, so id 5 lands at index 1.
    EXPECT_TRUE(last.Drop(M::USED, 0, M::OTHER, 1));
    EXPECT_FALSE(last.IsOkEnabled());
    EXPECT_EQ(last.Other()[1].m_id, 5);
    EXPECT_TRUE(last.Drop(M::OTHER, 1, M::USED, 0));
    EXPECT_TRUE(last.IsOkEnabled());

    M widths({{2, 80}, {1, 30}});
    // The chooser hands back ids and order only; the widths 80 and 30 passed in are replaced by
    // the default.
    for (const CColumnInfo& c : widths.GetColumns())
        EXPECT_EQ(c.m_width, kDefaultColumnWidth);
    std::vector<CColumnInfo> all;
    for (int id = 0; id < kColumnIdCount; ++id)
        all.emplace_back(id, 10);
    EXPECT_TRUE(M(all).Other().empty());
}

// Palettes are compared by file name without folder, extension or case. Two paths match "PRECIOSA"
// and the later one, index 2, is chosen. An unknown name falls back to the first entry, and an
// empty list gives -1.
TEST(PaletteChoice, FindsTheCurrentPalette) {
    const std::vector<CString> paths{"/p/Bead/Czech.bpl", "/p/Bead/Preciosa.bpl", "/q/preciosa.bpl", "/p/Toho.bpl"};
    EXPECT_EQ(GetPaletteChoiceNames(paths)[1], "Preciosa");
    EXPECT_EQ(FindPaletteChoice(paths, "PRECIOSA"), 2);
    EXPECT_EQ(FindPaletteChoice(paths, "/other/folder/Toho.npl"), 3);
    EXPECT_EQ(FindPaletteChoice(paths, "Miyuki"), 0);
    EXPECT_EQ(FindPaletteChoice({}, "Miyuki"), -1);
}

class PalettePage : public WithProgramStrings {};

TEST_F(PalettePage, Summary) {
    CColorSet set;
    for (int i = 0; i < 5; ++i) {
        CPaletteColor c(CRgbColor(static_cast<BYTE>(i), 0, 0), "c", i < 3 ? 7 : 0);
        c.m_paletteName = "Preciosa";
        set.AddColor(c);
    }
    // Three of the five colours have a count above zero, and those are the used ones. The palette
    // name comes from the colours, as the set is given none itself.
    EXPECT_EQ(FormatPaletteSummary(set), platform::Utf8ToCp1251("Preciosa, использовано 3 цветов"));
    EXPECT_EQ(GetListModeForPaletteView(0), LIST_MODE_STORED_ORDER);
    EXPECT_EQ(GetListModeForPaletteView(1), LIST_MODE_USED);
    EXPECT_EQ(GetListModeForPaletteView(2), LIST_MODE_PICKED);
}

} // namespace
