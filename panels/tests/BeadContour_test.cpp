// The bead contour page's rules: which rows it edits, the editing state, widths, contour colours and writing
// the rows back into the chosen part's palette.

#include "panels/BeadContourModel.h"
#include "panels/tests/PanelsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace panels_test;

// Part 0 has three colours with beads in the first two, part 1 has two colours with beads in the
// first only. This lets a test tell hidden rows from shown ones and one part's rows from the
// other's.
class BeadContour : public WithStoreAndBoxes {
protected:
    void SetUp() override {
        WithStoreAndBoxes::SetUp();
        // C2 carries no bead.
        MakeLoom(design, {0, 1, 0}, MakePalette(3));
        AddPart(design, {0}, MakePalette(2));
        // Cleared once the parts are built, so that a modified mark seen later comes from the
        // model.
        design.SetModified(false);
    }
    static std::vector<CString> Codes(const CBeadContourModel& model) {
        std::vector<CString> codes;
        for (const CPaletteColor& row : model.GetRows())
            codes.push_back(row.m_mfgCode);
        return codes;
    }
    CPattern design;
};

TEST_F(BeadContour, RowsFollowTheHideFlagAndThePart) {
    CBeadContourModel model(design, 0);
    EXPECT_TRUE(model.m_hideUnused);
    EXPECT_EQ(model.GetRows().size(), 2u);
    // The flag is a plain field and takes effect at the next reload. It also holds across SetPart:
    // part 1 then lists C1, though no bead there uses it.
    model.m_hideUnused = false;
    model.Reload();
    EXPECT_EQ(Codes(model), (std::vector<CString>{"C0", "C1", "C2"}));
    model.SetPart(1);
    EXPECT_EQ(model.GetPart(), 1);
    EXPECT_EQ(Codes(model), (std::vector<CString>{"C0", "C1"}));
    // A part the design lacks is taken as the first.
    CBeadContourModel outside(design, 7);
    EXPECT_EQ(outside.GetPart(), 0);
}

TEST_F(BeadContour, EditingNeedsCustomModeARowAndContours) {
    CBeadContourModel model(design, 0);
    // Only the first case meets all three conditions. Each of the others breaks one: contours off,
    // mode 0, mode 1, no row.
    struct Case {
        bool shown;
        int mode;
        bool row;
        bool editable;
    } cases[] = {{true, 2, true, true}, {false, 2, true, false}, {true, 0, true, false}, {true, 1, true, false},
                 {true, 2, false, false}};
    for (const Case& c : cases) {
        model.ShowContour(c.shown);
        model.SetMode(c.mode);
        EXPECT_EQ(model.IsColorEditable(c.row), c.editable) << c.shown << c.mode << c.row;
    }
    // The last case left the mode at 2, so setting 2 again answers false.
    EXPECT_FALSE(model.SetMode(2)) << "the same mode again changes nothing";
    // The mode is read from the design on each call, so a value written past the model is seen,
    // and the unknown 9 is read as 0.
    design.m_contourColorMode = 9;
    EXPECT_EQ(model.GetContourMode(), 0);
}

TEST_F(BeadContour, WidthComboWritesTheRowAndThePaletteAtOnce) {
    CBeadContourModel model(design, 0);
    ASSERT_TRUE(model.SetScreenWidth(1, 4));
    // The palette colour is looked up by the row's code, so the check does not depend on rows and
    // palette having the same order.
    EXPECT_EQ(design.GetPart(0).m_palette.FindColorByMfg(model.GetRow(1)->m_mfgCode)->GetContourWidthScreen(), 4);
    ASSERT_TRUE(model.SetExportWidth(0, 21));
    EXPECT_EQ(design.GetPart(0).m_palette.FindColorByMfg(model.GetRow(0)->m_mfgCode)->GetContourWidthExport(), 21);
    EXPECT_TRUE(design.IsModified());
    EXPECT_FALSE(model.SetScreenWidth(5, 2)) << "no such row";
}

// Unlike the single-row setters, this one changes only the rows: the design is marked modified at
// once, but the palette keeps width 1 until Apply.
TEST_F(BeadContour, SameWidthForAllReachesThePaletteOnlyAtApply) {
    CBeadContourModel model(design, 0);
    model.SetAllWidths(3, 7);
    EXPECT_TRUE(design.IsModified());
    EXPECT_EQ(design.GetPart(0).m_palette.GetColor(0)->GetContourWidthScreen(), 1);
    model.Apply();
    for (int i : {0, 1})
        EXPECT_EQ(design.GetPart(0).m_palette.GetColor(i)->GetContourWidthExport(), 7);
    // The hidden colour was no row.
    EXPECT_EQ(design.GetPart(0).m_palette.GetColor(2)->GetContourWidthScreen(), 1);
}

// Entry i stands for width i + 1, so 5 is entry 4 and 21 is entry 20. Width 0 and a width above
// the given maximum, such as 6 for the screen, give -1.
TEST_F(BeadContour, WidthEntriesOutsideTheOfferedRangeKeepTheCombo) {
    EXPECT_EQ(CBeadContourModel::FindWidthEntry(1, kMaxOfferedContourWidthScreen), 0);
    EXPECT_EQ(CBeadContourModel::FindWidthEntry(5, kMaxOfferedContourWidthScreen), 4);
    EXPECT_EQ(CBeadContourModel::FindWidthEntry(6, kMaxOfferedContourWidthScreen), -1);
    EXPECT_EQ(CBeadContourModel::FindWidthEntry(21, kMaxOfferedContourWidthExport), 20);
    EXPECT_EQ(CBeadContourModel::FindWidthEntry(0, kMaxOfferedContourWidthExport), -1);
}

TEST_F(BeadContour, ContourColoursAreRowEditsUntilApplyAndLostOnAnotherPart) {
    CBeadContourModel model(design, 0);
    design.m_contourColorMode = 2;
    design.ShowContour(true);
    EXPECT_TRUE(model.SetContourColor(0, RGB(1, 2, 3)));
    // The same colour again is no change and answers false.
    EXPECT_FALSE(model.SetContourColor(0, RGB(1, 2, 3)));
    EXPECT_EQ(model.GetPreviewColor(0), RGB(1, 2, 3));
    EXPECT_TRUE(model.IsExtraButtonEnabled(0));
    // The pick is held in the row alone; the palette still has its old contour colour.
    EXPECT_NE(design.GetPart(0).m_palette.GetColor(0)->m_contourColor.GetColorRef(), RGB(1, 2, 3));
    // Changing part reloads the rows from the palette, so going to part 1 and back drops the pick
    // that was not applied. It has to be made again before Apply can write it.
    model.SetPart(1);
    model.SetPart(0);
    EXPECT_NE(model.GetRow(0)->m_contourColor.GetColorRef(), RGB(1, 2, 3));
    ASSERT_TRUE(model.SetContourColor(0, RGB(1, 2, 3)));
    model.Apply();
    EXPECT_EQ(design.GetPart(0).m_palette.FindColorByMfg(model.GetRow(0)->m_mfgCode)->m_contourColor.GetColorRef(),
              RGB(1, 2, 3));
    // Once the row's contour takes the colour's own value, the extra button goes off for that row.
    EXPECT_TRUE(model.SetContourColorToColor(0));
    EXPECT_FALSE(model.IsExtraButtonEnabled(0));
    // No row: the extra button follows the mode.
    EXPECT_TRUE(model.IsExtraButtonEnabled(-1));
    design.m_contourColorMode = 0;
    EXPECT_FALSE(model.IsExtraButtonEnabled(-1));
}

TEST_F(BeadContour, CopyButtonsChangeThePaletteAndRefillTheRows) {
    CColorSet& palette = design.GetPart(0).m_palette;
    // Symbol colour 9 and contour colour 7 differ from each other and from the later pick, so the
    // result shows which way each copy went.
    for (CPaletteColor& color : palette.m_colors) {
        color.m_symbolColor = CRgbColor(RGB(9, 9, 9));
        color.m_contourColor = CRgbColor(RGB(7, 7, 7));
    }
    CBeadContourModel model(design, 0);
    ASSERT_TRUE(model.SetContourColor(0, RGB(100, 0, 0)));
    // The copy reads the palette and not the rows. The pick of 100, 0, 0 never reached the
    // palette, so symbols get 7, 7, 7 and the refilled row loses the pick.
    model.CopyContourToSymbolColors();
    EXPECT_EQ(palette.GetColor(2)->m_symbolColor.GetColorRef(), RGB(7, 7, 7)) << "every colour, hidden ones too";
    EXPECT_EQ(model.GetRow(0)->m_contourColor.GetColorRef(), RGB(7, 7, 7)) << "the picked colour is lost";
    palette.GetColor(1)->m_symbolColor = CRgbColor(RGB(5, 5, 5));
    model.CopyContourFromSymbolColors();
    EXPECT_EQ(palette.GetColor(1)->m_contourColor.GetColorRef(), RGB(5, 5, 5));
}

TEST_F(BeadContour, WriteBackSkipsCodesThePaletteLacks) {
    CBeadContourModel model(design, 0);
    ASSERT_TRUE(model.SetContourColor(0, RGB(50, 60, 70)));
    // Rows find their palette colour by code. Renaming it after the rows were loaded leaves row C0
    // without a match, so Apply drops its edit instead of writing to the colour at the same index.
    design.GetPart(0).m_palette.GetColor(0)->m_mfgCode = "renamed";
    model.Apply();
    EXPECT_NE(design.GetPart(0).m_palette.GetColor(0)->m_contourColor.GetColorRef(), RGB(50, 60, 70));
}

TEST(BeadContourEmpty, ADesignWithoutPartsHasNoRows) {
    CPattern design;
    CBeadContourModel model(design, 0);
    EXPECT_TRUE(model.GetRows().empty());
    EXPECT_FALSE(model.SetScreenWidth(0, 2));
    // Nothing is left to compare here: the call only has to return when there is no part to write
    // to.
    model.Apply();
}

} // namespace
