/*
 * Drives the bead size, sample, rotate, and 3D ball dialogs through scripted typing and button
 * presses. A script is set up before DoModal and must itself close the dialog, since the modal
 * call returns only then. The dialogs change the design they are given, so the tests compare it
 * with a copy made earlier and also check the returned button id, which does not always tell
 * whether the design changed.
 */
#include "design/Pattern.h"
#include "platform/ui/testing/DialogScript.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/ToolDialogs.h"

#include <gtest/gtest.h>

namespace {

using design_test::Cp;
using platform::uitest::CDialogScript;
using tools_test::Geometric;
using tools_test::SameBeads;

class ToolWindows : public design_test::WithStringsAndStore {};

// Sizes are given in millimetres and kept in inches: 2 mm is stored as about 0.0787. The flag
// decides whether the dialog insists on a name: the tests below pass 1 to do without one and 0 to
// need it.
CBeadSize Entry(float widthMm, float heightMm, int flag) {
    CBeadSize entry;
    entry.m_width = widthMm / 25.4f;
    entry.m_height = heightMm / 25.4f;
    entry.m_user = flag;
    return entry;
}

TEST_F(ToolWindows, BeadHeightFollowsTheTypedWidth) {
    CDialogScript script;
    CString height;
    // The height is read after the width is typed and before OK, so it shows the field's live
    // update. The 2 x 3 proportion is kept: 4 * 3 / 2 = 6.
    script.When(CBeadParamDlg::IDD)
        .Type(CBeadParamDlg::IDC_WIDTH, "4")
        .Read(CBeadParamDlg::IDC_HEIGHT, height)
        .Press(IDOK);
    CBeadParamDlg dialog(Entry(2, 3, 1));
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(height, "6.000000");
    CBeadSize result;
    dialog.LoadDefaults(result);
    EXPECT_NEAR(result.m_width * 25.4f, 4, 1e-4);
    EXPECT_NEAR(result.m_height * 25.4f, 6, 1e-4);
}

TEST_F(ToolWindows, BeadEntryOfAnotherTableNeedsAName) {
    CDialogScript script;
    // The first OK is refused with a message and the dialog stays open, which is why the same
    // script can go on to type a name and press OK again.
    script.When(CBeadParamDlg::IDD)
        .Press(IDOK)
        .ExpectMessage(Cp("Неверное имя бусинки"))
        .Type(CBeadParamDlg::IDC_NAME, "n")
        .Press(IDOK);
    CBeadParamDlg dialog(Entry(2, 3, 0));
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(ToolWindows, SampleRepeatsAndCancelRestores) {
    CPattern design;
    {
        CDesignParams params;
        params.m_kind = 0;
        params.m_areaWidth = 3;
        params.m_areaHeight = 2;
        params.m_beadWidth = params.m_beadHeight = 1;
        CColorSet palette = tools_test::Palette();
        // Three by two makes six beads, the number from which the repeat below is counted.
        const CSize size(3, 2);
        ASSERT_TRUE(design.CreateLoom(params, palette, 0, 1, &size));
    }
    const CPattern start = design;
    int redraws = 0;
    CDialogScript script;
    int beadsAfterRepeat = 0;
    // The first two repeats are refused, one with nothing to do and one for 17, just above the
    // limit of 16. Two across then doubles the 6 beads to 12.
    script.When(CDesignBySampleDlg::IDD)
        .Press(CDesignBySampleDlg::IDC_REPEAT)
        .ExpectMessage(Cp("Нечего делать"))
        .Type(CDesignBySample::IDC_ACROSS, "17")
        .Press(CDesignBySampleDlg::IDC_REPEAT)
        .ExpectMessage(Cp("Неверная ширина 17\nЗначение должно быть в диапазоне 1 - 16"))
        .Type(CDesignBySample::IDC_ACROSS, "2")
        .Press(CDesignBySampleDlg::IDC_REPEAT)
        .Then([&](platform::uitest::IModalWindow&) { beadsAfterRepeat = design.GetPart(0).GetBeadCount(); })
        .Press(IDCANCEL);
    CDesignBySampleDlg dialog(design);
    dialog.m_redraw = [&] { ++redraws; };
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(beadsAfterRepeat, 12);
    // One redraw for the repeat that worked and one for Cancel putting the old beads back; the two
    // refusals add none.
    EXPECT_EQ(redraws, 2);
    EXPECT_TRUE(SameBeads(design, start));
}

TEST_F(ToolWindows, SampleOkWithoutARepeatEndsAsCancel) {
    CPattern design = Geometric(KIND_PEYOTE_TRIANGLE, 3);
    CDialogScript script;
    script.When(CDesignBySampleDlg::IDD).Press(IDOK);
    CDesignBySampleDlg dialog(design);
    // With nothing repeated, OK is reported as Cancel, so the caller sees no change to keep.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

TEST_F(ToolWindows, TurnsAreUndoneByCancel) {
    CPattern design = Geometric(40, 7);
    const CPattern start = design;
    CDialogScript script;
    bool turned = false;
    script.When(CRotateReflectDlg::IDD)
        .Press(CRotateReflectDlg::IDC_CLOCKWISE)
        .Press(CRotateReflectDlg::IDC_CLOCKWISE)
        .Then([&](platform::uitest::IModalWindow&) { turned = !SameBeads(design, start); })
        .Key(WXK_ESCAPE);
    CRotateReflectDlg dialog(design);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(turned);
    EXPECT_TRUE(SameBeads(design, start));
}

TEST_F(ToolWindows, BallIsBuiltAndTheDialogStaysOpen) {
    CPattern design = Geometric(KIND_PEYOTE_TRIANGLE, 3);
    CDialogScript script;
    int kindAfterFirst = 0;
    // OK builds the ball without closing the dialog, so the script needs a Cancel at the end. The
    // result is then IDCANCEL although the design stays a ball: Cancel does not bring the triangle
    // back.
    script.When(C3dBallSpacers::IDD)
        .Press(IDOK)
        .Then([&](platform::uitest::IModalWindow&) { kindAfterFirst = design.m_kind; })
        .Press(C3dBallSpacers::IDC_DEFAULT)
        .Press(IDOK)
        .Press(IDCANCEL);
    C3dBallSpacers dialog(design);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(kindAfterFirst, KIND_3D_BALL);
    EXPECT_EQ(design.m_kind, KIND_3D_BALL);
    EXPECT_EQ(design.GetPart(0).GetBeadCount(), 360);
}

} // namespace
