/*
 * Checks the tools that multiply a whole loom sample and those that repeat, mirror or turn the
 * rays of a star. Each tool object holds a reference to the design, changes it in place and
 * remembers how it looked when the tool was made, so a tool must be created before the changes it
 * is to undo. Refusals appear as recorded message boxes for the sample tool and as beeps for the
 * ray tool. Results are compared bead by bead with copies taken along the way.
 */
#include "tools/DesignRepeatTools.h"
#include "tools/tests/ToolsTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using design_test::Cp;
using tools_test::Geometric;
using tools_test::SameBeads;

class RepeatTools : public design_test::WithStore {};

// Gives every bead its own number as colour index, so a bead that lands in the wrong place shows
// up in a comparison. The size is passed in beads.
CPattern Loom(int columns, int rows) {
    CPattern design;
    CDesignParams params;
    params.m_kind = 0;
    params.m_areaWidth = columns;
    params.m_areaHeight = rows;
    params.m_beadWidth = 1;
    params.m_beadHeight = 1;
    params.m_withoutOriginal = 1;
    CColorSet palette = tools_test::Palette();
    const CSize size(columns, rows);
    EXPECT_TRUE(design.CreateLoom(params, palette, 0, 1, &size));
    for (int i = 0; i < design.GetPart(0).GetBeadCount(); ++i)
        design.GetPart(0).GetBead(i).m_subCells[0].m_colorIndex = i;
    return design;
}

// Both counts must lie in 1..16, and the focus goes to the field that is out of range. 1 x 1 is
// within range but is refused here, as no repeat has been made yet that it could take back.
TEST_F(RepeatTools, SampleCountsAreValidated) {
    CPattern design = Loom(3, 2);
    CDesignBySample sample(design);
    struct Case {
        uint32_t h, v;
        const char* message;
        UINT focus;
    };
    const Case cases[] = {
        {1, 1, "Нечего делать", CDesignBySample::IDC_ACROSS},
        {17, 1, "Неверная ширина 17\nЗначение должно быть в диапазоне 1 - 16", CDesignBySample::IDC_ACROSS},
        {0, 2, "Неверная ширина 0\nЗначение должно быть в диапазоне 1 - 16", CDesignBySample::IDC_ACROSS},
        {2, 0, "Неверная высота 0\nЗначение должно быть в диапазоне 1 - 16", CDesignBySample::IDC_DOWN},
        {2, 17, "Неверная высота 17\nЗначение должно быть в диапазоне 1 - 16", CDesignBySample::IDC_DOWN},
    };
    for (const Case& c : cases) {
        UINT focus = 0;
        const size_t boxes = m_boxes.Boxes().size();
        EXPECT_FALSE(sample.Repeat(c.h, c.v, focus)) << c.h << " " << c.v;
        EXPECT_EQ(focus, c.focus);
        ASSERT_EQ(m_boxes.Boxes().size(), boxes + 1);
        EXPECT_EQ(m_boxes.Boxes().back().text, Cp(c.message));
    }
    // Five refusals leave the tool with nothing to confirm and the design with its 3 * 2 beads.
    EXPECT_FALSE(sample.EndsWithOk()) << "nothing applied";
    EXPECT_EQ(design.GetPart(0).GetBeadCount(), 6);
}

TEST_F(RepeatTools, SampleRepeatsFromTheOpeningDesign) {
    CPattern design = Loom(3, 2);
    design.SetModified(false);
    const CPattern start = design;
    CDesignBySample sample(design);
    UINT focus = 0;
    // 6 beads * 2 * 2 = 24.
    ASSERT_TRUE(sample.Repeat(2, 2, focus));
    EXPECT_EQ(design.GetPart(0).GetBeadCount(), 24);
    ASSERT_TRUE(sample.Repeat(3, 1, focus));
    // 6 * 3 * 1 = 18 and not 72: every repeat starts from the design as it was when the tool was
    // made, not from the last result.
    EXPECT_EQ(design.GetPart(0).GetBeadCount(), 18);
    EXPECT_TRUE(design.IsModified());
    // After a repeat, 1 x 1 is accepted and brings the single copy back.
    ASSERT_TRUE(sample.Repeat(1, 1, focus));
    EXPECT_TRUE(SameBeads(design, start));
    EXPECT_TRUE(sample.EndsWithOk());
    ASSERT_TRUE(sample.Repeat(2, 1, focus));
    // Puts back the modified flag as well as the beads.
    EXPECT_TRUE(sample.Cancel());
    EXPECT_TRUE(SameBeads(design, start));
    EXPECT_FALSE(design.IsModified());
}

TEST_F(RepeatTools, RayStepsBeepWithoutUsableRays) {
    CPattern design = Geometric(40, 7); // five rays
    CRepeatDesignPart part(design);
    EXPECT_EQ(part.GetRayCount(), 5);
    EXPECT_TRUE(part.HasStarButtons());
    EXPECT_EQ(part.GetWhat(), 0);
    EXPECT_EQ(part.GetWhere(), 1);
    const CPattern start = design;
    // Source and target are now both ray 0, so there is nothing to repeat.
    part.SetWhere(0);
    const size_t beeps = m_boxes.Beeps().size();
    EXPECT_FALSE(part.RepeatRay());
    // -1 selects no source ray, so mirroring and flipping have nothing to work on. With the
    // refused repeat above that makes three beeps.
    part.SetWhat(-1);
    EXPECT_FALSE(part.ReflectRay());
    EXPECT_FALSE(part.FlipRay());
    EXPECT_EQ(m_boxes.Beeps().size(), beeps + 3);
    EXPECT_TRUE(SameBeads(design, start));
    EXPECT_FALSE(part.Cancel()) << "nothing changed, nothing to put back";

    CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 4);
    CRepeatDesignPart sides(triangle);
    // The three sides of a triangle count as its rays, but the star buttons are not offered.
    EXPECT_EQ(sides.GetRayCount(), 3);
    EXPECT_FALSE(sides.HasStarButtons());
}

TEST_F(RepeatTools, OneStepBackAndTheStartingVariant) {
    CPattern design = Geometric(40, 7);
    const CPattern start = design;
    CRepeatDesignPart part(design);
    ASSERT_TRUE(part.RepeatRay());
    const CPattern afterFirst = design;
    EXPECT_FALSE(SameBeads(afterFirst, start));
    ASSERT_TRUE(part.Rotate(true));
    const size_t beeps = m_boxes.Beeps().size();
    // One step is kept: the first call undoes the turn and gives the state after the repeat, the
    // second has nothing left and beeps. The starting variant is held separately and can still be
    // reached.
    EXPECT_TRUE(part.PreviousVariant());
    EXPECT_TRUE(SameBeads(design, afterFirst));
    EXPECT_FALSE(part.PreviousVariant());
    EXPECT_EQ(m_boxes.Beeps().size(), beeps + 1);
    part.StartingVariant();
    EXPECT_TRUE(SameBeads(design, start));
    ASSERT_TRUE(part.ReflectRay());
    EXPECT_TRUE(part.Cancel());
    EXPECT_TRUE(SameBeads(design, start));
}

// A turn moves the pattern on by one ray, so five of them make a full circle. The check after the
// first turn makes sure that Rotate does something; a Rotate without effect would pass the final
// comparison.
TEST_F(RepeatTools, FiveTurnsOfAFiveRayStarGiveItBack) {
    CPattern design = Geometric(40, 7);
    const CPattern start = design;
    CRepeatDesignPart part(design);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(part.Rotate(true)) << i;
        if (i == 0) {
            EXPECT_FALSE(SameBeads(design, start));
        }
    }
    EXPECT_TRUE(SameBeads(design, start));
}

TEST_F(RepeatTools, TurningFromTheBackIsTheOtherWay) {
    CPattern back = Geometric(40, 7);
    back.SetVisibleStarSide(1);
    CPattern front = Geometric(40, 7);
    const CPattern start = back;
    CRotateReflect fromBack(back);
    // Seen from the back, a turn to one side is a turn to the other side from the front, hence
    // true here and false below.
    ASSERT_TRUE(fromBack.Rotate(true));
    EXPECT_EQ(back.m_visibleSide, 1);
    CRotateReflect fromFront(front);
    ASSERT_TRUE(fromFront.Rotate(false));
    // Both designs must show the same side before their beads are compared.
    front.SetVisibleStarSide(1);
    EXPECT_TRUE(SameBeads(back, front));
    EXPECT_FALSE(SameBeads(back, start));
    EXPECT_TRUE(back.IsModified());

    ASSERT_TRUE(fromBack.Reflect());
    // Goes back past both the mirroring and the turn, to the state in which the tool was made.
    EXPECT_TRUE(fromBack.Cancel());
    EXPECT_TRUE(SameBeads(back, start));
    CPattern untouched = Geometric(40, 7);
    // Without a change Cancel reports that there was nothing to put back.
    EXPECT_FALSE(CRotateReflect(untouched).Cancel());
}

} // namespace
