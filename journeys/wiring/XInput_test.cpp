// What a person's mouse and keyboard do in the started Stitchora, sent through the X server: a typed zoom and
// Enter, a click outside a pop-up, a tab and a button of a sheet.
#include "journeys/wiring/WiringSupport.h"

#include "app/AcceleratorStore.h"
#include "app/ui/AboutDlg.h"
#include "app/ui/DesignPreferences.h"
#include "app/ui/RecentFileDlg.h"
#include "controls/ui/BmToolbar.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "controls/ui/StyleButtonWindows.h"
#include "foundation/StringResources.h"
#include "panels/ui/ColorListBox.h"
#include "panels/ui/ColorListCtrl.h"
#include "platform/Clipboard.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/ui/CommandIds.h"
#include "platform/ui/testing/ChooserDriver.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/ChooserSpy.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "output/ui/PdfDataPage.h"
#include "output/ui/PdfSheet.h"
#include "output/ui/StarPdfParamDlg.h"
#include "tools/ui/BallParamPage.h"
#include "view/DesignViewWindow.h"
#include "view/ui/ColorPanels.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/DisplayOnlyColorsDialog.h"
#include "view/ui/NavigationDlg.h"
#include "view/ui/SSGroupBox.h"
#include "view/ui/ScaleCombo.h"
#include "view/ui/TabView.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include <wx/bookctrl.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/timer.h>

#include <glib.h>
// Last: the X headers define names the others use.
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>

namespace wiring_xinput_test {

using namespace journey;
using namespace wiring;
namespace ui = platform::uitest;

class XInput : public ::testing::Test {
protected:
    void SetUp() override {
        if (!ui::HasXInput())
            GTEST_SKIP() << "the display takes no XTest input";
    }
};

int Zoom(CTabView* view) {
    return view->GetPatternImageView() != nullptr ? view->GetPatternImageView()->GetZoomPercent() : -1;
}

// A zoom typed over what a zoom box shows, and Enter.
void TypeZoom(wxWindow* box, int percent) {
    ui::XFocus(box);
    ui::XPressKey(WXK_END);
    for (int i = 0; i < 8; ++i)
        ui::XPressKey(WXK_BACK);
    ui::XType(std::to_string(percent));
    ui::XPressKey(WXK_RETURN);
}

// The last entry of a combo box's list picked with the pointer: a click on the box's arrow opens the list, a click
// on the entry picks it. True when the list came up and went with the click.
bool PickLastListEntry(wxWindow* box) {
    const wxSize size = box->GetClientSize();
    ui::XQuickClickAt(ui::ScreenPoint(box, CPoint(size.x - 6, size.y / 2)));
    if (!ui::PumpUntil([] { return !ui::ShownPopupMenuItems().empty(); }, 8000))
        return false;
    ui::PumpEvents();
    ui::XClickAt(ui::ShownPopupMenuItems().back().centre);
    const bool closed = ui::PumpUntil([] { return !ui::IsPopupMenuShown(); }, 8000);
    // A list that ignored the click is closed all the same, so the test never waits for a person.
    ui::CancelShownPopupMenu();
    return closed;
}

TEST_F(XInput, AZoomTypedIntoTheNavigationWindowAndEnterZoomsTheView) {
    CJourneyHome home("wiring-x-zoom");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = run.View();
    run.Command(ID_VIEW_NAVIGATOR);
    auto* navigation = dynamic_cast<CNavigationDlg*>(view->GetNavigationWindow());
    ASSERT_NE(navigation, nullptr);
    for (const int percent : {150, 75}) {
        ASSERT_NE(Zoom(view), percent);
        TypeZoom(navigation->GetDlgItem(CNavigationDlg::IDC_SCALE), percent);
        EXPECT_TRUE(ui::PumpUntil([&] { return Zoom(view) == percent; })) << percent << " typed, the view shows "
                                                                          << Zoom(view);
        EXPECT_TRUE(navigation->IsShown()) << "Enter in the zoom box does not close the window";
    }
}

TEST_F(XInput, AClickOutsideTheRecentDesignsPopupClosesItAndReachesTheWindowUnderIt) {
    CJourneyHome home("wiring-x-recent");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = run.View();
    wxWindow* open = run.Frame()->GetToolbar()->FindWindow(platform::WxCommandId(ID_FILE_OPEN));
    ASSERT_NE(open, nullptr);
    // The colour a click paints, and a bead of another colour for the click made while the pop-up is open.
    const auto colour = [view](int bead) { return view->m_pattern.GetPart(0).GetBead(bead).m_subCells[0].m_colorIndex; };
    ClickBead(view, 0);
    const auto painted = colour(0);
    // Well away from the pop-up under the toolbar: the lowest, rightmost such bead.
    int target = -1;
    for (int bead = 1; bead < view->m_pattern.GetPart(0).GetBeadCount(); ++bead) {
        const CPoint at = BeadCentre(view, bead);
        if (colour(bead) != painted &&
            (target < 0 || at.x + at.y > BeadCentre(view, target).x + BeadCentre(view, target).y))
            target = bead;
    }
    ASSERT_GE(target, 0);
    bool shown = false;
    bool closedByTheClick = false;
    {
        platform::uitest::CDialogScript script;
        script.When(CRecentFileDlg::IDD).Then([&](platform::uitest::IModalWindow& popup) {
            shown = true;
            ui::XClickAt(ui::ScreenPoint(view, BeadCentre(view, target)));
            closedByTheClick = ui::PumpUntil([&] { return !popup.IsModalRunning(); });
        });
        ui::XFocus(open);
        // The drop-down arrow at the Open button's right edge.
        const wxSize button = open->GetClientSize();
        ui::XClickAt(ui::ScreenPoint(open, CPoint(button.x - 4, button.y / 2)));
        ui::PumpUntil([&] { return script.Pending() == 0 && shown; });
    }
    EXPECT_TRUE(shown) << "the arrow of the Open button shows the recent designs";
    EXPECT_TRUE(closedByTheClick) << "a click outside the pop-up closes it";
    EXPECT_TRUE(view->HasDesign()) << "and opens nothing";
    EXPECT_TRUE(ui::PumpUntil([&] { return colour(target) == painted; })) << "the click painted the bead under it";
    view->m_pattern.SetModified(false);
}

TEST_F(XInput, TheBallsTriangleLabelsGoWhenItsSheetIsCancelled) {
    CJourneyHome home("wiring-x-ball");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Ball(), "Ball.wvd")}));
    CTabView* view = run.View();
    ASSERT_TRUE(view->m_pattern.Is3dBall());
    const wxImage unlabelled = ui::WindowPixels(view);

    run.Command(ID_DESIGN_SETTINGS);
    auto* sheet = dynamic_cast<CCustParamDesignSheet*>(view->m_pDesignParamSheet);
    ASSERT_NE(sheet, nullptr);
    int ballPage = -1;
    for (int i = 0; i < sheet->GetPageCount(); ++i)
        if (dynamic_cast<C3dBallParam*>(sheet->GetPage(i)) != nullptr)
            ballPage = i;
    ASSERT_GE(ballPage, 0) << "a ball's sheet has its triangle sides page";
    // The tab strip's right arrow clicked until the page shows, as a person reaches a tab scrolled out of sight.
    wxBookCtrlBase* book = sheet->GetBookCtrl();
    for (int i = 0; i < sheet->GetPageCount() && sheet->GetActiveIndex() != ballPage; ++i) {
        const int before = sheet->GetActiveIndex();
        ui::XClickAt(ui::ScreenPoint(book, CPoint(book->GetClientSize().x - 12, 16)));
        ui::PumpUntil([&] { return sheet->GetActiveIndex() != before; });
    }
    ASSERT_EQ(sheet->GetActiveIndex(), ballPage);
    EXPECT_TRUE(ui::PumpUntil([&] { return !SamePixels(ui::WindowPixels(view), unlabelled); }))
        << "the triangles are labelled while the page shows";

    wxWindow* cancel = sheet->GetDlgItem(IDCANCEL);
    ASSERT_NE(cancel, nullptr);
    ui::XClickAt(ui::ScreenPoint(cancel));
    ASSERT_TRUE(ui::PumpUntil([&] { return view->m_pDesignParamSheet == nullptr; })) << "Cancel closes the sheet";
    EXPECT_EQ(view->m_pattern.m_storedFlags[1], 0) << "the labels are off in the design";
    EXPECT_TRUE(ui::PumpUntil([&] { return SamePixels(ui::WindowPixels(view), unlabelled); }))
        << "and gone from the view";
    view->m_pattern.SetModified(false);
}

// Cancel in the new-design wizard, wherever the user leaves it, shows the design as the user had it: its zoom too.
TEST_F(XInput, CancellingTheNewDesignWizardKeepsTheViewsZoom) {
    struct Case {
        const char* name;
        bool toPalette; // the project type chosen and Next pressed before Cancel
    };
    for (const Case& c : {Case{"first page", false}, Case{"palette page", true}}) {
        SCOPED_TRACE(c.name);
        CJourneyHome home(std::string("wiring-x-wizard-") + (c.toPalette ? "p" : "f"));
        CStrictBoxes boxes;
        CStitchoraRun run;
        ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
        CTabView* view = run.View();
        wxComboBox* zoomBox =
            platform::uitest::ByCommand<wxComboBox>(run.Frame()->GetToolbar(), CBmToolbar::kZoomBoxId);
        ASSERT_NE(zoomBox, nullptr);
        TypeZoom(zoomBox, 150);
        ASSERT_TRUE(ui::PumpUntil([&] { return Zoom(view) == 150; })) << Zoom(view);
        const wxImage before = ui::WindowPixels(view);

        run.Command(ID_FILE_NEW);
        CWizardSheet* sheet = OpenedWizard(view);
        ASSERT_NE(sheet, nullptr);
        if (c.toPalette)
            ChooseProjectType(sheet, IDC_WIZ_TYPE_CLASSIC);
        wxWindow* cancel = sheet->GetDlgItem(IDCANCEL);
        ASSERT_NE(cancel, nullptr);
        ui::XClickAt(ui::ScreenPoint(cancel));
        ASSERT_TRUE(ui::PumpUntil([&] { return OpenedWizard(view) == nullptr; })) << "Cancel closes the wizard";
        EXPECT_EQ(Zoom(view), 150);
        EXPECT_TRUE(ui::PumpUntil([&] { return SamePixels(ui::WindowPixels(view), before); }))
            << "the design shows as it did";
        view->m_pattern.SetModified(false);
    }
}

// The About box's data menu, opened by a click on its button while the box is modal, takes the mouse: a click on
// an entry copies the version identifier. A menu that ignores the mouse is closed after a while, so the test
// never waits for a person.
TEST_F(XInput, TheAboutBoxsDataMenuIsPickedByMouse) {
    CJourneyHome home("wiring-x-about");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start());
    platform::CMemoryClipboard clipboard;
    bool menuShown = false;
    bool entryClicked = false;
    bool timedOut = false;
    {
        platform::uitest::CDialogScript script;
        script.When(CAboutDlg::IDD)
            .Then([&](platform::uitest::IModalWindow& about) {
                wxWindow* button = platform::uitest::ScriptControl(about, CAboutDlg::IDC_DATA);
                ASSERT_NE(button, nullptr);
                // Runs inside the menu's own loop once the menu is up: the entry clicked through the server.
                wxTimer clicker;
                clicker.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                    COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive();
                    COfficeMenuPopup* popup = tracker != nullptr ? tracker->GetLevelWindow(0) : nullptr;
                    if (popup == nullptr || !popup->IsShown() || entryClicked)
                        return;
                    menuShown = true;
                    entryClicked = true;
                    const wxRect row = popup->GetRowRect(2); // "Копировать идентификатор версии в буфер обмена"
                    ui::XClickAt(ui::ScreenPoint(popup, CPoint(row.x + row.width / 2, row.y + row.height / 2)));
                });
                wxTimer giveUp;
                giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                    if (COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive()) {
                        timedOut = true;
                        tracker->Close(0);
                    }
                });
                clicker.Start(200);
                giveUp.StartOnce(8000);
                ui::XFocus(button);
                ui::XClickAt(ui::ScreenPoint(button));
                ui::PumpUntil([&] { return entryClicked && COfficeMenuTracker::GetActive() == nullptr; }, 10000);
                clicker.Stop();
                giveUp.Stop();
                about.EndModalWindow(IDOK);
            });
        run.Command(ID_APP_ABOUT);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_TRUE(menuShown) << "the button shows its menu";
    EXPECT_FALSE(timedOut) << "the menu took the click";
    CString copied;
    EXPECT_TRUE(clipboard.GetText(copied) && !copied.empty()) << "the version identifier is on the clipboard";
}

// The pointer rests on a tool button until its tooltip shows.
bool RestOn(wxWindow* button) {
    ui::XFocus(button);
    ui::XMoveTo(ui::ScreenPoint(button, CPoint(4, 4)));
    ui::XMoveTo(ui::ScreenPoint(button));
    return ui::PumpUntil([] { return ui::IsTooltipShown(); });
}

using ui::TipShowsAfterANudge;

// A toolbar button's tooltip shows while the pointer rests on it, and goes when the pointer leaves or a
// modal dialog opens over the frame.
TEST_F(XInput, AToolbarTooltipGoesWhenThePointerLeavesOrADialogOpens) {
    CJourneyHome home("wiring-x-tooltip");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    wxWindow* open = run.Frame()->GetToolbar()->FindWindow(platform::WxCommandId(ID_FILE_OPEN));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(RestOn(open)) << "the pointer resting on the Open button shows its tooltip";
    CTabView* view = run.View();
    const wxSize size = view->GetClientSize();
    ui::XMoveTo(ui::ScreenPoint(view, CPoint(size.x / 2, size.y / 2)));
    EXPECT_TRUE(ui::PumpUntil([] { return !ui::IsTooltipShown(); })) << "the pointer left the button";

    // A dialog opened from the menu or a key while the pointer rests on the button.
    ASSERT_TRUE(RestOn(open));
    bool tipOverDialog = true;
    {
        platform::uitest::CDialogScript script;
        script.When(CAboutDlg::IDD).Then([&](platform::uitest::IModalWindow&) {
            tipOverDialog = !ui::PumpUntil([] { return !ui::IsTooltipShown(); });
        }).Key(WXK_ESCAPE);
        run.Command(ID_APP_ABOUT);
        ui::PumpUntil([&] { return script.Pending() == 0; });
    }
    EXPECT_FALSE(tipOverDialog) << "a modal dialog opened over the frame hides the tooltip";
}

// A tip GTK has due for the button the pointer just came to rest on, when a key opens a modal dialog before it
// shows, does not come up over the dialog, nor with the pointer nudged on the button while the dialog is up; once
// the dialog has gone, the button shows its tip again.
TEST_F(XInput, ATooltipDueAsAModalDialogOpensStaysAway) {
    CJourneyHome home("wiring-x-tooltip-due");
    CAcceleratorStore keys;
    keys.SetShortcut({3, WORD('A'), WORD(ID_APP_ABOUT)});
    ASSERT_TRUE(keys.Save());
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    wxWindow* open = run.Frame()->GetToolbar()->FindWindow(platform::WxCommandId(ID_FILE_OPEN));
    ASSERT_NE(open, nullptr);
    const CPoint onOpen = ui::ScreenPoint(open);
    ui::XFocus(run.Frame());
    ui::XMoveTo(ui::ScreenPoint(open, CPoint(4, 4)));
    ui::XMoveTo(onOpen);
    bool tipOverDialog = true;
    {
        platform::uitest::CDialogScript script;
        script.When(CAboutDlg::IDD).Then([&](platform::uitest::IModalWindow&) {
            tipOverDialog = TipShowsAfterANudge(onOpen);
        }).Key(WXK_ESCAPE);
        // Ctrl+Shift+A: "О программе" at once, the tip of the button under the pointer not yet up.
        ui::XPressKey('A', {true, true, false});
        ASSERT_TRUE(ui::PumpUntil([&] { return script.Pending() == 0; })) << "the key opened the dialog";
    }
    EXPECT_FALSE(tipOverDialog) << "the Open button's tip came up over the modal dialog";
    EXPECT_TRUE(RestOn(open)) << "with the dialog gone the button shows its tip again";
}

// A click on a tool button takes its tooltip with it: the tip, up before the click, does not stand over the window
// the click opens while the pointer stays on the button, nudged there but never entering that window; once the
// pointer has left the button, resting on it shows the tip again. The Open button's file chooser is modal, the New
// button's wizard beside the pane is not (GTK alone shows the tip again over it at once).
TEST_F(XInput, AToolButtonsTooltipGoesWithTheClickThatOpensAWindow) {
    CJourneyHome home("wiring-x-tooltip-click");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = run.View();
    wxWindow* open = run.Frame()->GetToolbar()->FindWindow(platform::WxCommandId(ID_FILE_OPEN));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(RestOn(open)) << "the pointer resting on the Open button shows its tooltip";
    const CPoint pointer = ui::ScreenPoint(open);
    // GTK's own chooser, as the program shows it; the test closes it and never waits for a person.
    platform::uitest::CChoosersLeftOpen realChooser;
    ui::CChooserSpy running;
    const auto ShownFileChooser = [&running] { return running.Chooser(); };
    bool chooserShown = false;
    bool pointerOutside = false;
    bool tipOverChooser = true;
    bool closedByEscape = false;
    // The chooser runs its own loop: this looks at it from there.
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        wxFileDialog* chooser = ShownFileChooser();
        if (chooser == nullptr || !ui::IsOnScreen(chooser))
            return;
        watch.Stop();
        chooserShown = true;
        pointerOutside = !chooser->GetScreenRect().Contains(wxPoint(pointer.x, pointer.y));
        tipOverChooser = !ui::PumpUntil([] { return !ui::IsTooltipShown(); }) || TipShowsAfterANudge(pointer);
        ui::XFocus(chooser);
        ui::XPressKey(WXK_ESCAPE);
        // Its loop ends only once this returns: the chooser leaving the screen is what shows.
        closedByEscape = ui::PumpUntil([&] { return !ui::IsOnScreen(chooser); });
        if (!closedByEscape && chooser->IsModal())
            chooser->EndModal(wxID_CANCEL);
    });
    // Only keeps a broken test from hanging: a chooser never seen on screen is closed all the same.
    bool gaveUp = false;
    wxTimer giveUp;
    giveUp.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (wxFileDialog* chooser = ShownFileChooser(); chooser != nullptr && !chooserShown) {
            gaveUp = true;
            chooser->EndModal(wxID_CANCEL);
        }
    });
    watch.Start(20);
    giveUp.StartOnce(30000);
    ui::XClickAt(pointer);
    ui::PumpUntil([&] { return (chooserShown || gaveUp) && ShownFileChooser() == nullptr; });
    watch.Stop();
    giveUp.Stop();
    EXPECT_FALSE(gaveUp) << "the chooser never showed on the screen";
    ASSERT_TRUE(chooserShown) << "a click on the Open button opens the file chooser";
    EXPECT_TRUE(pointerOutside) << "the chooser came up away from the pointer";
    EXPECT_FALSE(tipOverChooser) << "the Open button's tip went with its click";
    EXPECT_TRUE(closedByEscape) << "Esc closed the chooser";
    EXPECT_FALSE(ui::IsTooltipShown()) << "the tip stays away while the pointer has not left the button";

    wxWindow* create = run.Frame()->GetToolbar()->FindWindow(platform::WxCommandId(ID_FILE_NEW));
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(RestOn(create)) << "the pointer resting on the New button shows its tooltip";
    const CPoint onCreate = ui::ScreenPoint(create);
    ui::XClickAt(onCreate);
    const auto wizard = [view] { return dynamic_cast<wxWindow*>(view->m_pWizardSheet); };
    ASSERT_TRUE(ui::PumpUntil([&] { return wizard() != nullptr && ui::IsOnScreen(wizard()); }))
        << "a click on the New button opens the wizard";
    EXPECT_FALSE(wizard()->GetScreenRect().Contains(wxPoint(onCreate.x, onCreate.y)))
        << "the wizard came up away from the pointer";
    EXPECT_TRUE(ui::PumpUntil([] { return !ui::IsTooltipShown(); })) << "the New button's tip went with its click";
    EXPECT_FALSE(TipShowsAfterANudge(onCreate)) << "and stays away while the pointer rests on the button";
    // Off the button to its neighbour until that one's tip shows, and back.
    EXPECT_TRUE(RestOn(open)) << "the neighbouring button shows its tip";
    EXPECT_TRUE(RestOn(create)) << "the tip shows again once the pointer has left the button and come back";
    view->m_pWizardSheet->CloseToolWindow();
    ui::PumpEvents();
}

// The display-only colours window's view-style button sits under its list at the window's right edge, clear of
// the slider; clicked through the X server it cycles the list's look, and the window closes and opens again with
// the button on it.
TEST_F(XInput, TheDisplayOnlyColoursCornerButtonSitsUnderTheListAndCyclesItsLook) {
    CJourneyHome home("wiring-x-only-corner");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Loom(), "Loom.wvd")}));
    CTabView* view = run.View();
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        run.Command(ID_SHOWN_COLORS);
        auto* dialog = dynamic_cast<CDisplayOnlyColorsDialog*>(view->m_pDisplayOnlyColorsDlg);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(ui::PumpUntil([&] { return dialog->IsShownOnScreen(); }));
        // The one style button standing on the window itself.
        CStyleButton* button = nullptr;
        for (wxWindow* child : dialog->GetChildren())
            if (auto* style = dynamic_cast<CStyleButton*>(child)) {
                EXPECT_EQ(button, nullptr) << "a second style button on the window";
                button = style;
            }
        ASSERT_NE(button, nullptr);
        ASSERT_NE(dialog->GetDlgItem(CDisplayOnlyColorsDialog::IDC_COLORS), nullptr);
        const wxRect list = dialog->GetDlgItem(CDisplayOnlyColorsDialog::IDC_COLORS)->GetRect();
        const wxRect at = button->GetRect();
        EXPECT_EQ(at.GetSize(), wxSize(16, 15));
        EXPECT_EQ(at.GetTop(), list.GetBottom() + 1 + 8);
        EXPECT_EQ(at.GetRight() + 1, dialog->GetClientSize().x - 2);
        for (wxWindow* other : dialog->GetChildren())
            if (other != button && other->IsShown())
                EXPECT_FALSE(other->GetRect().Intersects(at)) << "the button covers " << other->GetLabel();
        if (opening == 0)
            CScreenshots("display-only-corner").Take("opened");
        // The button's pictogram, as it paints it, after each click.
        const auto look = [button] { return ui::WindowPixels(button).Copy(); };
        std::vector<wxImage> seen{look()};
        for (int click = 0; click < 3; ++click) {
            const wxImage before = look();
            ui::XClickAt(ui::ScreenPoint(button));
            EXPECT_TRUE(ui::PumpUntil([&] { return !SamePixels(look(), before); })) << "click " << click;
            seen.push_back(look());
        }
        EXPECT_TRUE(SamePixels(seen.back(), seen.front())) << "three clicks come round to the look it had";
        EXPECT_FALSE(SamePixels(seen[1], seen[0]) || SamePixels(seen[2], seen[0]) || SamePixels(seen[2], seen[1]))
            << "list, table and tiles in turn";
        // Closed by its own Cancel button, as a user closes it.
        wxWindow* cancel = dialog->GetDlgItem(IDCANCEL);
        ASSERT_NE(cancel, nullptr);
        ui::XClickAt(ui::ScreenPoint(cancel));
        EXPECT_TRUE(ui::PumpUntil([&] { return view->m_pDisplayOnlyColorsDlg == nullptr; }));
        ui::PumpEvents();
    }
}

CString OmSample() {
    return platform::FromOsPath(std::string(STITCHORA_BIN_DIR) + "/Design/Samples/OM.wvd");
}

// The strip of a picture along its right edge, `width` pixels wide.
wxImage RightStrip(const wxImage& shot, int width) {
    return shot.GetSubImage(wxRect(shot.GetWidth() - width, 0, width, shot.GetHeight()));
}

// The control pane's colour list taken round its three looks (table, list, tiles) by its view-style button,
// clicked through the X server, shows its rows as it did before, to their right edge: the strip that the
// table's scroll bar covers and the list look uncovers is painted afresh, not kept from the look before.
TEST_F(XInput, ThePaneColourListTakenRoundItsLooksShowsItsRowsAsBefore) {
    CJourneyHome home("wiring-x-pane-looks");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({OmSample()}));
    Settle();
    CCtrlPane* pane = run.Frame()->GetCtrlPane();
    CStyleButton* corner = nullptr;
    for (wxWindow* child : pane->GetControl(IDC_PANE_PALETTE_GROUP)->GetChildren())
        if (auto* button = dynamic_cast<CStyleButton*>(child))
            corner = button;
    ASSERT_NE(corner, nullptr);
    auto* list = FindChild<CColorListCtrl>(pane->GetColorList()->GetWindow());
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetItemCount(), list->GetCountPerPage()) << "the rows need the scroll bar";
    const wxImage before = WindowOnScreen(list, home);
    // The button's pictogram, as it paints it.
    const auto look = [corner] { return ui::WindowPixels(corner).Copy(); };
    const wxImage first = look();
    for (int click = 0; click < 3; ++click) {
        const wxImage shown = look();
        ui::XClickAt(ui::ScreenPoint(corner));
        ASSERT_TRUE(ui::PumpUntil([&] { return !SamePixels(look(), shown); })) << "click " << click;
    }
    ASSERT_TRUE(SamePixels(look(), first)) << "three clicks come round to the look it had";
    const wxImage after = WindowOnScreen(list, home);
    EXPECT_TRUE(SamePixels(RightStrip(after, 12), RightStrip(before, 12))) << "the rows' right edge";
    EXPECT_TRUE(SamePixels(after, before));
}

// The shipped OM sample in a 1600 x 1000 main window, zoomed to 100 % and then fitted to the window by the zoom
// box's entry picked with the pointer: the picture
// lies wholly inside the view, filling it one way, and the screen shows it to the view's last pixel row, the
// offset columns' last beads included, as the view painted it.
TEST_F(XInput, TheFittedSampleShowsItsLastRowWhole) {
    CJourneyHome home("wiring-x-fit");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({OmSample()}));
    run.Frame()->SetSize(0, 0, 1600, 1000);
    Settle();
    CTabView* view = run.View();
    ASSERT_NE(view->GetPatternImageView(), nullptr);
    wxComboBox* zoomBox = platform::uitest::ByCommand<wxComboBox>(run.Frame()->GetToolbar(), CBmToolbar::kZoomBoxId);
    ASSERT_NE(zoomBox, nullptr);
    TypeZoom(zoomBox, 100);
    ASSERT_TRUE(ui::PumpUntil([&] { return Zoom(view) == 100; }));
    Settle();
    ASSERT_EQ(zoomBox->GetString(zoomBox->GetCount() - 1), platform::ToWx(LoadResString(IDS_ZOOM_FIT)));
    ASSERT_TRUE(PickLastListEntry(zoomBox)) << "the zoom box's list opens and takes the click";
    ASSERT_TRUE(ui::PumpUntil([&] { return view->GetPatternImageView()->IsFitToWindow(); }))
        << "its last entry fits the picture to the window";
    IPatternImageView* image = view->GetPatternImageView();
    const wxImage shot = WindowOnScreen(view, home);
    image = view->GetPatternImageView();
    const wxSize client = view->GetClientSize();
    const CRect drawn = image->GetDrawRect();
    EXPECT_GE(drawn.left, 0);
    EXPECT_GE(drawn.top, 0);
    EXPECT_LE(drawn.right, client.x);
    EXPECT_LE(drawn.bottom, client.y);
    EXPECT_TRUE(drawn.Height() == client.y || drawn.Width() == client.x) << "fitted one way";
    // The picture's last row is the offset columns' last beads: it has bead pixels, and the screen shows it.
    const COLORREF back = view->GetDesignBackColor();
    const wxImage picture = platform::ToWxImage(*image->GetBitmap());
    int beads = 0;
    for (int x = 0; x < picture.GetWidth(); ++x)
        beads += RGB(picture.GetRed(x, picture.GetHeight() - 1), picture.GetGreen(x, picture.GetHeight() - 1),
                     picture.GetBlue(x, picture.GetHeight() - 1)) != back;
    EXPECT_GT(beads, picture.GetWidth() / 4) << "the render holds the last row";
    platform::WindowBacking& backing = platform::WindowBacking::Of(view);
    ASSERT_EQ(wxSize(backing.Pixels().Width(), backing.Pixels().Height()), client);
    ASSERT_EQ(shot.GetSize(), client);
    const wxImage painted = platform::ToWxImage(backing.Pixels());
    const wxRect lastRows(drawn.left, drawn.bottom - 8, drawn.Width(), 8);
    EXPECT_TRUE(SamePixels(shot.GetSubImage(lastRows), painted.GetSubImage(lastRows)));
    int shownBeads = 0;
    for (int x = drawn.left; x < drawn.right; ++x)
        shownBeads += RGB(shot.GetRed(x, drawn.bottom - 1), shot.GetGreen(x, drawn.bottom - 1),
                          shot.GetBlue(x, drawn.bottom - 1)) != back;
    EXPECT_GT(shownBeads, drawn.Width() / 4) << "the screen shows the last row";
}

// What the process writes to its standard error while the object lives, kept in a file of the test's own; the
// text is written on to the terminal afterwards, so a run's log still shows it.
class CCapturedStderr {
public:
    CCapturedStderr() : m_path(std::filesystem::temp_directory_path() / "captured-stderr.txt") {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        const int file = open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file >= 0) {
            dup2(file, STDERR_FILENO);
            close(file);
        }
    }
    ~CCapturedStderr() { Text(); }
    // Everything written so far; from then on, standard error is the terminal's again.
    std::string Text() {
        if (m_saved >= 0) {
            std::fflush(stderr);
            dup2(m_saved, STDERR_FILENO);
            close(m_saved);
            m_saved = -1;
            std::ifstream in(m_path);
            m_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            std::fputs(m_text.c_str(), stderr);
        }
        return m_text;
    }

private:
    std::filesystem::path m_path;
    int m_saved = -1;
    std::string m_text;
};

// A double click: both clicks reach the server before the program runs again, as a person's quick hand gives them.
void XDoubleClickAt(CPoint at) {
    ui::XMoveTo(at);
    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    for (int i = 0; i < 2; ++i) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    }
    XSync(display, False);
}

// A star's "Параметры" on the PDF data page, clicked through the X server as a person clicks it (a click, a
// double click, a press that wanders on the button before its release), opens the squares dialog once each time;
// clicks on the sheet while it is up open nothing more, and Esc closes it. GTK has nothing to complain of
// meanwhile (once it reported events given to widgets not realised for them, dozens of times, from the dialog's
// loop).
TEST_F(XInput, AStarsSquareOptionsOpenFromTheirButtonAndCloseWithoutGtkComplaints) {
    CJourneyHome home("wiring-x-star-params");
    CStrictBoxes boxes;
    CStitchoraRun run;
    ASSERT_TRUE(run.Start({WriteDesign(home, Geometric(41, 5), "Star.wvd")}));
    CCapturedStderr captured;
    int shown = 0;
    int closed = 0;
    CPoint buttonAt;
    {
        platform::uitest::CDialogScript script;
        script.When(CPdfSheet::IDS_CAPTION)
            .Then([&](platform::uitest::IModalWindow& sheet) {
                wxWindow* button = platform::uitest::ScriptControl(sheet, CPdfDataPage::IDC_STAR_PARAMS);
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(button->IsShown());
                const CPoint at = ui::ScreenPoint(button);
                buttonAt = at;
                const std::function<void()> clicks[] = {
                    [&] { ui::XClickAt(at); },
                    [&] { XDoubleClickAt(at); },
                    [&] { ui::XDragTo(CPoint(at.x - 3, at.y), CPoint(at.x + 3, at.y + 1), 6); },
                };
                for (const auto& click : clicks) {
                    const int before = closed;
                    ui::XFocus(button);
                    click();
                    EXPECT_TRUE(ui::PumpUntil([&] { return closed > before; }, 15000)) << "the dialog came and went";
                }
            })
            .Press(IDCANCEL);
        for (int i = 0; i < 3; ++i)
            script.When(CStarPdfParamDlg::IDD).Then([&](platform::uitest::IModalWindow& options) {
                ++shown;
                // The hand goes on: the pointer back over the sheet's button, clicked again, across the dialog.
                ui::PumpUntil([&] { return ui::IsOnScreen(options.GetModalWindow()); }, 5000);
                ui::XClickAt(buttonAt);
                ui::XQuickClickAt(buttonAt);
                ui::XMoveTo(ui::ScreenPoint(options.GetModalWindow(), CPoint(5, 5)));
                ui::XMoveTo(ui::ScreenPoint(options.GetModalWindow()));
                ui::XMoveTo(buttonAt);
                ui::XFocus(options.GetModalWindow());
                ui::XPressKey(WXK_ESCAPE);
                if (ui::PumpUntil([&] { return !options.IsModalRunning(); }, 10000))
                    ++closed;
            });
        run.Command(ID_EXPORT_PDF);
        EXPECT_EQ(script.Pending(), 0u);
    }
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(closed, 3) << "Esc closed each";
    const std::string text = captured.Text();
    EXPECT_EQ(text.find("Gtk-CRITICAL"), std::string::npos) << text;
    EXPECT_EQ(text.find("Gtk-WARNING"), std::string::npos) << text;
}

} // namespace wiring_xinput_test
