// The owner-drawn lists' rows, the file list's names and the guards that keep a list's place.

#include "controls/ListGuards.h"
#include "controls/ListPainting.h"
#include "foundation/LogFont.h"
#include "platform/dc/System.h"
#include "platform/tests/DcTestUtil.h"

#include <algorithm>
#include <map>

namespace {

// Owns the font for as long as a test draws with it, since a device context or a row painter is
// only handed its address.
struct SmallFont {
    SmallFont() {
        CLogFont lf("Tahoma", 13);
        lf.lfCharSet = 204;
        font.CreateFontIndirect(&lf);
    }
    CFont font;
};

// Right and bottom edges are left out, so areas that touch share no pixel. The area must lie
// inside the canvas.
int CountIn(const TestCanvas& canvas, COLORREF c, const CRect& area) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            n += canvas.At(x, y) == c;
    return n;
}

} // namespace

TEST(ListRows, TwoLineSplitBreaksAtTheLastFittingCharacter) {
    TestCanvas canvas(10, 10);
    SmallFont small;
    canvas.dc.SelectObject(&small.font);
    const CString text = "design of the spring meadow";
    // A width equal to the text's own extent still counts as fitting; one pixel less forces the
    // split.
    const int whole = canvas.dc.GetTextExtent(text).cx;
    // Fits: one line.
    EXPECT_EQ(SplitTextInTwoLines(&canvas.dc, text, whole).first, text);
    EXPECT_TRUE(SplitTextInTwoLines(&canvas.dc, text, whole).second.empty());
    // One pixel short: the break falls inside the last word, not at a blank.
    for (int width : {whole - 1, whole / 2, whole / 3}) {
        SCOPED_TRACE(width);
        const CTwoLines lines = SplitTextInTwoLines(&canvas.dc, text, width);
        // Joining the halves must give the text back, so no character is lost or doubled at the
        // break, not even a blank.
        EXPECT_EQ(lines.first + lines.second, text);
        EXPECT_LE(canvas.dc.GetTextExtent(lines.first).cx, width);
        // One more character would not have fitted, so together with the check above this pins the
        // break to a single place.
        EXPECT_GT(canvas.dc.GetTextExtent(text.substr(0, lines.first.size() + 1)).cx, width);
    }
    EXPECT_NE(SplitTextInTwoLines(&canvas.dc, text, whole - 1).first.back(), ' ');
    // Nothing fits: an empty first line.
    EXPECT_EQ(SplitTextInTwoLines(&canvas.dc, text, 0).first, "");
    EXPECT_EQ(SplitTextInTwoLines(&canvas.dc, text, 0).second, text);
}

TEST(ListRows, TallRowStatesPaintTheirBackgroundAndTextColours) {
    // The second argument alone changes nothing: it only tells state 1 from state 2 once the first
    // is true.
    EXPECT_EQ(GetHighRowState(false, true), 0);
    EXPECT_EQ(GetHighRowState(true, false), 1);
    EXPECT_EQ(GetHighRowState(true, true), 2);
    SmallFont small;
    const struct {
        int state;
        COLORREF back, text;
    } cases[] = {{0, 0x00FFFFFF, 0x000000}, {1, 0x00CACACA, 0x00343434}, {2, 0x00C00000, 0x00FFFFFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // The canvas starts in a colour that no state uses, so the corners prove that the row
        // painted its whole background, white included.
        TestCanvas canvas(200, 40, RGB(1, 2, 3));
        DrawHighRow(&canvas.dc, CRect(0, 0, 200, 40), "Row", c.state, &small.font);
        EXPECT_EQ(canvas.At(199, 0), c.back);
        EXPECT_EQ(canvas.At(0, 39), c.back);
        EXPECT_GT(canvas.Count(c.text), 0);
    }
}

TEST(ListRows, TallRowCentresOneLineAndSplitsALongOne) {
    SmallFont small;
    TestCanvas probe(10, 10);
    probe.dc.SelectObject(&small.font);
    // The line height is measured with the same font instead of assumed, because the expected gaps
    // depend on it.
    const int lineHeight = probe.dc.GetTextExtent("Row").cy;
    {
        TestCanvas canvas(200, 40);
        DrawHighRow(&canvas.dc, CRect(0, 0, 200, 40), "Row", 0, &small.font);
        const CRect ink = canvas.Box(kBlack);
        const int gap = (40 - lineHeight) / 2;
        EXPECT_GE(ink.top, gap);
        EXPECT_LE(ink.bottom, gap + lineHeight);
        EXPECT_GE(ink.left, 1);
    }
    {
        // A text twice the row's width: two lines, the second clipped at the right edge.
        const CString text = "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz";
        // The row gets a third of the text's width, so two lines cannot hold it all and the second
        // has to be cut.
        const int width = probe.dc.GetTextExtent(text).cx / 3;
        // The 20 columns past the row are there to catch text that runs over its right edge.
        TestCanvas canvas(width + 20, 40);
        DrawHighRow(&canvas.dc, CRect(0, 0, width, 40), text, 0, &small.font);
        const int gap = (40 - 2 * lineHeight) / 3;
        EXPECT_GT(CountIn(canvas, kBlack, CRect(0, gap, width, gap + lineHeight)), 0);
        EXPECT_GT(CountIn(canvas, kBlack, CRect(0, 40 - gap - lineHeight, width, 40 - gap)), 0);
        EXPECT_EQ(CountIn(canvas, kBlack, CRect(width, 0, width + 20, 40)), 0);
    }
}

TEST(ListRows, MenuRowsAndHover) {
    TestCanvas canvas(120, 20);
    DrawMenuRow(&canvas.dc, CRect(0, 0, 120, 20), "File", true, nullptr);
    EXPECT_EQ(canvas.At(0, 0), kBlack); // the frame
    EXPECT_EQ(canvas.At(119, 19), kBlack);
    EXPECT_EQ(canvas.At(100, 10), 0x00C0A0A0);
    EXPECT_GT(canvas.Count(kWhite), 0);
    // Drawn over the selected row on the same canvas, so the frame and the highlight have to be
    // painted away.
    DrawMenuRow(&canvas.dc, CRect(0, 0, 120, 20), "File", false, nullptr);
    EXPECT_EQ(canvas.At(0, 0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(canvas.At(100, 10), GetSysColor(COLOR_BTNFACE));
    EXPECT_GT(canvas.Count(kBlack), 0);

    // The first argument is the row under the mouse, the second the selected one; -1 means none in
    // either place.
    EXPECT_TRUE(MenuHoverSelects(3, 1));
    EXPECT_TRUE(MenuHoverSelects(0, -1));
    EXPECT_FALSE(MenuHoverSelects(1, 1));  // over the selected row
    EXPECT_FALSE(MenuHoverSelects(-1, 1)); // outside the rows
}

TEST(ListRows, PaletteRowIsAGreyRowWithTheSwatch) {
    TestCanvas canvas(100, 20, kBlack);
    DrawPaletteRow(&canvas.dc, CRect(0, 0, 100, 16), 60, RGB(10, 200, 30));
    // The swatch stops one pixel short of its 60 columns and of the row's 16 lines, which leaves a
    // grey line at the right and at the bottom.
    EXPECT_EQ(canvas.Box(RGB(10, 200, 30)), CRect(0, 0, 59, 15));
    EXPECT_EQ(canvas.At(59, 0), RGB(192, 192, 192));
    EXPECT_EQ(canvas.At(0, 15), RGB(192, 192, 192));
    EXPECT_EQ(canvas.At(0, 16), kBlack);
}

TEST(ListRows, FontListBoxesFillOrCross) {
    // The "Цвет" cell only, whatever room the row has past the last column; a narrow row ends it.
    EXPECT_EQ(GetFontRowBoxRect(CRect(0, 10, 300, 27), 50, 60, 70, 40), CRect(180, 11, 220, 26));
    // The box starts after the first three widths, 50 + 60 + 70 = 180, and would end at 180 + 40 =
    // 220, but this row ends at 200. One pixel is left free above and below.
    EXPECT_EQ(GetFontRowBoxRect(CRect(0, 10, 200, 27), 50, 60, 70, 40), CRect(180, 11, 200, 26));
    TestCanvas canvas(40, 20, kWhite);
    DrawFontRowBox(&canvas.dc, CRect(0, 0, 40, 20), false, RGB(0, 0, 255));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 255)), 800);
    DrawFontRowBox(&canvas.dc, CRect(0, 0, 40, 20), true, RGB(0, 0, 255));
    EXPECT_EQ(canvas.Count(RGB(0, 0, 255)), 0);
    EXPECT_EQ(canvas.At(20, 2), kCrossedBoxFill);
    // Both diagonals, from the corners as the box's edges give them.
    EXPECT_EQ(canvas.At(0, 0), kCrossedBoxLines);
    EXPECT_EQ(canvas.At(10, 5), kCrossedBoxLines);
    EXPECT_EQ(canvas.At(30, 5), kCrossedBoxLines);
    EXPECT_EQ(canvas.At(30, 15), kCrossedBoxLines);
    EXPECT_EQ(canvas.At(10, 15), kCrossedBoxLines);
    // Each diagonal crosses 40 columns. Asking for 38 each leaves room for the pixels they share
    // in the middle and for their ends.
    EXPECT_GE(canvas.Count(kCrossedBoxLines), 2 * 38);
}

TEST(FileList, NamesWithoutFolderAndExtension) {
    // Only the last extension goes, a dot in a folder's name does not count, equal names are kept
    // twice in the order of the paths, and a name is cut to 259 characters.
    const struct {
        std::vector<CString> paths;
        std::vector<CString> names;
    } cases[] = {
        {{}, {}},
        {{"/usr/share/Palettes/Preciosa.pal", "Preciosa"}, {"Preciosa", "Preciosa"}},
        {{"/a/Toho.pal", "/b/Toho.pal"}, {"Toho", "Toho"}},
        {{"/a.b/name", "x.tar.gz"}, {"name", "x.tar"}},
        {{"/a/" + CString(300, 'n') + ".pal"}, {CString(259, 'n')}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileListNames(c.paths), c.names);
}

namespace {

// A list of rows holding colour codes, scrolled as a list view scrolls: as little as needed.
class CFakeColorList : public IListCtrlCalls, public IColorListAccess {
public:
    std::vector<CString> codes;
    int selected = -1;
    int top = 0;
    int perPage = 5;

    int GetItemCount() const override { return static_cast<int>(codes.size()); }
    // At most one row is selected here, so asking again after that row gives -1 and ends a search.
    int GetNextSelectedItem(int after) const override { return selected > after ? selected : -1; }
    int GetTopIndex() const override { return top; }
    int GetCountPerPage() const override { return perPage; }
    // Rows outside the list are ignored, and so is the second argument. A row below the page
    // becomes its last one: with top 10 and 5 rows to a page, row 17 gives top 17 - 5 + 1 = 13.
    void EnsureVisible(int row, bool) override {
        if (row < 0 || row >= GetItemCount())
            return;
        if (row < top)
            top = row;
        else if (row >= top + perPage)
            top = row - perPage + 1;
    }
    void SelectItem(int row) override { selected = row; }
    IColorListAccess* GetColorListAccess() override { return colorList ? this : nullptr; }

    bool GetItemMfgCode(int row, CString& code) const override {
        if (row < 0 || row >= GetItemCount())
            return false;
        code = codes[row];
        return true;
    }
    // Gives the first row with the code, or -1 when there is none.
    int FindItemByMfgCode(const CString& code) const override {
        const auto it = std::find(codes.begin(), codes.end(), code);
        return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
    }
    void CycleViewMode() override {}
    void ToggleSwatchStyle() override {}
    IPaletteViewHost* GetPaletteHost() override { return nullptr; }

    // A refill: the rows in a new order, nothing selected, scrolled to the top.
    void Refill(std::vector<CString> rows) {
        codes = std::move(rows);
        selected = -1;
        top = 0;
    }
    bool colorList = true;
};

std::vector<CString> Codes(int n, bool reversed = false) {
    std::vector<CString> codes;
    for (int i = 0; i < n; ++i)
        codes.push_back("C" + std::to_string(i));
    if (reversed)
        std::reverse(codes.begin(), codes.end());
    return codes;
}


} // namespace

TEST(ListGuards, ResortKeepsTheColourAndTheTopRow) {
    CFakeColorList list;
    list.codes = Codes(30);
    list.top = 10;
    list.selected = 12;
    {
        // The guard notes the place when it is built and puts it back when the block ends, so the
        // refill has to happen while it lives.
        CStorePositionListCtrl guard(&list);
        std::vector<CString> rows = Codes(30);
        std::swap(rows[11], rows[12]);
        list.Refill(rows);
    }
    // Refill scrolled to 0, so the guard had to bring the old top back. C12 moved to row 11,
    // inside rows 10 to 14, so showing it scrolls no further.
    EXPECT_EQ(list.top, 10);
    EXPECT_EQ(list.selected, 11);
    EXPECT_EQ(list.codes[list.selected], "C12");
}

TEST(ListGuards, ResortShowsTheColourWhereverItWent) {
    CFakeColorList list;
    list.codes = Codes(30);
    list.top = 10;
    list.selected = 12;
    {
        CStorePositionListCtrl guard(&list);
        // Reversing 30 rows sends row 12 to 29 - 12 = 17, below the old page of rows 10 to 14.
        list.Refill(Codes(30, true));
    }
    EXPECT_EQ(list.top, 13); // C12 is now row 17; the old top row 10 came back, then the selection was shown
    EXPECT_EQ(list.codes[list.selected], "C12");
    // Shown: inside the page.
    EXPECT_GE(list.selected, list.top);
    EXPECT_LT(list.selected, list.top + list.perPage);
}

TEST(ListGuards, SameOrderKeepsTopAndSelection) {
    CFakeColorList list;
    list.codes = Codes(30);
    list.top = 10;
    list.selected = 12;
    {
        CStorePositionListCtrl guard(&list);
        list.Refill(Codes(30));
    }
    EXPECT_EQ(list.top, 10);
    EXPECT_EQ(list.selected, 12);
}

TEST(ListGuards, NothingSelectedIsLeftAsTheRefillLeavesIt) {
    CFakeColorList list;
    list.codes = Codes(30);
    list.top = 10;
    {
        CStorePositionListCtrl guard(&list);
        list.Refill(Codes(30, true));
    }
    // With no selection the old top row 10 is not brought back either.
    EXPECT_EQ(list.top, 0);
    EXPECT_EQ(list.selected, -1);
}

TEST(ListGuards, VanishedColourSelectsTheOldRowWhenItExists) {
    CFakeColorList list;
    list.codes = Codes(10);
    list.selected = 4;
    {
        CStorePositionListCtrl guard(&list);
        std::vector<CString> rows = Codes(10);
        // C4 disappears and the rows after it move up by one, so the old row 4 now holds C5.
        rows.erase(rows.begin() + 4);
        list.Refill(rows);
    }
    EXPECT_EQ(list.selected, 4);
    EXPECT_EQ(list.codes[4], "C5");
    // The old row is gone too: nothing is selected.
    list.selected = 8;
    {
        CStorePositionListCtrl guard(&list);
        // Row 8 held C9. Neither that code nor a row 8 exists among the three new rows.
        list.Refill(Codes(3));
    }
    EXPECT_EQ(list.selected, -1);
}

TEST(ListGuards, PlainListKeepsTheIndex) {
    CFakeColorList list;
    // Without access by code the guard has only the row number to go by.
    list.colorList = false;
    list.codes = Codes(10);
    list.selected = 2;
    {
        CStorePositionListCtrl guard(&list);
        list.Refill(Codes(10, true));
    }
    // C2 itself moved to row 9 - 2 = 7, but the selection stays at row 2.
    EXPECT_EQ(list.selected, 2);
    CStorePositionListCtrl none(nullptr); // no list: nothing to do
}
