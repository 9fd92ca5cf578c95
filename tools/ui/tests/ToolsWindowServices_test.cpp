// The design tools' windows as the frame reaches them: the rows window opens on the design and tells its end.
#include "design/DesignPasswordList.h"
#include "design/Pattern.h"
#include "tools/tests/ToolsTestSupport.h"
#include "tools/ui/ToolsWindowServices.h"

#include <gtest/gtest.h>
#include <wx/app.h>

namespace {

using tools_test::Geometric;

class ToolsWindowServices : public design_test::WithStore {};

TEST_F(ToolsWindowServices, TheRowsWindowTellsItsEnd) {
    IToolsServices& tools = GetToolsWindowServices();
    EXPECT_TRUE(tools.HasTool(32130));
    EXPECT_FALSE(tools.HasTool(32075));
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

} // namespace
