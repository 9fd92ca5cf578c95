/*
 * Takes a bell template from four counts and a name to a full bell: the counts are read into a
 * template, the template and the wizard's settings become a design, clicks shorten its columns,
 * and the design is turned into a bell in place. The helpers supply one small setting, 5 beads
 * wide with 4 top, 2 gap and 3 bottom rows, so bead numbers can be worked out by hand. The
 * template is shared state: building writes its colour, and clicks write its edge tables, so the
 * build has to come first. Refused calls are checked against a copy of the design.
 */
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/SavedParts.h"
#include "tools/BellTemplateDesign.h"
#include "tools/WizardData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BellTemplateRules : public design_test::WithStore {};

// The order matters: black is entry 0, yellow 1 and blue 2, and the tests name colours by these
// numbers.
CColorSet Palette() {
    CColorSet palette;
    for (COLORREF rgb : {RGB(0, 0, 0), RGB(250, 250, 0), RGB(0, 0, 250)})
        palette.AddColor(CPaletteColor(CRgbColor(rgb), "C"));
    return palette;
}

// The fill colour, the geometric colour and index 2 all mean the blue of Palette(). Tests that
// need them to disagree change single members of the returned copy.
CWizardData Wizard() {
    CWizardData wizard;
    wizard.m_designParams.m_beadWidth = 0.1;
    wizard.m_designParams.m_beadHeight = 0.1;
    wizard.m_fillColor = RGB(0, 0, 250);
    wizard.m_geometricColor = RGB(0, 0, 250);
    wizard.m_fillColorIndex = 2;
    wizard.m_beadShape = 1;
    wizard.m_designName = "bell";
    return wizard;
}

// Goes through ReadTemplateFields instead of setting the members, so the templates hold what typed
// counts would give. The counts must be non-zero, or the expectation fails; the template is
// returned even then, because EXPECT does not stop the test.
CBellTemplate Counts(uint32_t width, uint32_t top, uint32_t gap, uint32_t bottom) {
    CBellTemplate bell;
    UINT message = 0, control = 0;
    EXPECT_TRUE(ReadTemplateFields({width, top, gap, bottom, "c"}, bell, message, control));
    return bell;
}

// Beads are numbered row by row, so bead (row, x) is row * width + x; width must be the design's
// real column count or the wrong beads are read.
std::vector<int> HiddenInRow(const CPattern& design, int row, int width) {
    std::vector<int> hidden;
    for (int x = 0; x < width; ++x)
        if (!design.GetPart(0).GetBead(row * width + x).IsShown())
            hidden.push_back(x);
    return hidden;
}

TEST_F(BellTemplateRules, FirstZeroCountStops) {
    struct Case {
        CBellTemplateFields fields;
        UINT message, control;
    };
    // The fields are width, top, gap, bottom and name. Each refused row fills in one more count,
    // which fixes the order of the checks as top, bottom, gap, width. In {0, 4, 0, 3} both gap and
    // width are zero, and the gap is the one reported.
    const Case cases[] = {
        {{0, 0, 0, 0, ""}, 2052, IDC_BELL_TOP},
        {{0, 4, 0, 0, ""}, 2054, IDC_BELL_BOTTOM},
        {{0, 4, 0, 3, ""}, 2056, IDC_BELL_GAP},
        {{0, 4, 2, 3, ""}, 2058, IDC_BELL_WIDTH},
        {{5, 4, 2, 3, "x"}, 0, 0},
    };
    for (const Case& c : cases) {
        CBellTemplate bell;
        UINT message = 0, control = 0;
        EXPECT_EQ(ReadTemplateFields(c.fields, bell, message, control), c.message == 0);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(control, c.control);
    }
    const CBellTemplate bell = Counts(5, 4, 2, 3);
    EXPECT_EQ(bell.m_columns, 5);
    EXPECT_EQ(bell.m_topRows, 4);
    EXPECT_EQ(bell.m_middleRows, 2);
    EXPECT_EQ(bell.m_bottomRows, 3);
    EXPECT_EQ(bell.m_name, "c");
}

TEST_F(BellTemplateRules, TemplateDesignHidesTheGapAndEverySecondLastBead) {
    const CColorSet palette = Palette();
    CColorSet sample;
    CBellTemplate bell = Counts(5, 4, 2, 3);
    CPattern design;
    // Passing true starts the template with fresh edge tables, checked at the end of this test; a
    // template that already has its tables is built with false.
    ASSERT_EQ(MakeBellTemplateDesign(bell, Wizard(), palette, sample, true, design), EBellTemplateBuild::Built);
    EXPECT_EQ(design.m_kind, KIND_BELL_TEMPLATE);
    // 5 columns times 4 + 2 + 3 rows.
    ASSERT_EQ(design.GetPart(0).GetBeadCount(), 45);
    for (int row = 0; row < 9; ++row) {
        // Rows 4 and 5 are the gap and are hidden whole. Row 8 is the last row, where the odd
        // columns 1 and 3 are hidden; the other rows show all five beads.
        const std::vector<int> expected = row == 4 || row == 5 ? std::vector<int>{0, 1, 2, 3, 4}
                                          : row == 8           ? std::vector<int>{1, 3}
                                                               : std::vector<int>{};
        EXPECT_EQ(HiddenInRow(design, row, 5), expected) << row;
    }
    // Bead 7 is row 1, column 2. Its index is 0 although the blue is entry 2 of the palette passed
    // in: bead indices count in the part's own palette.
    EXPECT_EQ(design.GetPart(0).GetBead(7).GetColorIndex(), 0);
    EXPECT_EQ(design.m_beadEffect, 38);
    EXPECT_EQ(design.m_bellTemplate.m_columns, 5);
    EXPECT_EQ(bell.m_fillColor, RGB(0, 0, 250));
    // One entry per column; -1 marks a column whose top has not been shortened.
    EXPECT_EQ(bell.m_topEdge, std::vector<int32_t>(5, -1));
}

// The settings come back from the store without the colour's index: the colour picked on the geometric page is
// the template's, whatever the palette page's fill colour was.
TEST_F(BellTemplateRules, TemplateTakesTheGeometricPagesColour) {
    const CColorSet palette = Palette();
    // With 0 the picked colour equals the wizard's fill colour, so only 1 and 2 can tell the two
    // sources apart.
    for (const int picked : {0, 1, 2}) {
        CWizardData wizard = Wizard();
        wizard.m_fillColor = RGB(0, 0, 0);
        wizard.m_fillColorIndex = 0;
        wizard.m_geometricColor = palette.GetColor(picked)->GetColorRef();
        CColorSet sample;
        CBellTemplate bell = Counts(5, 4, 2, 3);
        CPattern design;
        ASSERT_EQ(MakeBellTemplateDesign(bell, wizard, palette, sample, true, design), EBellTemplateBuild::Built);
        // The index is found from the colour itself, since m_fillColorIndex is 0 in every round.
        EXPECT_EQ(bell.m_colorIndex, picked);
        EXPECT_EQ(bell.m_fillColor, wizard.m_geometricColor);
        const CDesignPart& part = design.GetPart(0);
        for (int b = 0; b < part.GetBeadCount(); ++b)
            ASSERT_EQ(part.m_palette.GetColor(part.GetBead(b).GetColorIndex())->GetColorRef(), wizard.m_geometricColor)
                << "picked " << picked << ", bead " << b;
    }
}

TEST_F(BellTemplateRules, AFailedBuildKeepsTheDesign) {
    const CColorSet palette = Palette();
    CColorSet sample;
    CPattern design;
    CBellTemplate bell = Counts(5, 4, 2, 3);
    ASSERT_EQ(MakeBellTemplateDesign(bell, Wizard(), palette, sample, true, design), EBellTemplateBuild::Built);
    const CPattern before = design;

    CWizardData noColour = Wizard();
    // Both ways to a colour are closed: 9 lies past the three palette entries, and the geometric
    // colour below matches none of them.
    noColour.m_fillColorIndex = 9;
    noColour.m_geometricColor = RGB(1, 2, 3); // in no palette
    EXPECT_EQ(MakeBellTemplateDesign(bell, noColour, palette, sample, true, design), EBellTemplateBuild::NoFillColor);
    EXPECT_TRUE(design_test::SavedParts(design) == design_test::SavedParts(before));

    CBellTemplate huge = Counts(99, 99, 99, 99);
    CWizardData tiny = Wizard();
    tiny.m_designParams.m_beadWidth = 0; // no bead: nothing can be laid out
    tiny.m_designParams.m_beadHeight = 0;
    const EBellTemplateBuild result = MakeBellTemplateDesign(huge, tiny, palette, sample, true, design);
    // The outcome for a bead of size zero is left open. What is required is that any result other
    // than Built leaves the earlier design as it was.
    if (result != EBellTemplateBuild::Built) {
        EXPECT_TRUE(design_test::SavedParts(design) == design_test::SavedParts(before));
        EXPECT_EQ(design.m_kind, KIND_BELL_TEMPLATE);
    }
}

// Rows count from the top of the whole template: 0..3 are the top part, 4..5 the gap and 6..8 the
// bottom part.
TEST_F(BellTemplateRules, ClicksShortenColumns) {
    const CColorSet palette = Palette();
    CColorSet sample;
    CBellTemplate bell = Counts(5, 4, 2, 3);
    CPattern design;
    ASSERT_EQ(MakeBellTemplateDesign(bell, Wizard(), palette, sample, true, design), EBellTemplateBuild::Built);
    const CPattern start = design;
    std::vector<int> changed;

    SetBellColumnHeight(design, bell, 2, 4, changed); // a gap row
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(design_test::SavedParts(design) == design_test::SavedParts(start));

    // The top edge is the first row still shown: a click on row 2 hides rows 0 and 1. The click on
    // row 0 further down brings the whole column back.
    SetBellColumnHeight(design, bell, 2, 2, changed);
    EXPECT_EQ(bell.m_topEdge[2], 2);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(design.GetPart(0).GetBead(row * 5 + 2).IsShown(), row >= 2) << row;
    SetBellColumnHeight(design, bell, 2, 0, changed);
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(design.GetPart(0).GetBead(row * 5 + 2).IsShown()) << row;

    // Bottom part: rows 6..8; a click on row 7 hides rows 7 and 8, but the odd column's last bead is left alone.
    changed.clear();
    SetBellColumnHeight(design, bell, 1, 7, changed);
    // The bottom edge is the first hidden row, unlike the top edge, which is the first shown one.
    EXPECT_EQ(bell.m_bottomEdge[1], 7);
    EXPECT_TRUE(design.GetPart(0).GetBead(6 * 5 + 1).IsShown());
    EXPECT_FALSE(design.GetPart(0).GetBead(7 * 5 + 1).IsShown());
    // Beads 31 and 36 are rows 6 and 7 of column 1. Bead 31 was shown before and still is, so the
    // list holds the beads gone over and not just those that flipped; bead 41 in row 8 is skipped.
    EXPECT_EQ(changed, (std::vector<int>{31, 36}));
    SetBellColumnHeight(design, bell, 2, 8, changed);
    EXPECT_FALSE(design.GetPart(0).GetBead(8 * 5 + 2).IsShown());
    EXPECT_TRUE(design.GetPart(0).GetBead(7 * 5 + 2).IsShown());

    // A template loaded with its tables gives the same design.
    CPattern loaded;
    // A copy, because the build writes into the template it is given. The edges are applied after
    // the build, once there are beads to hide.
    CBellTemplate again = bell;
    ASSERT_EQ(MakeBellTemplateDesign(again, Wizard(), palette, sample, false, loaded), EBellTemplateBuild::Built);
    ApplyBellTemplateEdges(loaded, again);
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(loaded.GetPart(0).GetBead(i).IsShown(), design.GetPart(0).GetBead(i).IsShown()) << i;
}

TEST_F(BellTemplateRules, BellIsFiveCopiesOfTheEvenTemplate) {
    const CColorSet palette = Palette();
    CColorSet sample;
    CBellTemplate bell = Counts(5, 4, 2, 3);
    CPattern design;
    ASSERT_EQ(MakeBellTemplateDesign(bell, Wizard(), palette, sample, true, design), EBellTemplateBuild::Built);
    ASSERT_TRUE(MakeBellFromTemplate(design, bell, palette));
    EXPECT_EQ(design.m_kind, KIND_BELL);
    // An extra column makes the 5 wide template 6 wide, and five copies give 30 columns; with 9
    // rows that is 270 beads.
    EXPECT_EQ(design.GetColumnCount(), 30);
    EXPECT_EQ(design.GetPart(0).GetBeadCount(), 270);
    EXPECT_EQ(design.GetPart(0).GetBead(0).GetColorIndex(), 2); // nearest to the fill colour
    EXPECT_TRUE(design.IsModified());
    EXPECT_EQ(design.m_symbolMode, 0);
    for (int copy = 0; copy < 5; ++copy)
        EXPECT_FALSE(design.GetPart(0).GetBead(copy * 6 + 5).IsShown()) << copy; // the added column

    // A design that is no bell template is refused and keeps its kind.
    CPattern loom;
    loom.Clear(palette, true);
    loom.m_kind = 1;
    EXPECT_FALSE(MakeBellFromTemplate(loom, bell, palette));
    EXPECT_EQ(loom.m_kind, 1);

    EXPECT_FALSE(CanDeleteBellTemplate(1));
    EXPECT_FALSE(CanDeleteBellTemplate(0));
    EXPECT_TRUE(CanDeleteBellTemplate(2));
}

} // namespace
