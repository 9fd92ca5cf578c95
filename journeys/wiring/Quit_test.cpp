// The started Stitchora ends cleanly whatever the user left open: every modeless window closes before the frame's
// own windows go, and the navigation window a user left open comes back at the next start.
#include "journeys/wiring/WiringSupport.h"

#include "foundation/AppData.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/TabView.h"

#include <wx/app.h>
#include <wx/weakref.h>

#include <typeinfo>

namespace wiring_quit_test {

using namespace journey;
using namespace wiring;
using platform::uitest::PumpEvents;

// Every shown top-level window but the frame, weakly held.
std::vector<wxWeakRef<wxWindow>> OtherWindows(wxWindow* frame) {
    std::vector<wxWeakRef<wxWindow>> windows;
    for (wxWindow* window : wxTopLevelWindows)
        if (window != frame && window->IsShown())
            windows.emplace_back(window);
    return windows;
}

struct OpenEverything {
    const char* name;
    std::function<CPattern()> design;
    // The commands a user gives one after the other; each opens a modeless window. The last one is a busy window,
    // after which the idle commands wait.
    std::vector<UINT> commands;
};

TEST(Quit, WithEveryModelessWindowOpen) {
    const OpenEverything cases[] = {
        {"loom",
         [] { return Loom(); },
         {ID_VIEW_NAVIGATOR, ID_SYMMETRIC_DRAWING, ID_WORD_CHART, ID_DESIGN_WINDOW, ID_SHOWN_COLORS}},
        {"star",
         [] { return Geometric(41, 5); },
         {ID_VIEW_NAVIGATOR, ID_SYMMETRIC_DRAWING, ID_WORD_CHART, ID_DESIGN_WINDOW, ID_DESIGN_SETTINGS}},
        {"twisted square",
         [] { return Geometric(22, 4); },
         {ID_VIEW_NAVIGATOR, ID_SYMMETRIC_DRAWING, ID_WORD_CHART, ID_DESIGN_WINDOW, ID_ADD_REMOVE_ROWS}},
    };
    for (const OpenEverything& c : cases) {
        SCOPED_TRACE(c.name);
        CJourneyHome home(std::string("wiring-quit-") + (c.name[0] == 't' ? "square" : c.name));
        CStrictBoxes boxes;
        CStitchoraRun run;
        ASSERT_TRUE(run.Start({WriteDesign(home, c.design(), "Open.wvd")}));
        CTabView* view = run.View();
        size_t before = OtherWindows(run.Frame()).size();
        for (UINT id : c.commands) {
            run.Command(id);
            const size_t now = OtherWindows(run.Frame()).size();
            EXPECT_GT(now, before) << "command " << id << " opened a window";
            before = now;
        }
        ASSERT_NE(view->GetNavigationWindow(), nullptr);
        const std::vector<wxWeakRef<wxWindow>> open = OtherWindows(run.Frame());
        std::vector<std::string> names;
        for (const wxWeakRef<wxWindow>& window : open)
            names.push_back(typeid(*window.get()).name());
        EXPECT_TRUE(run.Exit()) << "the frame went";
        // Every window the frame's commands opened has its owner and went with the frame: none keeps the program
        // running after Exit.
        wxTheApp->ProcessIdle();
        PumpEvents();
        for (size_t i = 0; i < open.size(); ++i)
            EXPECT_FALSE(open[i]) << names[i] << " outlived the frame";
        wxTheApp->ProcessIdle();
        PumpEvents();
        EXPECT_TRUE(GetAppData() == nullptr || GetAppData()->bShowNavigation);
    }
}

TEST(Quit, TheNavigationWindowComesBackWhereTheUserLeftIt) {
    CJourneyHome home("wiring-navigation-again");
    CStrictBoxes boxes;
    const CString file = WriteDesign(home, Loom(), "Loom.wvd");
    {
        CStitchoraRun run;
        ASSERT_TRUE(run.Start({file}));
        run.Command(ID_VIEW_NAVIGATOR);
        ASSERT_NE(run.View()->GetNavigationWindow(), nullptr);
        EXPECT_TRUE(run.Exit());
    }
    {
        CStitchoraRun run;
        ASSERT_TRUE(run.Start({file}));
        EXPECT_NE(run.View()->GetNavigationWindow(), nullptr) << "left open, it opens with the program";
        EXPECT_EQ(Check(run.Frame(), ID_VIEW_NAVIGATOR), 1);
        // Closed by its item, it stays closed at the next start.
        run.Command(ID_VIEW_NAVIGATOR);
        EXPECT_EQ(run.View()->GetNavigationWindow(), nullptr);
        EXPECT_TRUE(run.Quit());
    }
    {
        CStitchoraRun run;
        ASSERT_TRUE(run.Start({file}));
        EXPECT_EQ(run.View()->GetNavigationWindow(), nullptr);
    }
}

} // namespace wiring_quit_test
