// The palette symbols sheet's rules and its pages': Cancel, parts, fonts, the PDF return, free and used
// symbols, the design-window page, the user's symbol sets and the colour and size pages.

#include "panels/PaletteSymbolsModel.h"
#include "panels/tests/PanelsTestSupport.h"

#include "foundation/StringResources.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;

// The four colours have the symbols 'A' to 'D'. The bead counts 3 and 5 are set by hand and are
// not the number of beads in the loom, so what the tests expect by usage follows m_count.
class PaletteSymbolsTest : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        CColorSet palette = MakePalette(4);
        // Colours 0 and 2 have beads; 'A' and 'C' are theirs.
        palette.GetColor(0)->m_count = 3;
        palette.GetColor(2)->m_count = 5;
        // The palette is copied into the design here, so the counts must be set before this call.
        MakeLoom(host.design, {0, 2, 2}, palette);
        // MakeLoom replaces the whole design, so the symbol set can be filled only after it.
        host.design.GetPart(0).m_symbolSet.SetAllCodes();
    }
    CColorSet& Palette() { return host.design.GetPart(0).m_palette; }
    // Whether OK hands the design's palette list on anew, as it does after a change.
    bool OkUpdatesThePaletteList(CPaletteSymbolsModel& sheet) {
        const size_t before = host.paletteUpdates.size();
        sheet.OnOK();
        return host.paletteUpdates.size() > before;
    }
    FakeHost host;
    bool multi = false;
};

// The sheet edits the open design directly. Cancel must therefore undo symbols and modified flag,
// but do nothing at all, not even redraw, when there was no edit.
TEST_F(PaletteSymbolsTest, CancelRestoresTheDesignAndItsFlagOnlyAfterChanges) {
    {
        CPaletteSymbolsModel sheet(host, multi);
        sheet.OnCancel();
        EXPECT_EQ(host.redraws, 0);
        EXPECT_FALSE(host.design.IsModified());
    }
    CPaletteSymbolsModel sheet(host, multi);
    ASSERT_TRUE(sheet.SetSymbolForMfg("C0", "Z"));
    EXPECT_EQ(Palette().GetColor(0)->m_symbolCode, 'Z');
    EXPECT_TRUE(host.design.IsModified());
    // One assignment redraws just the cells of that colour and refills the list once; checked
    // before the second assignment adds to the numbers.
    EXPECT_EQ(host.colorRedraws.size(), 1u);
    EXPECT_EQ(host.colorListFills, 1);
    // An empty text clears the symbol, which is stored as a blank and not as code 0.
    ASSERT_TRUE(sheet.SetSymbolForMfg("C1", ""));
    EXPECT_EQ(Palette().GetColor(1)->m_symbolCode, ' ');
    sheet.OnCancel();
    EXPECT_EQ(Palette().GetColor(0)->m_symbolCode, 'A');
    EXPECT_EQ(Palette().GetColor(1)->m_symbolCode, 'B');
    EXPECT_FALSE(host.design.IsModified());
}

// An unknown colour code must leave no trace: no modified flag and no list update at OK.
TEST_F(PaletteSymbolsTest, UnknownCodeOnePartAndPartChanges) {
    CPaletteSymbolsModel sheet(host, multi);
    EXPECT_FALSE(sheet.SetSymbolForMfg("NOPE", "Q"));
    EXPECT_FALSE(OkUpdatesThePaletteList(sheet));
    EXPECT_FALSE(host.design.IsModified());
    EXPECT_FALSE(sheet.IsPartComboEnabled());
    // The part is added while the sheet exists, so the enabled state must come from the design as
    // it is now and not from a value kept at construction.
    AddPart(host.design, {1}, MakePalette(2));
    EXPECT_TRUE(sheet.IsPartComboEnabled());
    // The choice of part is kept by the host, and the sheet's palette follows it: two colours now
    // instead of four.
    sheet.SetCurPartIndex(1);
    EXPECT_EQ(host.curPart, 1);
    EXPECT_EQ(sheet.GetCurPartColorSet().GetColorCount(), 2);
}

// The font is tried before anything is stored, so a refused font needs no undoing: symbol set,
// size and palette list stay as they were.
TEST_F(PaletteSymbolsTest, AFontThatCannotBeMadeKeepsSetAndSize) {
    CPaletteSymbolsModel sheet(host, multi);
    // Replaces the real attempt to create a font, so the result does not depend on the fonts
    // installed where the test runs.
    sheet.m_fontCheck = [](const CSymbolSet& set, int) { return set.m_faceName != "Broken"; };
    host.design.m_symbolSize = 100;
    // A copy, because a reference would compare the set with itself.
    const CSymbolSet before = host.design.GetPart(0).m_symbolSet;
    CLogFont broken("Broken", 14);
    EXPECT_FALSE(sheet.ChooseFont(broken, 120));
    EXPECT_EQ(BoxTexts().back(), Cp("Шрифт Broken не обеспечивает корректную отрисовку"));
    EXPECT_EQ(host.design.GetPart(0).m_symbolSet, before);
    EXPECT_EQ(host.design.m_symbolSize, 100);
    EXPECT_FALSE(OkUpdatesThePaletteList(sheet));

    CLogFont good("Good", 14);
    // Cut down to two codes first, so that 256 afterwards proves that choosing a font refills the
    // set.
    host.design.GetPart(0).m_symbolSet.m_codes = {5, 6};
    EXPECT_TRUE(sheet.ChooseFont(good, 120));
    EXPECT_EQ(host.design.GetPart(0).m_symbolSet.m_faceName, "Good");
    EXPECT_EQ(host.design.GetPart(0).m_symbolSet.m_codes.size(), 256u);
    EXPECT_EQ(host.design.m_symbolSize, 120);
    EXPECT_TRUE(OkUpdatesThePaletteList(sheet));
}

// Codes are dealt out in the order of the set to the colours in the order of their bead counts: 5
// beads get 'x', 3 beads get 'y'. The palette list is updated at once, without waiting for OK.
TEST_F(PaletteSymbolsTest, ApplySymbolSetHandsOutCodesByUsage) {
    CPaletteSymbolsModel sheet(host, multi);
    sheet.m_fontCheck = [](const CSymbolSet&, int) { return true; };
    CSymbolSet set;
    set.m_codes = {'x', 'y', 'z'};
    ASSERT_TRUE(sheet.ApplySymbolSet(set, 100));
    EXPECT_EQ(host.design.GetPart(0).m_symbolSet.m_codes, set.m_codes);
    // Colour 2 has the most beads and gets the first code.
    EXPECT_EQ(Palette().GetColor(2)->m_symbolCode, 'x');
    EXPECT_EQ(Palette().GetColor(0)->m_symbolCode, 'y');
    EXPECT_FALSE(host.paletteUpdates.empty());
}

// When the sheet was opened from the PDF export, closing it has to lead back there. In mode 0 a
// switch to slanted symbols goes first, in mode 1 the export follows directly.
TEST_F(PaletteSymbolsTest, ReturnToPdfSendsItsCommandsOnce) {
    struct Case {
        int symbolMode;
        std::vector<UINT> commands;
    } cases[] = {{0, {ID_SYMBOLS_SLANTED, ID_EXPORT_PDF}}, {1, {ID_EXPORT_PDF}}};
    for (const Case& c : cases) {
        // The request is kept outside the sheet and has to be set before the sheet is built.
        SetSymbolsSheetPdfReturn(true, c.symbolMode);
        CPaletteSymbolsModel sheet(host, multi);
        sheet.OnOK();
        EXPECT_EQ(sheet.TakeCommandsAfterClose(), c.commands);
        // Taking the commands empties the list, so a second query cannot start the export again.
        EXPECT_TRUE(sheet.TakeCommandsAfterClose().empty());
    }
    // No new request was set after the loop, and this cancelled sheet must not inherit the earlier
    // one.
    CPaletteSymbolsModel sheet(host, multi);
    sheet.OnCancel();
    EXPECT_TRUE(sheet.TakeCommandsAfterClose().empty());
}

TEST_F(PaletteSymbolsTest, MarkFlagIsStoredAndClearsMarksWhenSwitched) {
    {
        CPaletteSymbolsModel sheet(host, multi);
        EXPECT_TRUE(sheet.m_markFlag);
        // Gives the design a marked colour, without which the check for cleared groups would pass
        // with nothing done.
        host.design.AddColorToGroup(0, 0, 0);
        sheet.SetMarkFlag(false);
        EXPECT_FALSE(host.design.HasColorGroups());
        EXPECT_EQ(host.invalidations, 1);
    }
    // A second sheet finds the flag off, so it came from the settings and not from the first
    // object.
    CPaletteSymbolsModel sheet(host, multi);
    EXPECT_FALSE(sheet.m_markFlag);
}

// A symbol counts as used only when its colour has beads. That is why 'A' and 'C' are missing from
// the free list while 'B' and 'D' stay in it.
TEST_F(PaletteSymbolsTest, TablesPageFreeAndUsedSymbols) {
    // Rows are ordered by bead count, most first: colour 2 with 5, then colour 0 with 3. Colours
    // without beads get no row.
    EXPECT_EQ(GetUsedSymbolRows(Palette()), (std::vector<int>{2, 0}));
    const std::vector<int> free = GetFreeSymbols(Palette(), false);
    // Codes 32 to 255 but DEL and the code page's one empty position: 222 a font draws, two of them used.
    EXPECT_EQ(free.size(), 220u);
    EXPECT_EQ(std::count_if(free.begin(), free.end(), [](int code) { return code < 32 || code == 127; }), 0)
        << "no control code is offered";
    EXPECT_EQ(std::count(free.begin(), free.end(), 'A'), 0);
    EXPECT_EQ(std::count(free.begin(), free.end(), 'B'), 1); // colour 1 has no beads
    // With the flag set, used symbols are offered too, so the two taken from 220 come back.
    EXPECT_EQ(GetFreeSymbols(Palette(), true).size(), 222u);
    CString text;
    COLORREF color = 0;
    GetFreeSymbolsHeader(false, text, color);
    EXPECT_EQ(text, Cp("Свободные символы"));
    // A COLORREF has red in its lowest byte, so 0x006000 is a dark green.
    EXPECT_EQ(color, 0x006000u);
    GetFreeSymbolsHeader(true, text, color);
    EXPECT_EQ(text, Cp("Доступные символы"));
    EXPECT_EQ(color, 0u);
    // The result is a position in the list, not a code, and -1 when the code is not in it.
    EXPECT_EQ(ReselectFreeSymbol(free, 0), -1);
    // 'B' is 66, so the position is 66 - 32 - 1 = 33.
    EXPECT_EQ(ReselectFreeSymbol(free, 'B'), 'B' - 32 - 1); // the codes below the blank and 'A' are left out
    EXPECT_EQ(ReselectFreeSymbol(free, 'A'), -1);

    // MakePalette leaves the bead counts at zero, so symbols are assigned here but none is in use.
    CColorSet unused = MakePalette(3);
    EXPECT_TRUE(GetUsedSymbolRows(unused).empty());
    EXPECT_EQ(GetFreeSymbols(unused, false).size(), 222u);
}

// This page lists codes 0 to 255 at the position of their code, and adds 256 to the ones in use.
// 'A' is therefore 65 + 256 = 321, while 'B', whose colour has no beads, stays plain.
TEST_F(PaletteSymbolsTest, DesignWindowPageStatusAndAssignment) {
    const std::vector<int> items = GetAllSymbolItems(Palette());
    ASSERT_EQ(items.size(), 256u);
    EXPECT_EQ(items['A'], 'A' + 256);
    EXPECT_EQ(items['B'], 'B');
    CString text;
    COLORREF color = 0;
    EXPECT_EQ(GetSymbolStatus(Palette(), 'B', text, color), 0u);
    EXPECT_EQ(text, Cp("Символ свободен"));
    EXPECT_EQ(color, 0x008000u);
    Palette().GetColor(0)->m_count = 12;
    // Colour 2 is moved to 'Q' so that the assignments below have a symbol that visibly stays or
    // changes.
    Palette().GetColor(2)->m_symbolCode = 'Q';
    // The status takes the item with its 256 still added, and returns the bead count of the colour
    // that has the symbol.
    EXPECT_EQ(GetSymbolStatus(Palette(), 'A' + 256, text, color), 12u);
    EXPECT_EQ(text, Cp("Число бусинок 12"));
    EXPECT_EQ(color, 0x0000CAu);

    CPaletteSymbolsModel sheet(host, multi);
    // 'A' belongs to colour 0, which has beads. With the last argument false that is refused with
    // a beep and no box; the same call with true goes through.
    EXPECT_FALSE(AssignSelectedSymbol(sheet, true, 'A', "C2", false));
    EXPECT_EQ(m_boxes.Beeps(), (std::vector<UINT>{MB_ICONEXCLAMATION}));
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_EQ(Palette().GetColor(2)->m_symbolCode, 'Q');
    // With no symbol selected there is something to tell the user, so a box appears instead of the
    // beep.
    EXPECT_FALSE(AssignSelectedSymbol(sheet, false, -1, "C2", false));
    EXPECT_EQ(BoxTexts().back(), Cp("Выберите символ для изменения в списке"));
    EXPECT_TRUE(AssignSelectedSymbol(sheet, true, 'A', "C2", true));
    EXPECT_EQ(Palette().GetColor(2)->m_symbolCode, 'A');
}

// The first set in the list is the default one. It can be neither deleted nor made the default
// again, so the list cannot become empty this way.
TEST_F(PaletteSymbolsTest, DefaultSetsPageEdits) {
    CSymbolSetList list;
    ASSERT_EQ(list.m_sets.size(), 3u);
    const CString first = list.m_sets[0].m_name;
    EXPECT_FALSE(DeleteSet(list, 0));
    EXPECT_FALSE(MakeDefaultSet(list, 0));
    EXPECT_EQ(list.m_sets[0].m_name, first);

    EXPECT_FALSE(ValidateNewSetName(list, ""));
    EXPECT_EQ(BoxTexts().back(), "Blank nickname");
    EXPECT_FALSE(ValidateNewSetName(list, list.m_sets[1].m_name));
    EXPECT_EQ(BoxTexts().back(), Cp("Такое Название уже существует"));
    EXPECT_TRUE(ValidateNewSetName(list, "New symbols"));

    CSymbolSet fresh;
    fresh.m_name = "New symbols";
    // The new set goes in behind the given row and its new position is returned: 0 gives 1 and 4
    // gives 5. Without a selected row, -1, it also lands at 1, so the default keeps its place. The
    // name is not checked here, as the same set goes in three times; that is left to
    // ValidateNewSetName.
    EXPECT_EQ(InsertNewSet(list, 0, fresh), 1);
    EXPECT_EQ(list.m_sets[1].m_name, "New symbols");
    EXPECT_EQ(InsertNewSet(list, -1, fresh), 1);
    EXPECT_EQ(InsertNewSet(list, 4, fresh), 5);
    EXPECT_TRUE(MakeDefaultSet(list, 5));
    EXPECT_EQ(list.m_sets[0].m_name, "New symbols");
    EXPECT_TRUE(DeleteSet(list, 1));
    // Three sets at the start, three inserted and one deleted.
    EXPECT_EQ(list.m_sets.size(), 5u);
}

TEST_F(PaletteSymbolsTest, DefaultSetsPageSymbolEdits) {
    CSymbolSet set;
    set.m_codes = {10, 20, 30};
    EXPECT_TRUE(SwapSetSymbols(set, 2, 0));
    EXPECT_EQ(set.m_codes, (std::vector<int32_t>{30, 20, 10}));
    // One past the codes, out of range and equal positions are ignored.
    EXPECT_FALSE(SwapSetSymbols(set, 3, 0));
    EXPECT_FALSE(SwapSetSymbols(set, 0, -1));
    EXPECT_FALSE(SwapSetSymbols(set, 255, 1));
    EXPECT_FALSE(SwapSetSymbols(set, 1, 1));
    EXPECT_EQ(set.m_codes, (std::vector<int32_t>{30, 20, 10}));

    EXPECT_FALSE(DeleteSetSymbol(set, -1));
    EXPECT_EQ(BoxTexts().back(), Cp("Необходимо выбрать удаляемый символ"));
    // 30, 20, 10 loses 20, then 30. The last code cannot be deleted, as a set must keep at least
    // one.
    EXPECT_TRUE(DeleteSetSymbol(set, 1));
    EXPECT_TRUE(DeleteSetSymbol(set, 0));
    EXPECT_EQ(set.m_codes, (std::vector<int32_t>{10}));
    EXPECT_FALSE(DeleteSetSymbol(set, 0));
    EXPECT_EQ(BoxTexts().back(), Cp("Список символов не может быть пуст"));

    // The missing codes are appended in rising order behind the existing ones, whose order stays:
    // 256 - 3 = 253 are added. After 200, 3, 0 come 1 and 2, then 4, because 3 is already there.
    set.m_codes = {200, 3, 0};
    EXPECT_EQ(InsertAllSymbols(set), 253);
    ASSERT_EQ(set.m_codes.size(), 256u);
    EXPECT_EQ(set.m_codes[3], 1);
    EXPECT_EQ(set.m_codes[4], 2);
    EXPECT_EQ(set.m_codes[5], 4);
    EXPECT_EQ(set.m_codes.back(), 255);
    // A full set has nothing missing, so a second call adds no duplicates.
    EXPECT_EQ(InsertAllSymbols(set), 0);
}

TEST_F(PaletteSymbolsTest, ColourAndSizePages) {
    // The colour can be edited only in mode 2 and with a row selected; the hint's colour follows
    // from that result.
    struct Case {
        int mode;
        bool selected;
        bool editable;
    } cases[] = {{0, true, false}, {1, true, false}, {2, false, false}, {2, true, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsSymbolColorEditable(c.mode, c.selected), c.editable);
        EXPECT_EQ(GetSymbolColorHintColor(c.editable), c.editable ? 0x004060u : 0x808080u);
    }
    host.design.m_symbolColorMode = 1;
    // Setting the mode it already has reports no change.
    EXPECT_FALSE(SetSymbolColorMode(host.design, 1));
    EXPECT_TRUE(SetSymbolColorMode(host.design, 2));
    EXPECT_EQ(host.design.m_symbolColorMode, 2);

    EXPECT_TRUE(SetSymbolColorByMfg(Palette(), "C1", RGB(1, 2, 3)));
    EXPECT_FALSE(SetSymbolColorByMfg(Palette(), "X", RGB(1, 2, 3)));
    Palette().GetColor(0)->m_contourColor = CRgbColor(RGB(9, 9, 9));
    CopySymbolColorsToContour(Palette());
    // The copy covers the palette: C1's contour takes the symbol colour set three steps above.
    EXPECT_EQ(Palette().GetColor(1)->m_contourColor.GetColorRef(), RGB(1, 2, 3));
    // Set again because the copy to the contour has just overwritten this colour with the symbol
    // colour.
    Palette().GetColor(0)->m_contourColor = CRgbColor(RGB(9, 9, 9));
    CopySymbolColorsFromContour(Palette());
    EXPECT_EQ(Palette().GetColor(0)->m_symbolColor.GetColorRef(), RGB(9, 9, 9));

    // Both limits belong to the range, so 40 and 200 pass without a box while 39 and 201 fail.
    for (int size : {40, 200})
        EXPECT_TRUE(ValidateSymbolSize(size)) << size;
    EXPECT_TRUE(m_boxes.Boxes().empty());
    EXPECT_FALSE(ValidateSymbolSize(39));
    EXPECT_EQ(BoxTexts().back(), Cp("Неверное значение размера символа 39\nЗначение должно быть в диапазоне 40 - 200"));
    EXPECT_FALSE(ValidateSymbolSize(201));
    EXPECT_TRUE(SetColorSymbolSize(Palette(), "C2", 150));
    EXPECT_EQ(Palette().GetColor(2)->m_symbolSize, 150);
    // The common size also replaces the 150 that C2 was given on its own.
    SetAllColorSymbolSizes(Palette(), 60);
    EXPECT_EQ(Palette().GetColor(0)->m_symbolSize, 60);
    EXPECT_EQ(Palette().GetColor(2)->m_symbolSize, 60);
}

} // namespace
