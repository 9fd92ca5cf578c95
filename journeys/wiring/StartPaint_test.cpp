// The started Stitchora draws its design view once while its main window comes up: without a design, and with a
// design named on the command line (its stored zoom taken before that one picture). Later paint events only put
// the kept picture back.
#include "journeys/wiring/WiringSupport.h"

#include "platform/ui/WindowDC.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "view/ui/TabView.h"

#include <wx/eventfilter.h>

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

TEST(StartPaint, TheViewIsDrawnOnceWhileTheWindowComesUp) {
    CJourneyHome home("start-paint");
    CPattern zoomed = Loom();
    zoomed.m_viewState.m_fit = 0;
    zoomed.m_viewState.m_zoom = 250;
    const CString design = WriteDesign(home, zoomed, "zoomed.wvd");
    for (const bool withDesign : {false, true}) {
        ViewDraws counted;
        CStrictBoxes boxes;
        CStitchoraRun run;
        ASSERT_TRUE(withDesign ? run.Start({design}) : run.Start()) << withDesign;
        Settle();
        Settle();
        EXPECT_EQ(counted.draws, 1) << "with a design " << withDesign << ", paint events " << counted.paints;
        EXPECT_GE(counted.paints, 1);
        if (withDesign) {
            EXPECT_TRUE(run.View()->HasDesign());
            EXPECT_EQ(run.View()->GetPatternImageView()->GetZoomPercent(), 250);
        }
        // The window still draws when something changes.
        run.View()->Invalidate(false);
        Settle();
        EXPECT_EQ(counted.draws, 2) << withDesign;
    }
}

} // namespace wiring_start_paint_test
