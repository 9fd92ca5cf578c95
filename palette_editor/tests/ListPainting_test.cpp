/*
 * Tests the drawing helpers of the palette lists without a window. CFakeRows stands in for a
 * report list and computes its row rectangles from plain fields, which the tests set directly
 * before they hand it to the row walker, the position guard or the cell painters. The painters
 * draw into a 32-bit memory bitmap, where pixels on either side of an edge show where a cell
 * begins and ends.
 */
#include "palette_editor/ListPainting.h"

#include "palette_editor/tests/EditorTestSupport.h"
#include "platform/dc/GdiObjects.h"

using namespace editor_test;
using namespace tintarium;

namespace {

// A report list of rows 10 pixels high in a client area 100 x 45, scrolled down by `top` rows less `offset`
// pixels.
class CFakeRows : public IReportRows {
public:
    int GetItemCount() const override { return count; }
    int GetTopIndex() const override { return top; }
    int GetCountPerPage() const override { return 4; }
    // With top 3 and offset 5, row 3 spans -5 to 5 and row 7 spans 35 to 45. Rows beyond count get
    // a rectangle too, so a caller has to stop at GetItemCount itself.
    RECT GetItemRect(int item) const override {
        const int y = (item - top) * 10 - offset;
        return RECT{0, y, 300, y + 10};
    }
    RECT GetClientRect() const override { return RECT{0, 0, 100, 45}; }
    int GetSelectedItem() const override { return selected; }
    void SelectItem(int item) override { selected = item; }
    // Scrolls no further than needed: from top 0, row 9 gives top 9 - 4 + 1 = 6, and rows 6 to 9
    // fill the page.
    void EnsureVisible(int item) override {
        if (item < top)
            top = item;
        else if (item >= top + GetCountPerPage())
            top = item - GetCountPerPage() + 1;
    }
    int count = 20;
    int top = 0;
    int offset = 0;
    int selected = -1;
};

std::vector<int> Walk(const IReportRows& rows) {
    std::vector<int> items;
    CVisibleRowWalker walker(rows);
    for (int item = walker.Next(); item >= 0; item = walker.Next())
        items.push_back(item);
    return items;
}

} // namespace

using ListPainting = EditorTest;

TEST_F(ListPainting, IconCacheMakesEachColourOnce) {
    CColorIconCache cache(16, 16);
    const int red = cache.GetImageIndex(RGB(255, 0, 0));
    EXPECT_EQ(red, 0);
    EXPECT_EQ(cache.GetImageIndex(RGB(0, 0, 255)), 1);
    EXPECT_EQ(cache.GetImageIndex(RGB(255, 0, 0)), red);
    // -1 is answered with -1 and takes no image, so the count stays at the two real colours.
    EXPECT_EQ(cache.GetImageIndex(static_cast<COLORREF>(-1)), -1);
    EXPECT_EQ(cache.GetImageIndex(static_cast<COLORREF>(-1)), -1);
    EXPECT_EQ(cache.GetImageCount(), 2);
}

TEST_F(ListPainting, VisibleRowsFromTheHalfHiddenTopRow) {
    CFakeRows rows;
    rows.top = 3;
    rows.offset = 5;
    // Row 8 would begin at 45, the bottom edge of the client area, and is left out.
    EXPECT_EQ(Walk(rows), (std::vector<int>{3, 4, 5, 6, 7}));
    rows.count = 0;
    EXPECT_TRUE(Walk(rows).empty());
}

TEST_F(ListPainting, PositionComesBackByIndex) {
    CFakeRows rows;
    {
        CStorePositionListCtrl guard(rows);
        rows.selected = 7;
    }
    // Nothing was selected: nothing is selected by the guard; the top stays.
    EXPECT_EQ(rows.selected, 7);
    rows.selected = 5;
    rows.top = 9;
    {
        // Row 5 lies above top 9, so a guard that finished by making the selected row visible
        // would leave top at 5.
        CStorePositionListCtrl guard(rows);
        rows.selected = -1;
        rows.top = 0;
        rows.count = 15;
    }
    EXPECT_EQ(rows.selected, 5);
    EXPECT_EQ(rows.top, 9);
}

TEST_F(ListPainting, SwatchColumnFollowsASidewaysScroll) {
    CColorListModel list("TestList");
    list.SetColumns({{COLUMN_MFG}, {COLUMN_SWATCH}});
    list.RebuildColumns(120); // 60 each
    ::CColorSet palette;
    palette.AddColor(Color(200, 0, 0, "a"));
    palette.AddColor(Color(0, 0, 200, "b"));
    list.SetColorSet(palette, false);
    CFakeRows rows;
    rows.count = 2;
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(100, 45, 1, 32, nullptr));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 100, 45, RGB(255, 255, 255));
    // The cells painted as the list's window paints them: each filled in its colour.
    const auto fill = [&dc](const RECT& cell, COLORREF color) {
        dc.FillSolidRect(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top, color);
    };
    // The swatch column spans 60 to 120; the sideways scroll of 30 moves it to 30 to 90.
    ForEachSwatchCell(list, rows, 30, fill);
    EXPECT_EQ(dc.GetPixel(29, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(30, 5), RGB(200, 0, 0));
    EXPECT_EQ(dc.GetPixel(89, 15), RGB(0, 0, 200));
    EXPECT_EQ(dc.GetPixel(90, 15), RGB(255, 255, 255));
    // The last pixel row of each item stays.
    EXPECT_EQ(dc.GetPixel(40, 9), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(40, 25), RGB(255, 255, 255));

    // The layout list's fourth column, items without a colour left alone.
    dc.FillSolidRect(0, 0, 100, 45, RGB(255, 255, 255));
    // The first three columns take 30 pixels; less the scroll of 5, the fourth runs from 25 to 45.
    CLayoutList::ForEachColorCell(
        {10, 10, 10, 20}, rows, 5,
        [](int item) -> std::optional<COLORREF> {
            if (item == 0)
                return RGB(0, 128, 0);
            return std::nullopt;
        },
        fill);
    // Here the cell fills its row down to the last pixel, y 9, unlike the swatches above.
    EXPECT_EQ(dc.GetPixel(25, 9), RGB(0, 128, 0));
    EXPECT_EQ(dc.GetPixel(45, 5), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(30, 15), RGB(255, 255, 255));

    // The About box's spirals over grey.
    dc.FillSolidRect(0, 0, 100, 45, RGB(128, 128, 128));
    DrawAboutSpirals(dc, 100, 45);
    int changed = 0;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 100; ++x)
            changed += dc.GetPixel(x, y) != RGB(128, 128, 128);
    EXPECT_GT(changed, 0);
    // A bitmap must not be deleted while it is selected in a device context, so the first one goes
    // back.
    dc.SelectObject(old);
}
