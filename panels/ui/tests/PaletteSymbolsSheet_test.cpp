// The palette symbols sheet, modeless as the frame opens it: a symbol from the free table, a symbol given by a
// click on a bead, the part combo, the size spin's font check, Cancel and OK with the way back to the PDF export.

#include "panels/tests/PanelsTestSupport.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/PaletteSymbolsSheet.h"
#include "panels/ui/SymbolListBoxes.h"
#include "view/FindBead.h"
#include "view/ui/FindBeadDlg.h"

#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>


namespace {

namespace ui = platform::uitest;

using namespace panels_test;
using platform::uitest::ClickButton;
using platform::uitest::PumpEvents;

// Opens the sheet on a small design held by a fake host. The sheet reports back through the
// fixture's fields: it sets multi, and slot points to it while it is open and is null once it has
// closed. After closing, the tests look at these fields and the design, not at the sheet pointer.
class SymbolsSheetWindow : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        // Symbols 'A', 'B', 'C'; C2 carries no bead.
        MakeLoom(host.design, {0, 1, 0}, MakePalette(3));
        // The counts are set by hand to match the beads {0, 1, 0}: two of colour 0 and one of
        // colour 1. The used lists and the bead count in the status text depend on them.
        CColorSet& palette = host.design.GetPart(0).m_palette;
        palette.GetColor(0)->m_count = 2;
        palette.GetColor(1)->m_count = 1;
        // Clears the flag after building the design, so that a later IsModified tells of the
        // sheet's own changes.
        host.design.SetModified(false);
    }
    // The sheet is created on the heap because it is modeless and outlives this call; a test ends
    // it by clicking OK or Cancel and pumping events, after which slot is null. The page number
    // goes through startPage, which the sheet is given as its starting page.
    CPaletteSymbolsSheet* Open(int page = 0) {
        startPage = page;
        auto* sheet = new CPaletteSymbolsSheet(host, multi, startPage, &slot);
        EXPECT_TRUE(sheet->Open(nullptr));
        PumpEvents();
        return sheet;
    }
    // Looks an item up by its data, which in the symbol lists is the character code, and returns
    // its position. Positions and codes differ because the free list leaves codes out. Gives -1
    // when no item has the data.
    static int Find(const CSymbolListBoxBase* list, int data) {
        for (int item = 0; item < list->GetCount(); ++item)
            if (list->GetItemData(item) == static_cast<ULONG_PTR>(data))
                return item;
        return -1;
    }
    // The symbol the sheet's preview shows.
    static std::string PreviewText(const CPaletteSymbolsSheet* sheet) {
        // A missing preview gives a text that matches no symbol, so the comparison fails with a
        // readable message instead of a null access.
        const wxWindow* preview = sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_PREVIEW);
        return preview != nullptr ? preview->GetLabel().utf8_string() : std::string("(no preview)");
    }
    // The same search for the list of used colours, where the item data is the palette index
    // rather than a symbol code.
    static int Find(const COwnerDrawList* list, int data) {
        for (int item = 0; item < list->GetItemCount(); ++item)
            if (list->GetItemData(item) == static_cast<ULONG_PTR>(data))
                return item;
        return -1;
    }
    int SymbolOf(int color) const { return host.design.GetPart(0).m_palette.GetColor(color)->m_symbolCode; }

    FakeHost host;
    bool multi = false;
    int startPage = 0;
    CToolWindow* slot = nullptr;
};

// Changes one symbol, checks that the old and new codes trade places in the free table, then
// cancels and expects both the symbol and the modified flag as they were.
TEST_F(SymbolsSheetWindow, FreeSymbolToAUsedColourThenCancelRestores) {
    CPaletteSymbolsSheet* sheet = Open();
    ASSERT_EQ(slot, sheet);
    CPaletteSymbolsByTablesPage1& page = (*ui::PageOf<CPaletteSymbolsByTablesPage1>(*sheet));
    auto* used = ui::DlgItem<CUsedSymbolsListCtrl>(page, CPaletteSymbolsByTablesPage1::IDC_USED);
    auto* free = ui::DlgItem<CFreeSymbolListBox>(page, CPaletteSymbolsByTablesPage1::IDC_FREE);
    ASSERT_NE(used, nullptr);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(used->GetItemCount(), 2);
    // Of 256 codes, 0 to 31, 127 and 152 are left out, 34 in all, which leaves 222. The symbols of
    // the two used colours go as well, giving 220. 'C' stays on offer because its colour has no
    // beads.
    EXPECT_EQ(free->GetCount(), 220) << "A and B are taken; no control code, DEL or the empty position is offered";
    EXPECT_EQ(Find(free, 'A'), -1);
    for (const int code : {0, 9, 31, 127, 152})
        EXPECT_EQ(Find(free, code), -1) << code << " is drawn as an empty box";
    EXPECT_FALSE(sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_PART)->IsEnabled()) << "one part";
    // GTK's buttons are taller than the room the sheet's own controls leave them: nothing lies over OK or Cancel.
    for (const UINT button : {UINT(IDOK), UINT(IDCANCEL)})
        EXPECT_FALSE(sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_MULTI)->GetRect().Intersects(
            sheet->GetDlgItem(button)->GetRect()))
            << button;

    // Both selections are made by position, so palette index 1 and the code 'Z' are first turned
    // into rows with Find.
    used->SelectItem(Find(used, 1));
    free->SetCurSel(Find(free, 'Z'));
    ClickButton(page.GetDlgItem(CPaletteSymbolsByTablesPage1::IDC_CHANGE));
    EXPECT_EQ(SymbolOf(1), 'Z');
    EXPECT_TRUE(host.design.IsModified());
    EXPECT_EQ(Find(free, 'Z'), -1);
    EXPECT_NE(Find(free, 'B'), -1) << "B is free again";

    // Multi-symbol offers every code a font draws.
    ClickButton(sheet->GetDlgItem(CPaletteSymbolsSheet::IDC_MULTI));
    EXPECT_TRUE(multi);
    // With several colours allowed to share a symbol, the used codes are offered again: the full
    // 222.
    EXPECT_EQ(free->GetCount(), 222);

    // Cancel destroys the sheet through the event queue, so events are pumped before slot is read,
    // and the pointers to the sheet, page and lists are not used after this.
    ClickButton(sheet->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(SymbolOf(1), 'B');
    EXPECT_FALSE(host.design.IsModified());
}

// Here the order is symbol first, colour second: a code is selected on the page, then the design
// reports a click on a bead by its colour code.
TEST_F(SymbolsSheetWindow, DesignWindowPageGivesTheSelectedSymbolToAClickedColour) {
    CPaletteSymbolsSheet* sheet = Open(1);
    CPaletteSymbolsByDesignWindowPage2& page = (*ui::PageOf<CPaletteSymbolsByDesignWindowPage2>(*sheet));
    ASSERT_TRUE(page.IsCreated());
    auto* symbols = ui::DlgItem<CAllSymbolListBox>(page, CPaletteSymbolsByDesignWindowPage2::IDC_SYMBOLS);
    ASSERT_NE(symbols, nullptr);
    // This list holds every code from 0 to 255 and marks the used ones in place by adding 256 to
    // the item data, so 'A' (65) is stored as 321.
    EXPECT_EQ(symbols->GetCount(), 256);
    EXPECT_NE(Find(symbols, 'A' + 256), -1) << "a used code is marked";

    // A used symbol without multi-symbol: a beep only.
    page.SelectCode('A');
    // The 2 is the count given to colour 0 in SetUp.
    EXPECT_EQ(page.GetDlgItemText(CPaletteSymbolsByDesignWindowPage2::IDC_STATUS), Cp("Число бусинок 2"));
    sheet->OnDesignLeftClick("C1", 0);
    EXPECT_EQ(SymbolOf(1), 'B');

    page.SelectCode('Q');
    EXPECT_EQ(page.GetDlgItemText(CPaletteSymbolsByDesignWindowPage2::IDC_STATUS), Cp("Символ свободен"));
    EXPECT_EQ(PreviewText(sheet), "Q") << "the sheet's preview shows the picked symbol";
    // 'Q' belongs to no colour, so the same click that was refused for 'A' now changes C1.
    sheet->OnDesignLeftClick("C1", 0);
    EXPECT_EQ(SymbolOf(1), 'Q');

    // A right click selects the colour's symbol and answers the mark flag.
    EXPECT_TRUE(sheet->OnDesignRightClick("C0", 0));
    EXPECT_EQ(PreviewText(sheet), "A");

    ClickButton(sheet->GetDlgItem(IDOK));
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(SymbolOf(1), 'Q');
    EXPECT_EQ(startPage, 1) << "the sheet opens on this page next time";
    // The host is told of the palette change once, for part 0.
    EXPECT_EQ(host.paletteUpdates, (std::vector<int>{0}));
}

TEST_F(SymbolsSheetWindow, ClosingOnTheWayBackToThePdfExportSendsItsCommands) {
    // The return is arranged before the sheet opens; closing it then sends commands, even by
    // Cancel.
    SetSymbolsSheetPdfReturn(true, 0);
    CPaletteSymbolsSheet* sheet = Open();
    std::vector<UINT> sent;
    // Collects the commands in a local list instead of sending them on. The lambda refers to that
    // local, so the sheet must be closed and the events pumped before the test returns.
    sheet->m_sendCommand = [&](UINT command) { sent.push_back(command); };
    ClickButton(sheet->GetDlgItem(IDCANCEL));
    PumpEvents();
    // The comparison fixes the order too: the slanted symbols command goes before the export.
    EXPECT_EQ(sent, (std::vector<UINT>{ID_SYMBOLS_SLANTED, ID_EXPORT_PDF}));
    EXPECT_FALSE(host.design.IsModified()) << "nothing changed";
}

// Both limits are inclusive: 40 and 200 are taken, 39 and 201 are refused with a message box, and
// the size keeps its starting value of 100.
TEST_F(SymbolsSheetWindow, SizesPageTakesFortyToTwoHundredForOneColourOrAll) {
    CPaletteSymbolsSheet* sheet = Open(4);
    CPaletteSymbolsCustomizeColorPage5& page = (*ui::PageOf<CPaletteSymbolsCustomizeColorPage5>(*sheet));
    ASSERT_TRUE(page.IsCreated());
    EXPECT_EQ(ui::DlgItem<CColorListCtrl>(page, CPaletteSymbolsCustomizeColorPage5::IDC_COLORS)->GetItemCount(), 2) << "the used colours of part 0";
    ASSERT_TRUE(ui::DlgItem<CColorListCtrl>(page, CPaletteSymbolsCustomizeColorPage5::IDC_COLORS)->SelectItemByMfgCode("C1"));
    struct Case {
        const char* typed;
        int expected;
        bool refused;
    } cases[] = {{"39", 100, true}, {"201", 100, true}, {"40", 40, false}, {"200", 200, false}};
    for (const Case& c : cases) {
        // Boxes pile up over the cases, so the number before the click is subtracted: a refusal
        // must add exactly one, an accepted size none.
        const size_t boxes = BoxTexts().size();
        page.SetDlgItemText(CPaletteSymbolsCustomizeColorPage5::IDC_SIZE, c.typed);
        ClickButton(page.GetDlgItem(CPaletteSymbolsCustomizeColorPage5::IDC_APPLY));
        EXPECT_EQ(host.design.GetPart(0).m_palette.GetColor(1)->m_symbolSize, c.expected) << c.typed;
        EXPECT_EQ(BoxTexts().size() - boxes, c.refused ? 1u : 0u) << c.typed;
    }
    // The first box of the test is the one for 39, as that case runs first.
    EXPECT_EQ(BoxTexts().front(), (Cp("Неверное значение размера символа 39\nЗначение должно быть в "
                                                   "диапазоне 40 - 200")));
    page.SetDlgItemText(CPaletteSymbolsCustomizeColorPage5::IDC_ALL_SIZES, "120");
    ClickButton(page.GetDlgItem(CPaletteSymbolsCustomizeColorPage5::IDC_APPLY_ALL));
    // The list shows two colours, but applying to all reaches the whole palette: C2, which no bead
    // uses, gets 120 as well.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(host.design.GetPart(0).m_palette.GetColor(i)->m_symbolSize, 120);
    EXPECT_TRUE(host.design.IsModified());
    ClickButton(sheet->GetDlgItem(IDOK));
    PumpEvents();
    // Three sizes were accepted (40, 200, 120), yet the pane's list is filled once.
    EXPECT_EQ(host.colorListFills, 1) << "the pane's list follows the sizes";
}

TEST_F(SymbolsSheetWindow, SizesPageFindButtonSearchesItsList) {
    CPaletteSymbolsSheet* sheet = Open(4);
    CPaletteSymbolsCustomizeColorPage5& page = (*ui::PageOf<CPaletteSymbolsCustomizeColorPage5>(*sheet));
    ASSERT_TRUE(page.IsCreated());
    wxWindow* button = page.GetDlgItem(CPaletteSymbolsCustomizeColorPage5::IDC_FIND);
    ASSERT_TRUE(button->IsEnabled());
    ClickButton(button);
    ClickButton(button);
    PumpEvents();
    std::vector<CFindBeadDlg*> finders;
    // The finder is created as a child of the list it searches, so its children are where to count
    // the open ones.
    for (wxWindow* child : ui::DlgItem<CColorListCtrl>(page, CPaletteSymbolsCustomizeColorPage5::IDC_COLORS)->GetChildren())
        if (auto* finder = dynamic_cast<CFindBeadDlg*>(child))
            finders.push_back(finder);
    ASSERT_EQ(finders.size(), 1u) << "a second click raises the open finder";
    finders[0]->SetDlgItemText(CFindBeadDlg::IDC_SEARCH_TEXT, "C1");
    // Calls the search directly with the command of the first-match button; the result is the
    // list's selection.
    finders[0]->Search(ID_FIND_FIRST);
    EXPECT_EQ(ui::DlgItem<CColorListCtrl>(page, CPaletteSymbolsCustomizeColorPage5::IDC_COLORS)->GetSelectedMfgCode(), "C1");
    // The finder is still open here, so this also covers closing the sheet with a finder on its
    // list.
    ClickButton(sheet->GetDlgItem(IDCANCEL));
    PumpEvents();
    EXPECT_EQ(slot, nullptr);
}

} // namespace
