// The frame's commands through the real start-up with a small loom design: bead shapes, contours, marks by the
// right button, clearing, the palette editor and the link. The commands other folders' windows serve are chosen
// in the started program's menus in journeys/wiring.
#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "controls/ui/testing/ChooseMenuCommand.h"

#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "foundation/ProgramNames.h"
#include "foundation/StringResources.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Link.h"
#include "platform/SettingsStore.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/testing/RecordingOpener.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/PatternImageOverlay.h"
#include "view/ToolWindows.h"
#include "view/UpperServices.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/PlainColorList.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <wx/app.h>
#include <wx/frame.h>

namespace fs = std::filesystem;
using platform::uitest::PumpEvents;

namespace {

CPattern MakeLoom() {
    CColorSet palette;
    for (int i = 0; i < 4; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(RGB(50 * i, 200 - 40 * i, 30)), "C" + std::to_string(i)));
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_name = "Loom";
    d.m_physicalWidth = 0.4;
    d.m_physicalHeight = 0.3;
    d.m_renderPixelBudget = 400 * 300;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    d.ShowContour(false);
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            CBeadCell bead((column + 0.5) / 4, (row + 0.5) / 3);
            CBeadSubCell s;
            s.m_colorIndex = column;
            s.m_shown = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    return d;
}

class FrameCommands : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("stitchora-frame-commands-" + std::to_string(getpid()));
        program_test::UsePrivateFolders(m_dir, m_hooks);
        m_design = platform::FromOsPath((m_dir / "Loom.wvd").string());
        CDesignSaveResult result;
        CPattern design = MakeLoom();
        ASSERT_TRUE(WriteDesignFile(design, m_design, nullptr, result));
        ASSERT_TRUE(m_app.InitInstance(program_test::ProgramOptions(m_design)));
        PumpEvents();
        m_frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetTabView();
        ASSERT_TRUE(m_view->HasDesign());
    }
    void TearDown() override {
        if (m_frame != nullptr) {
            m_view->m_pattern.SetModified(false);
            m_frame->Close();
            PumpEvents();
            m_app.ExitInstance();
        }
        m_hooks.Clear();
        fs::remove_all(m_dir);
    }
    // The command chosen from the frame's menu bar with the mouse, and the loop run until it has run.
    void Choose(UINT id) {
        auto* bar = platform::uitest::ChildOf<COfficeMenuBar>(m_frame);
        ASSERT_TRUE(bar != nullptr && m_frame->GetMainMenu() != nullptr);
        ASSERT_GE(controls_uitest::FindMenuPlace(*m_frame->GetMainMenu(), id).title, 0) << "no menu holds " << id;
        EXPECT_TRUE(controls_uitest::ChooseMenuCommand(bar, *m_frame->GetMainMenu(), id)) << id;
        PumpEvents();
    }
    CCmdUI Update(UINT id) {
        CCmdUI ui(id);
        m_frame->Commands().Update(ui);
        return ui;
    }
    // A click of the right button on a bead through the X server, Ctrl held or not, `off` pixels right of and
    // below its centre: a second click on a bead lands off the first, so that the two make no double click.
    void RightClick(int bead, bool ctrl, int off = 0) {
        const CRect r = GetBeadWindowRect(m_view->m_pattern, m_view->GetPatternImageView()->GetDrawRect(), 0, bead);
        ASSERT_GT(r.Width(), 4 * off);
        const CPoint at((r.left + r.right) / 2 + off, (r.top + r.bottom) / 2 + off);
        platform::uitest::XClickAt(platform::uitest::ScreenPoint(m_view, at), 3, {.control = ctrl});
        PumpEvents();
    }

    fs::path m_dir;
    CString m_design;
    platform::HookSet m_hooks;
    platform::uitest::CBoxesOnScreen m_boxes;
    platform::CMemoryClipboard m_clipboard;
    // The desktop's opener as the program starts it, writing down what it was asked to open.
    platform::testing::RecordingOpener m_opener;
    CApp m_app;
    CMainFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
};

TEST_F(FrameCommands, ShapesAndContoursRenderOnlyOnAChange) {
    ASSERT_EQ(m_view->m_pattern.m_beadEffect, 12);
    EXPECT_EQ(Update(ID_SHAPE_FLAT_SQUARE).Check(), 1);
    EXPECT_EQ(Update(ID_SHAPE_SQUARE).Check(), 0);
    const IPatternImageView* before = m_view->GetPatternImageView();
    Choose(ID_SHAPE_SQUARE);
    EXPECT_EQ(m_view->m_pattern.m_beadEffect, 11);
    const IPatternImageView* once = m_view->GetPatternImageView();
    EXPECT_NE(once, before);
    Choose(ID_SHAPE_SQUARE);
    EXPECT_EQ(m_view->GetPatternImageView(), once);
    EXPECT_EQ(Update(ID_SHAPE_SQUARE).Check(), 1);

    Choose(ID_VIEW_BEAD_OUTLINE);
    EXPECT_TRUE(m_view->m_pattern.IsContourShown());
    EXPECT_EQ(Update(ID_VIEW_BEAD_OUTLINE).Check(), 1);
    Choose(ID_VIEW_BEAD_OUTLINE);
    EXPECT_FALSE(m_view->m_pattern.IsContourShown());
}

TEST_F(FrameCommands, CommandsWithoutTheirWindowsAreGreyed) {
    EXPECT_FALSE(*Update(ID_SYMBOLS_SETUP).Enabled()); // the palette symbols sheet
    EXPECT_FALSE(*Update(ID_REPLACE_COLOR).Enabled()); // the colour group window
    EXPECT_FALSE(*Update(ID_EXPORT_PICTURE).Enabled());
    EXPECT_TRUE(*Update(ID_VIEW_BEAD_OUTLINE).Enabled());
    EXPECT_TRUE(*Update(ID_PALETTE_EDITOR).Enabled());
    // The design tools' windows registered by the program itself are absent in this start-up.
    EXPECT_FALSE(*Update(ID_DESIGN_PROPERTIES).Enabled());
}

TEST_F(FrameCommands, CtrlRightClickMarksAndUnmarks) {
    GetAppData()->nRightClickMode = 0;
    RightClick(5, true);
    EXPECT_TRUE(m_view->m_pattern.IsColorInGroup(0, 5, 0));
    RightClick(5, true, 8);
    EXPECT_FALSE(m_view->m_pattern.IsColorInGroup(0, 5, 0));
    // A plain right click only picks the colour.
    RightClick(6, false);
    EXPECT_FALSE(m_view->m_pattern.HasColorGroups());
}

class ToolWindow : public CToolWindow {
public:
    void CloseToolWindow() override { ++closes; }
    int closes = 0;
};

TEST_F(FrameCommands, ClearLeavesNoDesignAndNoWindowOfIt) {
    ToolWindow window;
    m_view->m_pNearestColorsDlg = &window;
    EXPECT_FALSE(*Update(ID_FILE_CLEAR).Enabled()); // a busy window is open
    m_view->m_pNearestColorsDlg = nullptr;
    m_view->m_pSymPaintClassicDlg = &window;
    m_view->m_pLegendDlgClassic = nullptr;
    ASSERT_TRUE(*Update(ID_FILE_CLEAR).Enabled());
    Choose(ID_FILE_CLEAR);
    PumpEvents();
    EXPECT_FALSE(m_view->HasDesign());
    EXPECT_FALSE(m_view->m_pattern.HasParts());
    EXPECT_EQ(m_view->m_pSymPaintClassicDlg, nullptr);
    EXPECT_EQ(window.closes, 1);
    EXPECT_FALSE(*Update(ID_VIEW_BEAD_OUTLINE).Enabled());
}

TEST_F(FrameCommands, TheMissingPaletteEditorIsReportedAndNothingStarts) {
    Choose(ID_PALETTE_EDITOR);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text.rfind(platform::Utf8ToCp1251("Нет файла\n"), 0), 0u);
    EXPECT_NE(m_boxes.Boxes()[0].text.find("Tintarium"), CString::npos);
}

TEST_F(FrameCommands, TheLinkRaisesTheWindow) {
    const auto peer = platform::Link::Find(StitchoraWndClass);
    ASSERT_TRUE(peer.has_value());
    // Another window over the whole frame: the screen shows its colour where the design was.
    const COLORREF cover = RGB(255, 0, 255);
    auto* over = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("over"), m_frame->GetScreenPosition(), m_frame->GetSize());
    over->SetBackgroundColour(wxColour(255, 0, 255));
    over->Show();
    const CPoint middle =
        platform::uitest::ScreenPoint(m_view, CPoint(m_view->GetClientSize().x / 2, m_view->GetClientSize().y / 2));
    ASSERT_TRUE(platform::uitest::PumpUntil([&] { return platform::uitest::ScreenPixel(middle) == cover; }));
    // Sent from the window's own thread: the sender serves its own windows while it waits, as the real
    // programs do, so no second thread races the frame for the request.
    char payload[] = "x";
    COPYDATASTRUCT data{102, sizeof payload, payload};
    EXPECT_EQ(platform::Link::Send(*peer, data), 1);
    PumpEvents();
    EXPECT_TRUE(platform::uitest::PumpUntil([&] { return platform::uitest::ScreenPixel(middle) != cover; }))
        << "the frame comes up over the other window";
    over->Destroy();
    PumpEvents();
}

} // namespace
