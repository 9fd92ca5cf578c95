/*
 * Runs the ball's parameter page inside a modal property sheet. It checks that a choice in the
 * left list reaches the ball's edge fill, that a size record selects a triangle, and that a stored
 * flag is set only while the page is up.
 */
#include "design/Pattern.h"
#include "platform/ui/testing/DialogScript.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/BallTools.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/BallParamPage.h"

#include <gtest/gtest.h>

namespace {

using platform::uitest::CDialogScript;
using tools_test::Geometric;

class BallSidesPage : public design_test::WithStringsAndStore {};

TEST_F(BallSidesPage, SidesTrianglesAndLabels) {
    CPattern ball;
    ASSERT_TRUE(C3dBallCreation(Geometric(KIND_PEYOTE_TRIANGLE, 3)).Build(ball));
    int redraws = 0;
    BYTE labelsWhileActive = 0;
    int triangleAfterClick = -1;
    {
        // The inner scope destroys script, sheet and page before the checks below, so the flag is
        // read as 0 with the page gone.
        C3dBallParam page(ball);
        page.m_redraw = [&] { ++redraws; };
        CPropertySheet sheet(302u);
        sheet.AddPage(&page);
        // The steps are laid down before DoModal, which does not return until the last of them
        // presses OK.
        CDialogScript script;
        script.When(IDS_DESIGN_PROPERTIES_CAPTION)
            .Then([&](platform::uitest::IModalWindow&) { labelsWhileActive = ball.m_storedFlags[1]; })
            .Choose(C3dBallParam::IDC_LEFT, 1)
            .Then([&](platform::uitest::IModalWindow&) {
                page.SelectSizeFromRecord(100);
                // Read while the sheet is still open, because the list is a control of the live
                // page.
                triangleAfterClick = page.GetListCurSel(C3dBallParam::IDC_TRIANGLE);
            })
            .Press(IDOK);
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    EXPECT_EQ(labelsWhileActive, 1);
    EXPECT_EQ(ball.Get3dBallEdgeFill(0, 1), 1);
    EXPECT_EQ(triangleAfterClick, 5);
    EXPECT_EQ(ball.m_storedFlags[1], 0);
    EXPECT_GE(redraws, 2);
}

} // namespace
