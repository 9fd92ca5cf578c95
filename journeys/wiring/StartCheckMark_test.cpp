// The started Stitchora draws its control pane's checked box with the theme's prerendered mark, without loading
// the SVG picture loader, and the box shows the pixels the theme's own SVG gives; disabled, it is the SVG's.
#include "journeys/wiring/WiringSupport.h"

#include "platform/ui/CheckMarkPictures.h"
#include "platform/ui/StillStyle.h"
#include "view/CtrlPaneRules.h"
#include "view/ui/CtrlPane.h"

#include <wx/checkbox.h>
#include <wx/image.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace wiring_start_check_mark_test {

using namespace journey;
using namespace wiring;

bool Mapped(const std::string& library) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find(library) != std::string::npos)
            return true;
    return false;
}

TEST(StartCheckMark, ThePanesCheckedBoxShowsTheThemesMarkWithoutTheSvgLoader) {
    CJourneyHome home("start-check-mark");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start());
    Settle();
    CCtrlPane* pane = GetControlPaneWindow();
    ASSERT_NE(pane, nullptr);
    auto* box = dynamic_cast<wxCheckBox*>(pane->GetControl(IDC_PANE_LINK_SELECTION));
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->IsShownOnScreen());
    EXPECT_TRUE(box->GetValue());
    platform::CheckMarkPictures* pictures = platform::InstalledCheckMarkPictures();
    ASSERT_NE(pictures, nullptr);
    // The test's display: GTK's Adwaita at scale 1.
    ASSERT_TRUE(pictures->InUse());
    EXPECT_FALSE(Mapped("libpixbufloader-svg")) << "the start-up loaded the SVG picture loader";

    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "enabled" : "disabled");
        // At once, without the theme's fade between the two looks.
        platform::EnableStill(*box, enabled);
        box->SetValue(true);
        const wxImage prerendered = WindowOnScreen(box, home);
        pictures->Hold(true);
        ASSERT_FALSE(pictures->InUse());
        const wxImage drawn = WindowOnScreen(box, home);
        pictures->Hold(false);
        ASSERT_TRUE(pictures->InUse());
        EXPECT_TRUE(SamePixels(prerendered, drawn));
        // A mark was drawn at all: the box unchecked looks otherwise.
        box->SetValue(false);
        EXPECT_FALSE(SamePixels(prerendered, WindowOnScreen(box, home)));
        box->SetValue(true);
    }
    // The theme's SVG was drawn for the comparison.
    EXPECT_TRUE(Mapped("libpixbufloader-svg"));
    platform::EnableStill(*box, true);
}

} // namespace wiring_start_check_mark_test
