// A modal window asked for again while it is up (clicks queued before it took the input) does not open a second
// time inside its own loop: the user answers one window, and every window of the stack still closes.
#include "journeys/wiring/WiringSupport.h"

#include "output/ui/PdfSheet.h"
#include "output/ui/StarPdfParamDlg.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/app.h>
#include <wx/button.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace wiring_modal_test {

using namespace journey;
using namespace wiring;

TEST(Modal, AStarsSquareOptionsOpenOnceForClicksQueuedBeforeThem) {
    CJourneyHome home("wiring-modal-once");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Geometric(41, 5), "Star.wvd")}));
    int optionsShown = 0;
    bool sheetAnswered = false;
    {
        platform::uitest::CDialogScript script;
        script.When(CPdfSheet::IDS_CAPTION)
            .Then([&optionsShown](platform::uitest::IModalWindow& sheet) {
                wxWindow* button = platform::uitest::ScriptControl(sheet, CPdfDataPage::IDC_STAR_PARAMS);
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(button->IsShown());
                // Three clicks at the server before the program reads the first: all queued before the first
                // window takes the input.
                _XDisplay* display = platform::uitest::ProgramXDisplay();
                ASSERT_NE(display, nullptr);
                const CPoint at = platform::uitest::ScreenPoint(button);
                XTestFakeMotionEvent(display, -1, at.x, at.y, CurrentTime);
                for (int i = 0; i < 3; ++i) {
                    XTestFakeButtonEvent(display, 1, True, CurrentTime);
                    XTestFakeButtonEvent(display, 1, False, CurrentTime);
                }
                XSync(display, False);
                platform::uitest::PumpUntil([&] { return optionsShown > 0; });
                platform::uitest::PumpEvents();
            })
            .Then([&](platform::uitest::IModalWindow&) { sheetAnswered = true; })
            .Press(IDCANCEL);
        // The first click's window; the queued ones that reach the button while it is up open nothing.
        script.When(CStarPdfParamDlg::IDD).Then([&](platform::uitest::IModalWindow&) { ++optionsShown; }).Press(IDCANCEL);
        run.Command(ID_EXPORT_PDF);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(optionsShown, 1);
    EXPECT_TRUE(sheetAnswered) << "the sheet still answers its Cancel";
    for (wxWindow* window : wxTopLevelWindows)
        EXPECT_FALSE(window != run.Frame() && window->IsShown() && dynamic_cast<CDialog*>(window) != nullptr &&
                     dynamic_cast<CDialog*>(window)->IsModal())
            << "a modal window is left up";
}

} // namespace wiring_modal_test
