/*
 * Checks the rules behind the preference pages without opening a dialog: typed texts are parsed,
 * limited or refused, then stored in the application data or in a design. The apply functions also
 * report by their result whether something must be redrawn, and a refusal shows a message box that
 * the shared fixture collects. Several tests apply options repeatedly to the same data, so the
 * order of their steps matters. The remaining tests cover small calculations such as preview
 * cells, depth defaults and the list of enabled shapes.
 */
#include "app/PreferenceRules.h"

#include "app/tests/PrefsTestSupport.h"
#include "design/BeadHit.h"
#include "foundation/StringResources.h"

#include <gtest/gtest.h>

namespace {

using prefs_test::PrefsTest;
using prefs_test::W;

// Keeps every value it is given, in order, so a test can tell a call with the wrong value from no
// call at all.
struct RecordingTarget : IStartupOptionsTarget {
    void SetRecentMaxCount(int count) override { recentCounts.push_back(count); }
    void SetMaxImageSize(int size) override { imageSizes.push_back(size); }
    std::vector<int> recentCounts;
    std::vector<int> imageSizes;
};

TEST(SheetPages, RememberedPageBeyondTheSheetOpensTheFirst) {
    EXPECT_EQ(ClampStartPage(2, 6), 2);
    // Seven pages have the indexes 0 to 6, so 7 is already too high. The result is the first page,
    // not the nearest valid one.
    EXPECT_EQ(ClampStartPage(7, 7), 0); // a 3D-ball sheet's eighth page, then a sheet of seven
    EXPECT_EQ(ClampStartPage(9, 5), 0);
    EXPECT_EQ(ClampStartPage(-1, 5), 0);
}

// Groups are counted from the right, so "1500000" becomes "1 500 000", while three digits or an
// empty text stay unchanged.
TEST(GeneralPage, LabelGroupsTheTypedDigitsInThrees) {
    struct Case {
        CString typed, grouped;
    } cases[] = {{"1500000", "1 500 000"}, {"2000000", "2 000 000"}, {"100", "100"}, {"1000", "1 000"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GroupTextDigits(c.typed), c.grouped) << c.typed;
    EXPECT_EQ(MakeMaxBeadsLabel(W("Максимальное число бусинок"), "1500000"), W("Максимальное число бусинок 1 500 000"));
}

TEST(GeneralPage, SimilarColoursAboveThirtyTwoAreStoredAsThirtyTwo) {
    struct Case {
        CString typed;
        // "-1" ends at 32, not at 0, as a value taken as unsigned would: it lies far above the
        // limit. A text without digits counts as 0.
        uint32_t stored;
    } cases[] = {{"40", 32}, {"0", 0}, {"32", 32}, {"5", 5}, {"-1", 32}, {"abc", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampSimilarColors(c.typed), c.stored) << c.typed;
}

TEST_F(PrefsTest, GeneralPageRefusesBeadCountsOutsideItsRangeAfterStoringTheFirstSteps) {
    CStartupOptions options = ReadStartupOptions(m_data, 1200);
    EXPECT_EQ(options.maxImageSizeText, "1200");
    const int32_t oldMax = m_data.nMaxBeads;
    options.nRecentCount = 5;
    // Both flags are set to the opposite of the stored value, so it shows whether each was
    // written. The first is stored before the bead count is checked, the second after it.
    options.bAskToSave = !m_data.bAskToSave;
    options.maxBeadsText = "100000";
    options.bSmallDialogs = !m_data.bSmallDialogs;
    const bool oldSmall = m_data.bSmallDialogs;
    RecordingTarget target;
    EXPECT_FALSE(ApplyStartupOptions(options, m_data, target));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text,
              W("Неверное значение максимального числа бусинок 100 000.\nВеличина должна быть в диапазоне 200 000 - "
                "7 000 000"));
    EXPECT_EQ(Boxes()[0].flags & MB_ICONMASK, MB_ICONHAND);
    // Steps before the check stay stored, the later ones do not happen.
    EXPECT_EQ(m_data.nRecentCount, 5);
    EXPECT_EQ(m_data.bAskToSave, options.bAskToSave);
    // The recent file count reaches the target before the check fails, whereas the image size, a
    // later step, is never sent.
    EXPECT_EQ(target.recentCounts, std::vector<int>{5});
    EXPECT_EQ(m_data.nMaxBeads, oldMax);
    EXPECT_EQ(m_data.bSmallDialogs, oldSmall);
    EXPECT_TRUE(target.imageSizes.empty());

    // The same options are applied again with a valid count, and now all steps run to the end.
    options.maxBeadsText = "1500000";
    options.similarColorsText = "40";
    options.maxImageSizeText = "2400";
    options.nTitleMode = 1;
    EXPECT_TRUE(ApplyStartupOptions(options, m_data, target));
    EXPECT_EQ(m_data.nMaxBeads, 1500000);
    EXPECT_EQ(m_data.nSimilarColors, 32u);
    EXPECT_EQ(m_data.bSmallDialogs, options.bSmallDialogs);
    EXPECT_EQ(m_data.nTitleMode, 1);
    EXPECT_EQ(target.imageSizes, std::vector<int>{2400});
    // Still the one box from the refusal: a successful apply shows no message.
    EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(PrefsTest, GeneralPageTakesTheRangeEndsAndRefusesText) {
    RecordingTarget target;
    CStartupOptions options = ReadStartupOptions(m_data, 1200);
    for (const char* good : {"200000", "7000000"}) {
        options.maxBeadsText = good;
        EXPECT_TRUE(ApplyStartupOptions(options, m_data, target)) << good;
    }
    // The neighbours of both ends fail, so the range 200 000 to 7 000 000 includes its ends. Each
    // refusal adds one message, four in all.
    for (const CString& bad : {CString("199999"), CString("7000001"), W("много"), CString("-5")}) {
        options.maxBeadsText = bad;
        EXPECT_FALSE(ApplyStartupOptions(options, m_data, target)) << bad;
    }
    EXPECT_EQ(Boxes().size(), 4u);
}

TEST_F(PrefsTest, StatusBarPageStoresItsThreeFlags) {
    // The middle flag differs from the outer two, so exchanging it with either of them would show.
    ApplyStatusBarOptions(true, false, true, m_data);
    EXPECT_TRUE(m_data.bStatusBeadInfo);
    EXPECT_FALSE(m_data.bStatusDesignInfo);
    EXPECT_TRUE(m_data.bStatusPaletteInfo);
}

TEST_F(PrefsTest, BeadSizeRowsKeepFiveDecimalsAndRefuseAnEmptyList) {
    ASSERT_EQ(m_data.beadSizes.size(), 21u);
    std::vector<CBeadSizeRow> rows;
    for (const CBeadSize& size : m_data.beadSizes)
        rows.push_back(MakeBeadSizeRow(size));
    EXPECT_EQ(rows[2].name, "3");
    // The size named 3 is 1/3 wide, and its text keeps five decimals. Applying the row stores
    // 0.33333, so the digits beyond are lost.
    EXPECT_EQ(rows[2].width, "0.33333");
    // The mark is set by hand to show that applying the rows clears it, even for a size whose row
    // was not edited.
    m_data.beadSizes[2].m_user = 1;
    ASSERT_TRUE(ApplyBeadSizeRows(rows, m_data));
    EXPECT_FLOAT_EQ(m_data.beadSizes[2].m_width, 0.33333f);
    EXPECT_EQ(m_data.beadSizes[2].m_user, 0);

    const auto before = m_data.beadSizes;
    EXPECT_FALSE(ApplyBeadSizeRows({}, m_data));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, W("Список бусинок пуст"));
    // The refused empty list leaves the stored sizes exactly as they were.
    EXPECT_EQ(m_data.beadSizes, before);

    EXPECT_EQ(BeadSizeInsertIndex(4), 4);
    // A negative row, meaning none, inserts at the top.
    EXPECT_EQ(BeadSizeInsertIndex(-1), 0);
}

TEST(DisplayPage, PercentAndMemoryEstimate) {
    constexpr int kWidth = 1920, kHeight = 1080;
    // The budget of four screens of pixels is 400 percent of one screen.
    EXPECT_EQ(RenderPercentOfScreen(int64_t{4} * kWidth * kHeight, kWidth, kHeight), 400);
    // The estimate is not strictly proportional: 400 % gives 16 776 and not 4 * 4 192 = 16 768, so
    // a fraction is dropped on the way. A rearranged formula can change these texts.
    EXPECT_EQ(RenderMemoryText(400), "16 776");
    EXPECT_EQ(RenderMemoryText(100), "4 192");
    EXPECT_EQ(RenderMemoryText(4000), "167 772");
    // An empty screen area reads as 100 % instead of dividing by zero.
    EXPECT_EQ(RenderPercentOfScreen(12345, 0, 1080), 100);
    EXPECT_EQ(SymbolSizeCaption(W(" Размер символа "), 120), W(" Размер символа  120%"));
    EXPECT_EQ(BeadPixelSizeText(W("Размер"), 12, 14), W("Размер 12 x 14"));
}

TEST_F(PrefsTest, DisplayPageRefusesPercentsOutsideItsRangeAndPutsHundredBack) {
    CPattern design = prefs_test::MakeTwoPartDesign();
    // The design starts at 400 percent, so the checks below can tell its own value from the 100
    // that is put back.
    design.m_renderPixelBudget = 4 * 1920 * 1080;
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {{"2", "2"}, {"4001", "4 001"}, {"0", "0"}};
    for (const auto& c : cases) {
        // The fields are the percent text, careful drawing, the symbol size and one symbol for
        // many colours. The first three belong to the design, the last to the application.
        CDisplayOptions options{c.typed, true, 100, false};
        EXPECT_EQ(ApplyDisplayOptions(options, design, m_data, 1920, 1080), EDisplayApply::Refused);
        // A refusal overwrites the typed text with 100, not with the design's current percent,
        // while the design keeps its budget and stays unmodified.
        EXPECT_EQ(options.percentText, "100");
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, CString(W("Неверное значение использования памяти ")) + c.shown +
                                           W("%.\nВеличина должна быть в диапазоне 3% - 4 000%"));
    }
    EXPECT_EQ(design.m_renderPixelBudget, 4 * 1920 * 1080);
    EXPECT_FALSE(design.IsModified());

    CDisplayOptions options{"4000", true, 100, false};
    EXPECT_EQ(ApplyDisplayOptions(options, design, m_data, 1920, 1080), EDisplayApply::AppliedRerender);
    // 1920 * 1080 = 2 073 600 pixels, and 4000 percent of that is 82 944 000. The upper end of the
    // range is accepted.
    EXPECT_EQ(design.m_renderPixelBudget, 82944000);
    EXPECT_TRUE(design.IsModified());
}

TEST_F(PrefsTest, DisplayPageMarksModifiedAndRendersOnlyForDesignChanges) {
    CPattern design = prefs_test::MakeTwoPartDesign();
    design.m_renderPixelBudget = 1920 * 1080;
    design.m_carefulDrawing = 1;
    design.m_symbolSize = 100;
    // Only the application option: modified, no render.
    CDisplayOptions options{"100", true, 100, true};
    EXPECT_EQ(ApplyDisplayOptions(options, design, m_data, 1920, 1080), EDisplayApply::Applied);
    EXPECT_TRUE(m_data.bOneSymbolForManyColors);
    EXPECT_TRUE(design.IsModified());
    design.SetModified(false);
    // Nothing changed at all: still modified.
    EXPECT_EQ(ApplyDisplayOptions(options, design, m_data, 1920, 1080), EDisplayApply::Applied);
    EXPECT_TRUE(design.IsModified());
    // Each entry differs from the one before in a single field: careful drawing, then symbol size,
    // then percent. So each of them is shown to ask for a new rendering by itself.
    for (CDisplayOptions changed : {CDisplayOptions{"100", false, 100, true}, CDisplayOptions{"100", false, 120, true},
                                    CDisplayOptions{"50", false, 120, true}}) {
        EXPECT_EQ(ApplyDisplayOptions(changed, design, m_data, 1920, 1080), EDisplayApply::AppliedRerender);
    }
    EXPECT_EQ(design.m_carefulDrawing, 0);
    EXPECT_EQ(design.m_symbolSize, 120);
    EXPECT_EQ(design.m_renderPixelBudget, 1920 * 1080 / 2);
}

TEST(RulerPage, UnitOutsideTheFourSelectsNoneAndIsKept) {
    CPattern design = prefs_test::MakeTwoPartDesign();
    DesignRulerUnit(design) = 7;
    EXPECT_EQ(RulerUnitRadio(7), -1);
    EXPECT_EQ(RulerUnitRadio(2), 2);
    // With no radio button chosen the unit 7 survives and the result is false, since the rulers do
    // not change. The mouse marker is stored all the same.
    EXPECT_FALSE(ApplyRulerOptions(RulerUnitRadio(7), true, design));
    EXPECT_EQ(DesignRulerUnit(design), 7);
    EXPECT_EQ(DesignMouseMarker(design), 1);
    EXPECT_TRUE(design.IsModified());

    design.SetModified(false);
    // The result only tells whether the unit changed. The marker and the modified state are
    // written in either case.
    EXPECT_TRUE(ApplyRulerOptions(3, false, design));
    EXPECT_EQ(DesignRulerUnit(design), 3);
    EXPECT_EQ(DesignMouseMarker(design), 0);
    EXPECT_FALSE(ApplyRulerOptions(3, false, design)); // same unit: the rulers need nothing
    EXPECT_TRUE(design.IsModified());
}

TEST(StarMarkerPage, ThicknessIsAByteLimitedToOneToTen) {
    struct Case {
        const char* typed;
        // The number is cut to a byte first and limited afterwards: 257 becomes 1 and stays 1,
        // whereas limiting first would give 10. 300 becomes 44 and is then limited to 10. An empty
        // text counts as 0 and rises to 1.
        BYTE stored;
    } cases[] = {{"0", 1}, {"25", 10}, {"300", 10}, {"4", 4}, {"266", 10}, {"257", 1}, {"", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampMarkerThickness(c.typed), c.stored) << c.typed;
    EXPECT_EQ(FoldLineStyleEntry(0), 0);
    EXPECT_EQ(FoldLineStyleEntry(1), 1);
    // Styles above 1 share the second entry, so 2 does not select a third one.
    EXPECT_EQ(FoldLineStyleEntry(2), 1);
}

TEST_F(PrefsTest, DepthPageRangesNamesAndWorkingCopy) {
    // The two volume ovals, codes 5 and 6, stop at 16; the ball goes up to 128. Their default
    // depths further down differ in the same way, 16 against 48.
    EXPECT_EQ(ShapeDepthMaximum(5), 16);
    EXPECT_EQ(ShapeDepthMaximum(6), 16);
    EXPECT_EQ(ShapeDepthMaximum(0), 128);
    for (int code : {7, 8, 12})
        EXPECT_FALSE(IsShapeDepthEditable(code)) << code;
    EXPECT_TRUE(IsShapeDepthEditable(11));
    EXPECT_EQ(LoadResString(ShapeNameStringId(5)), W("Овал объемный с левым наклоном"));
    EXPECT_EQ(LoadResString(ShapeNameStringId(11)), W("Объемный Квадрат"));
    EXPECT_EQ(LoadResString(ShapeNameStringId(12)), W("Квадрат"));
    EXPECT_EQ(LoadResString(ShapeNameStringId(13)), W("Объемный Ромб"));

    CPattern design;
    design.ResetEffectSettings();
    std::vector<int32_t> copy = MakeDepthWorkingCopy(design);
    // One entry for each shape code from 0 to 36.
    ASSERT_EQ(copy.size(), 37u);
    EXPECT_EQ(copy[0], 48);
    EXPECT_EQ(copy[5], 16);
    EXPECT_EQ(copy[6], 16);
    EXPECT_EQ(copy[36], 48);
    // A design storing only three entries: the rest take the defaults.
    design.m_effectSettings = {10, 20, 30};
    // Only the indexes 0 to 2 come from the design now. Index 5 falls back to the oval's 16 and
    // index 21 to the general 48, so a short list never leaves a shape without a depth.
    copy = MakeDepthWorkingCopy(design);
    ASSERT_EQ(copy.size(), 37u);
    EXPECT_EQ(copy[2], 30);
    EXPECT_EQ(copy[5], 16);
    EXPECT_EQ(copy[21], 48);
}

TEST(SequinOvalPage, PreviewCellsColoursAndHoleText) {
    EXPECT_EQ(OvalPreviewCell(0, 0), CRect(2, 150, 54, 202));
    // Cells are 52 pixels square, 92 apart across and 56 apart down, starting at (2, 150).
    EXPECT_EQ(OvalPreviewCell(2, 7), CRect(2 + 92 * 7, 150 + 112, 2 + 92 * 7 + 52, 150 + 112 + 52));
    EXPECT_EQ(OvalPreviewColor(1), 0x0000FFu);
    EXPECT_EQ(OvalPreviewColor(23), 0xC000C0u);
    // The shapes alternate between codes 7 and 8, the two ovals whose depth cannot be edited.
    EXPECT_EQ(OvalPreviewShape(0), 7);
    EXPECT_EQ(OvalPreviewShape(1), 8);
    // The bead is 0.1 inch wide, which is 2.54 mm, and a hole of 50 percent is 1.27 mm. The hole
    // fills the first place of the format, the bead the second.
    EXPECT_EQ(SequinHoleText(W(" отверстие %.2f мм, бусина %.2f мм"), 0.1, 50),
              W(" отверстие 1.27 мм, бусина 2.54 мм"));
    // A control text that is no such format is shown as it is.
    EXPECT_EQ(SequinHoleText("%s %n", 0.1, 50), "%s %n");

    int value = 70;
    // The limits 50 and 98 are themselves valid. A refused text leaves the value untouched, so the
    // caller keeps the last good position.
    EXPECT_FALSE(ParseSliderText("49", 50, 98, value));
    EXPECT_FALSE(ParseSliderText("99", 50, 98, value));
    EXPECT_EQ(value, 70);
    EXPECT_TRUE(ParseSliderText("98", 50, 98, value));
    EXPECT_EQ(value, 98);
}

TEST(ShapePanel, ListFollowsTheCheckedRows) {
    std::vector<int32_t> enabled;
    EXPECT_TRUE(IsShapeRowChecked(enabled, 5));
    // An empty list shows every row checked; the first notice appends them all.
    std::vector<bool> checked(22, true);
    // The result is true only when the list changed, which is why the same call right after it
    // returns false.
    EXPECT_TRUE(SyncEnabledShapes(checked, enabled));
    ASSERT_EQ(enabled.size(), 22u);
    EXPECT_FALSE(SyncEnabledShapes(checked, enabled));

    // Only the codes 0 to 21 have rows here, so 30 and 25 are outside the panel's control.
    enabled = {30, 3, 1, 25};
    checked.assign(22, false);
    checked[1] = checked[7] = true;
    // Code 3 is removed because its row is unchecked, 1 keeps its place, and 7 is new and goes to
    // the end. The order of the remaining entries is preserved.
    EXPECT_TRUE(SyncEnabledShapes(checked, enabled));
    EXPECT_EQ(enabled, (std::vector<int32_t>{30, 1, 25, 7})); // codes without rows stay
    checked.assign(22, false);
    EXPECT_TRUE(SyncEnabledShapes(checked, enabled));
    EXPECT_EQ(enabled, (std::vector<int32_t>{30, 25}));
    EXPECT_EQ(ShapePanelIconId(0), 737u);
    // Row 21 has icon 753 and row 0 has 737, a step of 16 over 21 rows, so the id is not simply
    // 737 plus the row.
    EXPECT_EQ(ShapePanelIconId(21), 753u);
}

TEST(DesignSheet, ClickedBeadIsFoundInTheChosenPartsPalette) {
    const CPattern design = prefs_test::MakeTwoPartDesign();
    CBeadHit hit;
    hit.m_part = 0;
    hit.m_beadIndex = 1; // colour index 2
    CString code;
    ASSERT_TRUE(FindClickedBeadMfgCode(design, 0, hit, code));
    EXPECT_EQ(code, "A2");
    // The hit still names part 0, yet the code comes from the palette of part 1: the part passed
    // as argument decides the palette, while the hit supplies the bead and its colour index.
    ASSERT_TRUE(FindClickedBeadMfgCode(design, 1, hit, code));
    EXPECT_EQ(code, "B2");
    hit.m_beadIndex = 9;
    // Bead 9 lies beyond the beads of the part, so nothing is found.
    EXPECT_FALSE(FindClickedBeadMfgCode(design, 0, hit, code));
    hit.m_beadIndex = 2;
    // The design has no part 5, so the search fails for the chosen part too.
    EXPECT_FALSE(FindClickedBeadMfgCode(design, 5, hit, code));
}

} // namespace
