// The painted lists under the X server: item calls, hover selection, rows by pixels, the file list.

#include "controls/ListGuards.h"
#include "controls/ListPainting.h"
#include "controls/ui/ListControls.h"
#include "foundation/ui/ListServices.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>

using platform::uitest::PumpEvents;
using platform::uitest::WindowPixel;
using namespace platform::uitest;

namespace {

// Gives each test a hidden 420 by 320 frame with a panel in it, on which the test builds its own
// painted list. A test fills the list, shows the frame, drives the list through its item calls or
// through real X pointer and key input, and then reads back the list's state or its painted
// pixels. Filling may come before or after Show, and the tests use both orders. The lists belong
// to the panel as its child windows, so no test deletes one: destroying the frame takes them
// along.
class PaintedLists : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(HasXInput());
        top = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("lists"), wxDefaultPosition, wxSize(420, 320));
        panel = new wxPanel(top);
    }
    void TearDown() override {
        // Destroying a top-level window only queues it for deletion, so the events are pumped to
        // let it go before the next test starts.
        top->Destroy();
        PumpEvents();
    }
    void Show() {
        top->Show();
        PumpEvents();
    }
    // Inserts at index i, which appends as long as the list starts empty. In a list that still has
    // rows the new ones would land in front of the old ones, so callers that refill a list clear
    // it first.
    void Fill(COwnerDrawList* list, int rows) {
        for (int i = 0; i < rows; ++i)
            list->InsertItem(i, "row " + std::to_string(i));
    }
    wxFrame* top = nullptr;
    wxPanel* panel = nullptr;
};

// The sideways scroll bar's thumb dragged `by` pixels along the bar with the pointer.
void DragThumbBy(wxWindow* list, int by) {
    // The thumb is looked up anew on each call, because an earlier scroll has moved it.
    const CPoint from = XPointAtScrollThumb(list, wxHORIZONTAL);
    // A fatal assertion in a helper leaves only the helper: the calling test goes on and reports
    // its own checks too.
    ASSERT_GE(from.x, 0) << "the list shows its sideways scroll bar";
    XDragTo(from, CPoint(from.x + by, from.y), 10);
}

} // namespace

// Walks one list through its calls in sequence; later checks depend on the selection and scroll
// position left by earlier ones.
TEST_F(PaintedLists, ItemCallsSelectionAndScrolling) {
    auto* list = new COwnerDrawList(panel, 1320, wxPoint(0, 0), wxSize(200, 100), true);
    list->InsertColumn(0, "A", LVCFMT_LEFT, 80);
    list->InsertColumn(1, "B", LVCFMT_LEFT, 100);
    Show();
    Fill(list, 30);
    EXPECT_EQ(list->GetItemCount(), 30);
    EXPECT_TRUE(list->SetItemText(3, 1, "three"));
    EXPECT_EQ(list->GetItemText(3, 1), "three");
    EXPECT_EQ(list->GetItemText(3, 0), "row 3");
    // A column that does not exist reads as empty text.
    EXPECT_EQ(list->GetItemText(3, 5), "");
    EXPECT_TRUE(list->SetItemData(4, 77));
    EXPECT_EQ(list->GetItemData(4), 77u);
    // Thirty rows have the indexes 0 to 29, so 30 is the first one refused.
    EXPECT_FALSE(list->SetItemData(30, 1));
    // The search starts after the row given, so -1 covers the list from its first row.
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), -1);
    list->SetItemState(5, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list->GetNextItem(-1, LVNI_SELECTED), 5);
    // The starting row is not part of the search: from row 5 its own selection is not found again.
    EXPECT_EQ(list->GetNextItem(5, LVNI_SELECTED), -1);
    EXPECT_EQ(list->GetItemState(5, LVIS_SELECTED), LVIS_SELECTED);
    // Inserting above moves the selection with its row.
    list->InsertItem(0, "new");
    // The selected row 5 has become row 6.
    EXPECT_EQ(list->GetNextSelectedItem(-1), 6);

    const int page = list->GetCountPerPage();
    EXPECT_GT(page, 1);
    EXPECT_EQ(list->GetTopIndex(), 0);
    list->EnsureVisible(20, false);
    // Scrolling down stops as soon as the row is whole at the bottom. With a page of 4 rows,
    // showing row 20 puts row 17 on top, and rows 17 to 20 fill the page.
    EXPECT_EQ(list->GetTopIndex(), 20 - page + 1);
    list->EnsureVisible(2, false);
    // Scrolling up stops as soon as the row is the first one shown.
    EXPECT_EQ(list->GetTopIndex(), 2);
    CRect rect;
    ASSERT_TRUE(list->GetItemRect(3, &rect));
    // Row 2 is on top, so row 3 is the second one shown: one row height below the header. Item
    // rectangles count from the top of the window, header included.
    EXPECT_EQ(rect.top, list->GetHeaderHeight() + list->GetRowHeight());
    EXPECT_EQ(list->HitTest(CPoint(10, rect.top + 1)), 3);
    EXPECT_EQ(list->HitTest(CPoint(10, 1)), -1); // the header
    EXPECT_TRUE(list->DeleteAllItems());
    EXPECT_EQ(list->GetItemCount(), 0);
    // Clearing the rows takes the selection with them.
    EXPECT_EQ(list->GetNextSelectedItem(-1), -1);
}

// The list refilled by single calls is the reference; the one refilled by ResetItems has to match
// it after each round.
TEST_F(PaintedLists, ResettingTheRowsAtOnceEqualsDeletingAndInsertingThemOneByOne) {
    // The same list refilled both ways, from a selected row scrolled to, to more rows than a page, to fewer, to
    // none: rows, selection, scroll bars and pixels.
    auto* byOne = new COwnerDrawList(panel, 1320, wxPoint(0, 0), wxSize(200, 100), true);
    // Placed at 205, past the first list's 200 pixels, so that neither covers the other when their
    // pixels are read.
    auto* atOnce = new COwnerDrawList(panel, 1321, wxPoint(205, 0), wxSize(200, 100), true);
    for (COwnerDrawList* list : {byOne, atOnce}) {
        list->InsertColumn(0, "A", LVCFMT_LEFT, 80);
        // The columns add up to 380 pixels in a list 200 wide, so the sideways scroll bar takes
        // part in the comparison.
        list->InsertColumn(1, "B", LVCFMT_LEFT, 300);
        Fill(list, 12);
    }
    Show();
    for (COwnerDrawList* list : {byOne, atOnce}) {
        list->EnsureVisible(10, false);
        // Row 10 is selected and scrolled to, so a reset that kept the old selection or top row
        // would fail in the first round.
        list->SetItemState(10, LVIS_SELECTED, LVIS_SELECTED);
    }
    // Each count starts from the rows of the round before: 12 to 30, then down to 3, down to 0,
    // and up from an empty list to 25.
    for (int count : {30, 3, 0, 25}) {
        byOne->DeleteAllItems();
        for (int i = 0; i < count; ++i)
            byOne->InsertItem(i, CString());
        atOnce->ResetItems(count);
        for (COwnerDrawList* list : {byOne, atOnce})
            for (int i = 0; i < count; ++i) {
                // Values from 100 up differ from row to row and from 0, so data left unset or put
                // on the wrong row shows.
                list->SetItemData(i, 100 + i);
                // Even rows get their text in column 0 and odd rows in column 1. Row 3, for
                // example, has an empty first cell and "row 3" in the second, so blank cells are
                // compared as well as filled ones.
                list->SetItemText(i, i % 2, "row " + std::to_string(i));
            }
        // Lets pending events run before scroll bars and pixels are compared.
        PumpEvents();
        ASSERT_EQ(atOnce->GetItemCount(), count);
        EXPECT_EQ(atOnce->GetNextSelectedItem(-1), -1);
        EXPECT_EQ(atOnce->GetTopIndex(), 0);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(atOnce->GetItemText(i, 0), byOne->GetItemText(i, 0)) << i;
            EXPECT_EQ(atOnce->GetItemText(i, 1), byOne->GetItemText(i, 1)) << i;
            EXPECT_EQ(atOnce->GetItemData(i), byOne->GetItemData(i)) << i;
        }
        for (int orientation : {wxVERTICAL, wxHORIZONTAL}) {
            EXPECT_EQ(atOnce->GetScrollRange(orientation), byOne->GetScrollRange(orientation)) << count;
            EXPECT_EQ(atOnce->GetScrollThumb(orientation), byOne->GetScrollThumb(orientation)) << count;
            EXPECT_EQ(atOnce->GetScrollPos(orientation), byOne->GetScrollPos(orientation)) << count;
        }
        const wxImage got = platform::uitest::WindowPixels(atOnce), want = platform::uitest::WindowPixels(byOne);
        ASSERT_TRUE(got.IsOk());
        // The comparison below takes its length from one image alone, so unequal sizes must stop
        // the test here.
        ASSERT_EQ(got.GetSize(), want.GetSize());
        // A wxImage holds three bytes for a pixel, without padding between the lines.
        EXPECT_EQ(std::memcmp(got.GetData(), want.GetData(), size_t(got.GetWidth()) * got.GetHeight() * 3), 0)
            << count;
    }
}

// The handlers sit on the panel, not on the list: command events travel up from a window to its
// parent, and that is how an owner hears of them.
TEST_F(PaintedLists, ClicksSelectAndNotifyTheOwner) {
    auto* list = new COwnerDrawList(panel, 1320, wxPoint(0, 0), wxSize(200, 100), false);
    Fill(list, 5);
    Show();
    std::vector<std::string> seen;
    panel->Bind(wxEVT_LISTBOX, [&](wxCommandEvent& e) { seen.push_back("select " + std::to_string(e.GetInt())); });
    panel->Bind(wxEVT_LISTBOX_DCLICK,
                [&](wxCommandEvent& e) { seen.push_back("double " + std::to_string(e.GetInt())); });
    // This list has no header, so row 2 begins at twice the row height; one pixel more is inside
    // it.
    XClickAt(ScreenPoint(list, CPoint(5, list->GetRowHeight() * 2 + 1)));
    // A double click selects with its first press and is reported as double afterwards, hence two
    // entries for row 3.
    XDoubleClickAt(ScreenPoint(list, CPoint(5, list->GetRowHeight() * 3 + 1)));
    // Keys go to the window with the focus. Down then moves from row 3 to row 4, the last of the
    // five.
    XFocus(list);
    XPressKey(WXK_DOWN);
    // The result of the wait is not checked, because the comparison below also shows which events
    // came if some are missing.
    PumpUntil([&] { return seen.size() >= 4; });
    EXPECT_EQ(seen, (std::vector<std::string>{"select 2", "select 3", "double 3", "select 4"}));
}

// Emptying a list loses its scroll position and selection; the guard has to bring both back when
// its scope ends.
TEST_F(PaintedLists, GuardKeepsTheRowOfARefilledPaintedList) {
    auto* list = new COwnerDrawList(panel, 1320, wxPoint(0, 0), wxSize(200, 100), false);
    Fill(list, 40);
    Show();
    list->EnsureVisible(25, false);
    const int top = list->GetTopIndex();
    // The selected row is not the top row, so restoring one in place of the other would be
    // noticed.
    list->SetItemState(top + 1, LVIS_SELECTED, LVIS_SELECTED);
    {
        // The guard has to be made while the old rows are still there, and has to outlive the
        // refill.
        CStorePositionListCtrl guard(list);
        list->DeleteAllItems();
        Fill(list, 40);
    }
    EXPECT_EQ(list->GetTopIndex(), top);
    EXPECT_EQ(list->GetNextSelectedItem(-1), top + 1);
}

// The list services walk and keep what the painted list shows.
TEST_F(PaintedLists, VisibleItemsOfAnEmptyList) {
    // With no rows the walk ends at its first step.
    auto* list = new COwnerDrawList(panel, 1320, wxPoint(0, 0), wxSize(200, 100), true);
    list->InsertColumn(0, "A", LVCFMT_LEFT, 80);
    Show();
    CVisibleListItems items(*list);
    items.Reset();
    // A value that is no row index, so that a write to it would show: when GetNext returns false
    // it leaves the variable alone.
    long item = -7;
    EXPECT_FALSE(items.GetNext(item));
    EXPECT_EQ(item, -7);
}

// Runs the same refill for several selections and scroll positions, then once more with fewer rows
// than before.
TEST_F(PaintedLists, KeeperRestoresSelectionAndTopAfterARefill) {
    auto* list = new COwnerDrawList(panel, 1320, wxPoint(0, 0), wxSize(200, 100), true);
    list->InsertColumn(0, "A", LVCFMT_LEFT, 80);
    // Needed for the first case, which holds three selected rows at once.
    list->SetMultipleSelection(true);
    Show();
    // Each search starts after the row found last and ends at -1, so the rows come out in
    // ascending order, ready to compare with the case's list.
    const auto selected = [list] {
        std::vector<int> items;
        for (int i = list->GetNextSelectedItem(-1); i >= 0; i = list->GetNextSelectedItem(i))
            items.push_back(i);
        return items;
    };
    struct Case {
        const char* name;
        std::vector<int> selected;
        int top; // -1: scrolled to the end
    };
    // The first case mixes a row far above the shown part (3) with two neighbours below the top
    // row (50 and 51). The second has no selection to restore, and the third ends on the last
    // page.
    const Case cases[] = {
        {"selection and scroll", {3, 50, 51}, 40},
        {"scroll only", {}, 30},
        {"scrolled to the end", {99}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first drops the selection and scroll position of the case before.
        list->DeleteAllItems();
        Fill(list, 100);
        for (int i : c.selected)
            list->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        // Going to the end first makes the next call scroll upwards, which puts the wanted row
        // exactly on top. Reached from row 0, row 40 would become the last row shown instead.
        list->EnsureVisible(99, false);
        if (c.top >= 0)
            list->EnsureVisible(c.top, false);
        PumpEvents();
        // Read back from the list because the top row of the last page depends on how many rows
        // fit.
        const int top = list->GetTopIndex();
        // A list already at its top would prove nothing about restoring.
        ASSERT_GT(top, 0);
        {
            CListSelectionKeeper keeper(*list);
            list->DeleteAllItems();
            Fill(list, 100);
            // Inside the scope the refill has lost both position and selection, so what is found
            // after it is the keeper's doing.
            ASSERT_EQ(list->GetTopIndex(), 0);
            ASSERT_TRUE(selected().empty());
        }
        PumpEvents();
        EXPECT_EQ(selected(), c.selected);
        EXPECT_EQ(list->GetTopIndex(), top);
    }

    // Rows that are gone after the refill are skipped.
    list->DeleteAllItems();
    // The refill below has only 20 rows: row 10 exists again, row 45 does not.
    Fill(list, 50);
    list->SetItemState(10, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(45, LVIS_SELECTED, LVIS_SELECTED);
    list->EnsureVisible(30, false);
    {
        CListSelectionKeeper keeper(*list);
        list->DeleteAllItems();
        Fill(list, 20);
    }
    // Row 45 is dropped rather than moved to the last row, 19.
    EXPECT_EQ(selected(), std::vector<int>{10});
}

// Repeats the refill without multiple selection, then walks the rows on screen from the restored
// position.
TEST_F(PaintedLists, SelectionKeeperAndVisibleItemsTakeThePaintedList) {
    auto* list = new COwnerDrawList(panel, 1320, wxPoint(0, 0), wxSize(200, 100), true);
    list->InsertColumn(0, "A", LVCFMT_LEFT, 80);
    Fill(list, 60);
    Show();
    list->EnsureVisible(45, false);
    const int top = list->GetTopIndex();
    const int page = list->GetCountPerPage();
    ASSERT_GT(top, 0);
    // Two rows below the top one, so the selected row is not the top row here either.
    list->SelectItem(top + 2);
    {
        CListSelectionKeeper keeper(*list);
        list->DeleteAllItems();
        Fill(list, 60);
        EXPECT_EQ(list->GetTopIndex(), 0);
    }
    EXPECT_EQ(list->GetTopIndex(), top);
    EXPECT_EQ(list->GetNextSelectedItem(-1), top + 2);

    CVisibleListItems visible(*list);
    std::vector<long> shown;
    // The loop variable carries the walk: GetNext replaces it with the next row on screen and
    // returns false after the last. A new walker needs no Reset first.
    for (long item = -1; visible.GetNext(item);)
        shown.push_back(item);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), top);
    // The page counts whole rows only. With a page of 4 the walk gives 4 rows, or 5 when part of
    // one more shows at the bottom.
    EXPECT_GE(static_cast<int>(shown.size()), page);
    EXPECT_LE(static_cast<int>(shown.size()), page + 1) << "a partly shown last row counts";
}

// Two columns of 150 pixels make 300 in a list 200 wide. Keys, the pointer on the scroll bar and a
// column change each move the view in turn.
TEST_F(PaintedLists, WideColumnsScrollSideways) {
    auto* list = new COwnerDrawList(panel, 1320, wxPoint(0, 0), wxSize(200, 100), true);
    list->InsertColumn(0, "A", LVCFMT_LEFT, 150);
    list->InsertColumn(1, "B", LVCFMT_LEFT, 150);
    Fill(list, 3);
    Show();
    const int width = list->GetClientSize().x;
    // The first column covers 0 to 149, so 160 is in the second.
    EXPECT_EQ(list->HeaderHitTest(160), 1);
    XFocus(list);
    XPressKey(WXK_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return list->GetScrollX() > 0; }));
    XPressKey(WXK_LEFT);
    // Back at 0, so the drag below starts from the beginning of the bar.
    ASSERT_TRUE(PumpUntil([&] { return list->GetScrollX() == 0; })) << list->GetScrollX();
    PumpEvents();
    DragThumbBy(list, 20);
    const int x = list->GetScrollX();
    // The exact distance depends on the bar's proportions, so only limits are set. More than 10 is
    // needed for the header check: 160 - x is then below 150, where a header left standing would
    // answer column 0.
    ASSERT_GT(x, 10);
    // Keeps the points tested below inside the window. With x at 30 they are 130 and 110, which
    // lie at 160 and 140 in the columns.
    ASSERT_LT(x, 100);
    EXPECT_EQ(list->HeaderHitTest(160 - x), 1) << "the header moves with the rows";
    EXPECT_EQ(list->HeaderHitTest(140 - x), 0);
    CRect row;
    ASSERT_TRUE(list->GetItemRect(1, &row));
    // The rectangle covers the whole row, its scrolled-off part included: it is shifted by the
    // scroll position and not cut to the window.
    EXPECT_EQ(row.left, -x);
    EXPECT_EQ(row.right, 300 - x);
    EXPECT_EQ(list->HitTest(CPoint(5, row.top + 1)), 1);
    // Further than the bar is long, so the scroll stops at its end: 300 pixels of columns less the
    // client width.
    DragThumbBy(list, 400);
    EXPECT_EQ(list->GetScrollX(), 300 - width);
    // Narrower columns than the window leave nothing to scroll.
    list->SetColumnWidth(1, 10);
    // The columns now take 150 + 10 = 160 pixels. In a client area of 200 the position falls back
    // to 0.
    EXPECT_EQ(list->GetScrollX(), std::max(0, 160 - width));
}

// A column as wide as ColumnWidthToFit draws each row's text whole, its picture beside it; a narrower one cuts it.
// A list as high as HeightForRows shows that many whole rows under its header.
TEST_F(PaintedLists, AColumnFittedToItsTextsDrawsThemWhole) {
    // Starts with a column of 40 pixels, where the long text must be reported as cut, then fits
    // the column and the window and expects no report.
    auto* list = new COwnerDrawList(panel, 1320, wxPoint(0, 0), wxSize(120, 100), true);
    CImageList images;
    ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 0));
    list->SetImageList(&images);
    list->InsertColumn(0, "A", LVCFMT_LEFT, 40);
    list->InsertItem(0, "short");
    list->InsertItem(1, "a much longer row text");
    list->InsertItem(2, "the third");
    // The row with the longest text also gets the picture, so the fitted width has to hold both.
    list->SetItemImage(1, 0);
    std::vector<std::string> cut;
    // Declared after the vector its callback fills, and therefore destroyed before it.
    const auto reporter = platform::InstallCutTextReporter([&](const platform::CutText& c) { cut.push_back(c.utf8); });
    Show();
    // Called for the painting alone: cut texts are reported while the rows are drawn.
    platform::uitest::WindowPixels(list);
    EXPECT_NE(std::find(cut.begin(), cut.end(), "a much longer row text"), cut.end()) << "the narrow column cuts";

    list->SetColumnWidth(0, list->ColumnWidthToFit(0));
    // Wide enough for the column first: a list that scrolls sideways loses height to its scroll bar.
    list->SetSize(wxSize(list->ColumnWidthToFit(0) + list->GetSize().x - list->GetClientSize().x, 100));
    // Forgets what was cut while the column was narrow; only the painting from here on counts.
    cut.clear();
    list->SetSize(wxSize(list->GetSize().x, list->HeightForRows(3)));
    list->Refresh();
    platform::uitest::WindowPixels(list);
    // The message is built only when the check fails, and then there is a first element to print.
    EXPECT_TRUE(cut.empty()) << cut.front();
    // Exactly the header and three rows are left inside, so no sideways scroll bar takes any of
    // the height.
    EXPECT_EQ(list->GetClientSize().y, list->GetHeaderHeight() + 3 * list->GetRowHeight());
}

// Moves the pointer over the rows without a click and follows both the selection and the notices
// sent for it.
TEST_F(PaintedLists, MenuListSelectsTheRowUnderTheMouse) {
    auto* list = new CListCtrlMenu(panel, 1000, wxPoint(0, 0), wxSize(200, 120));
    Fill(list, 4);
    std::vector<int> notices;
    list->Bind(wxEVT_LISTBOX, [&notices](wxCommandEvent& event) { notices.push_back(event.GetInt()); });
    Show();
    const int h = list->GetRowHeight();
    // The pointer brought over a row as a hand brings it: into the list, then on within it (GTK tells the move
    // that enters a window as the entry alone).
    const auto pointAt = [list](int y) {
        // Two moves at the same height but different x, so the second is a real move inside the
        // list.
        XMoveTo(ScreenPoint(list, CPoint(14, y)));
        XMoveTo(ScreenPoint(list, CPoint(10, y)));
    };
    pointAt(h * 2 + 1);
    EXPECT_TRUE(PumpUntil([&] { return list->GetNextSelectedItem(-1) == 2; })) << list->GetNextSelectedItem(-1);
    // Two pixels lower but still in row 2, so no new notice may come from it.
    pointAt(h * 2 + 3);
    pointAt(h * 1 + 1);
    EXPECT_TRUE(PumpUntil([&] { return list->GetNextSelectedItem(-1) == 1; })) << list->GetNextSelectedItem(-1);
    // Below the rows: the selection stays.
    pointAt(h * 4 + 5);
    // Rows 0 to 3 end at four row heights; this point is five pixels below them.
    EXPECT_EQ(list->GetNextSelectedItem(-1), 1);
    // Each change of the hovered row is told once.
    EXPECT_EQ(notices, (std::vector<int>{2, 1}));
    // The selected row in the menu highlight with its frame, the others on the button face.
    EXPECT_EQ(WindowPixel(list, 150, h + h / 2), 0x00C0A0A0u);
    // The left edge of the selected row's first line belongs to the frame, which is black.
    EXPECT_EQ(WindowPixel(list, 0, h), 0u);
    EXPECT_EQ(WindowPixel(list, 150, h * 3 + h / 2), GetSysColor(COLOR_BTNFACE));
}

TEST_F(PaintedLists, TallRowsAreGreyWithoutFocusAndBlueWithIt) {
    auto* list = new CListCtrlHigh(panel, 1000, wxPoint(0, 0), wxSize(300, 200), false);
    // Somewhere for the focus to go, so that the list can be looked at without it.
    auto* other = new wxWindow(panel, wxID_ANY, wxPoint(0, 210), wxSize(20, 20));
    Fill(list, 3);
    Show();
    EXPECT_GE(list->GetRowHeight(), 20); // the large font's height
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // Two pixels into row 1. At x 290 the pixel is far to the right of the short text, so it shows
    // the row's background.
    const int y = list->GetRowHeight() + 2;
    other->SetFocus();
    PumpEvents();
    // The grey selection can only be checked once the focus has really left the list.
    if (wxWindow::FindFocus() == list)
        GTEST_SKIP() << "the display gives no focus";
    EXPECT_EQ(WindowPixel(list, 290, y), 0x00CACACAu);
    // Row 0 is not selected and stays white.
    EXPECT_EQ(WindowPixel(list, 290, 2), 0x00FFFFFFu);
}

TEST_F(PaintedLists, PaletteRowsShowTheirSwatches) {
    auto* list = new CListPal(panel, 1320, wxPoint(0, 0), wxSize(200, 120));
    list->InsertColumn(0, "Color", LVCFMT_LEFT, 150);
    list->InsertItem(0, "");
    // The item data of a palette row is the colour itself.
    list->SetItemData(0, RGB(10, 200, 30));
    Show();
    const int y = list->GetHeaderHeight() + 1;
    EXPECT_EQ(WindowPixel(list, 5, y), RGB(10, 200, 30));
    // The last pixel of the 150 wide column is already the row's grey: the swatch stops short of
    // it.
    EXPECT_EQ(WindowPixel(list, 149, y), RGB(192, 192, 192));
    // One line below the header plus the row height less two is the row's last line, grey as well.
    EXPECT_EQ(WindowPixel(list, 5, y + list->GetRowHeight() - 2), RGB(192, 192, 192));
}

TEST_F(PaintedLists, FontRowsGetAColourBoxOrACross) {
    const std::vector<COLORREF> records = {RGB(255, 0, 0), RGB(0, 0, 255)};
    // The list asks this function for a row's colour and passes the row's item data, here an index
    // into the records.
    auto* list = new CListCtrlMngFont(panel, 1000, wxPoint(0, 0), wxSize(400, 120),
                                      [&](ULONG_PTR data) { return records[data]; });
    // Four columns of 60 pixels put the fourth at 180 to 239, which is where the box is drawn.
    for (int c = 0; c < 4; ++c)
        list->InsertColumn(c, "c", LVCFMT_LEFT, 60);
    for (int r = 0; r < 2; ++r) {
        list->InsertItem(r, "font");
        list->SetItemData(r, r);
    }
    // Row 1 gets the crossed box in place of its blue one.
    list->SetCrossedItems({1});
    Show();
    CRect row0, row1;
    list->GetItemRect(0, &row0);
    list->GetItemRect(1, &row1);
    EXPECT_EQ(WindowPixel(list, 200, row0.top + 3), RGB(255, 0, 0));
    EXPECT_EQ(WindowPixel(list, 239, row0.top + 3), RGB(255, 0, 0)); // to the end of the fourth column
    // The last pixel of the third column: the box does not begin before its own column.
    EXPECT_EQ(WindowPixel(list, 179, row0.top + 3) == RGB(255, 0, 0), false);
    EXPECT_EQ(WindowPixel(list, 300, row0.top + 3) == RGB(255, 0, 0), false); // not past it
    // Halfway along the box and one line below its top line, where the fill shows.
    EXPECT_EQ(WindowPixel(list, 210, row1.top + 1 + 1), kCrossedBoxFill);
    // The box's top left corner is in the colour of its lines.
    EXPECT_EQ(WindowPixel(list, 180, row1.top + 1), kCrossedBoxLines);
}

// The list strips folder and extension from what it shows, and leaves a name without either as it
// is.
TEST_F(PaintedLists, FileListShowsBareNames) {
    auto* list = new CCheckBoxListCtrl(panel, wxID_ANY, wxPoint(0, 0), wxSize(200, 120));
    Show();
    list->SetItems({"/x/Palettes/Toho.pal", "/y/Toho.pal", "Miyuki"});
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 0), "Toho");
    // Two files of the same name in different folders stay two rows.
    EXPECT_EQ(list->GetItemText(1, 0), "Toho");
    EXPECT_EQ(list->GetItemText(2, 0), "Miyuki");
    // Inserts at row 1 and returns that index. The check state is kept as the item data, 1 or 0.
    EXPECT_EQ(list->AddItem(1, "Preciosa", true), 1);
    EXPECT_EQ(list->GetItemData(1), 1u) << "checked";
    EXPECT_EQ(list->GetItemData(0), 0u) << "unchecked";
    // An empty set clears the list rather than leaving the old rows.
    list->SetItems({});
    EXPECT_EQ(list->GetItemCount(), 0);
}
