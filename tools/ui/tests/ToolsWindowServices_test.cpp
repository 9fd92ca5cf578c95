// The design tools' windows as the frame reaches them: the rows window opens on the design and tells its end.
#include "design/BeadHit.h"
#include "design/DesignPasswordList.h"
#include "design/Pattern.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/testing/DialogScript.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/BallTools.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/BallParamPage.h"
#include "tools/ui/ToolDialogs.h"
#include "tools/ui/ToolsWindowServices.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace {

using tools_test::Geometric;

class ToolsWindowServices : public design_test::WithStringsAndStore {};

TEST_F(ToolsWindowServices, TheRowsWindowTellsItsEnd) {
    IToolsServices& tools = GetToolsWindowServices();
    EXPECT_TRUE(tools.HasTool(ID_ADD_REMOVE_ROWS));
    EXPECT_FALSE(tools.HasTool(ID_SYMMETRIC_DRAWING));
    CPattern design = Geometric(40, 7);
    CDesignPasswordList accepted;
    int redraws = 0, closed = 0;
    CToolsCall call{design, accepted, {}, [&] { ++redraws; }};
    CToolWindow* window = tools.OpenAddRemoveRows(
        call, [] { return std::make_pair(RGB(250, 0, 0), 2); }, [&] { ++closed; });
    ASSERT_NE(window, nullptr);
    window->CloseToolWindow();
    wxTheApp->ProcessIdle();
    EXPECT_EQ(closed, 1);
}

// The preference sheets' bead size rows: the entry comes back in inches after OK and stays as it was on Cancel.
TEST_F(ToolsWindowServices, TheBeadSizeDialogEditsTheSheetsEntry) {
    IToolsServices& tools = GetToolsWindowServices();
    struct Case {
        UINT button;
        int result;
        float width; // mm
    } cases[] = {{IDOK, IDOK, 4}, {IDCANCEL, IDCANCEL, 2}};
    for (const Case& c : cases) {
        CBeadSize size("row", 2 / 25.4f, 3 / 25.4f, 0);
        platform::uitest::CDialogScript script;
        script.When(CBeadParamDlg::IDD).Type(CBeadParamDlg::IDC_WIDTH, "4").Press(c.button);
        EXPECT_EQ(tools.EditBeadSize(size, nullptr), c.result);
        EXPECT_NEAR(size.m_width * 25.4f, c.width, 1e-4);
        EXPECT_NEAR(size.m_height * 25.4f, 3, 1e-4);
        EXPECT_EQ(size.m_name, "row");
    }
}

// The design sheet gets the ball's sides page only for a ball; the view's right click picks the bead's triangle.
TEST_F(ToolsWindowServices, TheBallSidesPageTakesTheViewsRightClick) {
    IToolsServices& tools = GetToolsWindowServices();
    CPattern flat = Geometric(40, 7);
    EXPECT_EQ(tools.Create3dBallPage(flat, {}), nullptr);
    CPattern ball;
    ASSERT_TRUE(C3dBallCreation(Geometric(KIND_PEYOTE_TRIANGLE, 3)).Build(ball));
    int redraws = 0;
    std::unique_ptr<IPreferencePage> page = tools.Create3dBallPage(ball, [&] { ++redraws; });
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetPage(), nullptr);
    int triangle = -1;
    CPropertySheet sheet(302u);
    sheet.AddPage(page->GetPage());
    platform::uitest::CDialogScript script;
    script.When(IDS_DESIGN_PROPERTIES_CAPTION)
        .Then([&](platform::uitest::IModalWindow&) {
            CBeadHit hit;
            hit.m_part = 0;
            hit.m_beadIndex = 100;
            page->OnViewRButtonDown(hit);
            triangle = page->GetPage()->GetListCurSel(C3dBallParam::IDC_TRIANGLE);
        })
        .Press(IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(triangle, 5);
    EXPECT_GT(redraws, 0);
}

} // namespace
