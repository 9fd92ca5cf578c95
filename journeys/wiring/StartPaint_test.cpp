// The started Stitchora draws its design view once while its main window comes up: without a design, and with a
// design named on the command line (its stored zoom taken before that one picture). Later paint events only put
// the kept picture back. The frame gets one paint over its whole client area, and its windows one paint each; the
// rulers number the view's one picture from their first paint.
#include "journeys/wiring/WiringSupport.h"

#include "palette/ColorListData.h"
#include "panels/ui/ColorListCtrl.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/RulerBar.h"
#include "view/ui/TabView.h"

#include <wx/eventfilter.h>

#include <algorithm>
#include <map>
#include <string>
#include <typeinfo>

namespace wiring_start_paint_test {

using namespace journey;
using namespace wiring;

// Counts the paints of any design view that drew it (its kept picture was out of date), as they come.
class ViewDraws : public wxEventFilter {
public:
    ViewDraws() { wxEvtHandler::AddFilter(this); }
    ~ViewDraws() override { wxEvtHandler::RemoveFilter(this); }
    ViewDraws(const ViewDraws&) = delete;
    ViewDraws& operator=(const ViewDraws&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_PAINT)
            return Event_Skip;
        auto* view = dynamic_cast<CTabView*>(event.GetEventObject());
        if (view == nullptr)
            return Event_Skip;
        ++paints;
        if (!platform::WindowBacking::Of(view).InvalidRegion().IsEmpty())
            ++draws;
        return Event_Skip;
    }

    int paints = 0;
    int draws = 0;
};

// Counts the paint events of every window, those that drew it (its kept picture was out of date), and those of a
// main frame that cover its whole client area.
class WindowPaints : public wxEventFilter {
public:
    WindowPaints() { wxEvtHandler::AddFilter(this); }
    ~WindowPaints() override { wxEvtHandler::RemoveFilter(this); }
    WindowPaints(const WindowPaints&) = delete;
    WindowPaints& operator=(const WindowPaints&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_PAINT)
            return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        if (window == nullptr)
            return Event_Skip;
        ++paints[window];
        const platform::WindowBacking* backing = platform::WindowBacking::Find(window);
        if (backing != nullptr && !backing->InvalidRegion().IsEmpty())
            ++draws[window];
        const wxRect box = window->GetUpdateRegion().GetBox();
        if (dynamic_cast<CMainFrame*>(window) != nullptr && box.Contains(wxRect(window->GetClientSize())))
            ++wholeFramePaints;
        return Event_Skip;
    }

    // The class names of the windows counted more than once.
    static std::string Repeated(const std::map<wxWindow*, int>& counts) {
        std::string names;
        for (const auto& [window, count] : counts)
            if (count > 1)
                names += std::string(typeid(*window).name()) + " " + std::to_string(count) + "; ";
        return names;
    }

    std::map<wxWindow*, int> paints;
    std::map<wxWindow*, int> draws;
    int wholeFramePaints = 0;
};

TEST(StartPaint, TheViewIsDrawnOnceWhileTheWindowComesUp) {
    CJourneyHome home("start-paint");
    CPattern zoomed = Loom();
    zoomed.m_viewState.m_fit = 0;
    zoomed.m_viewState.m_zoom = 250;
    const CString design = WriteDesign(home, zoomed, "zoomed.wvd");
    for (const bool withDesign : {false, true}) {
        ViewDraws counted;
        WindowPaints windows;
        CStrictBoxes boxes;
        CStitchoraRun run;
        ASSERT_TRUE(withDesign ? run.Start({design}) : run.Start()) << withDesign;
        Settle();
        Settle();
        EXPECT_EQ(counted.draws, 1) << "with a design " << withDesign << ", paint events " << counted.paints;
        EXPECT_GE(counted.paints, 1);
        EXPECT_EQ(windows.wholeFramePaints, 1) << withDesign;
        EXPECT_EQ(WindowPaints::Repeated(windows.draws), "") << withDesign;
        // A design larger than the view brings scroll bars, whose toolkit animation repaints the view's area
        // from its kept picture; without one every window gets one paint.
        if (!withDesign) {
            EXPECT_EQ(WindowPaints::Repeated(windows.paints), "");
        }
        if (withDesign) {
            EXPECT_TRUE(run.View()->HasDesign());
            EXPECT_EQ(run.View()->GetPatternImageView()->GetZoomPercent(), 250);
        }
        // The window still draws when something changes; the rulers only when the picture they number moved.
        CRulerBar* ruler = run.View()->GetRuler(0);
        ASSERT_NE(ruler, nullptr);
        const int rulerDraws = windows.draws[ruler];
        EXPECT_EQ(rulerDraws, 1) << withDesign;
        run.View()->Invalidate(false);
        Settle();
        EXPECT_EQ(counted.draws, 2) << withDesign;
        EXPECT_EQ(windows.draws[ruler], rulerDraws) << withDesign;
        if (withDesign) {
            run.View()->GetPatternImageView()->SetZoomPercent(100, true, false);
            Settle();
            EXPECT_EQ(counted.draws, 3);
            EXPECT_EQ(windows.draws[ruler], rulerDraws + 1);
        }
    }
}

// What the control pane's colour and shape lists show: every row's texts, the swatch pixels of the rows on the
// screen, the selection, the top row and the selected shape.
struct PaneListsState {
    std::vector<std::vector<CString>> texts;
    std::vector<std::vector<uint32_t>> swatches;
    int selected = -1;
    int top = -1;
    int shape = -1;
};

PaneListsState PaneLists(CMainFrame* frame) {
    PaneListsState state;
    CCtrlPane* pane = frame->GetCtrlPane();
    IPaneColorList* colors = pane->GetColorList();
    auto* list = FindChild<CColorListCtrl>(colors->GetWindow());
    if (list == nullptr)
        return state;
    list->Update();
    const wxImage shown = platform::uitest::WindowPixels(list);
    for (int item = 0; item < list->GetItemCount(); ++item) {
        std::vector<CString> texts;
        for (int column = 0; column < std::max(1, list->GetColumnCount()); ++column)
            texts.push_back(list->GetItemText(item, column));
        state.texts.push_back(texts);
        // The swatch the row paints at the start of its first column, for the rows on the screen.
        std::vector<uint32_t> pixels;
        CRect row;
        if (list->GetItemRect(item, &row) && row.top >= 0 && row.bottom <= shown.GetHeight() && row.left >= -1 &&
            row.left + 17 <= shown.GetWidth()) {
            const int y0 = row.top + (row.Height() - 16) / 2;
            for (int y = y0; y < y0 + 16; ++y)
                for (int x = row.left + 1; x < row.left + 17; ++x)
                    pixels.push_back((uint32_t(shown.GetRed(x, y)) << 16) | (uint32_t(shown.GetGreen(x, y)) << 8) |
                                     shown.GetBlue(x, y));
        }
        state.swatches.push_back(pixels);
    }
    state.selected = colors->GetSelectedRow();
    state.top = list->GetTopIndex();
    state.shape = pane->GetSelectedBeadShape();
    return state;
}

// A design opened at the start fills the control pane's lists once. They show what the start-up's repeated fills
// gave: the pane's set-up of the design filled them, then the recount of the changes the load left filled them
// again; both done once more must change nothing. The shipped sample has colours that share a swatch.
TEST(StartPaint, ADesignOpenedAtTheStartFillsThePaneListsOnceWithTheSameResult) {
    CJourneyHome home("start-lists");
    const CString sample = platform::FromOsPath(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd");
    for (const CString& design : {WriteDesign(home, Loom(), "Loom.wvd"), sample}) {
        SCOPED_TRACE(design);
        CStrictBoxes boxes;
        CStitchoraRun run;
        ASSERT_TRUE(run.Start({design}));
        Settle();
        ASSERT_TRUE(run.View()->HasDesign());
        const PaneListsState opened = PaneLists(run.Frame());
        ASSERT_FALSE(opened.texts.empty());
        ASSERT_EQ(opened.swatches.size(), opened.texts.size());
        EXPECT_FALSE(opened.swatches.front().empty());
        EXPECT_EQ(opened.selected, 0);

        run.Frame()->GetCtrlPane()->UpdatePaletteList(false, true, 0);
        run.View()->UpdatePaletteCounts(true);
        Settle();
        const PaneListsState again = PaneLists(run.Frame());
        EXPECT_TRUE(again.texts == opened.texts);
        EXPECT_TRUE(again.swatches == opened.swatches);
        EXPECT_EQ(again.selected, opened.selected);
        EXPECT_EQ(again.top, opened.top);
        EXPECT_EQ(again.shape, opened.shape);
    }
}

// The pane's colour list shows what a paint of the whole list draws afresh, once a design's colours filled it at
// the start, once every row's texts were set anew while it shows (its columns chosen again) and once two rows
// swapped places: the paint after rows set one after another leaves none of them out.
TEST(StartPaint, TheColourListShowsWhatAFreshPaintOfItDraws) {
    CJourneyHome home("start-list-paint");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({platform::FromOsPath(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd")}));
    Settle();
    auto* list = FindChild<CColorListCtrl>(run.Frame()->GetCtrlPane()->GetColorList()->GetWindow());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), 1000);
    ASSERT_TRUE(list->IsShownOnScreen());
    platform::WindowBacking& backing = platform::WindowBacking::Of(list);
    EXPECT_TRUE(backing.InvalidRegion().IsEmpty());
    const auto whollyInvalid = [&] {
        return backing.InvalidRegion().Contains(wxRect(list->GetClientSize())) == wxInRegion;
    };
    const auto paintedAfresh = [&] {
        backing.InvalidateAll();
        EXPECT_TRUE(whollyInvalid());
        return WindowOnScreen(list, home);
    };
    const wxImage opened = WindowOnScreen(list, home);
    EXPECT_TRUE(SamePixels(opened, paintedAfresh()));

    std::vector<CColumnInfo> columns = list->GetViewParams().m_columns;
    ASSERT_GT(columns.size(), 1u);
    std::reverse(columns.begin(), columns.end());
    list->SetColumns(columns);
    EXPECT_TRUE(whollyInvalid());
    const wxImage reordered = WindowOnScreen(list, home);
    EXPECT_TRUE(backing.InvalidRegion().IsEmpty());
    EXPECT_FALSE(SamePixels(reordered, opened));
    EXPECT_TRUE(SamePixels(reordered, paintedAfresh()));

    // Two rows' texts alone ask for the paint.
    ASSERT_TRUE(list->SwapItems(1, 2));
    const wxImage swapped = WindowOnScreen(list, home);
    EXPECT_FALSE(SamePixels(swapped, reordered));
    EXPECT_TRUE(SamePixels(swapped, paintedAfresh()));
}

} // namespace wiring_start_paint_test
