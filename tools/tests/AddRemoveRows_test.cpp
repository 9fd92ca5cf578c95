/*
 * Tests the add-and-remove-rows rules: reading the typed row count, the limit on the centre hole,
 * and applying or cancelling a resize. Designs come from the Geometric helper, and CAddRemoveRows
 * works directly on the design it is given, so the checks read that design afterwards. Beeps and
 * message boxes are recorded in m_boxes; the tests note the counts beforehand and compare the
 * growth.
 */
#include "tools/AddRemoveRows.h"
#include "tools/tests/ToolsTestSupport.h"

#include "foundation/Texts.h"
#include "platform/MessageBox.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

using design_test::Cp;
using tools_test::Geometric;

class AddRemoveRows : public design_test::WithStore {};

TEST_F(AddRemoveRows, RowCountIsReadBeepedOrBroughtDown) {
    struct Case {
        const char* text;
        ERowCount result;
        int rows;
    };
    const Case cases[] = {
        {"0", ERowCount::Beep, 0}, {"1", ERowCount::Beep, 1},   {"", ERowCount::Beep, 0},
        {"2", ERowCount::Ok, 2},   {"500", ERowCount::Ok, 500}, {"600", ERowCount::Clamped, 500},
    };
    for (const Case& c : cases) {
        const size_t beeps = m_boxes.Beeps().size(), boxes = m_boxes.Boxes().size();
        // Starting at -1 shows that ReadRowCount writes the number even when it beeps: "1" beeps
        // and still gives 1, and empty text gives 0.
        int rows = -1;
        EXPECT_EQ(ReadRowCount(c.text, rows), c.result) << c.text;
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(m_boxes.Beeps().size(), beeps + (c.result == ERowCount::Beep ? 1 : 0)) << c.text;
        // An assertion that stops the test, because back() below needs a recorded box.
        ASSERT_EQ(m_boxes.Boxes().size(), boxes + (c.result == ERowCount::Clamped ? 1 : 0)) << c.text;
        if (c.result == ERowCount::Clamped) {
            EXPECT_EQ(m_boxes.Boxes().back().text,
                      Cp("Число колец уменьшено до максимально разрешенной величины 500.\nПродолжить ?"));
        }
    }
}

TEST_F(AddRemoveRows, HoleLimits) {
    struct Case {
        int kind, rings, rows;
        const char* hole;
        bool accepted;
    };
    // Pairs on both sides of the limit: with 10 rows, kind 40 takes a hole of 8 but not 9, and
    // kind 110 takes 19 but not 20.
    const Case cases[] = {
        {40, 19, 10, "8", true},
        {40, 19, 10, "9", false},
        {110, 10, 10, "19", true},
        {110, 10, 10, "20", false},
    };
    for (const Case& c : cases) {
        CPattern design = Geometric(c.kind, c.rings);
        CAddRemoveRows rows(design);
        CString rowsText, holeText;
        bool holeEnabled = false;
        ASSERT_TRUE(rows.GetStartTexts(rowsText, holeText, holeEnabled));
        EXPECT_EQ(rowsText, FormatString("%d", c.rows));
        EXPECT_TRUE(holeEnabled);
        const size_t boxes = m_boxes.Boxes().size();
        EXPECT_EQ(rows.Apply(rowsText, c.hole, 0, 0), c.accepted) << c.kind << " " << c.hole;
        if (c.accepted) {
            EXPECT_EQ(design.m_starHiddenRows, std::atoi(c.hole));
            EXPECT_TRUE(rows.Cancel()) << "applied, so Cancel puts the design back";
        } else {
            ASSERT_EQ(m_boxes.Boxes().size(), boxes + 1);
            EXPECT_EQ(m_boxes.Boxes().back().text, Cp("Большая величина отверстия"));
            EXPECT_FALSE(rows.Cancel()) << "nothing applied to put back";
        }
    }
}

TEST_F(AddRemoveRows, ResizeStartsFromTheOpeningCopyAndCancelRestores) {
    CPattern design = Geometric(40, 7);
    design.m_beadEffect = 5;
    // Cleared before the copy is taken, so the last check can tell that Cancel brings the
    // unmodified state back as well.
    design.SetModified(false);
    const CPattern start = design;
    CAddRemoveRows rows(design);
    CString text = "6";
    ASSERT_TRUE(rows.Apply(text, "0", RGB(1, 2, 3), 2));
    EXPECT_EQ(design.GetMiddleRing(), 6);
    EXPECT_EQ(design.m_beadEffect, 5);
    EXPECT_TRUE(design.IsModified());
    text = "5";
    // A second size on top of the first: the single Cancel below must undo both and return to the
    // 7 rings of the start.
    ASSERT_TRUE(rows.Apply(text, "0", RGB(1, 2, 3), 2));
    EXPECT_EQ(design.GetMiddleRing(), 5);
    EXPECT_TRUE(rows.Cancel());
    EXPECT_TRUE(tools_test::SameBeads(design, start));
    EXPECT_EQ(design.m_ringCount, start.m_ringCount);
    EXPECT_FALSE(design.IsModified());

    // Without an applied change Cancel restores nothing; OK is simply not calling it.
    CPattern kept = Geometric(40, 7);
    CAddRemoveRows untouched(kept);
    EXPECT_FALSE(untouched.Cancel());
}

TEST_F(AddRemoveRows, TrianglesAndSquares) {
    CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 4);
    CAddRemoveRows rows(triangle);
    // Filled with values the call has to replace: for a triangle the row text comes back empty and
    // the hole field disabled, though the call succeeds.
    CString rowsText = "x", holeText = "y";
    bool holeEnabled = true;
    ASSERT_TRUE(rows.GetStartTexts(rowsText, holeText, holeEnabled));
    EXPECT_TRUE(rowsText.empty());
    EXPECT_FALSE(holeEnabled);

    const size_t beeps = m_boxes.Beeps().size();
    // The triangle already has 4 rings, so asking for 4 is refused with a beep and leaves nothing
    // for Cancel.
    CString same = "4";
    EXPECT_FALSE(rows.Apply(same, "", 0, 0));
    EXPECT_EQ(m_boxes.Beeps().size(), beeps + 1);
    EXPECT_FALSE(rows.Cancel()) << "nothing applied to put back";

    CString more = "6";
    ASSERT_TRUE(rows.Apply(more, "", RGB(0, 0, 0), 0));
    // A triangle's count goes straight into m_ringCount, whereas the kind 40 test reads its rows
    // through GetMiddleRing.
    EXPECT_EQ(triangle.m_ringCount, 6);
    EXPECT_EQ(triangle.m_kind, KIND_PEYOTE_TRIANGLE);

    CPattern loom;
    loom.Clear(tools_test::Palette(), true);
    loom.m_kind = 0;
    // Kind 0 has no rows to add or remove in this way, so the start texts are refused.
    EXPECT_FALSE(CAddRemoveRows(loom).GetStartTexts(rowsText, holeText, holeEnabled));
}

} // namespace
