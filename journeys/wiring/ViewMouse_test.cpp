// The design view under a person's mouse in the started Stitchora, through the X server: the colour cursor, the
// status bar's bead text after a click and its counts beside the pane's, the pane list's place after an edit; and a
// repaired design written back.
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/AppStatusBar.h"
#include "app/ui/DesignPreferences.h"
#include "controls/ui/OwnerDrawList.h"
#include "controls/ui/StyleButtonWindows.h"
#include "foundation/AppData.h"
#include "palette/SymbolSet.h"
#include "panels/ui/ColorListBox.h"
#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/PanePaletteList.h"
#include "platform/dc/DC.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignViewWindow.h"
#include "view/ui/ColorCursorWindows.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/TabView.h"

#include <wx/image.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace wiring_view_mouse_test {

using namespace journey;
using namespace wiring;
namespace ui = platform::uitest;

class ViewMouse : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ui::HasXInput())
            GTEST_SKIP() << "the display takes no XTest input";
    }
};

CPoint BeadOnScreen(CTabView* view, int bead) {
    return ui::ScreenPoint(view, BeadCentre(view, bead));
}

// The loom's colour of the pane's selected row.
COLORREF SelectedColour(CMainFrame* frame) {
    CPaletteColor entry{CRgbColor(), CString()};
    int index = -1;
    return frame->GetCtrlPane()->GetCurColor(entry, index) ? entry.m_color.GetColorRef() : COLORREF(-1);
}

bool ShowsColourCursor(CTabView* view, COLORREF colour) {
    const wxCursor* coloured = GetColorCursor(colour, 1);
    return coloured != nullptr && view->GetCursor().IsOk() && view->GetCursor().IsSameAs(*coloured);
}

TEST_F(ViewMouse, TheColourCursorGivesWayToTheArrowWhileAToolWindowIsOpen) {
    CJourneyHome home("wiring-view-cursor");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = run.View();
    // The preferences' "coloured cursor", as a user who chose it starts with.
    GetAppData()->bColorCursor = true;
    const COLORREF colour = SelectedColour(run.Frame());
    ASSERT_NE(colour, COLORREF(-1)) << "the pane has a colour chosen";
    ui::XMoveTo(BeadOnScreen(view, 5));
    ui::XMoveTo(BeadOnScreen(view, 6));
    EXPECT_TRUE(ui::PumpUntil([&] { return ShowsColourCursor(view, colour); }, 3000))
        << "over the design the arrow shows the chosen colour";

    // "Показать только заданные цвета" takes the mouse: right clicks pick colours, nothing is painted.
    run.Command(ID_SHOWN_COLORS);
    ASSERT_TRUE(view->IsToolDialogOpen());
    bool moved = false;
    for (int bead = 0; bead < view->m_pattern.GetPart(0).GetBeadCount() && !moved; ++bead) {
        const CPoint at = BeadOnScreen(view, bead);
        if (wxFindWindowAtPoint(wxPoint(at.x, at.y)) != view)
            continue; // under the dialog
        ui::XMoveTo(CPoint(at.x + 1, at.y));
        ui::XMoveTo(at);
        moved = true;
    }
    ASSERT_TRUE(moved) << "some bead is not under the dialog";
    EXPECT_FALSE(ShowsColourCursor(view, colour)) << "the plain arrow while the dialog is open";
}

TEST_F(ViewMouse, TheStatusBarShowsTheClickedBeadsNewColourAndCountAtOnce) {
    CJourneyHome home("wiring-view-status");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = run.View();
    CAppStatusBar* bar = run.Frame()->GetAppStatusBar();
    ASSERT_TRUE(bar->IsShown());
    // Bead 4 is of the first column's colour; the pane's second colour is the one painted.
    run.Frame()->GetCtrlPane()->GetColorList()->SelectRow(1);
    ui::PumpEvents();
    const int before = view->m_pattern.GetPart(0).GetBead(4).m_subCells[0].m_colorIndex;
    ui::XMoveTo(BeadOnScreen(view, 0));
    ui::XMoveTo(BeadOnScreen(view, 4));
    ASSERT_TRUE(ui::PumpUntil([&] { return bar->Strip().IsBeadInfoShown(); })) << "the bead under the mouse";
    const wxImage hovering = ui::WindowPixels(bar);

    ui::XClickAt(BeadOnScreen(view, 4));
    ASSERT_TRUE(ui::PumpUntil([&] { return view->m_pattern.GetPart(0).GetBead(4).m_subCells[0].m_colorIndex != before; }))
        << "the click painted the bead";
    Settle();
    const wxImage clicked = ui::WindowPixels(bar);
    // What the bar shows when it is drawn afresh now, the mouse still on the bead.
    bar->Repaint();
    Settle();
    const wxImage fresh = ui::WindowPixels(bar);
    EXPECT_FALSE(SamePixels(hovering, fresh)) << "the bead's colour and count changed";
    EXPECT_TRUE(SamePixels(clicked, fresh)) << "the bar shows them without the mouse moving";
}

// A loom of four columns over a palette of many colours, so the pane's list scrolls (the tiles show some
// eighty at once).
CPattern LoomOfManyColours(int colours) {
    CPattern d = Loom();
    CColorSet& palette = d.GetPart(0).m_palette;
    for (int i = palette.GetColorCount(); i < colours; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(RGB((40 + i * 4) % 256, (200 + i * 3) % 256, (i * 37) % 256)),
                                       "M" + std::to_string(i)));
    return d;
}

// What of the pane's colours is in view: the list's top row, or the tiles' first column.
int FirstInView(IPaneColorList* list) {
    wxWindow* window = list->GetFindList()->GetListWindow();
    if (auto* tiles = dynamic_cast<CColorListBox*>(window))
        return tiles->GetFirstColumn();
    auto* rows = dynamic_cast<COwnerDrawList*>(window);
    return rows != nullptr ? rows->GetTopIndex() : -1;
}

// Scrolled on with the wheel, a colour well inside the view picked with the mouse and two beads painted with it:
// after each click the same colours are in view and the picked one is still selected.
void PaintingKeepsThePanesPlace(CStitchoraRun& run, IPaneColorList* list) {
    CTabView* view = run.View();
    IListCtrlCalls* place = list->GetPositionCalls();
    ASSERT_NE(place, nullptr) << "the pane's colours keep their place";
    ASSERT_GE(place->GetItemCount(), 40) << "every colour of the palette is listed";
    wxWindow* window = list->GetFindList()->GetListWindow();
    for (int i = 0; i < 4; ++i)
        ui::XClickAt(ui::ScreenPoint(window), 5);
    ASSERT_TRUE(ui::PumpUntil([&] { return FirstInView(list) > 0; })) << "the wheel scrolled the colours";
    const int first = FirstInView(list);
    const int top = place->GetTopIndex();
    ASSERT_GT(place->GetCountPerPage(), 6);
    const int picked = top + 2; // in the first column of tiles in view
    const CRect rect = list->GetFindList()->GetRowScreenRect(picked);
    ui::XClickAt(CPoint(rect.left + rect.Width() / 2, (rect.top + rect.bottom) / 2));
    ASSERT_TRUE(ui::PumpUntil([&] { return list->GetSelectedRow() == picked; })) << "the click picked the colour";
    CPaletteColor entry{CRgbColor(), CString()};
    int index = -1;
    ASSERT_TRUE(list->GetSelectedEntry(entry, index));

    for (const int bead : {1, 6}) {
        ui::XClickAt(BeadOnScreen(view, bead));
        ASSERT_TRUE(ui::PumpUntil([&] { return view->m_pattern.GetPart(0).GetBead(bead).m_subCells[0].m_colorIndex == index; }))
            << "bead " << bead << " painted with the picked colour";
        Settle();
        EXPECT_EQ(FirstInView(list), first) << "the colours did not scroll after painting bead " << bead;
        EXPECT_EQ(list->GetSelectedRow(), picked) << "the picked colour stays where it was";
    }
}

TEST_F(ViewMouse, ThePaneListKeepsItsPlaceWhenAClickPaintsWithItsColour) {
    CJourneyHome home("wiring-view-pane-place");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, LoomOfManyColours(48), "Many.wvd")}));
    IPaneColorList* list = run.Frame()->GetCtrlPane()->GetColorList();
    ASSERT_NE(dynamic_cast<COwnerDrawList*>(list->GetFindList()->GetListWindow()), nullptr) << "the pane starts with a list";
    PaintingKeepsThePanesPlace(run, list);
}

TEST_F(ViewMouse, ThePanesTilesKeepTheirPlaceWhenAClickPaintsWithTheirColour) {
    CJourneyHome home("wiring-view-pane-tiles");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, LoomOfManyColours(240), "Many.wvd")}));
    IPaneColorList* list = run.Frame()->GetCtrlPane()->GetColorList();
    auto* pane = dynamic_cast<CPanePaletteList*>(list);
    ASSERT_NE(pane, nullptr);
    // The list's corner button steps through its views: the short list, then the tiles.
    CStyleButton* corner = pane->GetPaletteCtrl().GetColorListCtrl()->GetCornerButton();
    ASSERT_NE(corner, nullptr);
    ASSERT_TRUE(corner->IsShownOnScreen());
    for (int i = 0; i < 2 && dynamic_cast<CColorListBox*>(list->GetFindList()->GetListWindow()) == nullptr; ++i) {
        ui::XClickAt(ui::ScreenPoint(corner));
        Settle();
    }
    auto* tiles = dynamic_cast<CColorListBox*>(list->GetFindList()->GetListWindow());
    ASSERT_NE(tiles, nullptr) << "the corner button brought the tiles";
    ASSERT_TRUE(tiles->IsShownOnScreen());
    CScreenshots shots("wiring-view-pane-tiles");
    shots.Take("tiles");
    PaintingKeepsThePanesPlace(run, list);
    shots.Take("painted");
}

TEST_F(ViewMouse, ADesignRepairedOnOpeningIsSavedBack) {
    CJourneyHome home("wiring-view-repair");
    CStrictBoxes boxes;
    CPattern loom = Loom();
    loom.GetPart(0).GetBead(0).m_x = 1.5; // outside the canvas
    const int beads = loom.GetPart(0).GetBeadCount();
    const CString file = WriteDesign(home, loom, "Repaired.wvd");
    boxes.Expect("Удалено 1 бусин за пределами канвы");
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({file}));
    EXPECT_TRUE(boxes.Done());
    CTabView* view = run.View();
    EXPECT_TRUE(ui::PumpUntil([&] { return !view->m_pattern.IsModified(); })) << "the repaired design was saved";
    EXPECT_EQ(view->m_pattern.GetPart(0).GetBeadCount(), beads - 1);

    CPattern saved;
    CSymbolSet symbols;
    CDesignLoadResult result;
    ASSERT_TRUE(LoadDesignFromFile(file, saved, symbols, result));
    EXPECT_EQ(result.m_removedBeads, 0u) << "the file on disk is the repaired design";
    EXPECT_EQ(saved.GetPart(0).GetBeadCount(), beads - 1);
}

// A loom rendered much larger than the window, so the fitted view shows it shrunk.
CPattern LargeRenderLoom() {
    CPattern d = Loom();
    d.ShowContour(true);
    d.m_renderPixelBudget = 3000 * 2250;
    return d;
}

TEST_F(ViewMouse, TheDisplayPagesFastOutputPaintsTheShrunkDesignBySampling) {
    CJourneyHome home("wiring-view-careful");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, LargeRenderLoom(), "Large.wvd")}));
    CTabView* view = run.View();
    ASSERT_NE(view->GetPatternImageView(), nullptr);
    ASSERT_LT(view->GetPatternImageView()->GetZoomPercent(), 50) << "the design is shown shrunk";
    ASSERT_EQ(view->m_pattern.m_carefulDrawing, 1);
    CScreenshots shots("wiring-view-careful");
    shots.Take("careful");
    const wxImage careful = ui::WindowPixels(view);

    // "Быстрый вывод на экран" on the display page, and OK, with the mouse.
    run.Command(ID_DESIGN_SETTINGS);
    auto* sheet = dynamic_cast<CCustParamDesignSheet*>(view->m_pDesignParamSheet);
    ASSERT_NE(sheet, nullptr);
    CVirtualScreenSizePage& page = *platform::uitest::PageOf<CVirtualScreenSizePage>(*sheet);
    ASSERT_EQ(sheet->GetActivePage(), &page);
    Settle();
    wxWindow* fast = page.GetDlgItem(CVirtualScreenSizePage::IDC_FAST);
    ASSERT_NE(fast, nullptr);
    ui::XClickAt(ui::ScreenPoint(fast, CPoint(6, fast->GetClientSize().y / 2)));
    ASSERT_TRUE(ui::PumpUntil([&] { return page.IsDlgButtonChecked(CVirtualScreenSizePage::IDC_FAST) == BST_CHECKED; }))
        << "the click chose fast output";
    ui::XClickAt(ui::ScreenPoint(sheet->GetDlgItem(IDOK)));
    ASSERT_TRUE(ui::PumpUntil([&] { return view->m_pDesignParamSheet == nullptr; })) << "OK closed the sheet";
    EXPECT_EQ(view->m_pattern.m_carefulDrawing, 0);
    shots.Take("fast");
    const wxImage sampled = ui::WindowPixels(view);
    EXPECT_FALSE(SamePixels(careful, sampled)) << "the contours' thin lines are sampled, not averaged, now";
}

// A loom whose colours are laid 5, 4, 2 and 1 times, a fifth colour never: each count tells its colour apart.
CPattern UnevenLoom() {
    CPattern d = Loom();
    d.GetPart(0).m_palette.AddColor(CPaletteColor(CRgbColor(RGB(90, 90, 90)), "C4"));
    const int colours[] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3};
    for (size_t b = 0; b < std::size(colours); ++b)
        d.GetPart(0).m_beads[b].m_subCells[0].m_colorIndex = colours[b];
    return d;
}

// A design named on the command line: the pane lists the counts its open took, and the status bar, describing a
// bead under the mouse, gives that bead's colour the same count.
TEST_F(ViewMouse, ADesignOpenedAtStartCountsAlikeInThePaneAndTheStatusBar) {
    CJourneyHome home("wiring-view-counts");
    CStrictBoxes boxes;
    // The status bar's design and palette items as the start paints them: the beads counted, the colours used.
    std::vector<std::string> items;
    auto started = std::make_optional(platform::InstallDrawnMarkReporter([&](const platform::DrawnMark& mark) {
        if (mark.kind == platform::DrawnMark::Kind::Text &&
            (mark.utf8.find(" бусинок") != std::string::npos || mark.utf8.find("использованно ") != std::string::npos))
            items.push_back(mark.utf8);
    }));
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, UnevenLoom(), "Uneven.wvd")}));
    CTabView* view = run.View();
    CAppStatusBar* bar = run.Frame()->GetAppStatusBar();
    ASSERT_TRUE(bar->IsShown());
    ASSERT_TRUE(ui::PumpUntil([&] {
        bar->Update();
        return items.size() >= 2;
    })) << "the status bar's design and palette items";
    started.reset();
    for (const std::string& item : items) {
        if (item.find(" бусинок") != std::string::npos)
            EXPECT_NE(item.find(", 12 бусинок"), std::string::npos) << item;
        else
            EXPECT_NE(item.find("использованно 4"), std::string::npos) << item;
    }
    // The rows the pane's list hands on, each with the count it shows.
    std::vector<CPaletteColor> rows;
    run.Frame()->GetCtrlPane()->GetColorList()->GetDisplayedEntries(rows);
    std::map<std::string, std::string> listed;
    for (const CPaletteColor& row : rows)
        listed[row.m_mfgCode] = std::to_string(row.m_count);
    for (const auto& [code, count] : {std::pair{"C0", "5"}, {"C1", "4"}, {"C2", "2"}, {"C3", "1"}}) {
        const auto found = listed.find(code);
        ASSERT_NE(found, listed.end()) << code << " is not in the pane's list: " << ::testing::PrintToString(listed);
        EXPECT_EQ(found->second, count) << code << " in the pane";
    }

    // The first bead of each colour.
    for (const auto& [code, bead] : {std::pair{"C0", 0}, {"C1", 5}, {"C2", 9}, {"C3", 11}}) {
        SCOPED_TRACE(code);
        std::vector<std::string> counts;
        const auto drawn = platform::InstallDrawnMarkReporter([&](const platform::DrawnMark& mark) {
            const std::string head = "всего цветов ";
            const size_t at = mark.utf8.find(head);
            if (mark.kind == platform::DrawnMark::Kind::Text && at != std::string::npos)
                counts.push_back(mark.utf8.substr(at + head.size()));
        });
        const CPoint at = BeadOnScreen(view, bead);
        ui::XMoveTo(CPoint(at.x + 1, at.y));
        ui::XMoveTo(at);
        // The counts differ colour by colour: the pane's is the bar's only once the bar describes this bead.
        EXPECT_TRUE(ui::PumpUntil([&] {
            bar->Update();
            return !counts.empty() && counts.back() == listed.at(code);
        })) << "the status bar's count: " << (counts.empty() ? std::string("none drawn") : counts.back());
    }
}

} // namespace wiring_view_mouse_test
