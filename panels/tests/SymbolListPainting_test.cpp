// The symbol sheet's small lists by pixels: the three list boxes' items, the texts over a used-symbols row, the
// drag's marker, the multi-column geometry and drop rule, and the swatch cache.

#include "foundation/LogFont.h"
#include "palette/PaletteColor.h"
#include "panels/ColorSwatchCache.h"
#include "panels/SymbolListPainting.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Icon.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

namespace {

// The canvas starts in this colour, so a pixel that still has it was not painted.
constexpr COLORREF kGrey = RGB(1, 2, 3);

class SymbolListPainting : public ::testing::Test {
protected:
    void SetUp() override {
        CLogFont lf("DejaVu Sans", 16);
        ASSERT_TRUE(m_font.CreateFontIndirect(&lf));
        CLogFont small("DejaVu Sans", 10);
        ASSERT_TRUE(m_small.CreateFontIndirect(&small));
    }
    // Right and bottom are exclusive, as usual for a CRect, so neighbouring areas do not count a
    // pixel twice.
    static int CountIn(const TestCanvas& canvas, const CRect& area, COLORREF color) {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                n += canvas.At(x, y) == color;
        return n;
    }
    CFont m_font;
    CFont m_small;
};

// The used row gets its small font but no symbol font, and even then must draw nothing, not only
// leave out the symbol. All 960 pixels keep the background.
TEST_F(SymbolListPainting, WithoutAFontNothingIsDrawn) {
    const CRect item(2, 2, 32, 20);
    TestCanvas canvas(40, 24, kGrey);
    DrawAllSymbolItem(&canvas.dc, item, 'W' + 256, true, nullptr);
    DrawFreeSymbolItem(&canvas.dc, item, 'W', true, nullptr);
    DrawSymbolListItem(&canvas.dc, item, 'W', true, nullptr);
    CPaletteColor color(CRgbColor(RGB(10, 20, 30)), "M1");
    DrawUsedSymbolTexts(&canvas.dc, item, color, true, nullptr, &m_small, 10, 10);
    EXPECT_EQ(canvas.Count(kGrey), 40 * 24);
}

TEST_F(SymbolListPainting, AllSymbolsItemShowsSelectionOverUseAndAWhiteSymbol) {
    // data is the list item's value: the code, plus 256 when the symbol is in use. Selection is
    // decided first, so a used and a free symbol look alike once selected.
    struct Case {
        ULONG_PTR data;
        bool selected;
        COLORREF back;
    } cases[] = {{'W' + 256, true, kSymbolSelectedBack},
                 {'W' + 256, false, kSymbolUsedBack},
                 {'W', false, kSymbolFreeBack},
                 {'W', true, kSymbolSelectedBack}};
    const CRect item(4, 3, 4 + kSymbolItemWidth, 3 + kSymbolItemHeight);
    for (const Case& c : cases) {
        TestCanvas canvas(40, 24, kGrey);
        DrawAllSymbolItem(&canvas.dc, item, c.data, c.selected, &m_font);
        // The last pixel inside the exclusive right and bottom edges, so the background reaches
        // the whole item.
        EXPECT_EQ(canvas.At(item.right - 1, item.bottom - 1), c.back) << c.data;
        EXPECT_GT(CountIn(canvas, item, kWhite), 10) << "the symbol";
        EXPECT_EQ(canvas.At(3, 3), kGrey) << "nothing outside the item";
        EXPECT_EQ(canvas.Box(kWhite).left >= item.left, true);
    }
    // Code 0 draws no character.
    TestCanvas blank(40, 24, kGrey);
    // 256 is code 0 with the used mark: the background is still filled, but no white pixel may
    // appear.
    DrawAllSymbolItem(&blank.dc, item, 256, false, &m_font);
    EXPECT_EQ(blank.Count(kWhite), 0);
    EXPECT_EQ(blank.At(10, 10), kSymbolUsedBack);
}

TEST_F(SymbolListPainting, FreeItemFillsOnlyTheSymbolsCell) {
    const CRect item(0, 0, 60, kSymbolItemHeight);
    struct Case {
        bool selected;
        COLORREF text, back;
    } cases[] = {{true, kWhite, kSymbolSelectedBack}, {false, kBlack, kWhite}};
    for (const Case& c : cases) {
        TestCanvas canvas(64, 24, kGrey);
        // A full stop leaves its upper left corner empty, so the pixel at (1, 1) shows the
        // background and not the symbol.
        DrawFreeSymbolItem(&canvas.dc, item, '.', c.selected, &m_font);
        EXPECT_EQ(canvas.At(1, 1), c.back) << "opaque behind the symbol";
        EXPECT_GT(canvas.Count(c.text), 0);
        // Still inside the 60 pixel wide item, but beyond the symbol's own cell.
        EXPECT_EQ(canvas.At(58, 10), kGrey) << "the rest of the item is left alone";
    }
}

TEST_F(SymbolListPainting, SetOrderItemFillsTheItemAndIndentsTheSymbol) {
    const CRect item(0, 0, 40, kSymbolItemHeight);
    TestCanvas canvas(44, 24, kGrey);
    DrawSymbolListItem(&canvas.dc, item, 'H', true, &m_font);
    // Far right of the symbol, so unlike the free list this one colours the full width.
    EXPECT_EQ(canvas.At(39, 1), kSymbolSelectedBack);
    const CRect symbol = canvas.Box(kWhite);
    ASSERT_FALSE(symbol.IsRectEmpty());
    EXPECT_GE(symbol.left, 2);
    TestCanvas plain(44, 24, kGrey);
    DrawSymbolListItem(&plain.dc, item, 'H', false, &m_font);
    EXPECT_EQ(plain.At(39, 1), kWhite);
    EXPECT_GE(plain.Box(kBlack).left, 2);
}

TEST_F(SymbolListPainting, UsedRowTextsStandAtTheColumnStarts) {
    CPaletteColor color(CRgbColor(RGB(10, 20, 30)), "M1");
    color.m_symbolCode = 'H';
    color.m_count = 7;
    const CRect row(0, 0, 200, 24);
    // The columns start at 0, 60 and 130. The areas checked below begin a pixel or two after each
    // start.
    const int width0 = 60, width1 = 70;
    struct Case {
        bool selectedFocused;
        COLORREF text;
    } cases[] = {{false, kBlack}, {true, kWhite}};
    for (const Case& c : cases) {
        TestCanvas canvas(200, 24, kGrey);
        DrawUsedSymbolTexts(&canvas.dc, row, color, c.selectedFocused, &m_font, &m_small, width0, width1);
        EXPECT_EQ(CountIn(canvas, CRect(0, 0, kUsedSymbolIndent, 24), c.text), 0) << "the swatch stays free";
        EXPECT_GT(CountIn(canvas, CRect(kUsedSymbolIndent, 0, width0, 24), c.text), 5) << "the symbol";
        EXPECT_GT(CountIn(canvas, CRect(width0 + 1, 0, width0 + width1, 24), c.text), 5) << "the mfg code";
        EXPECT_GT(CountIn(canvas, CRect(width0 + width1 + 2, 0, 200, 24), c.text), 2) << "the count";
        EXPECT_EQ(CountIn(canvas, CRect(width0 + 1, 0, 200, 2), c.text), 0) << "the texts start 2 pixels down";
    }
}

// The marker is removed by drawing it again, so the drag needs no saved background. It covers the
// two pixel rows at the item's top, 18 and 19, and the checksum shows that the second drawing
// restores every pixel.
TEST_F(SymbolListPainting, InsertionMarkerDrawnTwiceIsGone) {
    TestCanvas canvas(40, 40, kGrey);
    const uint64_t before = canvas.Checksum();
    const CRect item(0, 18, 30, 36);
    DrawInsertionMarker(&canvas.dc, item);
    EXPECT_NE(canvas.At(5, 18), kGrey);
    EXPECT_NE(canvas.At(5, 19), kGrey);
    EXPECT_EQ(canvas.At(5, 20), kGrey);
    DrawInsertionMarker(&canvas.dc, item);
    EXPECT_EQ(canvas.Checksum(), before);
}

// Items fill a column downwards before the next one begins, and only whole rows count. 256 items
// in rows of three need 86 columns, of which 100 / 25 = 4 are visible.
TEST(SymbolListLayout, ItemsRunDownColumnsThenRight) {
    CMultiColumnLayout layout;
    layout.columnWidth = 25;
    layout.clientWidth = 100;
    layout.clientHeight = 3 * kSymbolItemHeight + 5; // three whole rows
    EXPECT_EQ(layout.GetRowsPerColumn(), 3);
    EXPECT_EQ(layout.GetColumnCount(256), 86);
    EXPECT_EQ(layout.GetVisibleColumns(), 4);
    struct Case {
        int item;
        CRect rect;
    } rects[] = {
        {0, CRect(0, 0, 25, 18)}, {2, CRect(0, 36, 25, 54)}, {3, CRect(25, 0, 50, 18)}, {7, CRect(50, 18, 75, 36)}};
    for (const Case& c : rects)
        EXPECT_EQ(layout.GetItemRect(c.item), c.rect) << c.item;
    // Point (30, 20) is column 1, row 1, so item 1 * 3 + 1 = 4. Point (80, 40) is place 11, which
    // is empty with 10 items and filled with 20. Point (10, 56) lies in the 5 spare pixels under
    // the third row and hits nothing.
    struct Hit {
        CPoint point;
        int items;
        int item;
    } hits[] = {{{1, 1}, 10, 0},    {{30, 20}, 10, 4}, {{80, 40}, 10, -1}, {{80, 40}, 20, 11},
                {{10, 56}, 20, -1}, {{-1, 5}, 20, -1}, {{100, 5}, 20, -1}, {{5, -2}, 20, -1}};
    for (const Hit& h : hits)
        EXPECT_EQ(layout.ItemFromPoint(h.point, h.items), h.item) << h.point.x << "," << h.point.y;
    // Scrolled by two columns, the left column starts with item 2 * 3 = 6, for drawing and for
    // hits alike.
    layout.firstColumn = 2;
    EXPECT_EQ(layout.GetItemRect(6), CRect(0, 0, 25, 18));
    EXPECT_EQ(layout.ItemFromPoint(CPoint(1, 1), 20), 6);
    EXPECT_EQ(layout.ScrollToShow(0, 20), 0);
    EXPECT_EQ(layout.ScrollToShow(9, 20), 2) << "already shown";
    // Item 19 is in column 6. Columns 2 to 5 are visible, so a scroll to 3 is the smallest that
    // shows it.
    EXPECT_EQ(layout.ScrollToShow(19, 20), 3);
    EXPECT_EQ(layout.ScrollToShow(25, 20), 2) << "no such item";
}

// A drop on the item itself, right below it or outside the list does nothing. Right above does
// swap, so 3 to 2 counts while 3 to 4 does not; with 10 items, target 10 is already outside.
TEST(SymbolListLayout, ADropSwapsOnlyOntoAnotherItemThatIsNotRightBelow) {
    struct Case {
        int source, target;
        bool swap;
    } cases[] = {{3, 3, false},  {3, 4, false},  {3, 5, true},   {3, 2, true}, {3, 0, true},
                 {3, -1, false}, {3, 10, false}, {-1, 3, false}, {9, 0, true}};
    for (const Case& c : cases)
        EXPECT_EQ(IsSymbolDropSwap(c.source, c.target, 10), c.swap) << c.source << " -> " << c.target;
}

TEST(ColorSwatchCacheTest, OneImagePerColourAndTheMaskColourTransparent) {
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 64, 64));
    CColorSwatchCache cache(&images, 20, 20);
    // -1 stands for no colour: it returns no image and must not add one to the list.
    EXPECT_EQ(cache.GetImageIndex(-1), -1);
    EXPECT_EQ(images.GetImageCount(), 0);
    const int red = cache.GetImageIndex(RGB(200, 0, 0));
    EXPECT_EQ(red, 0);
    EXPECT_EQ(cache.GetImageIndex(RGB(0, 0, 200)), 1);
    EXPECT_EQ(cache.GetImageIndex(RGB(200, 0, 0)), red);
    EXPECT_EQ(images.GetImageCount(), 2) << "no second image of one colour";

    struct Case {
        int color;
        uint32_t pixel;
    } cases[] = {{RGB(200, 0, 0), 0xFFC80000u}, {0x010101, 0u}};
    for (const Case& c : cases) {
        const int index = cache.GetImageIndex(c.color);
        HICON icon = images.ExtractIcon(index);
        ASSERT_NE(icon, nullptr);
        // The middle pixel of a 16 pixel wide icon. Icon pixels have alpha on top and red above
        // blue, so RGB(200, 0, 0) reads 0xFFC80000. For the transparent colour only the alpha byte
        // is compared, since the colour under it does not matter.
        EXPECT_EQ(GetIconPixels(icon)[8 * 16 + 8] & (c.pixel == 0 ? 0xFF000000u : 0xFFFFFFFFu), c.pixel) << c.color;
        // ExtractIcon hands out a new icon that the caller has to destroy.
        DestroyIcon(icon);
    }
}

} // namespace
