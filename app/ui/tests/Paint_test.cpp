// Painting in Stitchora's window through the real start-up: a colour and a tool chosen in the control pane, mouse
// events sent to the design view, undo and redo through the frame's commands.
#include "app/ui/App.h"
#include "app/ui/AppStatusBar.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "controls/ControlsHost.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Shared.h"
#include "view/PatternImageOverlay.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/PlainColorList.h"
#include "view/ui/TabView.h"
#include "platform/ui/testing/ChildWindows.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/listbox.h>

using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;

namespace {

using program_test::kColors;

// A click on a tool button of the pane, as a person chooses the tool.
void ClickTool(CCtrlPane* pane, UINT button) {
    wxWindow* tool = pane->GetControl(button);
    ASSERT_NE(tool, nullptr);
    SendMouse(tool, wxEVT_LEFT_DOWN, CPoint(5, 5));
    SendMouse(tool, wxEVT_LEFT_UP, CPoint(5, 5));
    PumpEvents();
}

class Paint : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folders.Written()); }
    CApp::Options Options() {
        CApp::Options options;
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        options.arguments = {m_folders.DesignPath()};
        options.screen = CSize(1280, 1024);
        return options;
    }
    static CPoint BeadCentre(CTabView* view, int bead) {
        const CRect r = GetBeadWindowRect(view->m_pattern, view->GetPatternImageView()->GetDrawRect(), 0, bead);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    static void ClickBead(CTabView* view, int bead) {
        const CPoint c = BeadCentre(view, bead);
        SendMouse(view, wxEVT_MOTION, c);
        SendMouse(view, wxEVT_LEFT_DOWN, c);
        SendMouse(view, wxEVT_LEFT_UP, c);
        PumpEvents();
    }

    program_test::CProgramFolders m_folders{"paint"};
    platform::uitest::CBoxesOnScreen m_boxes;
};

TEST_F(Paint, ToolsUndoAndRedoInTheWindow) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    ASSERT_NE(frame, nullptr);
    CTabView* view = frame->GetTabView();
    ASSERT_TRUE(view->HasDesign());
    view->Update();
    PumpEvents();
    CCtrlPane* pane = frame->GetCtrlPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_NE(dynamic_cast<CPlainColorList*>(pane->GetColorList()), nullptr);
    auto* colors = dynamic_cast<wxListBox*>(pane->GetControl(IDC_PANE_PALETTE_LIST));
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->GetCount(), 4u);

    // Nothing is painted without a colour chosen.
    colors->SetSelection(wxNOT_FOUND);
    ClickTool(pane, IDC_PANE_TOOL_PENCIL);
    ClickBead(view, 5);
    EXPECT_FALSE(view->CanUndo());

    // Colour C2 and the pencil on bead 5.
    colors->SetSelection(2);
    ClickBead(view, 5);
    EXPECT_EQ(view->m_pattern.GetPart(0).GetBead(5).GetColorIndex(), 2);

    // The rectangle dragged over beads 0, 1, 4 and 5.
    ClickTool(pane, IDC_PANE_TOOL_RECTANGLE);
    // The corners a little outside the centres, so that rounding the view's pixels keeps both columns inside.
    const CPoint from = BeadCentre(view, 0) - CSize(2, 2), to = BeadCentre(view, 5) + CSize(2, 2);
    SendMouse(view, wxEVT_LEFT_DOWN, from);
    SendMouse(view, wxEVT_MOTION, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    SendMouse(view, wxEVT_MOTION, to);
    SendMouse(view, wxEVT_LEFT_UP, to);
    PumpEvents();
    for (int bead : {0, 1, 4, 5})
        EXPECT_EQ(view->m_pattern.GetPart(0).GetBead(bead).GetColorIndex(), 2) << bead;

    // Bead 11 removed in bead view mode 1, as the toolbar's combo sets it.
    GetControlsHost()->SetBeadViewMode(1);
    ClickTool(pane, IDC_PANE_TOOL_PENCIL);
    ClickBead(view, 11);
    EXPECT_FALSE(view->m_pattern.GetPart(0).GetBead(11).IsShown());
    EXPECT_EQ(platform::FromWx(frame->GetAppStatusBar()->GetStatusText(0)),
              CStatusStrip::FormatPaneText(1, platform::Utf8ToCp1251("Удалено 1 бусин")));
    GetControlsHost()->SetBeadViewMode(0);

    // Undo twice, redo once, through the frame's commands.
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_UNDO));
    EXPECT_TRUE(frame->ExecuteCommand(ID_EDIT_REDO));
    PumpEvents();
    const int expected[] = {2, 2, 2, 3, 2, 2, 2, 3, 0, 1, 2, 3};
    for (int bead = 0; bead < 12; ++bead) {
        const CBeadCell& cell = view->m_pattern.GetPart(0).GetBead(bead);
        EXPECT_EQ(cell.GetColorIndex(), expected[bead]) << bead;
        EXPECT_TRUE(cell.IsShown()) << bead;
    }
    EXPECT_TRUE(view->m_pattern.IsModified());
    view->Update();
    PumpEvents();
    for (int bead : {0, 9, 11}) {
        const CPoint c = BeadCentre(view, bead);
        EXPECT_EQ(platform::uitest::WindowPixel(view, c.x, c.y), kColors[expected[bead]]) << bead;
    }
    // The design is not saved by this test.
    view->m_pattern.SetModified(false);
    frame->Close();
    PumpEvents();
    shell.ExitInstance();
}

} // namespace
