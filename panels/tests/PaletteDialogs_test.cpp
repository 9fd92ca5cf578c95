// The replace-palette, package volume and price, and bead display by colour code dialogs' rules.

#include "panels/ChangePaletteModel.h"
#include "panels/PaletteAttrModel.h"
#include "panels/ViewByMfgCodeModel.h"
#include "panels/tests/PanelsTestSupport.h"

#include "foundation/StringResources.h"
#include "platform/tests/TestSupport.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;
using platform::testing::TempFolder;

// List position i becomes palette index i with the code "P" + i, and the expected bead indices in
// the tests below count on that. One kind is given to the whole palette; a mixed one is made by
// changing a colour afterwards.
CColorSet PaletteOf(std::initializer_list<COLORREF> colors, int kind = 0) {
    CColorSet palette;
    int i = 0;
    for (COLORREF c : colors) {
        CPaletteColor color = MakeColor(c, ("P" + std::to_string(i++)).c_str());
        color.m_kind = kind;
        palette.AddColor(color);
    }
    return palette;
}

// MapPartToPalette has to pick a colour by kind first, then by rounded distance, with the lower
// index winning a tie. It also has to cope with beads whose index fits no old colour and with a
// new palette that lacks the wanted kind.
TEST(ReplacePaletteMapping, NearestOfTheSameKindRoundedFirstOfEquals) {
    // beads are indices into oldPalette, expected the indices into newPalette after the mapping.
    // In "outside the old palette", 5 and -1 count as index 0, blue, which is index 1 in the new
    // palette, while the valid 1, red, becomes 0. In "no colour of the kind" the old blue is of
    // kind 1 and the new colours are of kind 0, so the bead stays at 0 although index 1 has the
    // very same blue.
    struct Case {
        const char* name;
        CColorSet oldPalette;
        std::vector<int> beads;
        CColorSet newPalette;
        std::vector<int> expected;
    } cases[] = {
        // 2.32 and 2.0 both round to 2: the first of the two wins.
        {"rounded distances",
         PaletteOf({RGB(100, 100, 100)}),
         {0},
         PaletteOf({RGB(102, 101, 100), RGB(102, 100, 100)}),
         {0}},
        {"nearest", PaletteOf({RGB(100, 100, 100)}), {0}, PaletteOf({RGB(200, 0, 0), RGB(99, 100, 100)}), {1}},
        {"two colours onto one",
         PaletteOf({RGB(10, 10, 10), RGB(12, 12, 12)}),
         {0, 1, 1},
         PaletteOf({RGB(250, 250, 250), RGB(11, 11, 11)}),
         {1, 1, 1}},
        {"outside the old palette like its first colour",
         PaletteOf({RGB(0, 0, 250), RGB(250, 0, 0)}),
         {5, -1, 1},
         PaletteOf({RGB(250, 0, 0), RGB(0, 0, 250)}),
         {1, 1, 0}},
        {"no colour of the kind",
         PaletteOf({RGB(0, 0, 250)}, 1),
         {0},
         PaletteOf({RGB(250, 0, 0), RGB(0, 0, 250)}),
         {0}},
    };
    for (Case& c : cases) {
        CPattern design;
        MakeLoom(design, c.beads, c.oldPalette);
        // One new colour is switched off before the mapping. It can still be chosen, as "rounded
        // distances" expects index 0, and the count below shows that the part ends up with the
        // whole palette enabled.
        c.newPalette.GetColor(0)->m_enabled = 0;
        MapPartToPalette(design.GetPart(0), c.newPalette);
        EXPECT_EQ(ColorsOf(design, 0), c.expected) << c.name;
        EXPECT_EQ(design.GetPart(0).m_palette.GetEnabledColorCount(), c.newPalette.GetColorCount()) << c.name;
    }
    // Of another kind the nearer colour is passed over.
    CPattern design;
    MakeLoom(design, {0}, PaletteOf({RGB(100, 100, 100)}));
    CColorSet mixed = PaletteOf({RGB(0, 0, 0), RGB(100, 100, 100)});
    // Index 1 has exactly the bead's colour but is now of kind 1. The bead's old colour is of kind
    // 0, so it must go to black at index 0.
    mixed.GetColor(1)->m_kind = 1;
    MapPartToPalette(design.GetPart(0), mixed);
    EXPECT_EQ(ColorsOf(design, 0), (std::vector<int>{0}));
}

// The design has two parts with the same palette, so a test can tell a change of part 0 from a
// change of the whole design. Part 0 runs red, green, blue, green; part 1 is two blue beads.
class ReplacePaletteTest : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        CColorSet palette = PaletteOf({RGB(250, 0, 0), RGB(0, 250, 0), RGB(0, 0, 250)});
        // Try compares its first argument with this name, so a later Try("Old", ...) is refused as
        // a palette replacing itself.
        palette.SetAllPaletteNames("Old");
        MakeLoom(host.design, {0, 1, 2, 1}, palette);
        AddPart(host.design, {2, 2}, palette);
        Write("Warm", PaletteOf({RGB(200, 50, 0), RGB(255, 255, 0)}));
        Write("Cool", PaletteOf({RGB(0, 0, 200), RGB(0, 200, 200), RGB(0, 0, 0)}));
        Write("Empty", CColorSet());
    }
    // The palette is taken by value, so naming it does not touch the caller's. A failed save
    // leaves only this helper and SetUp goes on, but the fatal failure still keeps GoogleTest from
    // running the test body.
    void Write(const char* name, CColorSet palette) {
        palette.SetAllPaletteNames(name);
        ASSERT_TRUE(palette.SaveFile(Path(name)));
    }
    // The path is built whether or not the file exists; "Missing" relies on that to name a file
    // SetUp did not write.
    CString Path(const char* name) const { return CString(folder / (std::string(name) + ".bpl")); }

    TempFolder folder;
    FakeHost host;
};

// Two kinds of failure are kept apart here. A wrong name is refused before anything is recorded,
// while a file that fails to give colours has already left an undo entry.
TEST_F(ReplacePaletteTest, RefusalsAndReadErrors) {
    CChangePaletteModel model(host);
    EXPECT_FALSE(model.Try("", Path("Warm")));
    EXPECT_EQ(BoxTexts().back(), LoadResString(IDS_CHOOSE_REPLACING_PALETTE));
    // The flags also carry the button bits, so the mask leaves just the icon for the comparison.
    EXPECT_EQ(m_boxes.Boxes().back().flags & MB_ICONMASK, MB_ICONSTOP);
    EXPECT_FALSE(model.Try("Old", Path("Warm")));
    EXPECT_EQ(BoxTexts().back(), Cp("Имена заменяемой и заменяющих палитр <Old> совпадают"));
    EXPECT_FALSE(model.CanUndo());
    // An unreadable file and one without colours: 314, an undo entry that restores the unchanged part.
    for (const char* name : {"Missing", "Empty"}) {
        EXPECT_FALSE(model.Try(name, Path(name)));
        EXPECT_EQ(BoxTexts().back(), LoadResString(IDS_PALETTE_LOAD_FAILED)) << name;
    }
    EXPECT_TRUE(model.CanUndo());
    // One entry for "Missing" and one for "Empty", hence two calls. Both restore the same beads,
    // so the model then counts as not applied.
    EXPECT_TRUE(model.Undo());
    EXPECT_TRUE(model.Undo());
    EXPECT_FALSE(model.IsApplied());
    EXPECT_EQ(ColorsOf(model.GetWorkingCopy(), 0), (std::vector<int>{0, 1, 2, 1}));
    // With nothing applied, OK reports IDCANCEL and leaves the host alone: no undo reset and no
    // modified flag.
    EXPECT_EQ(model.OnOK(), IDCANCEL);
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(host.undoResets, 0);
    EXPECT_FALSE(host.design.IsModified());
}

// Tries pile up in a working copy, Undo steps back through them, and OK hands over whatever the
// copy holds at that moment.
TEST_F(ReplacePaletteTest, TriesMapFromTheLastTryAndUndoRestoresPartZero) {
    CChangePaletteModel model(host);
    ASSERT_TRUE(model.Try("Warm", Path("Warm")));
    // Red goes to (200, 50, 0) at index 0 and green to yellow at index 1. Blue is nearer to (200,
    // 50, 0) than to yellow, so bead 2 becomes 0.
    EXPECT_EQ(ColorsOf(model.GetWorkingCopy(), 0), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(model.GetWorkingPaletteName(), "Warm");
    // The design itself is untouched until OK.
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 1}));
    // The third bead shows where the second try starts. From the original blue it would reach
    // Cool's (0, 0, 200) at index 0; from Warm's (200, 50, 0) it reaches black at index 2.
    ASSERT_TRUE(model.Try("Cool", Path("Cool")));
    // From Warm: (200, 50, 0) and (255, 255, 0) map into Cool.
    EXPECT_EQ(ColorsOf(model.GetWorkingCopy(), 0), (std::vector<int>{2, 1, 2, 1}));
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(ColorsOf(model.GetWorkingCopy(), 0), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(model.GetWorkingPaletteName(), "Warm");
    // Part 1 keeps its indices through both tries and the undo, as the mapping is for part 0.
    EXPECT_EQ(ColorsOf(model.GetWorkingCopy(), 1), (std::vector<int>{2, 2}));
    // Cool was undone, so OK must deliver the Warm result. The palette sizes below confirm it: two
    // colours in part 0, still three in part 1.
    EXPECT_EQ(model.OnOK(), IDOK);
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(host.design.GetPart(0).m_palette.GetColorCount(), 2);
    EXPECT_EQ(host.design.GetPart(1).m_palette.GetColorCount(), 3);
    EXPECT_TRUE(host.design.IsModified());
    // Replacing the palette empties the program's undo history once instead of adding a step to
    // it.
    EXPECT_EQ(host.undoResets, 1);
    EXPECT_EQ(host.redraws, 1);
}

// The bead indices tell the outcome: mapped straight to Cool they would read 2, 1, 0, 1.
TEST_F(ReplacePaletteTest, CancelAfterATryLeavesTheDesign) {
    CChangePaletteModel model(host);
    ASSERT_TRUE(model.Try("Cool", Path("Cool")));
    model.OnCancel();
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 1}));
    EXPECT_EQ(host.design.GetPart(0).m_palette.GetColorCount(), 3);
    EXPECT_FALSE(host.design.IsModified());
}

// OK on an unused dialog must not cost the user the undo history, so neither a reset nor a redraw
// may reach the host.
TEST_F(ReplacePaletteTest, OkWithoutATryLeavesTheDesignAndTheUndo) {
    CChangePaletteModel model(host);
    EXPECT_EQ(model.OnOK(), IDCANCEL);
    EXPECT_EQ(ColorsOf(host.design, 0), (std::vector<int>{0, 1, 2, 1}));
    EXPECT_FALSE(host.design.IsModified());
    EXPECT_EQ(host.undoResets, 0);
    EXPECT_EQ(host.redraws, 0);
}

class PackageDataTest : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        MakeLoom(host.design, {0, 1}, MakePalette(3));
    }
    // A reference, because the model edits the design's own palette; with a copy the tests would
    // not see what Change and OnCancel write.
    CColorSet& Palette() { return host.design.GetPart(0).m_palette; }
    FakeHost host;
};

// Beads are checked first, then grams, then the price. Each case fills one more field than the one
// before, so the first zero decides which control gets the focus and which label stands in the
// message.
TEST_F(PackageDataTest, ZeroValuesAreRefusedInOrder) {
    CPaletteAttrModel model(host, Palette());
    struct Case {
        int beads;
        double grams, price;
        int focus;
        const char* label;
    } cases[] = {
        {0, 0, 0, IDC_PACKAGE_BEADS, "Бусин в упаковке"},
        {100, 0, 0, IDC_PACKAGE_GRAMS, "Грамм в упаковке"},
        {100, 5, 0, IDC_PACKAGE_PRICE, "Цена упаковки"},
    };
    for (const Case& c : cases) {
        // The typed values are ordered grams, beads, price, unlike the fields of Case.
        model.m_typed = {c.grams, c.beads, c.price};
        EXPECT_EQ(model.Change({"C0"}), c.focus);
        EXPECT_EQ(BoxTexts().back(), Cp((std::string("Неверная величина\n") + c.label).c_str()));
    }
    // With good values the missing colour choice is the next obstacle. It returns -1, as there is
    // no input field to send the focus to, while success returns 0.
    model.m_typed = {5, 100, 1};
    EXPECT_EQ(model.Change({}), -1);
    EXPECT_EQ(BoxTexts().back(), LoadResString(IDS_CHECK_ONE_COLOR));
    // Four refusals in a row have left the palette as it was, so the model must not report a
    // change.
    EXPECT_FALSE(model.IsChanged());
}

// Each block builds a fresh model, so each starts from the palette the previous one left. This
// matters for the third, which relies on Cancel having put the values back.
TEST_F(PackageDataTest, ChangeCancelAndOk) {
    {
        CPaletteAttrModel model(host, Palette());
        // The input fields start with the palette's present values, here the 2000 beads of a new
        // colour.
        EXPECT_EQ(model.m_typed.m_beadsTube, 2000);
        model.m_typed = {7.5, 300, 12.34};
        // A code without a colour is passed over: "NONE" neither stops the other two nor turns the
        // result into a failure.
        EXPECT_EQ(model.Change({"C1", "C2", "NONE"}), 0);
        // The price is typed in whole units and stored in hundredths, so 12.34 becomes 1234.
        EXPECT_EQ(Palette().GetColor(1)->m_tubePriceCent, 1234u);
        EXPECT_EQ(Palette().GetColor(2)->m_beadsTube, 300u);
        EXPECT_EQ(Palette().GetColor(0)->m_beadsTube, 2000u);
        // Change has already written into the design's palette, so Cancel has to write the earlier
        // values back: 1234 returns to 14000 and 300 to 2000.
        model.OnCancel();
        EXPECT_EQ(Palette().GetColor(1)->m_tubePriceCent, 14000u);
        EXPECT_EQ(Palette().GetColor(2)->m_beadsTube, 2000u);
    }
    {
        CPaletteAttrModel model(host, Palette());
        // Without a change OK answers IDCANCEL, and the design is neither marked modified nor its
        // palette list refreshed.
        EXPECT_EQ(model.OnOK(), IDCANCEL);
        EXPECT_FALSE(host.design.IsModified());
        EXPECT_TRUE(host.paletteUpdates.empty());
    }
    CPaletteAttrModel model(host, Palette());
    model.m_typed = {7.5, 300, 12.34};
    EXPECT_EQ(model.Change({"C0"}), 0);
    EXPECT_EQ(model.OnOK(), IDOK);
    EXPECT_TRUE(host.design.IsModified());
    // One refresh, for part 0, which shows that Change alone did not ask for one.
    EXPECT_EQ(host.paletteUpdates, (std::vector<int>{0}));
}

// Checks are carried over by colour code, not by row number. The result has one flag for each new
// row, so the order of the old checks does not matter and "Z", which no longer has a row, simply
// drops out.
TEST(PackageDataChecks, SurviveARefill) {
    const std::vector<CPaletteColor> rows = {MakeColor(0, "A"), MakeColor(0, "B"), MakeColor(0, "C")};
    EXPECT_EQ(RecheckRows({"C", "A", "Z"}, rows), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(GetHideUnusedColors());
}

// The fourth bead points at colour 9 of a three-colour palette, to see that such beads are left
// alone. Effect 5 stands for the display in use before the dialog opens and must return when
// nothing is kept.
class ViewByMfgCodeTest : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        MakeLoom(host.design, {0, 1, 2, 9}, MakePalette(3));
        host.design.m_beadEffect = 5;
    }
    FakeHost host;
};

// Building the model already switches the design to the display by colour code. Both buttons
// therefore have nothing to do and answer with a message instead of a change.
TEST_F(ViewByMfgCodeTest, ApplyWithoutChangeOnlySays) {
    CViewByMfgCodeModel model(host);
    EXPECT_EQ(host.design.m_beadEffect, EFFECT_BY_COLOR_CODE);
    EXPECT_FALSE(model.ApplyByColorCode());
    EXPECT_FALSE(model.ApplyIndividually());
    // An assertion and not an expectation, because the lines below read the boxes by index.
    ASSERT_EQ(m_boxes.Boxes().size(), 2u);
    EXPECT_EQ(BoxTexts()[0], LoadResString(IDS_NO_CHANGES));
    EXPECT_EQ(m_boxes.Boxes()[0].flags & MB_ICONMASK, MB_ICONINFORMATION);
    // Closing unchanged gives the effect code back.
    EXPECT_EQ(model.OnOK(), IDCANCEL);
    EXPECT_EQ(host.design.m_beadEffect, 5);
    EXPECT_FALSE(host.design.IsModified());
}

// Shapes are first stored in the palette and reach the beads with ApplyIndividually, which writes
// the shape plus one as the effect: shape 7 gives 8 and shape 0 gives 1.
TEST_F(ViewByMfgCodeTest, ShapesApplyAndOkRecordsOneStep) {
    CViewByMfgCodeModel model(host);
    EXPECT_TRUE(model.ChooseShape({0, 2}, 7));
    // Both colours already have shape 7, so the second call changes nothing and says so.
    EXPECT_FALSE(model.ChooseShape({0, 2}, 7));
    const CColorSet& palette = host.design.GetPart(0).m_palette;
    EXPECT_EQ(palette.GetColor(0)->m_beadShape, 7);
    EXPECT_EQ(palette.GetColor(1)->m_beadShape, 0);
    EXPECT_EQ(palette.GetColor(2)->m_beadShape, 7);
    EXPECT_TRUE(model.ApplyIndividually());
    EXPECT_EQ(host.design.m_beadEffect, EFFECT_INDIVIDUAL);
    // The design is read anew at each call, so the same lambda would also show later changes. It
    // looks at a bead's first sub-cell, the only one MakeLoom gives it.
    const auto effectOf = [&](int bead) { return host.design.GetPart(0).GetBead(bead).m_subCells[0].m_effect; };
    EXPECT_EQ(effectOf(0), 8);
    EXPECT_EQ(effectOf(1), 1);
    EXPECT_EQ(effectOf(2), 8);
    // A colour index outside the palette keeps its effect.
    EXPECT_EQ(effectOf(3), 0);
    EXPECT_TRUE(model.ApplyByColorCode());
    EXPECT_EQ(host.design.m_beadEffect, EFFECT_BY_COLOR_CODE);
    EXPECT_EQ(model.OnOK(), IDOK);
    // A shape choice and two applies are recorded together as one undo step, taken when OK closes
    // the dialog.
    EXPECT_EQ(host.undoSteps, 1);
    EXPECT_TRUE(host.design.IsModified());
}

// Three places have to be restored: the design's effect code, the colour's shape and the effect
// written into the bead, which was 3 + 1 = 4 before Cancel.
TEST_F(ViewByMfgCodeTest, CancelAfterChangesRestoresDesignAndPalette) {
    CViewByMfgCodeModel model(host);
    model.ChooseShape({1}, 3);
    model.ApplyIndividually();
    model.OnCancel();
    EXPECT_EQ(host.design.m_beadEffect, 5);
    EXPECT_EQ(host.design.GetPart(0).m_palette.GetColor(1)->m_beadShape, 0);
    EXPECT_EQ(host.design.GetPart(0).GetBead(1).m_subCells[0].m_effect, 0);
    EXPECT_FALSE(host.design.IsModified());
}

// A right click on an unselected row replaces the selection, or joins it at the end when
// m_addToSelection is set. A row that is already selected is not entered twice.
TEST_F(ViewByMfgCodeTest, RightClickSelectionAndOfferedShapes) {
    CViewByMfgCodeModel model(host);
    EXPECT_EQ(model.SelectOnRightClick({0, 2}, 1), (std::vector<int>{1}));
    model.m_addToSelection = true;
    EXPECT_EQ(model.SelectOnRightClick({0, 2}, 1), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(model.SelectOnRightClick({0, 2}, 2), (std::vector<int>{0, 2}));

    // The effects come unsorted on purpose. The offered list is sorted and ends at 21, leaving out
    // 22, 30 and 37.
    host.design.m_enabledEffects = {30, 21, 3, 0, 22, 37};
    EXPECT_EQ(GetOfferedBeadShapes(host.design), (std::vector<int>{0, 3, 21}));
}

} // namespace
