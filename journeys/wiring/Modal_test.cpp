// A modal window asked for again while it is up (clicks queued before it took the input) does not open a second
// time inside its own loop: the user answers one window, and every window of the stack still closes.
#include "journeys/wiring/WiringSupport.h"

#include "output/ui/PdfSheet.h"
#include "output/ui/StarPdfParamDlg.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "resources/ids/Stitchora_RU.h"

#include <wx/app.h>
#include <wx/button.h>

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
            .Then([](platform::uitest::IModalWindow& sheet) {
                wxWindow* button = platform::uitest::ScriptControl(sheet, CPdfDataPage::IDC_STAR_PARAMS);
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(button->IsShown());
                // Three clicks the toolkit delivered before the first window took the input.
                for (int i = 0; i < 3; ++i) {
                    auto* click = new wxCommandEvent(wxEVT_BUTTON, button->GetId());
                    click->SetEventObject(button);
                    button->GetEventHandler()->QueueEvent(click);
                }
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
