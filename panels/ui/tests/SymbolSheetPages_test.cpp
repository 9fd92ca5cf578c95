// The symbols sheet's symbol lists and its default-sets and colour pages, as the frame opens the sheet: a drag
// in the set's symbol list, the insertion marker and cursors, the used colours' swatches, new sets and their name
// checks, the Delete and Insert keys, and the colour modes that grey the selector.

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/PaletteSymbolsSheet.h"
#include "panels/ui/SymbolListBoxes.h"

#include "controls/ui/ColorSelector.h"
#include "foundation/LogFont.h"
#include "foundation/ui/RegisteredMessages.h"
#include "panels/ui/ColorListCtrl.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/utils.h>

#include <gtk/gtk.h>

namespace {

namespace ui = platform::uitest;

// The item of the symbol list that shows the code; -1 when none does.
int ItemOfCode(const CSymbolListBoxBase* list, int code) {
    // The item data is compared whole, so an item that carries 'A' + 256 is not found under 'A'.
    for (int item = 0; item < list->GetCount(); ++item)
        if (list->GetItemData(item) == static_cast<ULONG_PTR>(code))
            return item;
    return -1;
}

using namespace panels_test;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;
using platform::uitest::SendKey;
using platform::uitest::SendMouse;
using platform::uitest::WindowPixel;

// The bounding box of the pixels that differ between two pictures of a window (empty when none do).
CRect ChangedBox(const wxImage& before, const wxImage& after) {
    // Pictures of different sizes cannot be compared pixel by pixel, so the whole second picture
    // counts as changed and no pixel outside the smaller one is read.
    if (before.GetSize() != after.GetSize())
        return CRect(0, 0, after.GetWidth(), after.GetHeight());
    // Right and bottom are one past the last changed pixel, as in an item's rectangle. A change at
    // (3, 4) alone gives (3, 4, 4, 5), and one more at (7, 4) widens it to (3, 4, 8, 5). The first
    // pixel replaces the empty box, since a minimum taken with its zeros would pin the box to the
    // origin.
    CRect box;
    for (int y = 0; y < after.GetHeight(); ++y)
        for (int x = 0; x < after.GetWidth(); ++x)
            if (before.GetRed(x, y) != after.GetRed(x, y) || before.GetGreen(x, y) != after.GetGreen(x, y) ||
                before.GetBlue(x, y) != after.GetBlue(x, y))
                box = box.IsRectEmpty() ? CRect(x, y, x + 1, y + 1)
                                        : CRect(std::min<int>(box.left, x), std::min<int>(box.top, y),
                                                std::max<int>(box.right, x + 1), std::max<int>(box.bottom, y + 1));
    return box;
}

// The colour of the page's hint text as it is drawn.
COLORREF HintColor(const CPaletteSymbolsCustomizeColorPage4& page) {
    const wxWindow* hint = page.GetDlgItem(CPaletteSymbolsCustomizeColorPage4::IDC_HINT);
    // CLR_INVALID equals none of the colours the tests expect, so a missing hint fails the
    // comparison instead of crashing the test.
    if (hint == nullptr)
        return CLR_INVALID;
    // RGB keeps red in the lowest byte: the expected 0x004060 is red 0x60, green 0x40 and no blue.
    const wxColour colour = hint->GetForegroundColour();
    return RGB(colour.Red(), colour.Green(), colour.Blue());
}

// A frame with one list in a panel that records the swaps the list posts.
class SymbolListWindows : public WithStoreAndBoxes {
protected:
    // The frame and panel are made anew for each test, which then puts its own lists into the
    // panel.
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        CLogFont lf("DejaVu Sans", 16);
        ASSERT_TRUE(m_font.CreateFontIndirect(&lf));
        m_frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("symbols"), wxDefaultPosition, wxSize(400, 300));
        m_panel = new wxPanel(m_frame);
        // The pair is kept target first, so dragging item 2 onto item 5 is recorded as {5, 2}. The
        // handler moves nothing, which lets a test see what the list does by itself.
        kMsgSwap.SetHandler(m_panel, [this](WPARAM target, LPARAM source) {
            m_swaps.emplace_back(static_cast<int>(target), static_cast<int>(source));
            return LRESULT(1);
        });
        m_frame->Show();
    }
    // wxWidgets deletes a destroyed frame later, from the event loop. Pumping here lets the frame
    // and its lists go while m_font and m_swaps still exist and before the base class tears down.
    void TearDown() override {
        m_frame->Destroy();
        PumpEvents();
        WithStoreAndBoxes::TearDown();
    }
    // A loaded display may take a while to give a new window its size.
    static void WaitForSize(wxWindow* window, const wxSize& size) {
        // A size that never comes is reported with the size reached, but the test goes on. The
        // second pump lets paints that follow the resize run before pixels are read.
        EXPECT_TRUE(platform::uitest::PumpUntil([&] { return window->GetSize() == size; }, 20000))
            << window->GetSize().x << "x" << window->GetSize().y;
        PumpEvents();
    }
    // The lists get this font by address, so it has to outlive them.
    CFont m_font;
    wxFrame* m_frame = nullptr;
    // Parent of the lists and receiver of their swap messages; the frame deletes it along with its
    // other children.
    wxPanel* m_panel = nullptr;
    // Target and source of each swap posted, in order of arrival.
    std::vector<std::pair<int, int>> m_swaps;
};

// Each case presses, moves and releases over one shared list and compares window pictures around
// the drag. Dropping on the item itself, on the next one or outside the list must post nothing.
TEST_F(SymbolListWindows, ADragPostsASwapOnlyOntoAnotherItemNotRightBelow) {
    auto* list = new CSymbolListBox(m_panel, 1707, wxPoint(0, 0), wxSize(200, 3 * kSymbolItemHeight + 4));
    list->SetSymbolFont(&m_font);
    for (int code = 'a'; code < 'a' + 12; ++code)
        list->AddItem(static_cast<ULONG_PTR>(code));
    // The item centres are worked out as the cases are built, so the list needs its final size
    // first.
    WaitForSize(list, wxSize(200, 3 * kSymbolItemHeight + 4));
    const auto centre = [&](int item) { return list->GetItemRect(item).CenterPoint(); };
    // The drop point is in the list's own coordinates; an empty swap list means that the drop must
    // be ignored. The last case drops at y = 1000, far below the list, where there is no item.
    struct Case {
        int source;
        CPoint drop;
        std::vector<std::pair<int, int>> swaps;
    } cases[] = {{2, centre(5), {{5, 2}}},
                 {5, centre(1), {{1, 5}}},
                 {2, centre(2), {}},
                 {2, centre(3), {}},
                 {2, CPoint(100, 1000), {}}};
    for (const Case& c : cases) {
        // The cases share one recorder, so a swap left from the case before would spoil the
        // comparison.
        m_swaps.clear();
        SendMouse(list, wxEVT_LEFT_DOWN, centre(c.source));
        EXPECT_EQ(list->GetCurSel(), c.source);
        PumpEvents();
        // Taken after the press, so the new selection is already in the picture and only the
        // insertion bar can show up as a difference. The copy keeps these pixels apart from later
        // pictures.
        const wxImage pressed = platform::uitest::WindowPixels(list).Copy();
        // Away first, so that a drop back on the item itself is a drag too.
        SendMouse(list, wxEVT_MOTION, centre(8));
        // The later checks mean nothing unless the first move really began a drag.
        ASSERT_TRUE(list->IsDragging());
        SendMouse(list, wxEVT_MOTION, c.drop);
        PumpEvents();
        // The insertion bar over the item under the pointer: its top two rows inverted, nothing else changed.
        const int under = list->ItemFromPoint(c.drop);
        const CRect item = under >= 0 ? list->GetItemRect(under) : CRect();
        // Outside the items the expected bar is an empty rectangle, which is also what ChangedBox
        // returns when no pixel differs.
        const CRect bar = under >= 0 ? CRect(item.left, item.top, item.right, item.top + 2) : CRect();
        EXPECT_EQ(ChangedBox(pressed, platform::uitest::WindowPixels(list)), bar);
        EXPECT_EQ(list->IsCopyCursorShown(), under >= 0) << "copy over an item, stop elsewhere";
        SendMouse(list, wxEVT_LEFT_UP, c.drop);
        PumpEvents();
        EXPECT_FALSE(list->IsDragging());
        // The comparison is again with the pressed state, so the source item must still look
        // selected once the bar is gone.
        EXPECT_EQ(ChangedBox(pressed, platform::uitest::WindowPixels(list)), CRect()) << "the bar goes";
        EXPECT_EQ(m_swaps, c.swaps) << c.source << " to " << c.drop.x << "," << c.drop.y;
    }
    // The codes start at 'a', so item 2 still holding 'c' shows that reordering is left to whoever
    // receives the message.
    EXPECT_EQ(list->GetItemData(2), static_cast<ULONG_PTR>('c')) << "the list itself changes nothing";
}

// Background colours are read straight from the window, first for the list of all symbols and then
// for the list of used ones.
TEST_F(SymbolListWindows, ListsPaintTheirItemsOnlyWithAFont) {
    auto* all = new CAllSymbolListBox(m_panel, 1478, wxPoint(0, 0), wxSize(200, 100));
    // Adding 256 to a code marks its symbol as used: 'A' is to be painted as used and 'B' as free.
    for (ULONG_PTR data : {ULONG_PTR('A' + 256), ULONG_PTR('B')})
        all->AddItem(data);
    WaitForSize(all, wxSize(200, 100));
    const CRect usedItem = all->GetItemRect(0);
    // A point close to the bottom right corner shows the item's background rather than its symbol.
    // Right and bottom are exclusive, so subtracting 2 lands on the last pixel but one.
    const CPoint used(usedItem.right - 2, usedItem.bottom - 2);
    const CRect freeItem = all->GetItemRect(1);
    const CPoint free(freeItem.right - 2, freeItem.bottom - 2);
    EXPECT_EQ(WindowPixel(all, used.x, used.y), RGB(255, 255, 255)) << "no font, no item";
    all->SetSymbolFont(&m_font);
    PumpEvents();
    EXPECT_EQ(WindowPixel(all, used.x, used.y), kSymbolUsedBack);
    EXPECT_EQ(WindowPixel(all, free.x, free.y), kSymbolFreeBack);
    // Item 0 is the used one, so this tells whether the selection colour wins over the used
    // colour.
    all->SetCurSel(0);
    PumpEvents();
    EXPECT_EQ(WindowPixel(all, used.x, used.y), kSymbolSelectedBack) << "selection over use";

    auto* usedList = new CUsedSymbolsListCtrl(m_panel, 1310, wxPoint(0, 110), wxSize(300, 120));
    usedList->InsertColumn(0, "S", LVCFMT_LEFT, 80);
    usedList->InsertColumn(1, "C", LVCFMT_LEFT, 80);
    usedList->InsertColumn(2, "N", LVCFMT_LEFT, 60);
    CColorSet palette = MakePalette(2);
    // The palette is changed before SetColorSet, so the list is handed the colour with its count
    // in place.
    palette.GetColor(1)->m_count = 4;
    usedList->SetColorSet(palette);
    usedList->SetSymbolFont(&m_font);
    CImageList swatches;
    ASSERT_TRUE(swatches.Create(16, 16, ILC_COLOR24, 4, 4));
    // The cache draws its swatches into the image list that the control is given below, so the
    // index it returns fits the control's images.
    CColorSwatchCache cache(&swatches, 20, 20);
    usedList->SetImageList(&swatches);
    usedList->InsertItem(0, CString());
    // The item data is an index into the palette: row 0 stands for colour 1, which GetRowColor(0)
    // has to return further down.
    usedList->SetItemData(0, 1);
    usedList->SetItemImage(0, cache.GetImageIndex(static_cast<int>(palette.GetColor(1)->GetColorRef())));
    WaitForSize(usedList, wxSize(300, 120));
    CRect row;
    ASSERT_TRUE(usedList->GetItemRect(0, &row));
    // The list's first paint reaches the window when the X server exposes it.
    const COLORREF swatch = palette.GetColor(1)->GetColorRef();
    // The result is dropped on purpose: the check that follows reads the same pixel and, on
    // failure, prints the colour found. Ten pixels from the left edge falls within the 16-pixel
    // swatch.
    platform::uitest::PumpUntil(
        [&] { return WindowPixel(usedList, row.left + 10, row.CenterPoint().y) == swatch; }, 20000);
    EXPECT_EQ(WindowPixel(usedList, row.left + 10, row.CenterPoint().y), swatch) << "the colour's swatch";
    EXPECT_EQ(usedList->GetRowColor(0)->m_mfgCode, palette.GetColor(1)->m_mfgCode);
}

// The centre of a page's tab on the screen, where a person clicks to show the page.
CPoint TabCentre(wxBookCtrlBase* book, int index) {
    // The book's native widget is a GtkNotebook, and GTK is asked for the tab because the tab
    // label is no wxWindow of its own.
    GtkNotebook* notebook = GTK_NOTEBOOK(book->GetHandle());
    GtkWidget* tab = gtk_notebook_get_tab_label(notebook, gtk_notebook_get_nth_page(notebook, index));
    GtkAllocation place;
    gtk_widget_get_allocation(tab, &place);
    // The allocation is relative to the GDK window that the label is drawn in, so that window's
    // screen origin is added. With origin (100, 50) and a 40 by 20 label at (10, 5), the centre is
    // (130, 65). The tab must be realized, or it has no window to ask.
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(tab), &x, &y);
    return CPoint(x + place.x + place.width / 2, y + place.y + place.height / 2);
}

// Opens the sheet over a fake host and a list of symbol sets that the tests can read directly
// while the sheet is up.
class SymbolSheetPages : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        // Colour 1 gets two beads, colour 0 one and colour 2 none. The tests count on this: by use
        // the order is 1, 0, and only two of the three colours are in use.
        MakeLoom(host.design, {0, 1, 1}, MakePalette(3));
        CColorSet& palette = host.design.GetPart(0).m_palette;
        palette.GetColor(0)->m_count = 1;
        palette.GetColor(1)->m_count = 2;
        // Cleared after the design is built, so that a set flag later on can only come from the
        // sheet.
        host.design.SetModified(false);
        // Three known codes in a known order, which the swap, delete and apply tests trace step by
        // step.
        sets.m_sets[1].m_codes = {'x', 'y', 'z'};
    }
    // The sheet works on the fixture's own host and sets, so a click in it shows in those members
    // at once. The page is given by index: 0 the tables, 2 the default sets, 3 the colours.
    CPaletteSymbolsSheet* Open(int page) {
        startPage = page;
        auto* sheet = new CPaletteSymbolsSheet(host, multi, startPage, &slot, &sets);
        EXPECT_TRUE(sheet->Open(nullptr));
        PumpEvents();
        return sheet;
    }
    // The button ends the sheet, and the pump lets the closing finish. The sheet pointer must not
    // be used afterwards.
    static void Close(CPaletteSymbolsSheet* sheet, UINT button) {
        ClickButton(sheet->GetDlgItem(button));
        PumpEvents();
    }
    // Returns copies, so a list taken before an action can be compared with one taken after it.
    std::vector<CString> SetNames() const {
        std::vector<CString> names;
        for (const CSymbolSet& set : sets.m_sets)
            names.push_back(set.m_name);
        return names;
    }

    FakeHost host;
    CSymbolSetList sets;
    bool multi = false;
    int startPage = 0;
    CToolWindow* slot = nullptr;
};

TEST_F(SymbolSheetPages, ADoubleClickOnTheFreeTableGivesItsSymbolToTheSelectedColour) {
    CPaletteSymbolsSheet* sheet = Open(0);
    CPaletteSymbolsByTablesPage1& page = (*ui::PageOf<CPaletteSymbolsByTablesPage1>(*sheet));
    CUsedSymbolsListCtrl* used = ui::DlgItem<CUsedSymbolsListCtrl>(page, CPaletteSymbolsByTablesPage1::IDC_USED);
    ASSERT_EQ(used->GetItemCount(), 2);
    // The item data is the palette index: colour 1 with its two beads stands above colour 0 with
    // one.
    EXPECT_EQ(used->GetItemData(0), 1u) << "most beads first";
    used->SelectItem(0);
    CFreeSymbolListBox* free = ui::DlgItem<CFreeSymbolListBox>(page, CPaletteSymbolsByTablesPage1::IDC_FREE);
    const int q = ItemOfCode(free, 'Q');
    ASSERT_GE(q, 0);
    // Only the double click itself is sent, without the press that would select the item for a
    // real user, so the selection is made by hand.
    free->SetCurSel(q);
    SendMouse(free, wxEVT_LEFT_DCLICK, free->GetItemRect(q).CenterPoint());
    PumpEvents();
    EXPECT_EQ(host.design.GetPart(0).m_palette.GetColor(1)->m_symbolCode, 'Q');
    EXPECT_EQ(ItemOfCode(free, 'Q'), -1) << "taken now";
    EXPECT_EQ(used->GetNextSelectedItem(-1), 0) << "the row stays selected by position";
    Close(sheet, IDCANCEL);
}

TEST_F(SymbolSheetPages, DefaultSetsPageListsTheSetsAndHidesTheSizeControls) {
    CPaletteSymbolsSheet* sheet = Open(2);
    CPaletteSymbolsByDefaultPage3& page = (*ui::PageOf<CPaletteSymbolsByDefaultPage3>(*sheet));
    ASSERT_TRUE(page.IsCreated());
    wxListCtrl* list = ui::DlgItem<wxListCtrl>(page, CPaletteSymbolsByDefaultPage3::IDC_SETS);
    ASSERT_EQ(list->GetItemCount(), 3);
    // The plus in the third column marks the default set, which is the one in row 0.
    EXPECT_EQ(list->GetItemText(0, 2), wxASCII_STR("+"));
    EXPECT_EQ(list->GetItemText(1, 2), wxString());
    EXPECT_EQ(page.GetSelectedSet(), 0);
    EXPECT_EQ(ui::DlgItem<CSymbolListBox>(page, CPaletteSymbolsByDefaultPage3::IDC_SYMBOLS)->GetCount(),
              static_cast<int>(sets.m_sets[0].m_codes.size()));
    EXPECT_FALSE(sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_FONT)->IsEnabled());
    EXPECT_FALSE(sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_SIZE_SPIN)->IsShown());
    EXPECT_FALSE(sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_MARK)->IsShown());

    // Row 0 is neither deleted nor made default again.
    const std::vector<CString> names = SetNames();
    ClickButton(page.GetDlgItem(CPaletteSymbolsByDefaultPage3::IDC_DELETE));
    ClickButton(page.GetDlgItem(CPaletteSymbolsByDefaultPage3::IDC_MAKE_DEFAULT));
    EXPECT_EQ(SetNames(), names);
    EXPECT_EQ(list->GetItemCount(), 3);

    page.SelectSet(2);
    // Making a set the default moves it to the front, both in the data and in the list.
    ClickButton(page.GetDlgItem(CPaletteSymbolsByDefaultPage3::IDC_MAKE_DEFAULT));
    EXPECT_EQ(sets.m_sets[0].m_name, names[2]);
    EXPECT_EQ(platform::FromWx(list->GetItemText(0)), names[2]);

    // Another page brings the size controls back.
    sheet->SetActivePage(0);
    PumpEvents();
    EXPECT_TRUE(sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_FONT)->IsEnabled());
    EXPECT_TRUE(sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_SIZE_SPIN)->IsShown());
    Close(sheet, IDCANCEL);
}

// The default sets' page hides the size controls and the mark box. The colour page, made when its tab is first
// clicked, has the sheet laid out again meanwhile: once shown again, no control of the bottom row lies on another.
TEST_F(SymbolSheetPages, TheBottomRowStaysApartWhenAPageMadeAfterTheDefaultSetsLaysTheSheetOut) {
    // The tabs are clicked through the X server, as a person would do it, which needs its input
    // extension.
    ASSERT_TRUE(platform::uitest::HasXInput());
    CPaletteSymbolsSheet* sheet = Open(0);
    platform::uitest::XClickAt(TabCentre(sheet->GetBookCtrl(), 2));
    ASSERT_TRUE(platform::uitest::PumpUntil(
        [&] { return sheet->GetActiveIndex() == 2 && !sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_MARK)->IsShown(); }));
    // The colour page must not exist yet: its creation on the next click is what has the sheet
    // laid out again, and without that the test would prove nothing.
    ASSERT_FALSE((*ui::PageOf<CPaletteSymbolsCustomizeColorPage4>(*sheet)).IsCreated());
    int resized = 0;
    // Bound only now, so sizes from opening the sheet or showing the sets page do not count. Skip
    // lets the sheet's own size handling run as usual.
    sheet->Bind(wxEVT_SIZE, [&resized](wxSizeEvent& event) {
        event.Skip();
        ++resized;
    });
    platform::uitest::XClickAt(TabCentre(sheet->GetBookCtrl(), 3));
    // The page shows, the hidden controls are back, and the sheet has been laid out for the new page.
    ASSERT_TRUE(platform::uitest::PumpUntil([&] {
        return sheet->GetActiveIndex() == 3 && sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_MARK)->IsShown() &&
               resized > 0;
    })) << "the colour page shown in a sheet laid out again";
    PumpEvents();
    // The texts only name the overlapping controls in a failure message.
    const std::pair<UINT, const char*> row[] = {
        {CPaletteSymbolsSheet::IDC_FONT, "Шрифт"},         {CPaletteSymbolsSheet::IDC_FONT_NAME, "font name"},
        {CPaletteSymbolsSheet::IDC_SIZE_LABEL, "size label"}, {CPaletteSymbolsSheet::IDC_SIZE_VALUE, "size value"},
        {CPaletteSymbolsSheet::IDC_SIZE_SPIN, "spin"},       {CPaletteSymbolsSheet::IDC_PART, "part combo"},
        {CPaletteSymbolsSheet::IDC_MARK, "mark box"},        {CPaletteSymbolsSheet::IDC_MULTI, "multi-symbol box"},
        {IDOK, "OK"},                                        {IDCANCEL, "Cancel"}};
    const auto place = [sheet](UINT id) { return sheet->GetDlgItem(id)->GetRect(); };
    // The inner index starts past the outer one, so no control is compared with itself and each
    // pair is checked once: 45 pairs for the ten controls.
    for (size_t i = 0; i < std::size(row); ++i)
        for (size_t j = i + 1; j < std::size(row); ++j)
            EXPECT_FALSE(place(row[i].first).Intersects(place(row[j].first)))
                << row[i].second << " lies on " << row[j].second;
    Close(sheet, IDCANCEL);
}

TEST_F(SymbolSheetPages, ANewSetNeedsANewNameAndLandsBelowTheSelection) {
    CPaletteSymbolsSheet* sheet = Open(2);
    CPaletteSymbolsByDefaultPage3& page = (*ui::PageOf<CPaletteSymbolsByDefaultPage3>(*sheet));
    // With row 1 selected the new set has to land at index 2, pushing the set whose name is taken
    // as the duplicate down to 3.
    page.SelectSet(1);
    const CString taken = sets.m_sets[2].m_name;
    {
        // The answers are laid down before the click that opens the dialog. A blank and a
        // duplicate name each bring a message and leave the dialog open for the next try; only the
        // third name is accepted.
        platform::uitest::CDialogScript script;
        script.When(CCreateNewSymbolSetDlg::IDD)
            .Type(CCreateNewSymbolSetDlg::IDC_NAME, "")
            .Press(IDOK)
            .ExpectMessage("Blank nickname")
            .Type(CCreateNewSymbolSetDlg::IDC_NAME, taken)
            .Press(IDOK)
            .ExpectMessage(Cp("Такое Название уже существует"))
            .Type(CCreateNewSymbolSetDlg::IDC_NAME, "Mine")
            .Press(IDOK);
        ClickButton(page.GetDlgItem(CPaletteSymbolsByDefaultPage3::IDC_NEW));
        PumpEvents();
    }
    ASSERT_EQ(sets.m_sets.size(), 4u);
    EXPECT_EQ(sets.m_sets[2].m_name, "Mine");
    EXPECT_EQ(sets.m_sets[2].m_faceName, "Arial");
    // The new set is selected as well, so the rename and the Delete click below work on it.
    EXPECT_EQ(page.GetSelectedSet(), 2);
    EXPECT_EQ(platform::FromWx(ui::DlgItem<wxListCtrl>(page, CPaletteSymbolsByDefaultPage3::IDC_SETS)->GetItemText(2)),
              "Mine");

    // A rename takes any text, a cancelled one nothing.
    page.OnEndLabelEdit(2, "Ours", false);
    page.OnEndLabelEdit(2, "Not this", true);
    EXPECT_EQ(sets.m_sets[2].m_name, "Ours");
    EXPECT_EQ(platform::FromWx(ui::DlgItem<wxListCtrl>(page, CPaletteSymbolsByDefaultPage3::IDC_SETS)->GetItemText(2)),
              "Ours");

    // Removes the set just added, which brings the count back from four to three.
    ClickButton(page.GetDlgItem(CPaletteSymbolsByDefaultPage3::IDC_DELETE));
    EXPECT_EQ(sets.m_sets.size(), 3u);
    Close(sheet, IDCANCEL);
    EXPECT_EQ(sets.m_sets.size(), 3u) << "Cancel leaves the sets as they are";
}

TEST_F(SymbolSheetPages, DeleteAndInsertKeysAndDropsEditTheSelectedSet) {
    CPaletteSymbolsSheet* sheet = Open(2);
    CPaletteSymbolsByDefaultPage3& page = (*ui::PageOf<CPaletteSymbolsByDefaultPage3>(*sheet));
    page.SelectSet(1);
    CSymbolListBox* symbols = ui::DlgItem<CSymbolListBox>(page, CPaletteSymbolsByDefaultPage3::IDC_SYMBOLS);
    ASSERT_EQ(symbols->GetCount(), 3);

    // 'x' dropped on 'z': the two change places.
    kMsgSwap.Send(page.GetHostWindow(), 2, 0);
    EXPECT_EQ(sets.m_sets[1].m_codes, (std::vector<int32_t>{'z', 'y', 'x'}));
    EXPECT_EQ(symbols->GetItemData(0), static_cast<ULONG_PTR>('z'));
    // One past the codes, and beyond 255, change nothing.
    kMsgSwap.Send(page.GetHostWindow(), 3, 0);
    kMsgSwap.Send(page.GetHostWindow(), 300, 1);
    EXPECT_EQ(sets.m_sets[1].m_codes, (std::vector<int32_t>{'z', 'y', 'x'}));

    // No symbol is selected at this point, so the key brings a message and the codes stay. The key
    // goes to the sheet, which passes it to the page.
    SendKey(sheet, wxEVT_CHAR_HOOK, WXK_DELETE);
    PumpEvents();
    EXPECT_EQ(BoxTexts().back(), Cp("Необходимо выбрать удаляемый символ"));
    // Index 1 of z, y, x is 'y', so z, x remain.
    symbols->SetCurSel(1);
    SendKey(sheet, wxEVT_CHAR_HOOK, WXK_DELETE);
    PumpEvents();
    EXPECT_EQ(sets.m_sets[1].m_codes, (std::vector<int32_t>{'z', 'x'}));
    EXPECT_EQ(symbols->GetCount(), 2);
    // The first of these two deletions takes 'z' and leaves 'x' alone; the second is refused,
    // because a set must keep at least one code.
    symbols->SetCurSel(0);
    SendKey(sheet, wxEVT_CHAR_HOOK, WXK_DELETE);
    PumpEvents();
    symbols->SetCurSel(0);
    SendKey(sheet, wxEVT_CHAR_HOOK, WXK_DELETE);
    PumpEvents();
    EXPECT_EQ(sets.m_sets[1].m_codes, (std::vector<int32_t>{'x'}));
    EXPECT_EQ(BoxTexts().back(), Cp("Список символов не может быть пуст")) << "the last symbol stays";

    // Insert fills the set up to 256 codes: 255 join the one that was left, with 0 the first after
    // it and 255 at the end.
    SendKey(sheet, wxEVT_CHAR_HOOK, WXK_INSERT);
    PumpEvents();
    ASSERT_EQ(sets.m_sets[1].m_codes.size(), 256u);
    EXPECT_EQ(sets.m_sets[1].m_codes[1], 0);
    EXPECT_EQ(sets.m_sets[1].m_codes.back(), 255);
    EXPECT_EQ(symbols->GetCount(), 256);

    // The keys reach the sets only while their page shows.
    sheet->SetActivePage(0);
    PumpEvents();
    // The set is still full, so a Delete that got through from this page could show as a smaller
    // count.
    SendKey(sheet, wxEVT_CHAR_HOOK, WXK_DELETE);
    PumpEvents();
    EXPECT_EQ(sets.m_sets[1].m_codes.size(), 256u);
    Close(sheet, IDCANCEL);
}

// Symbols are handed out in order of bead count, and Cancel has to undo the palette, the part's
// symbol set and the modified flag together.
TEST_F(SymbolSheetPages, ApplyingASetGivesSymbolsByUseAndCancelTakesThemBack) {
    CPaletteSymbolsSheet* sheet = Open(2);
    CPaletteSymbolsByDefaultPage3& page = (*ui::PageOf<CPaletteSymbolsByDefaultPage3>(*sheet));
    page.SelectSet(1);
    sets.m_sets[1].m_faceName = "DejaVu Sans";
    ClickButton(page.GetDlgItem(CPaletteSymbolsByDefaultPage3::IDC_APPLY));
    // A reference, not a copy: the same object is read before and after Cancel, so the symbols
    // must be restored within the design itself.
    const CColorSet& palette = host.design.GetPart(0).m_palette;
    // Colour 1 with two beads gets 'x', the first code, and colour 0 with one bead gets 'y'.
    EXPECT_EQ(palette.GetColor(1)->m_symbolCode, 'x') << "the most used colour takes the first code";
    EXPECT_EQ(palette.GetColor(0)->m_symbolCode, 'y');
    EXPECT_EQ(host.design.GetPart(0).m_symbolSet.m_codes, sets.m_sets[1].m_codes);
    EXPECT_TRUE(host.design.IsModified());
    Close(sheet, IDCANCEL);
    // 'B' is the symbol the colour had before the set was applied.
    EXPECT_EQ(palette.GetColor(1)->m_symbolCode, 'B');
    EXPECT_FALSE(host.design.IsModified());
}

// Pane mode 0 lists all three colours, mode 1 only the two that have beads.
TEST_F(SymbolSheetPages, ColourPageListsWhatThePaneShows) {
    struct Case {
        int paneMode;
        int rows;
    } cases[] = {{0, 3}, {1, 2}};
    for (const Case& c : cases) {
        // Set before the sheet opens, and a new sheet is opened for each mode, so the page fills
        // its list under the mode being checked.
        host.design.m_viewMode = c.paneMode;
        CPaletteSymbolsSheet* sheet = Open(3);
        EXPECT_EQ(ui::DlgItem<CColorListCtrl>(*ui::PageOf<CPaletteSymbolsCustomizeColorPage4>(*sheet), CPaletteSymbolsCustomizeColorPage4::IDC_COLORS)->GetItemCount(), c.rows)
            << c.paneMode;
        Close(sheet, IDCANCEL);
    }
}

TEST_F(SymbolSheetPages, ColourModesGreyTheSelectorAndTheSameModeMarksNothing) {
    host.design.m_symbolColorMode = 0;
    CPaletteSymbolsSheet* sheet = Open(3);
    CPaletteSymbolsCustomizeColorPage4& page = (*ui::PageOf<CPaletteSymbolsCustomizeColorPage4>(*sheet));
    ASSERT_TRUE(page.IsCreated());
    ASSERT_GT(ui::DlgItem<CColorListCtrl>(page, CPaletteSymbolsCustomizeColorPage4::IDC_COLORS)->GetItemCount(), 0);
    // The radio is checked before the click is sent, so the group already shows the new choice
    // when the page's handler runs.
    const auto pick = [&](UINT radio) {
        page.CheckRadioButton(CPaletteSymbolsCustomizeColorPage4::IDC_MODE_BW,
                              CPaletteSymbolsCustomizeColorPage4::IDC_MODE_CUSTOM, radio);
        ClickButton(page.GetDlgItem(radio));
        PumpEvents();
    };
    // The design starts in mode 0 and the cases go through 1, 2 and 0, so each pick is a real
    // change. Only the custom mode, 2, lets colours be edited.
    struct Case {
        UINT radio;
        int mode;
        bool editable;
    } cases[] = {{CPaletteSymbolsCustomizeColorPage4::IDC_MODE_REVERSED, 1, false},
                 {CPaletteSymbolsCustomizeColorPage4::IDC_MODE_CUSTOM, 2, true},
                 {CPaletteSymbolsCustomizeColorPage4::IDC_MODE_BW, 0, false}};
    EXPECT_EQ(HintColor(page), 0x808080u);
    EXPECT_FALSE(ui::FindDescendant<CMirrorSelector>(page.GetHostWindow())->IsEnabled());
    for (const Case& c : cases) {
        pick(c.radio);
        EXPECT_EQ(host.design.m_symbolColorMode, c.mode);
        EXPECT_EQ(ui::FindDescendant<CMirrorSelector>(page.GetHostWindow())->IsEnabled(), c.editable) << c.mode;
        EXPECT_EQ(page.GetDlgItem(CPaletteSymbolsCustomizeColorPage4::IDC_FROM_CONTOUR)->IsEnabled(), c.editable);
        EXPECT_EQ(page.GetDlgItem(CPaletteSymbolsCustomizeColorPage4::IDC_TO_CONTOUR)->IsEnabled(), c.editable);
        EXPECT_EQ(HintColor(page), c.editable ? 0x004060u : 0x808080u);
    }
    // The last case left mode 0 set, so picking it again must not cause another redraw.
    const int redraws = host.redraws;
    pick(CPaletteSymbolsCustomizeColorPage4::IDC_MODE_BW);
    EXPECT_EQ(host.redraws, redraws) << "the mode that is set already";

    // The colour edits below need the custom mode, the one that enables the selector and the
    // contour buttons.
    pick(CPaletteSymbolsCustomizeColorPage4::IDC_MODE_CUSTOM);
    // The colour is remembered by its code, so the same palette entry can be looked up after each
    // edit.
    const CString code = ui::DlgItem<CColorListCtrl>(page, CPaletteSymbolsCustomizeColorPage4::IDC_COLORS)->GetSelectedMfgCode();
    ASSERT_FALSE(code.empty());
    // Called directly in place of a choice in the selector; the new colour goes to the selected
    // row's symbol.
    EXPECT_EQ(page.OnColorChanged(RGB(1, 2, 3)), 1);
    EXPECT_EQ(host.design.GetPart(0).m_palette.FindColorByMfg(code)->m_symbolColor.GetColorRef(), RGB(1, 2, 3));
    // Copies the symbol colour to the contour, so both now hold RGB(1, 2, 3).
    ClickButton(page.GetDlgItem(CPaletteSymbolsCustomizeColorPage4::IDC_TO_CONTOUR));
    EXPECT_EQ(host.design.GetPart(0).m_palette.FindColorByMfg(code)->m_contourColor.GetColorRef(), RGB(1, 2, 3));

    // A right click on a bead selects its colour's row.
    EXPECT_TRUE(sheet->OnDesignRightClick("C2", 0));
    EXPECT_EQ(ui::DlgItem<CColorListCtrl>(page, CPaletteSymbolsCustomizeColorPage4::IDC_COLORS)->GetSelectedMfgCode(), "C2");

    // The mode stood at 2 with colours edited, so finding mode 0 and no modified flag shows that
    // Cancel took the changes back.
    Close(sheet, IDCANCEL);
    EXPECT_EQ(host.design.m_symbolColorMode, 0);
    EXPECT_FALSE(host.design.IsModified());
}

} // namespace
