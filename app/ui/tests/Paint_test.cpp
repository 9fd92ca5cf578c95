// Painting in Stitchora's window through the real start-up: a colour and a tool chosen in the control pane, mouse
// events sent to the design view, undo and redo through the frame's commands.
#include "app/ui/App.h"
#include "app/ui/AppStatusBar.h"
#include "app/ui/MainFrame.h"
#include "controls/ControlsHost.h"
#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "platform/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "view/PatternImageOverlay.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/PlainColorList.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/listbox.h>

namespace fs = std::filesystem;
using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;

namespace {

constexpr COLORREF kColors[] = {RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210), RGB(230, 200, 20)};

// A 4 x 3 loom of flat squares without contour, one colour per column.
CPattern MakeDesign() {
    CColorSet palette;
    for (int i = 0; i < 4; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(kColors[i]), "C" + std::to_string(i)));
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_name = "Rose";
    d.m_physicalWidth = 0.4;
    d.m_physicalHeight = 0.3;
    d.m_renderPixelBudget = 400 * 300;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    d.ShowContour(false);
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            CBeadCell bead((column + 0.5) / 4, (row + 0.5) / 3);
            CBeadSubCell s;
            s.m_colorIndex = column;
            s.m_shown = 1;
            s.m_effect = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    }
    return d;
}

class Paint : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("stitchora-paint-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "data");
        setenv("XDG_DATA_HOME", (m_dir / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
        m_hooks.Add(
            platform::InstallSettingsStore(platform::SettingsStore::OpenFile((m_dir / "config/settings.db").string())));
        m_design = platform::FromOsPath((m_dir / "Rose.wvd").string());
        CPattern design = MakeDesign();
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(design, m_design, nullptr, result));
    }
    void TearDown() override {
        m_hooks.Clear();
        fs::remove_all(m_dir);
    }
    CApp::Options Options() {
        CApp::Options options;
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        options.arguments = {m_design};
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

    fs::path m_dir;
    CString m_design;
    platform::HookSet m_hooks;
    platform::CMessageBoxRecorder m_boxes;
};

TEST_F(Paint, ToolsUndoAndRedoInTheWindow) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = shell.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    CTabView* view = frame->GetTabView();
    ASSERT_TRUE(view->HasDesign());
    view->Update();
    PumpEvents();
    CCtrlPane* pane = frame->GetCtrlPane();
    ASSERT_NE(pane, nullptr);
    auto* colors = dynamic_cast<CPlainColorList*>(pane->GetColorList());
    ASSERT_NE(colors, nullptr);
    ASSERT_EQ(colors->GetListBox()->GetCount(), 4u);

    // Nothing is painted without a colour chosen.
    colors->GetListBox()->SetSelection(wxNOT_FOUND);
    pane->SetDrawTool(0);
    ClickBead(view, 5);
    EXPECT_FALSE(view->CanUndo());

    // Colour C2 and the pencil on bead 5.
    colors->GetListBox()->SetSelection(2);
    ClickBead(view, 5);
    EXPECT_EQ(view->m_pattern.GetPart(0).GetBead(5).GetColorIndex(), 2);

    // The rectangle dragged over beads 0, 1, 4 and 5.
    pane->SetDrawTool(2);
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
    pane->SetDrawTool(0);
    ClickBead(view, 11);
    EXPECT_FALSE(view->m_pattern.GetPart(0).GetBead(11).IsShown());
    EXPECT_EQ(platform::FromWx(frame->GetAppStatusBar()->GetStatusText(0)),
              CStatusStrip::FormatPaneText(1, platform::Utf8ToCp1251("Удалено 1 бусин")));
    GetControlsHost()->SetBeadViewMode(0);

    // Undo twice, redo once, through the frame's commands.
    frame->UpdateCommandUI();
    EXPECT_TRUE(frame->ExecuteCommand(57643));
    EXPECT_TRUE(frame->ExecuteCommand(57643));
    EXPECT_TRUE(frame->ExecuteCommand(57644));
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
