// The started Stitchora's control pane gives its buttons and check box fonts sized in pixels. Each is the font wx
// itself makes for that size (its own search, measuring laid-out text at every point size it tries), though the
// start-up finds the point size from the fonts' extents alone.
#include "journeys/wiring/WiringSupport.h"

#include "view/CtrlPaneRules.h"
#include "view/ui/CtrlPane.h"

#include <wx/font.h>

#include <string>

namespace wiring_start_fonts_test {

using namespace journey;
using namespace wiring;

TEST(StartFonts, ThePaneControlsTakeTheFontsWxMakesForTheirPixelSizes) {
    CJourneyHome home("start-fonts");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start());
    Settle();
    CCtrlPane* pane = GetControlPaneWindow();
    ASSERT_NE(pane, nullptr);
    const struct {
        UINT id;
        int pixels;
        bool bold;
    } cases[] = {
        {IDC_PANE_CLEAR_MARKS, 11, true},
        {IDC_PANE_LINK_SELECTION, 11, false},
        {IDC_PANE_SEARCH, 14, false},
        {IDC_PANE_COLUMNS, 14, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id));
        wxWindow* control = pane->GetControl(c.id);
        ASSERT_NE(control, nullptr);
        wxFontInfo info(wxSize(0, c.pixels));
        info.FaceName(wxASCII_STR("Arial"));
        if (c.bold)
            info.Bold();
        const wxFont wx(info);
        const wxFont shown = control->GetFont();
        EXPECT_EQ(shown.GetPointSize(), wx.GetPointSize());
        EXPECT_EQ(shown.GetNativeFontInfoDesc(), wx.GetNativeFontInfoDesc());
        EXPECT_TRUE(shown == wx);
    }
}

} // namespace wiring_start_fonts_test
