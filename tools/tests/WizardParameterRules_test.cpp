/*
 * Checks the rules behind the wizard's parameter pages by calling them directly, with no dialog
 * open: how typed lengths become inches and bead counts, which entries are refused, and how
 * accepted ones become a design. The usual path is a filled fields struct, then a Validate call
 * that writes a CWizardData record, then a Build call that reads the record along with a palette
 * and a colour. The order matters, because the builder takes its bead size, name and kind from the
 * record. Refusal tests start from a valid struct and break one thing per case, so a failure
 * points at one rule.
 */
#include "design/PatternKind.h"
#include "design/SymmetryAxes.h"
#include "foundation/StringResources.h"
#include "foundation/Texts.h"
#include "foundation/Units.h"
#include "palette/ColorSet.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/WizardData.h"
#include "tools/WizardParameterRules.h"
#include "tools/tests/ToolsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using design_test::Cp;

class WizardParameters : public design_test::WithStore {};

// Fields that pass ValidateClassicParameters as they stand: 10 by 10 beads of 0.1 inch without a
// gap fill 1 by 1 inch. The counts and the gap are texts, as typed, so a test can enter something
// that is not a number. The kind keeps its default; tests that depend on a particular kind set it
// themselves.
CClassicFields GoodClassic() {
    CClassicFields f;
    f.m_name = "Rose";
    f.m_width = 1;
    f.m_height = 1;
    f.m_widthInBeads = "10";
    f.m_heightInBeads = "10";
    f.m_beadWidth = 0.1;
    f.m_beadHeight = 0.1;
    f.m_gap = "0";
    f.m_colorSelected = true;
    return f;
}

TEST_F(WizardParameters, LengthUnitItems) {
    // The flag decides whether the inch entry leads the list. With it the centimetre sits at index
    // 1, without it at index 0, so an index is valid only for the list it was looked up in.
    const auto with = GetLengthUnitItems(true);
    ASSERT_EQ(with.size(), 3u);
    EXPECT_EQ(with[0].m_stringId, 59063u);
    EXPECT_EQ(with[1].m_stringId, 1717u);
    EXPECT_EQ(with[2].m_stringId, 1718u);
    EXPECT_EQ(LoadResString(with[0].m_stringId), Cp("дюйм"));
    EXPECT_EQ(FindLengthUnitItem(with, UNIT_CENTIMETRE), 1);
    const auto without = GetLengthUnitItems(false);
    ASSERT_EQ(without.size(), 2u);
    EXPECT_EQ(FindLengthUnitItem(without, UNIT_MILLIMETRE), 1);
    EXPECT_EQ(FindLengthUnitItem(without, UNIT_CENTIMETRE), 0);
}

TEST_F(WizardParameters, LengthsAndFitting) {
    // 2.54 mm divided by 25.4 is 0.1 inch, written with five decimals. A zero or negative length
    // becomes an empty text instead of "0.00000".
    EXPECT_EQ(ConvertWizardLengthText("2.54", UNIT_MILLIMETRE, UNIT_INCH), "0.10000");
    EXPECT_EQ(ConvertWizardLengthText("0", UNIT_MILLIMETRE, UNIT_INCH), "");
    EXPECT_EQ(FormatWizardLength(-1, UNIT_INCH), "");
    // 25.4 mm with 0.1-inch beads and no gap: 10 peyote beads.
    const double width = ReadWizardLength("25.4", UNIT_MILLIMETRE);
    // The arguments are the kind, the bead size, the gap and the length to fill, the last three in
    // inches.
    EXPECT_EQ(FitWidthInBeads(1, 0.1, 0, width), 10);
    // A length below one bead answers 1; an equally near count does not replace the first (1 and 2 beads of a
    // quarter inch are both 1/8 inch from 3/8); the count never passes 19999.
    EXPECT_EQ(FitWidthInBeads(1, 0.1, 0, 0.01), 1);
    EXPECT_EQ(FitWidthInBeads(1, 0.25, 0, 0.375), 1);
    // 2000 inches would take 20000 beads of 0.1 inch, one more than the search allows, so the last
    // count it may try wins with 1999.9 inches.
    EXPECT_EQ(FitWidthInBeads(1, 0.1, 0, 2000), 19999);
    // The search starts from a best difference of 99999 inches: a longer length is worse at once and fits nothing.
    EXPECT_EQ(FitWidthInBeads(1, 0.1, 0, 1e6), 0);
    // Sacred peyote rows: three rows take five thirds of a bead, so one inch of 0.1-inch beads holds 18.
    EXPECT_EQ(FitHeightInBeads(13, 0.1, 0, 1.0), 18);
    // Brick rows with gaps: 10 rows of 0.09 with 9 gaps of 0.01 make 0.99 inch.
    EXPECT_EQ(FitHeightInBeads(10, 0.09, 0.01, 1.0), 10);
}

// Lengths typed into the wizard go through single precision; a design built over them counts every row they
// hold, as the wizard's own fit does.
TEST_F(WizardParameters, TypedLengthsCountEveryRowTheyHold) {
    // Sizes and beads whose quotient is a whole number on paper but not in binary. Single
    // precision stores 0.1 as about 0.1000000015, so 1.0 divided by it lands just under 10, and
    // plain truncation would lose a row and answer 9.
    const struct {
        const char *size, *bead;
        int unit, count;
    } cases[] = {
        {"0.3", "0.1", UNIT_INCH, 3},           {"1.0", "0.1", UNIT_INCH, 10},         {"0.7", "0.1", UNIT_INCH, 7},
        {"2.54", "0.254", UNIT_CENTIMETRE, 10}, {"25.4", "2.54", UNIT_MILLIMETRE, 10},
    };
    // The same pair of lengths goes three ways: through the fit, through a loom built from the
    // size, and through a brick design built from the count. The three must agree, or the wizard
    // would announce one number of beads and create another.
    for (const auto& c : cases) {
        const double size = ReadWizardLength(c.size, c.unit), bead = ReadWizardLength(c.bead, c.unit);
        double used = 0;
        EXPECT_EQ(FitBeadCount(size, bead, 0, used), c.count) << c.size << " / " << c.bead;

        CDesignParams params;
        // Area and beads are square, so columns and rows must both reach the same count and one
        // expected number serves for the two.
        params.m_areaWidth = params.m_areaHeight = size;
        params.m_beadWidth = params.m_beadHeight = bead;
        params.m_kind = KIND_LOOM;
        params.m_withoutOriginal = params.m_clearFirst = 1;
        CColorSet palette = tools_test::Palette();
        CPattern loom;
        ASSERT_TRUE(loom.CreateLoom(params, palette, RGB(250, 0, 0), 1, nullptr)) << c.size;
        EXPECT_EQ(loom.GetColumnCount(), c.count) << c.size << " / " << c.bead;
        EXPECT_EQ(loom.GetRowCount(), c.count) << c.size << " / " << c.bead;
        // A loom has one bead in each crossing of row and column: a count of 3 gives 9 beads, a
        // count of 10 gives 100.
        EXPECT_EQ(loom.GetPart(0).GetBeadCount(), c.count * c.count) << c.size << " / " << c.bead;

        CWizardData record;
        // The classic builder is given the counts themselves and finds just the bead size in the
        // record, so this part proves that no row is lost on the way from count to design.
        record.m_designParams.m_kind = 10;
        record.m_designParams.m_beadWidth = record.m_designParams.m_beadHeight = bead;
        record.m_designName = "Rose";
        CPattern brick;
        ASSERT_TRUE(BuildClassicDesign(brick, record, palette, RGB(250, 0, 0), 2, c.count, c.count)) << c.size;
        EXPECT_EQ(brick.GetRowCount(), c.count) << c.size << " / " << c.bead;
    }
}

TEST_F(WizardParameters, ClassicChecks) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing. A
        // change that needed a local variable of the test would not convert to it.
        void (*change)(CClassicFields&);
        int type;
        UINT message, focus;
    };
    // The message names the quantity and the focus names the field to correct: 59015 goes with
    // 1391 when the width itself is missing and with 1396 when the width in beads is bad. A count
    // of 2 is too small for kind 13 but passes for peyote and brick. The last two rows enter the
    // same fields under different project types: type 0 insists on a chosen colour, type 1 does
    // not. Message 0 marks a row that must pass.
    const Case cases[] = {
        {"blank name", [](CClassicFields& f) { f.m_name = " \t"; }, 0, 522, 1402},
        {"no width", [](CClassicFields& f) { f.m_width = 0; }, 0, 59015, 1391},
        {"no height", [](CClassicFields& f) { f.m_height = -1; }, 0, 59022, 1397},
        {"sacred 2 wide",
         [](CClassicFields& f) {
             f.m_kind = 13;
             f.m_widthInBeads = "2";
         },
         0, 59015, 1396},
        {"sacred 2 high",
         [](CClassicFields& f) {
             f.m_kind = 13;
             f.m_heightInBeads = "2";
         },
         0, 59022, 1401},
        {"peyote 2 wide", [](CClassicFields& f) { f.m_widthInBeads = "2"; }, 0, 0, 0},
        {"brick 2 high",
         [](CClassicFields& f) {
             f.m_kind = 10;
             f.m_heightInBeads = "2";
         },
         0, 0, 0},
        {"text count", [](CClassicFields& f) { f.m_widthInBeads = "1x"; }, 0, 59015, 1396},
        {"no bead width", [](CClassicFields& f) { f.m_beadWidth = 0; }, 0, 59016, 1413},
        {"no bead height", [](CClassicFields& f) { f.m_beadHeight = 0; }, 0, 59019, 1414},
        {"no colour", [](CClassicFields& f) { f.m_colorSelected = false; }, 0, 59060, 1417},
        {"no colour, not classic", [](CClassicFields& f) { f.m_colorSelected = false; }, 1, 0, 0},
    };
    for (const Case& c : cases) {
        // Fields and record are made anew for each case, so one broken field cannot leak into the
        // next row.
        CClassicFields f = GoodClassic();
        c.change(f);
        CWizardData record;
        const CWizardCheck check = ValidateClassicParameters(f, c.type, record);
        EXPECT_EQ(check.m_ok, c.message == 0) << c.what;
        EXPECT_EQ(check.m_message, c.message) << c.what;
        EXPECT_EQ(check.m_focus, c.focus) << c.what;
    }
    // Width 1 passes the checks; Apply's count check refuses it.
    CClassicFields f = GoodClassic();
    f.m_widthInBeads = "1";
    CWizardData record;
    EXPECT_TRUE(ValidateClassicParameters(f, 0, record).m_ok);
    // The validator has turned the typed "1" into a number in the record, and the second check
    // reads it from there. Message 59016 now sends the focus to the count field 1396, whereas the
    // validator pairs the same message with the bead width field 1413.
    const CWizardCheck counts = CheckClassicBeadCounts(record.m_widthInBeads, record.m_heightInBeads, 0);
    EXPECT_EQ(counts.m_message, 59016u);
    EXPECT_EQ(counts.m_focus, 1396u);
    EXPECT_EQ(CheckClassicBeadCounts(5, 1, 0).m_message, 59019u);
    // The preferences' largest design: its own size passes, one bead more does not.
    EXPECT_TRUE(CheckClassicBeadCounts(1000, 200, 200000).m_ok);
    // The limit is on the product and is inclusive: 1000 x 200 is exactly 200000 and passes, 1001
    // x 200 is 200200 and does not.
    const CWizardCheck tooMany = CheckClassicBeadCounts(1001, 200, 200000);
    EXPECT_FALSE(tooMany.m_ok);
    EXPECT_EQ(tooMany.m_message, UINT(IDS_TOO_MANY_BEADS));
}

TEST_F(WizardParameters, ClassicRecordAndConversion) {
    CClassicFields f = GoodClassic();
    // A gap that is not a number does not block the page as a bad count does. It is taken as 0,
    // and the optional last argument receives the text that matches the value used.
    f.m_gap = "abc";
    // Choice 1 is stored as sampling mode 3, following the map at the end of this test.
    f.m_conversionSelection = 1;
    // The record holds the shape one higher than the field: 4 goes in, 5 is stored.
    f.m_shapeCode = 4;
    f.m_sizeUnitIndex = 2;
    CWizardData record;
    CString gapText;
    ASSERT_TRUE(ValidateClassicParameters(f, 0, record, &gapText).m_ok);
    EXPECT_EQ(gapText, "0.00000");
    EXPECT_EQ(record.m_designParams.m_spacing, 0);
    EXPECT_EQ(record.m_beadShape, 5);
    EXPECT_EQ(record.m_sizeUnitIndex, 2);
    EXPECT_EQ(record.m_designParams.m_withoutOriginal, 1);
    EXPECT_EQ(record.m_designParams.m_clearFirst, 1);
    EXPECT_EQ(record.m_designParams.m_samplingMode, 3);
    // Pairs of list choice and stored mode. The two orders differ, so a choice must go through the
    // map before it is stored. A choice outside the list, here 9, falls back to mode 0, the same
    // as choice 2.
    const int map[][2] = {{0, 2}, {1, 3}, {2, 0}, {3, 1}, {9, 0}};
    for (const auto& m : map)
        EXPECT_EQ(MapColorConversion(m[0]), m[1]);
}

TEST_F(WizardParameters, ClassicBuildShrinksSmallDesigns) {
    // With 10 rows, 10 columns make 100 cells and 11 make 110, one case on each side of the limit
    // where the render budget drops to a tenth.
    for (const int columns : {10, 11}) {
        CWizardData record;
        record.m_designParams.m_kind = 10; // brick: one count per bead
        record.m_designParams.m_beadWidth = 0.1;
        record.m_designParams.m_beadHeight = 0.1;
        record.m_designParams.m_spacing = 0;
        record.m_designName = "Rose";
        CColorSet palette = tools_test::Palette();
        CPattern design;
        // Read before the build, because the build itself changes the budget of a small design.
        const int budget = design.m_renderPixelBudget;
        ASSERT_TRUE(BuildClassicDesign(design, record, palette, RGB(250, 0, 0), 2, columns, 10));
        EXPECT_EQ(design.m_name, "Rose");
        EXPECT_EQ(design.m_beadEffect, 38);
        EXPECT_EQ(design.m_grid[0].m_shown, 0);
        // Counted from the finished design, so the expectation follows the grid that was really
        // built. One factor is widened first so that the product is computed in 64 bits.
        const int64_t cells = int64_t{design.GetColumnCount()} * design.GetRowCount();
        EXPECT_EQ(design.m_renderPixelBudget, cells <= 100 ? budget / 10 : budget) << columns;
    }
}

TEST_F(WizardParameters, StatusTexts) {
    // The placeholders matter as much as the words: two floating-point sizes followed by two
    // unsigned counts. A translation that reorders or retypes them would no longer fit the
    // arguments of the printf-style call.
    EXPECT_EQ(LoadResString(IDS_CLASSIC_BUILT_SIZE),
              Cp("Реальный размер созданного дизайна: %.5f x %.5f см\n(%u x %u бусин)"));
    EXPECT_EQ(FormatFittedSize(1, 10, 0.5, 5),
              Cp("Размер изображения: ширина 1.00000(10 бусинок), высота 0.50000(5 бусинок)"));
}

// A bead-size entry refits the physical size: the record takes the bead size only when both lengths are given.
TEST_F(WizardParameters, RefreshAfterBeadSizeEntry) {
    CWizardData record;
    record.m_designParams.m_beadWidth = 0.5;
    // The first length is 0, so there is nothing to fit: the text comes back empty and the old
    // bead width of 0.5 stays in the record.
    EXPECT_EQ(RefreshClassicFit(record, 0, 1, 0.1, 0.1, 0), CString());
    EXPECT_EQ(record.m_designParams.m_beadWidth, 0.5);
    // 1 inch of 0.09-inch beads with 0.01 gaps: ten beads using 0.99 inch.
    EXPECT_EQ(RefreshClassicFit(record, 1.0, 0.5, 0.09, 0.09, 0.01),
              Cp("Размер изображения: ширина 0.99000(10 бусинок), высота 0.49000(5 бусинок)"));
    // The height went the same way: five beads of 0.09 and four gaps of 0.01 make the 0.49 in the
    // text. Besides returning the text, the call has stored the new bead size and gap.
    EXPECT_DOUBLE_EQ(record.m_designParams.m_beadWidth, 0.09);
    EXPECT_DOUBLE_EQ(record.m_designParams.m_spacing, 0.01);
}

TEST_F(WizardParameters, TopologyTree) {
    const auto& items = GetTopologyTreeItems();
    const struct {
        int kind;
        const char* text;
        UINT icon;
        bool child;
    } cases[] = {
        {40, "Обычная звезда", 881, false},      {112, "Двойная звезда", 881, false},
        {23, "Многоугольник", 872, false},       {61, "3D фигура", 875, false},
        {21, "Треугольник мозаики", 870, false}, {31, "Соты (6-угольник треугольников)", 876, false},
    };
    for (const auto& c : cases) {
        // For these kinds the search answers with a top-level entry, recognised by its negative
        // parent index. Its text is the general name, without a number of points.
        const int i = FindTopologyTreeItem(c.kind);
        ASSERT_GE(i, 0) << c.kind;
        EXPECT_EQ(GetTopologyTreeItemText(items[i]), Cp(c.text));
        EXPECT_EQ(items[i].m_icon, c.icon);
        EXPECT_EQ(items[i].m_parent >= 0, c.child);
    }
    // The counts are compared after the loop. Without them a tree that had lost its child entries
    // would pass, since the loop body would not run.
    int stars = 0, doubles = 0, polygons = 0;
    for (const CTopologyTreeItem& item : items) {
        if (item.m_parent < 0)
            continue;
        const CString text = GetTopologyTreeItemText(item);
        if (item.m_kind >= 39 && item.m_kind <= 51) {
            // The number of points follows from the kind by a fixed offset: 39 gives 4, 44 gives 9
            // and 51 gives 16. Double stars use another offset, so 110 gives 8.
            EXPECT_EQ(text, FormatString(Cp("Обычная звезда, %d лучей").c_str(), item.m_kind - 35));
            ++stars;
        } else if (item.m_kind >= 110) {
            EXPECT_EQ(text, FormatString(Cp("Двойная звезда, %d лучей").c_str(), item.m_kind - 102));
            ++doubles;
        } else {
            // Whatever is neither a star nor a double star must be a polygon. Their string ids
            // have to stay consecutive and in the order of the kinds, starting with
            // IDS_KIND_POLYGON_5 for kind 23.
            EXPECT_EQ(item.m_stringId, static_cast<UINT>(IDS_KIND_POLYGON_5 + (item.m_kind - 23)));
            ++polygons;
        }
    }
    EXPECT_EQ(stars, 13);
    EXPECT_EQ(doubles, 9);
    EXPECT_EQ(polygons, 8);
    EXPECT_EQ(GetTopologyTreeItemText(items[FindTopologyTreeItem(44)]), Cp("Обычная звезда, 9 лучей"));
    EXPECT_EQ(GetTopologyItemKind(FindTopologyTreeItem(44)), 44);
    // An index before the first item or just past the last yields 1000 instead of reading outside
    // the list.
    EXPECT_EQ(GetTopologyItemKind(-1), 1000);
    EXPECT_EQ(GetTopologyItemKind(static_cast<int>(items.size())), 1000);
    EXPECT_EQ(FindTopologyTreeItem(KIND_BELL), -1);
    EXPECT_EQ(FindTopologyTreeItem(5), -1);
    // Kind 5 has no entry in the tree and is replaced by 21, so there is something to select. Kind
    // 118 is kept.
    EXPECT_EQ(NormaliseGeometricKind(5), 21);
    EXPECT_EQ(NormaliseGeometricKind(118), 118);
    EXPECT_EQ(GetHoleLabelId(40), 2159u);
    EXPECT_EQ(GetHoleLabelId(61), 2161u);
    // A label id of 0 means that the kind has no hole to ask for.
    EXPECT_EQ(GetHoleLabelId(21), 0u);
}

// Fields for a geometric design that pass the check with, for example, "4" rows and hole "0". Rows
// and hole are the texts a user would type. The kind is 40, a star, and callers replace it
// afterwards when they need another.
CGeometricFields GoodStar(const char* rows, const char* hole) {
    CGeometricFields f;
    f.m_itemSelected = true;
    f.m_itemKind = 40;
    f.m_rows = rows;
    f.m_hole = hole;
    f.m_beadWidth = 0.1;
    f.m_beadHeight = 0.1;
    f.m_colorSelected = true;
    f.m_name = "Star";
    return f;
}

TEST_F(WizardParameters, GeometricChecks) {
    struct Case {
        int kind;
        const char *rows, *hole;
        UINT message;
        bool limited;
        int rings;
    };
    // Kind 40 stores twice the rows less one, so 4 rows become 7 rings; a hole of 6 still fits, a
    // hole of 7 does not. Rows are cut at 500, which gives 999 rings for kind 40 and 500 for kind
    // 21. The hole is compared after the cut, so 1100 is refused for the star, while kind 21
    // ignores it. Kind 110 keeps rows as rings and needs at least 3.
    const Case cases[] = {
        {40, "1", "0", 59023, false, 0},     {110, "2", "0", 59023, false, 0},  {110, "3", "0", 0, false, 3},
        {40, "4", "6", 0, false, 7},         {40, "4", "7", 59024, false, 0},   {40, "600", "0", 0, true, 999},
        {40, "600", "1100", 59024, true, 0}, {21, "600", "1100", 0, true, 500}, {21, "0", "0", 59023, false, 0},
        {21, "x", "0", 59023, false, 0},
    };
    for (const Case& c : cases) {
        CGeometricFields f = GoodStar(c.rows, c.hole);
        f.m_itemKind = c.kind;
        CWizardData record;
        bool limited = false;
        const CWizardCheck check = ValidateGeometricParameters(f, record, limited);
        EXPECT_EQ(check.m_message, c.message) << c.kind << " " << c.rows << " " << c.hole;
        // The flag is independent of the result: 600 rows with a hole of 1100 are both cut and
        // refused.
        EXPECT_EQ(limited, c.limited) << c.rows;
        if (c.message == 0) {
            EXPECT_EQ(record.m_designParams.m_ringCount, c.rings) << c.rows;
        }
    }
    // No selection: silent refusal.
    CGeometricFields none = GoodStar("4", "0");
    none.m_itemSelected = false;
    CWizardData record;
    bool limited = false;
    const CWizardCheck silent = ValidateGeometricParameters(none, record, limited);
    // Success has to be read from m_ok. Message 0 merely says that there is nothing to show, and
    // this refusal has none.
    EXPECT_FALSE(silent.m_ok);
    EXPECT_EQ(silent.m_message, 0u);
    // Colour, name, bead size.
    const struct {
        void (*change)(CGeometricFields&);
        UINT message, focus;
    } more[] = {
        {[](CGeometricFields& f) { f.m_colorSelected = false; }, 59060, 1417},
        {[](CGeometricFields& f) { f.m_name = ""; }, 522, 1402},
        {[](CGeometricFields& f) { f.m_beadWidth = 0; }, 59016, 1413},
        {[](CGeometricFields& f) { f.m_beadHeight = 0; }, 59019, 1414},
    };
    // Message and focus ids are the same as on the classic page for the same mistakes.
    for (const auto& m : more) {
        CGeometricFields f = GoodStar("4", "0");
        m.change(f);
        const CWizardCheck check = ValidateGeometricParameters(f, record, limited);
        EXPECT_EQ(check.m_message, m.message);
        EXPECT_EQ(check.m_focus, m.focus);
    }
    // The number of sides is held between 2 and 4: 9 is lowered, 1 is raised, 3 passes through.
    EXPECT_EQ(ClampPodSides(9), 4);
    EXPECT_EQ(ClampPodSides(1), 2);
    EXPECT_EQ(ClampPodSides(3), 3);
}

// The bead width shown for the kind comes from the height shown: star kinds derive it, the others take a width
// typed for them or else the height.
TEST_F(WizardParameters, TopologySelectionSetsTheBeadFields) {
    const struct {
        int kind;
        double typedWidth;
        UINT label;
        bool hole, widthEnabled;
        double width;
    } cases[] = {{40, 0, 2159, true, false, StarWidthFromHeight(40, 0.1)},
                 {40, 0.3, 2159, true, false, StarWidthFromHeight(40, 0.1)},
                 {112, 0, 2159, true, false, StarWidthFromHeight(112, 0.1)},
                 {61, 0, 2161, true, true, 0.1},
                 {21, 0, 0, false, true, 0.1},
                 {21, 0.3, 0, false, true, 0.3}};
    for (const auto& c : cases) {
        // A typed width of 0 stands for none, which is why kind 21 shows the height of 0.1 in one
        // case and the typed 0.3 in the other. For the stars 0.3 changes nothing, and their width
        // field is disabled accordingly.
        const CTopologyFields fields = SelectTopology(c.kind, 0.1, c.typedWidth);
        EXPECT_EQ(fields.m_holeLabel, c.label) << c.kind;
        EXPECT_EQ(fields.m_holeEnabled, c.hole) << c.kind;
        EXPECT_EQ(fields.m_beadWidthEnabled, c.widthEnabled) << c.kind;
        EXPECT_NEAR(fields.m_beadWidth, c.width, 1e-12) << c.kind << " " << c.typedWidth;
    }
}

TEST_F(WizardParameters, GeometricFieldsFromTheRecord) {
    EXPECT_EQ(FormatStarBeadWidth(40, "2"), "2.90617");
    EXPECT_EQ(FormatStarBeadWidth(21, "2"), "");
    // The way back from record to fields undoes the ring rule: 9 rings of kind 40 show as 5 rows,
    // since 2 x 5 - 1 is 9, while kind 110 shows its 9 unchanged. Kind 21 falls back to 7 rows for
    // both 301 and -1, and its hole text stays empty.
    const struct {
        int kind, rings, hole;
        int rows;
        const char* holeText;
    } cases[] = {{21, 301, 0, 7, ""}, {40, 9, 3, 5, "3"}, {110, 9, 2, 9, "2"}, {21, -1, 0, 7, ""}};
    for (const auto& c : cases) {
        CWizardData record;
        record.m_designParams.m_kind = c.kind;
        record.m_designParams.m_ringCount = c.rings;
        record.m_designParams.m_hiddenRowCount = c.hole;
        EXPECT_EQ(GetShownRowCount(record), c.rows) << c.kind;
        EXPECT_EQ(GetShownHoleText(record), c.holeText);
    }
}

TEST_F(WizardParameters, GeometricBuildAndInformation) {
    CWizardData record;
    CGeometricFields f = GoodStar("4", "0");
    f.m_itemKind = 21;
    f.m_colorIndex = 2;
    f.m_color = RGB(250, 0, 0);
    bool limited = false;
    // Has to come before the build, as this call fills the record that the builder reads.
    ASSERT_TRUE(ValidateGeometricParameters(f, record, limited).m_ok);
    CPattern design;
    ASSERT_TRUE(BuildGeometricDesign(design, record, tools_test::Palette(), f.m_color, 2, 0));
    EXPECT_EQ(design.m_kind, 21);
    EXPECT_EQ(design.m_name, "Star");
    EXPECT_EQ(design.m_beadEffect, 38);
    const CString info = FormatGeometricInfo(Cp("%.1f x %.1f % s,\n%s бусин"), design, UNIT_MILLIMETRE);
    // The design reports its size in inches, so the expected text multiplies by 25.4 to match the
    // millimetres asked for.
    double width = 0, height = 0;
    design.GetPhysicalSize(width, height);
    EXPECT_EQ(info, FormatString("%.1f x %.1f ", width * 25.4, height * 25.4) + Cp("мм,\n") +
                        FormatGroupedNumber(design.GetShownBeadCount(), ' ') + Cp(" бусин"));
    EXPECT_EQ(FormatGroupedNumber(12345, ' '), "12 345");

    // A pod's seam beads are drawn by two sides and threaded once: counted once, as the status bar counts them.
    CGeometricFields podFields = GoodStar("7", "2");
    podFields.m_itemKind = 61;
    CWizardData podRecord;
    ASSERT_TRUE(ValidateGeometricParameters(podFields, podRecord, limited).m_ok);
    CPattern pod;
    ASSERT_TRUE(BuildGeometricDesign(pod, podRecord, tools_test::Palette(), f.m_color, 2, 0));
    // Counts the cells that are shown, seam beads twice. Comparing this with the woven count makes
    // sure that the sample pod really has a seam; without one, the two ways of counting could not
    // be told apart.
    int drawn = 0;
    for (const CBeadCell& bead : pod.GetPart(0).m_beads)
        drawn += bead.IsShown() ? 1 : 0;
    const int woven = pod.UpdateColorCounts(0);
    EXPECT_LT(woven, drawn);
    // This format has no places for the size; the unit and the count must still land in its two
    // text places.
    EXPECT_EQ(FormatGeometricInfo(Cp("%s, %s бусин"), pod, UNIT_MILLIMETRE),
              Cp("мм, ") + FormatGroupedNumber(woven, ' ') + Cp(" бусин"));
}

} // namespace
