/*
 * Checks the commands that stand in front of the tool dialogs: they look at the design's kind and
 * password, then open a dialog or refuse. Each context refers to the caller's design, list of
 * accepted passwords and prompt, so changes made by a command show in the test's own variables. A
 * refusal returns 0 and opens no dialog.
 */
#include "design/Pattern.h"
#include "platform/ui/testing/DialogScript.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/PasswordDialogs.h"
#include "tools/ui/RepeatDesignPartDlg.h"
#include "tools/ui/ToolDialogs.h"
#include "tools/ui/ToolsCommands.h"

#include <gtest/gtest.h>

namespace {

using design_test::Cp;
using platform::uitest::CDialogScript;
using tools_test::Geometric;

class ToolCommands : public design_test::WithStringsAndStore {};

TEST_F(ToolCommands, RepeatOpensByKindAfterTheEditPassword) {
    // Both contexts share this list. The password accepted for the star is found in it when the
    // flat design, which has the same one, is opened.
    CDesignPasswordList accepted;
    CAskPasswordPrompt prompt;
    CPattern star = Geometric(40, 7);
    star.m_editPassword = "pen";
    CToolsContext context{star, accepted, prompt, nullptr, {}};
    CDialogScript script;
    script.When(CAskPasswordDlg::IDD).Type(CAskPasswordDlg::IDC_PASSWORD, "pen").Press(IDOK);
    script.When(CRepeatDesignPartDlg::IDD).Press(IDOK);
    EXPECT_EQ(RunRepeatDesign(context), IDOK);

    // Once accepted, the password is not asked again; a flat design gets the sample window.
    CPattern flat;
    flat.Clear(tools_test::Palette(), true);
    flat.m_kind = 0;
    flat.m_editPassword = "pen";
    CToolsContext flatContext{flat, accepted, prompt, nullptr, {}};
    // No second password dialog is scripted, since none may appear.
    script.When(CDesignBySampleDlg::IDD).Press(IDCANCEL);
    EXPECT_EQ(RunRepeatDesign(flatContext), IDCANCEL);
}

TEST_F(ToolCommands, BallOnlyFromATriangle) {
    CDesignPasswordList accepted;
    CAskPasswordPrompt prompt;
    CPattern star = Geometric(40, 7);
    CToolsContext context{star, accepted, prompt, nullptr, {}};
    CDialogScript script;
    EXPECT_EQ(Run3dBall(context), 0);
    ASSERT_EQ(script.Recorder().Boxes().size(), 1u);
    EXPECT_EQ(script.Recorder().Boxes()[0].text,
              Cp("Эта возможность доступна только для уже ранее созданного и загруженной дизайна в форме "
                 "<Треугольник Мозаики>"));

    CPattern triangle = Geometric(KIND_PEYOTE_TRIANGLE, 3);
    CToolsContext triangleContext{triangle, accepted, prompt, nullptr, {}};
    script.When(C3dBallSpacers::IDD).Press(IDOK).Press(IDCANCEL);
    // IDCANCEL comes back although the triangle has become a ball, so the result does not tell
    // whether the design changed.
    EXPECT_EQ(Run3dBall(triangleContext), IDCANCEL);
    EXPECT_EQ(triangle.m_kind, KIND_3D_BALL);
    EXPECT_EQ(triangle.GetPart(0).GetBeadCount(), 360);
}

TEST_F(ToolCommands, PodsAreNotTurned) {
    CDesignPasswordList accepted;
    CAskPasswordPrompt prompt;
    CPattern pod;
    // The kind alone is set and the design has no beads: the refusal must come from the kind,
    // before a dialog opens.
    pod.m_kind = KIND_POD;
    CToolsContext context{pod, accepted, prompt, nullptr, {}};
    EXPECT_EQ(RunRotateReflect(context), 0);
}

} // namespace
