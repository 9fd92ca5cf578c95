// A first design: Stitchora with no settings makes a 30 x 40 peyote design in the wizard from palettes the
// journey wrote, paints it with the pencil, a line and a region fill, undoes and redoes, saves it under a new
// name and quits; started again it shows the same design at the stored place and zoom, first in the recent list.
#include "journeys/JourneySupport.h"
#include "journeys/WizardSteps.h"

#include "app/ui/MainFrame.h"
#include "controls/ui/BmToolbar.h"
#include "design/PatternKind.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/CtrlPaneRules.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/ScriptedCommonDialogs.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

#include <string>

#include <wx/combobox.h>

namespace {

using namespace journey;
using platform::uitest::PumpEvents;

// The colour of a bead's first sub-cell in part 0.
int BeadColor(CTabView* view, int bead) {
    return view->m_pattern.GetPart(0).GetBead(bead).GetColorIndex();
}

// Types a zoom over what the toolbar's zoom field shows and presses Enter, through the X server.
void TypeZoom(CMainFrame* frame, int percent) {
    wxComboBox* zoom = platform::uitest::ByCommand<wxComboBox>(frame->GetToolbar(), CBmToolbar::kZoomBoxId);
    ASSERT_NE(zoom, nullptr);
    platform::uitest::XFocus(zoom);
    platform::uitest::XPressKey(WXK_END);
    for (int i = 0; i < 8; ++i)
        platform::uitest::XPressKey(WXK_BACK);
    platform::uitest::XType(std::to_string(percent));
    platform::uitest::XPressKey(WXK_RETURN);
    platform::uitest::PumpUntil([&] { return frame->GetZoomPercent() == percent; });
}

TEST(Journeys, AFirstDesign) {
    CJourneyHome home("first-design");
    CStrictBoxes boxes;
    CScreenshots shots("first-design");
    const fs::path textPalette = home.Files() / "Journey.txt";
    ASSERT_TRUE(WriteJourneyPalettes(textPalette));
    const fs::path saved = home.Files() / "Meadow.wvd";

    const wxRect place(60, 40, 1100, 820);
    int zoom = 0;
    CPoint scroll;
    std::vector<int> painted;
    {
        CStitchoraRun stitchora;
        ASSERT_TRUE(stitchora.Start());
        CMainFrame* frame = stitchora.Frame();
        EXPECT_FALSE(stitchora.View()->HasDesign());
        frame->SetSize(place);
        shots.Take("empty");

        // The wizard: the palette written as ".bpl" is listed; the text palette is opened and taken.
        stitchora.Command(ID_FILE_NEW);
        CWizardSheet* sheet = OpenedWizard(stitchora.View());
        ASSERT_NE(sheet, nullptr);
        ChooseProjectType(sheet, IDC_WIZ_TYPE_CLASSIC);
        EXPECT_EQ(ListedPalettes(sheet), std::vector<std::string>{"Kelvra"});
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(textPalette.string());
            PressOnPage(sheet, IDC_OPEN_PALETTE);
            EXPECT_TRUE(dialogs.Done());
        }
        EXPECT_EQ(ShownPaletteColors(sheet), 5);
        shots.Take("wizard-palette");
        PressNext(sheet);
        ASSERT_EQ(sheet->GetActiveIndex(), WIZ_PAGE_CLASSIC);
        FillClassicPage(sheet, "Meadow", 1, 30, 40, 4);
        shots.Take("wizard-applied");
        PressNext(sheet);
        EXPECT_EQ(OpenedWizard(stitchora.View()), nullptr);
        CTabView* view = stitchora.View();
        ASSERT_TRUE(view->HasDesign());
        EXPECT_TRUE(IsPeyoteKind(view->m_pattern.m_kind));
        EXPECT_EQ(view->m_pattern.GetColumnCount(), 30);
        const int beads = view->m_pattern.GetPart(0).GetBeadCount();
        // Peyote's columns are offset by half a bead: a bead in every other row of each column.
        EXPECT_EQ(beads, 30 * 40 / 2);
        EXPECT_EQ(view->m_pattern.GetPart(0).m_palette.GetColorCount(), 5);
        shots.Take("new-design");

        // The symmetric drawing window a new design opens with is closed: one bead at a time from here.
        stitchora.Command(ID_SYMMETRIC_DRAWING);
        EXPECT_EQ(view->m_pSymPaintClassicDlg, nullptr);

        // Pencil, line and region fill on the design.
        const int first = 0, lineFrom = beads / 2, lineTo = beads / 2 + 5, last = beads - 1;
        ChooseTool(frame, IDC_PANE_TOOL_PENCIL);
        ChooseColor(frame, "R1");
        ClickBead(view, first);
        EXPECT_EQ(BeadColor(view, first), 0);
        ChooseTool(frame, IDC_PANE_TOOL_LINE);
        ChooseColor(frame, "G2");
        DragBeads(view, lineFrom, lineTo);
        EXPECT_EQ(BeadColor(view, lineFrom), 1);
        EXPECT_EQ(BeadColor(view, lineTo), 1);
        ChooseTool(frame, IDC_PANE_TOOL_REGION);
        ChooseColor(frame, "B3");
        ClickBead(view, last);
        EXPECT_EQ(BeadColor(view, last), 2);
        EXPECT_EQ(BeadColor(view, first), 0);
        EXPECT_EQ(BeadColor(view, lineFrom), 1);
        shots.Take("painted");

        // Undo takes the fill back (a fill is two steps of the history: the paint and its pass over the
        // sub-cells), redo brings it again.
        stitchora.Command(ID_EDIT_UNDO);
        stitchora.Command(ID_EDIT_UNDO);
        EXPECT_EQ(BeadColor(view, last), 4);
        EXPECT_EQ(BeadColor(view, lineTo), 1);
        stitchora.Command(ID_EDIT_REDO);
        stitchora.Command(ID_EDIT_REDO);
        EXPECT_EQ(BeadColor(view, last), 2);
        EXPECT_FALSE(stitchora.IsEnabled(ID_EDIT_REDO));
        for (int bead = 0; bead < beads; ++bead)
            painted.push_back(BeadColor(view, bead));

        // Zoomed in and scrolled, then saved under a new name.
        TypeZoom(frame, 250);
        zoom = frame->GetZoomPercent();
        EXPECT_EQ(zoom, 250);
        view->ScrollTo(CPoint(40, 60));
        PumpEvents();
        scroll = view->GetScrollPosition();
        {
            platform::uitest::CScriptedCommonDialogs dialogs;
            dialogs.ChooseFile(saved.string());
            stitchora.Command(ID_FILE_SAVE_AS);
            EXPECT_TRUE(dialogs.Done());
        }
        EXPECT_TRUE(fs::exists(saved));
        EXPECT_FALSE(view->m_pattern.IsModified());
        shots.Take("saved");
        EXPECT_TRUE(stitchora.Quit());
    }

    // Started again without a name: the stored design at its place and zoom, leading the recent list.
    CStitchoraRun again;
    ASSERT_TRUE(again.Start());
    CMainFrame* frame = again.Frame();
    CTabView* view = again.View();
    ASSERT_TRUE(view->HasDesign());
    EXPECT_EQ(view->m_pattern.m_filePath, CJourneyHome::Cp(saved));
    EXPECT_EQ(frame->GetRect(), place);
    EXPECT_EQ(frame->GetZoomPercent(), zoom);
    EXPECT_EQ(view->GetScrollPosition(), scroll);
    std::vector<int> reopened;
    for (int bead = 0; bead < view->m_pattern.GetPart(0).GetBeadCount(); ++bead)
        reopened.push_back(BeadColor(view, bead));
    EXPECT_EQ(reopened, painted);
    CString first;
    ASSERT_TRUE(frame->GetRecentDesignList().GetByCommandId(20000, first));
    EXPECT_EQ(first, CJourneyHome::Cp(saved));
    shots.Take("restarted");
    EXPECT_TRUE(again.Quit());
}

} // namespace
