// The control pane's palette list through the program's real start-up with the panels' services: the design's
// used colours in the painted list, a right click on a selected colour marking its beads, and in bead view mode
// 1 the greyed list still marking the beads of the colour right-clicked through the main frame.

#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "controls/ControlsHost.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/PaletteCtrl.h"
#include "panels/ui/PanePaletteList.h"
#include "panels/ui/PanelsServices.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/FindBeadDlg.h"

#include <gtest/gtest.h>

using platform::uitest::PumpEvents;
using platform::uitest::SendMouse;
using platform::uitest::WindowPixel;

namespace {

// The rows' background of the pane's list while the pane is not in the replacing mode: its lighter shade.
constexpr COLORREF kPaneRowBack = RGB(0xF2, 0xF2, 0xF2);

class PanePaletteList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folders.Written());
        m_hooks.Add(InstallPanelsServices());
        CApp::Options options;
        options.resourceLibrary = std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so";
        options.arguments = {m_folders.DesignPath()};
        options.screen = CSize(1280, 1024);
        ASSERT_TRUE(m_shell.InitInstance(options));
        PumpEvents();
        m_frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(m_frame, nullptr);
        m_view = m_frame->GetTabView();
        ASSERT_TRUE(m_view->HasDesign());
        m_list = dynamic_cast<CPanePaletteList*>(m_frame->GetCtrlPane()->GetColorList());
        ASSERT_NE(m_list, nullptr);
    }
    void TearDown() override { m_hooks.Clear(); }
    // A right button press on a row of the pane's list, as the X server delivers it.
    void RightClickRow(int row) {
        CColorListCtrl* list = m_list->GetPaletteCtrl().GetColorListCtrl();
        list->Update();
        CRect rect;
        ASSERT_TRUE(list->GetItemRect(row, &rect));
        SendMouse(list, wxEVT_RIGHT_DOWN, CPoint(10, rect.top + 2));
        SendMouse(list, wxEVT_RIGHT_UP, CPoint(10, rect.top + 2));
        PumpEvents();
    }
    // Beads of the loom's column `colour` (one colour per column, 4 x 3).
    bool ColumnMarked(int colour) const {
        for (int row = 0; row < 3; ++row)
            if (!m_view->m_pattern.HasColorGroup(0, row * 4 + colour))
                return false;
        return true;
    }

    program_test::CProgramFolders m_folders{"pane-list"};
    platform::uitest::CBoxesOnScreen m_boxes;
    platform::HookSet m_hooks;
    CApp m_shell;
    CMainFrame* m_frame = nullptr;
    CTabView* m_view = nullptr;
    CPanePaletteList* m_list = nullptr;
};

} // namespace

TEST_F(PanePaletteList, ListsTheUsedColoursAndMarksTheRightClickedOnes) {
    CPaletteCtrl& palette = m_list->GetPaletteCtrl();
    ASSERT_EQ(palette.GetCount(), 4);
    EXPECT_TRUE(palette.GetColorListCtrl()->IsShownOnScreen());
    std::vector<CString> codes;
    for (int row = 0; row < 4; ++row)
        codes.push_back(palette.GetRow(row)->m_mfgCode);
    EXPECT_EQ(codes, (std::vector<CString>{"C0", "C1", "C2", "C3"}));
    // The default first column is the symbol's: the swatch, then the symbol on the list's background.
    m_view->m_pattern.GetPart(0).m_palette.m_colors[2].m_symbolCode = 'K';
    m_frame->GetCtrlPane()->FillColorList(false, false);
    CColorListCtrl* list = palette.GetColorListCtrl();
    ASSERT_EQ(list->GetViewParams().m_columns.front().m_id, COLUMN_SYMBOL_ID);
    CRect row;
    ASSERT_TRUE(list->GetItemRect(2, &row));
    int swatch = 0;
    for (int x = row.left + 1; x < row.left + 17; ++x)
        for (int y = row.top; y < row.bottom - 1; ++y)
            swatch += WindowPixel(list, x, y) != kPaneRowBack;
    EXPECT_GT(swatch, 20) << "the row's swatch";
    int ink = 0, back = 0;
    for (int x = row.left + 19; x < row.left + list->GetColumnWidth(0); ++x)
        for (int y = row.top; y < row.bottom - 1; ++y)
            (WindowPixel(list, x, y) == kPaneRowBack ? back : ink) += 1;
    EXPECT_GT(ink, 3);
    EXPECT_GT(back, ink);
    CPaletteColor entry{CRgbColor(), CString()};
    int index = -1;

    // Enabled: the click selects the row and the pane marks that colour's beads.
    ASSERT_TRUE(m_frame->GetCtrlPane()->GetControl(IDC_PANE_PALETTE_LIST)->IsEnabled());
    RightClickRow(1);
    ASSERT_TRUE(m_frame->GetCtrlPane()->GetCurColor(entry, index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(ColumnMarked(1));
    EXPECT_FALSE(ColumnMarked(2));
    RightClickRow(1); // again: unmarked
    EXPECT_FALSE(ColumnMarked(1));

    // Bead view mode 1 greys the list; the frame still marks the colour hit.
    GetControlsHost()->SetBeadViewMode(1);
    PumpEvents();
    ASSERT_FALSE(palette.IsEnabled());
    RightClickRow(2);
    EXPECT_TRUE(ColumnMarked(2));
    EXPECT_FALSE(ColumnMarked(1));
    ASSERT_TRUE(m_frame->GetCtrlPane()->GetCurColor(entry, index));
    EXPECT_EQ(index, 2);
    GetControlsHost()->SetBeadViewMode(0);
    PumpEvents();
    EXPECT_TRUE(palette.IsEnabled());
}

TEST_F(PanePaletteList, AColourTheListLacksIsAppendedSelectedAndAShownOneOnlySelected) {
    CPaletteCtrl& palette = m_list->GetPaletteCtrl();
    // A fifth colour no bead uses: the list of used colours leaves it out.
    CColorSet& colours = m_view->m_pattern.GetPart(0).m_palette;
    colours.AddColor(CPaletteColor(CRgbColor(RGB(9, 9, 9)), "C4"));
    m_frame->GetCtrlPane()->OnSelChangeViewMode(1);
    ASSERT_EQ(palette.GetCount(), 4);
    CPaletteColor entry{CRgbColor(), CString()};
    int index = -1;

    m_frame->AddPartColorToList(0, *colours.GetColor(2), 2);
    EXPECT_EQ(palette.GetCount(), 4);
    ASSERT_TRUE(m_frame->GetCtrlPane()->GetCurColor(entry, index));
    EXPECT_EQ(index, 2);

    CPaletteColor added = *colours.GetColor(4);
    m_frame->AddPartColorToList(0, added, 4);
    ASSERT_EQ(palette.GetCount(), 5);
    EXPECT_EQ(palette.GetRow(4)->m_mfgCode, "C4");
    EXPECT_EQ(palette.GetRow(4)->m_count, 0u);
    ASSERT_TRUE(m_frame->GetCtrlPane()->GetCurColor(entry, index));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(entry.m_mfgCode, "C4");
    // Asked again, it is found and not appended twice.
    m_frame->AddPartColorToList(0, added, 4);
    EXPECT_EQ(palette.GetCount(), 5);
}

// The pane's search button opens the finder over the view of the palette shown, report or tiles, and what it finds
// is the pane's selection.
TEST_F(PanePaletteList, ThePanesSearchButtonFindsInTheViewShown) {
    CPaletteCtrl& palette = m_list->GetPaletteCtrl();
    wxWindow* search = m_frame->GetCtrlPane()->GetControl(IDC_PANE_SEARCH);
    ASSERT_NE(search, nullptr);
    const auto finderOver = [](wxWindow* list) -> CFindBeadDlg* {
        for (wxWindow* child : list->GetChildren())
            if (auto* finder = dynamic_cast<CFindBeadDlg*>(child))
                return finder;
        return nullptr;
    };
    CPaletteColor entry{CRgbColor(), CString()};
    int index = -1;
    for (const int mode : {0, 2}) {
        SCOPED_TRACE(mode == 0 ? "report" : "tiles");
        palette.SetViewMode(mode);
        PumpEvents();
        platform::uitest::ClickButton(search);
        CFindBeadDlg* finder = finderOver(palette.GetShownWindow());
        ASSERT_NE(finder, nullptr);
        const CString code = mode == 0 ? "C2" : "C3";
        finder->SetDlgItemText(CFindBeadDlg::IDC_SEARCH_TEXT, code);
        finder->Search(ID_FIND_FIRST);
        ASSERT_TRUE(m_frame->GetCtrlPane()->GetCurColor(entry, index));
        EXPECT_EQ(entry.m_mfgCode, code);
        finder->Destroy();
        PumpEvents();
    }
}
