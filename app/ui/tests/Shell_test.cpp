// Stitchora's start-up, frame and exit through the real start-up steps, with the user's folders in a temporary
// place and message boxes and the clipboard recorded.
#include "app/AcceleratorStore.h"
#include "app/ui/App.h"
#include "app/ui/AppStatusBar.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "controls/BmToolbarLayout.h"
#include "controls/ControlsHost.h"
#include "controls/MSOfficeMenu.h"
#include "controls/ResourceIcons.h"
#include "controls/SoftButtons.h"
#include "controls/ui/BmToolbar.h"
#include "controls/ui/ButtonWindows.h"
#include "controls/ui/OfficeMenuBar.h"
#include "controls/ui/OfficeMenuPopup.h"
#include "controls/ui/PaintedWindow.h"
#include "controls/ui/ProgressWindows.h"
#include "controls/ui/testing/OpenMenuEntry.h"
#include "controls/ui/testing/PaintedPixels.h"

#include "design/DesignFile.h"
#include "design/Pattern.h"
#include "foundation/ClipboardText.h"
#include "foundation/RegistryKey.h"
#include "foundation/StringResources.h"
#include "platform/CodePage.h"
#include "platform/SettingsStore.h"
#include "platform/testing/EarlierRun.h"
#include "platform/dc/Icon.h"
#include "platform/testing/MemoryClipboard.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/WxString.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/DesignViewWindow.h"
#include "view/PatternImageOverlay.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/splitter.h>
#include <wx/weakref.h>

namespace fs = std::filesystem;
using platform::uitest::PumpEvents;
namespace xi = platform::uitest;

namespace {

using program_test::kColors;
// The window title and the resource strings are held in code page 1251, so the UTF-8 literal is
// converted before titles are compared with it.
const CString kAppTitle = platform::Utf8ToCp1251("Бисероплетение с Kelvra 3.34");

// Runs the action once the menu bar shows its entry open with the pop-up up, looking again whenever the
// program is idle; a menu that never opens fails the test and is closed.
class CWhenMenuOpen : public wxEvtHandler {
public:
    // Making the object starts the watch, so it has to exist before the events that open the menu
    // are pumped. It keeps the bar as a plain pointer, which must stay valid until the watch ends.
    CWhenMenuOpen(COfficeMenuBar* bar, int index, std::function<void(COfficeMenuTracker&)> action)
        : m_bar(bar), m_index(index), m_action(std::move(action)) {
        wxTheApp->Bind(wxEVT_IDLE, &CWhenMenuOpen::OnIdle, this);
    }
    // A watch still waiting ends with its object; one that has already settled has nothing left to
    // unbind.
    ~CWhenMenuOpen() override { Stop(); }

private:
    // Unbinds once: m_done turns the second call, from the destructor after OnIdle has settled the
    // matter, into a no-op.
    void Stop() {
        if (!m_done)
            wxTheApp->Unbind(wxEVT_IDLE, &CWhenMenuOpen::OnIdle, this);
        m_done = true;
    }
    // One look per idle event. With m_tries at 500, the first 499 misses ask for another look; on
    // the 500th the counter reaches 0, the early return is skipped and the test fails instead of
    // waiting forever.
    void OnIdle(wxIdleEvent& event) {
        // Skipped so that the other idle handlers of the application still get the event.
        event.Skip();
        COfficeMenuTracker* tracker = COfficeMenuTracker::GetActive();
        // All three conditions are needed: the bar has to show this very entry open, and the
        // action is handed the tracker and reads its level 0 window, so neither may be null.
        const bool open = controls_uitest::OpenMenuEntry(*m_bar) == m_index && tracker != nullptr &&
                          tracker->GetLevelWindow(0) != nullptr;
        if (!open && --m_tries > 0) {
            // Without this request wx sends no further idle event until some other event arrives,
            // and the watch could stall with the menu just about to open.
            event.RequestMore();
            return;
        }
        // The watch ends before the action runs, so idle events that come while the action clicks
        // in the menu cannot start it a second time.
        Stop();
        if (open) {
            m_action(*tracker);
        } else {
            // Reached when the tries ran out. The tracker may still be up on another entry, or
            // without its window, so it is closed if there is one.
            ADD_FAILURE() << "menu " << m_index << " did not open";
            if (tracker != nullptr)
                tracker->Close(0);
        }
    }

    COfficeMenuBar* m_bar;
    int m_index;
    std::function<void(COfficeMenuTracker&)> m_action;
    // Looks left before the menu counts as not opening; counted in idle events, not in time.
    int m_tries = 500;
    // True once the idle handler is unbound, whether by the action, by the failure or by the
    // destructor.
    bool m_done = false;
};

// Looks through this menu level only, not its sub-menus, and gives the first match. The result is
// -1 when the command is absent, so callers check it before using it as a row.
int PositionOf(const CMSOfficeMenu& menu, UINT command) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        if (menu.GetMenuItemID(i) == command)
            return i;
    return -1;
}

// A click on a row of the open pop-up, as the user gives it.
// A row of the open menu pointed at and clicked with the mouse.
void ClickRow(COfficeMenuTracker& tracker, int row) {
    // Level 0 is the pop-up hanging from the bar, so the row counts within that menu and not
    // within a sub-menu opened from it. The caller has made sure the window exists.
    COfficeMenuPopup* popup = tracker.GetLevelWindow(0);
    const wxRect r = popup->GetRowRect(row);
    // The row's rectangle is in the pop-up's own coordinates, while the X input takes screen
    // points; the middle of the row keeps clear of its borders.
    const CPoint at = xi::ScreenPoint(popup, CPoint(r.x + r.width / 2, r.y + r.height / 2));
    // The pointer is brought over the row before the button goes down, as it would be with a real
    // mouse.
    xi::XMoveTo(at);
    xi::XQuickClickAt(at);
}

// The thumb of the view's scroll bar dragged by `by` pixels along it.
void DragThumb(wxWindow* view, int orientation, int by) {
    const CPoint thumb = xi::XPointAtScrollThumb(view, orientation);
    // A negative x means no thumb was found. The assertion leaves only this helper, not the
    // calling test, which goes on with the failure recorded.
    ASSERT_GE(thumb.x, 0);
    // Only the coordinate along the bar changes, so the pointer stays on the bar for the whole
    // drag.
    xi::XDragTo(thumb, orientation == wxHORIZONTAL ? CPoint(thumb.x + by, thumb.y) : CPoint(thumb.x, thumb.y + by), 8);
    xi::PumpEvents();
}

// Gives each test a folder of its own with a freshly written design in it, and no stored settings
// unless a derived fixture makes them. Tests then start CApp themselves, drive the frame, close it
// with Close and call ExitInstance; what was stored is read back through Stored.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        m_dir = fs::temp_directory_path() / ("stitchora-shell-" + std::to_string(getpid()));
        program_test::UsePrivateFolders(m_dir, m_hooks);
        // Runs after the folders are redirected, so what an override writes lands in the private
        // place, and before the design is written. A fatal failure inside the override ends SetUp
        // here too; a plain call would let it go on.
        ASSERT_NO_FATAL_FAILURE(BeforeTheFirstSettings());
        // The file's name matters: the frame's title is expected to begin with "Rose".
        m_design = platform::FromOsPath((m_dir / "Rose.wvd").string());
        CPattern design = program_test::MakeColumnLoom(false);
        CDesignSaveResult result;
        ASSERT_TRUE(WriteDesignFile(design, m_design, nullptr, result));
    }
    void TearDown() override {
        // The hooks given to UsePrivateFolders are cleared before the folder they served is
        // deleted.
        m_hooks.Clear();
        fs::remove_all(m_dir);
    }
    // What earlier runs left in the settings, made before anything of this process opens them.
    virtual void BeforeTheFirstSettings() {}

    // Without arguments no design is named, and the start-up turns to the one remembered in the
    // settings, if any.
    CApp::Options Options(std::vector<CString> arguments = {}) {
        return program_test::ProgramOptions(std::move(arguments));
    }
    // Closes the frame as the user does and runs what that queued.
    static void Close(CMainFrame* frame) {
        // wx deletes a closed top-level window later, from the event loop, and not within Close.
        // After a close that went through, the frame pointer must not be used; a close refused in
        // the save question leaves it valid.
        frame->Close();
        PumpEvents();
    }
    // Loads into a fresh object, so values the caller's object held before cannot pass for stored
    // ones. The result is false when the settings could not be loaded, as before anything was
    // saved; data is overwritten in that case too.
    static bool Stored(CAppData& data) {
        CAppData loaded;
        const bool ok = loaded.Load();
        data = loaded;
        return ok;
    }
    // The centre is worked out from the picture's present draw rectangle, so a point taken before
    // a scroll or a zoom is out of date afterwards and has to be asked for again.
    static CPoint BeadCentre(CTabView* view, int bead) {
        const CRect r = GetBeadWindowRect(view->m_pattern, view->GetPatternImageView()->GetDrawRect(), 0, bead);
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    fs::path m_dir;
    CString m_design;
    platform::HookSet m_hooks;
    // Being members, the recorders exist before SetUp runs and outlive the CApp objects local to
    // the tests. Answers to questions are given ahead through Answer.
    platform::uitest::CBoxesOnScreen m_boxes;
    platform::CMemoryClipboard m_clipboard;
};

// Two program runs in one test: the first changes the window and the toolbar and closes, the
// second has to come up as the first one left off.
TEST_F(Shell, StartsWithTheNamedDesignAndStoresItsStateOnClose) {
    {
        // The first program lives in a block of its own, so it is gone before the settings are
        // read and the second CApp is made.
        CApp shell;
        ASSERT_TRUE(shell.InitInstance(Options({m_design})));
        CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
        ASSERT_NE(frame, nullptr);
        PumpEvents();
        CTabView* view = frame->GetTabView();
        ASSERT_TRUE(view->HasDesign());
        EXPECT_EQ(platform::FromWx(frame->GetTitle()), "Rose - " + kAppTitle);
        EXPECT_TRUE(platform::uitest::ChildOf<wxSplitterWindow>(frame)->IsSplit());
        // Reads the pixel in the middle of each of the first four beads, which shows both that the
        // view has painted and that the beads lie where GetBeadWindowRect says.
        for (int bead = 0; bead < 4; ++bead) {
            const CPoint c = BeadCentre(view, bead);
            EXPECT_EQ(platform::uitest::WindowPixel(view, c.x, c.y), kColors[bead]) << bead;
        }
        EXPECT_TRUE(m_boxes.Boxes().empty());
        // For a look by eye: the design file (./run.sh takes it) and the view as painted.
        fs::create_directories(STITCHORA_ARTIFACTS_DIR);
        // SaveFile needs a handler for PNG. It is added only if missing, because other tests in
        // the same process may have added it; wxImage takes ownership of it.
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        // The artifacts folder is not removed by TearDown, so a copy from an earlier run may be
        // there, and copy_file without this option reports an error for an existing target.
        fs::copy_file(platform::ToOsPath(m_design), fs::path(STITCHORA_ARTIFACTS_DIR) / "shell-design.wvd",
                      fs::copy_options::overwrite_existing);
        platform::uitest::WindowPixels(view).SaveFile(
            wxString::FromUTF8((fs::path(STITCHORA_ARTIFACTS_DIR) / "shell-view.png").string()), wxBITMAP_TYPE_PNG);
        platform::uitest::WindowPixels(frame->GetToolbar())
            .SaveFile(wxString::FromUTF8((fs::path(STITCHORA_ARTIFACTS_DIR) / "shell-toolbar.png").string()),
                      wxBITMAP_TYPE_PNG);

        // Taken out of the maximized state first, so that the size set next is the window's normal
        // rectangle, the one expected in the settings.
        frame->Maximize(false);
        frame->SetSize(40, 50, 700, 520);
        // The command toggles: the toolbar was shown by default, so one call hides it.
        frame->ExecuteCommand(ID_VIEW_TOOLBAR);
        EXPECT_FALSE(frame->GetToolbar()->IsShown());
        PumpEvents();
        Close(frame);
        shell.ExitInstance();
    }
    // Checked field by field: 700 by 520 is the size set above, the toolbar flag has changed, and
    // the status bar flag, never touched, keeps its default.
    CAppData stored;
    ASSERT_TRUE(Stored(stored));
    EXPECT_FALSE(stored.bMaximized);
    EXPECT_EQ(stored.rcWindow.Width(), 700);
    EXPECT_EQ(stored.rcWindow.Height(), 520);
    EXPECT_FALSE(stored.bShowToolbar);
    EXPECT_TRUE(stored.bShowStatusBar);
    EXPECT_EQ(stored.strLastDesign, m_design);

    // Again without arguments: the remembered design at the stored rectangle, the toolbar still hidden.
    CApp again;
    // No argument is given this time, so the design can only come from strLastDesign.
    ASSERT_TRUE(again.InitInstance(Options()));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    EXPECT_TRUE(frame->GetTabView()->HasDesign());
    EXPECT_EQ(frame->GetSize(), wxSize(700, 520));
    EXPECT_FALSE(frame->GetToolbar()->IsShown());
    Close(frame);
    again.ExitInstance();
}

TEST_F(Shell, ToolbarFollowsTheFrameAndZoomsTheView) {
    CAcceleratorStore keys;
    // Saved before InitInstance, so that the program finds it at start-up. This shortcut reads
    // "Ctrl+Z" when the host is asked for its text further down.
    keys.SetShortcut({2, 0x5A, ID_DESIGN_WINDOW});
    ASSERT_TRUE(keys.Save());
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    CBmToolbar* bar = frame->GetToolbar();
    ASSERT_EQ(bar->GetChildren().GetCount(), 33u);
    EXPECT_EQ(bar->GetParent(), frame);

    // Commands whose windows this start-up lacks are greyed; a click on a tool runs the frame's handler.
    std::vector<UINT> ran;
    // Empty functions are registered first and the test's own after them. The single entry
    // expected in ran shows that one click reaches the test's handler once.
    frame->Commands().OnCommand(ID_FILE_SAVE, {});
    frame->Commands().OnUpdate(ID_FILE_SAVE, {});
    frame->Commands().OnCommand(ID_FILE_SAVE, [&ran](UINT id) { ran.push_back(id); });
    frame->Commands().OnUpdate(ID_FILE_SAVE, [](CCmdUI* ui) { ui->Enable(TRUE); });
    // Buttons take their enabled state from the update handlers only when the frame runs them, so
    // this comes before the checks of IsEnabled.
    frame->UpdateCommandUI();
    EXPECT_FALSE(platform::uitest::ByCommand(bar, ID_FILE_NEW)->IsEnabled());
    EXPECT_FALSE(platform::uitest::ByCommand(bar, ID_EDIT_UNDO)->IsEnabled());
    ASSERT_TRUE(platform::uitest::ByCommand(bar, ID_FILE_SAVE)->IsEnabled());
    wxWindow* save = platform::uitest::ByCommand(bar, ID_FILE_SAVE);
    // The clicks and keys below are real X input, not posted wx events; without that input the
    // test stops here rather than failing at each later step.
    ASSERT_TRUE(xi::HasXInput());
    xi::XClickAt(xi::ScreenPoint(save, CPoint(10, 10)));
    // The click comes back through the X server, some time after it was sent, so the loop runs
    // until the handler has been called or the wait gives up. The comparison after it then catches
    // a click that never arrived.
    xi::PumpUntil([&] { return !ran.empty(); });
    EXPECT_EQ(ran, std::vector<UINT>{ID_FILE_SAVE});

    // The zoom field shows the fitted picture's zoom.
    IPatternImageView* image = frame->GetTabView()->GetPatternImageView();
    ASSERT_NE(image, nullptr);
    wxComboBox* zoom = platform::uitest::ByCommand<wxComboBox>(bar, CBmToolbar::kZoomBoxId);
    // Order matters: the view paints first, then the frame updates its controls, and only then is
    // the field compared with the picture's zoom.
    frame->GetTabView()->Update();
    PumpEvents();
    frame->UpdateCommandUI();
    ASSERT_TRUE(image->IsFitToWindow());
    EXPECT_TRUE(zoom->IsEnabled());
    EXPECT_EQ(zoom->GetValue(), wxString::Format(wxASCII_STR("%d%%"), image->GetZoomPercent()));

    // A typed zoom reaches the design view through the frame.
    xi::XFocus(zoom);
    // The field holds text such as "80%"; with all of it selected, the typed digits replace it
    // instead of being added to it.
    zoom->SelectAll();
    xi::XType("250");
    xi::XPressKey(WXK_RETURN);
    EXPECT_TRUE(xi::PumpUntil([&] { return image->GetZoomPercent() == 250; })) << image->GetZoomPercent();
    // Setting a zoom by hand ends the fitted state, and the field puts the percent sign after the
    // bare number that was typed.
    EXPECT_FALSE(image->IsFitToWindow());
    EXPECT_EQ(zoom->GetValue(), wxASCII_STR("250%"));

    // The controls' host is the frame while it lives.
    ASSERT_EQ(GetControlsHost(), static_cast<IControlsHost*>(frame));
    CString text;
    // The result tells whether the command has a shortcut: true with the text filled in for the
    // one stored above, false for the save command, which has none.
    EXPECT_TRUE(GetControlsHost()->GetShortcutText(ID_DESIGN_WINDOW, text));
    EXPECT_EQ(text, "Ctrl+Z");
    EXPECT_FALSE(GetControlsHost()->GetShortcutText(ID_FILE_SAVE, text));
    GetControlsHost()->SetBeadViewMode(2);
    EXPECT_EQ(frame->GetBeadViewMode(), 2);

    // The frame's progress shows over the status bar and keeps the frame from input until it ends.
    frame->BeginProgress(1000, "Export");
    auto* progressBar = platform::uitest::ChildOf<CGradientProgressCtrl>(frame->GetAppStatusBar());
    ASSERT_NE(progressBar, nullptr);
    EXPECT_TRUE(progressBar->IsShown());
    EXPECT_FALSE(frame->IsEnabled());
    frame->SetProgressPos(500);
    EXPECT_EQ(progressBar->GetFilledWidth(1000), 500) << "half the bar filled";
    frame->EndProgress();
    // The progress control is no longer a child of the status bar after EndProgress, so
    // progressBar must not be used from here on.
    EXPECT_EQ(platform::uitest::ChildOf<CGradientProgressCtrl>(frame->GetAppStatusBar()), nullptr);
    EXPECT_TRUE(frame->IsEnabled());

    Close(frame);
    // Closing takes the frame out as the controls' host, so controls asking for it later get null
    // and not a pointer to a deleted window.
    EXPECT_EQ(GetControlsHost(), nullptr);
    shell.ExitInstance();
}

// The zoom field's drop-down highlights the zoom the design is shown at: a step of the list, or none between steps.
TEST_F(Shell, TheZoomDropDownHighlightsTheCurrentZoom) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    IPatternImageView* image = frame->GetTabView()->GetPatternImageView();
    ASSERT_NE(image, nullptr);
    wxComboBox* zoom = platform::uitest::ByCommand<wxComboBox>(frame->GetToolbar(), CBmToolbar::kZoomBoxId);
    ASSERT_NE(zoom, nullptr);
    // The values go up, down and up to odd numbers in one session, so a selection left over from
    // the previous value would show as a mismatch.
    for (const int percent : {125, 800, 137, 50}) {
        SCOPED_TRACE(percent);
        image->SetZoomPercent(percent, true, true);
        frame->UpdateCommandUI();
        PumpEvents();
        const wxString text = wxString::FromAscii((std::to_string(percent) + "%").c_str());
        EXPECT_EQ(zoom->GetValue(), text);
        // One comparison covers both cases: for a text the list lacks FindString gives
        // wxNOT_FOUND, which is also what GetSelection gives when nothing is selected.
        EXPECT_EQ(zoom->GetSelection(), zoom->FindString(text, true));
    }
}

// Follows one picture through zooming, dragging, the wheel and fitting again. At each stage the
// scroll position, the bars, the draw rectangle and the painted pixels have to agree.
TEST_F(Shell, AZoomedDesignScrollsAndAFittedOneHasNoScrollBars) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    CTabView* view = frame->GetTabView();
    IPatternImageView* image = view->GetPatternImageView();
    ASSERT_NE(image, nullptr);
    // Update paints what is invalid at once and the pump handles what that queued; the checks of
    // position and pixels come after it.
    const auto paint = [view] {
        view->Update();
        PumpEvents();
    };
    // A bar has something to scroll only when its range is larger than its thumb; with equal
    // values, or both zero, the whole picture is in view.
    const auto barShown = [view](int orient) { return view->GetScrollRange(orient) > view->GetScrollThumb(orient); };
    ASSERT_TRUE(image->IsFitToWindow());
    EXPECT_FALSE(barShown(wxHORIZONTAL));
    EXPECT_FALSE(barShown(wxVERTICAL));

    image->SetZoomPercent(800, true, true);
    paint();
    const wxSize client = view->GetClientSize();
    // Guards the rest of the test: at 800 percent a picture pixel takes 8 window pixels, and the
    // result must exceed the view both ways or there would be no bars to drag.
    ASSERT_GT(image->GetWidth() * 8, client.x);
    ASSERT_GT(image->GetHeight() * 8, client.y);
    EXPECT_TRUE(barShown(wxHORIZONTAL));
    EXPECT_TRUE(barShown(wxVERTICAL));
    // The range is the zoomed picture's width and the thumb the visible part of it, both in window
    // pixels, so scroll positions are window pixels too.
    EXPECT_EQ(view->GetScrollRange(wxHORIZONTAL), image->GetWidth() * 8);
    EXPECT_EQ(view->GetScrollThumb(wxHORIZONTAL), client.x);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    const CPoint before = BeadCentre(view, 0);
    EXPECT_EQ(platform::uitest::WindowPixel(view, before.x, before.y), kColors[0]);

    // The scroll bars' thumbs dragged by the user: the beads move by the scrolled pixels.
    ASSERT_TRUE(xi::HasXInput());
    // Kept from before the drags, as the base from which the shift is measured.
    const CRect drawRect = image->GetDrawRect();
    DragThumb(view, wxHORIZONTAL, 6);
    DragThumb(view, wxVERTICAL, 4);
    paint();
    // The scrolled distance is read from the bars and not taken from the 6 and 4 pixels of the
    // drag, because a pixel of thumb travel stands for several pixels of the picture.
    const CPoint by(view->GetScrollPos(wxHORIZONTAL), view->GetScrollPos(wxVERTICAL));
    EXPECT_GT(by.x, 0);
    EXPECT_GT(by.y, 0);
    EXPECT_EQ(view->GetScrollPosition(), by);
    // Scrolling moves the picture the opposite way without resizing it: a scroll of 50 takes 50
    // off both the left and the right edge.
    EXPECT_EQ(image->GetDrawRect(),
              CRect(drawRect.left - by.x, drawRect.top - by.y, drawRect.right - by.x, drawRect.bottom - by.y));
    const CPoint after = BeadCentre(view, 0);
    EXPECT_EQ(after, CPoint(before.x - by.x, before.y - by.y));
    EXPECT_EQ(platform::uitest::WindowPixel(view, after.x, after.y), kColors[0]);

    // The wheel zooms by the steps and keeps the point of the design under the cursor there.
    view->ScrollTo(CPoint(1500, 900));
    paint();
    const CPoint cursor(view->GetClientSize().x / 2, view->GetClientSize().y / 2);
    const COLORREF under = platform::uitest::WindowPixel(view, cursor.x, cursor.y);
    EXPECT_EQ(under, kColors[2]);
    const CRect zoomedIn = image->GetDrawRect();
    // The wheel turned a notch towards the user (X button 5).
    xi::XClickAt(xi::ScreenPoint(view, cursor), 5);
    xi::PumpUntil([&] { return image->GetZoomPercent() != 800; });
    paint();
    // One notch goes to the next zoom step below 800, which is 500.
    EXPECT_EQ(image->GetZoomPercent(), 500);
    const CRect zoomedOut = image->GetDrawRect();
    EXPECT_EQ(zoomedOut.Width(), image->GetWidth() * 5);
    // Compares how far across the picture the cursor lies before and after, to within one pixel of
    // the smaller picture. With the cursor at 300 and a scroll of 1500, the point is (300 + 1500)
    // / 8 = 225 in the design; at 500 percent it lies 225 * 5 = 1125 from the edge, so the left
    // edge has to be at 300 - 1125 = -825.
    EXPECT_NEAR(static_cast<double>(cursor.x - zoomedOut.left) / zoomedOut.Width(),
                static_cast<double>(cursor.x - zoomedIn.left) / zoomedIn.Width(), 1.0 / zoomedOut.Width());
    EXPECT_NEAR(static_cast<double>(cursor.y - zoomedOut.top) / zoomedOut.Height(),
                static_cast<double>(cursor.y - zoomedIn.top) / zoomedIn.Height(), 1.0 / zoomedOut.Height());
    EXPECT_EQ(platform::uitest::WindowPixel(view, cursor.x, cursor.y), under);

    // The thumb dragged past the bar's end: the picture's bottom edge at the view's.
    DragThumb(view, wxVERTICAL, view->GetClientSize().y);
    paint();
    // The largest scroll is the zoomed height less the visible height. A picture 2000 high in a
    // view of 450 stops at 1550, which puts its bottom edge at 2000 - 1550 = 450.
    EXPECT_EQ(view->GetScrollPosition().y, image->GetHeight() * 5 - view->GetClientSize().y);
    EXPECT_EQ(image->GetDrawRect().bottom, view->GetClientSize().y);

    // Fitted again: no bars, the picture centred whatever the old scroll position was.
    image->SetFitToWindow(true, true);
    paint();
    EXPECT_FALSE(barShown(wxHORIZONTAL));
    EXPECT_FALSE(barShown(wxVERTICAL));
    // The old offset has to be dropped when fitting; if it stayed, the centred picture would be
    // drawn shifted by it.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
    const CRect fitted = image->GetDrawRect();
    EXPECT_GE(fitted.left, 0);
    EXPECT_GE(fitted.top, 0);
    EXPECT_LE(fitted.right, view->GetClientSize().x);
    EXPECT_LE(fitted.bottom, view->GetClientSize().y);

    Close(frame);
    shell.ExitInstance();
}

TEST_F(Shell, AStoredZoomAndScrollPositionShowOnTheFirstPaintOnly) {
    CPattern design = program_test::MakeColumnLoom(false);
    // With the fit off, the stored zoom and scroll apply. This file replaces the one SetUp wrote
    // under the same name.
    design.m_viewState.m_fit = 0;
    design.m_viewState.m_zoom = 800;
    design.m_viewState.m_scroll = CPoint(50, 40);
    CDesignSaveResult result;
    ASSERT_TRUE(WriteDesignFile(design, m_design, nullptr, result));
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CTabView* view = platform::uitest::ShownTopLevel<CMainFrame>()->GetTabView();
    // The stored position is expected once the view has painted, so the paint is forced before it
    // is checked.
    view->Update();
    PumpEvents();
    IPatternImageView* image = view->GetPatternImageView();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->IsFitToWindow());
    EXPECT_EQ(image->GetZoomPercent(), 800);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(50, 40));
    EXPECT_EQ(view->GetScrollPos(wxHORIZONTAL), 50);
    EXPECT_EQ(view->GetScrollPos(wxVERTICAL), 40);
    const CPoint bead = BeadCentre(view, 0);
    EXPECT_EQ(platform::uitest::WindowPixel(view, bead.x, bead.y), kColors[0]);
    // The scroll of (50, 40) shows as a draw rectangle starting that far outside the view's top
    // left corner.
    EXPECT_EQ(image->GetDrawRect().TopLeft(), CPoint(-50, -40));

    // Later paints keep what the user scrolled to.
    view->ScrollTo(CPoint(10, 5));
    EXPECT_EQ(platform::uitest::WindowPixel(view, bead.x - 40, bead.y - 35), kColors[0]);
    // Had the paint applied the stored view state again, the corner would be back at (-50, -40).
    EXPECT_EQ(image->GetDrawRect().TopLeft(), CPoint(-10, -5));
    Close(platform::uitest::ShownTopLevel<CMainFrame>());
    shell.ExitInstance();
}

TEST_F(Shell, CrashMarkerIsReportedCopiedAndClearedAndNoDesignOpens) {
    CAppData saved;
    // The same design is both the remembered one and the marked one. Started without arguments the
    // program would normally open it, so the empty view at the end is due to the marker.
    saved.strLastDesign = m_design;
    saved.bMaximized = false;
    saved.rcWindow = CRect(10, 10, 610, 510);
    ASSERT_TRUE(saved.Save());
    ASSERT_TRUE(CAppRegistryKey().SetLatestNonLoadedDesign(m_design));

    // The message shows over the main window, once it is on the screen.
    struct CFrameWatch : platform::uitest::CBoxesOnScreen {
        std::vector<bool> frameShown;
        int Show(wxWindow* owner, const CString& text, const CString& caption, UINT flags) override {
            wxWindow* top = wxTheApp->GetTopWindow();
            frameShown.push_back(top != nullptr && top->IsShown());
            return platform::uitest::CBoxesOnScreen::Show(owner, text, caption, flags);
        }
    } boxes;
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options()));
    PumpEvents();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // A vector with a single true says two things: just one box was shown, and the frame was on
    // the screen when it came up.
    EXPECT_EQ(boxes.frameShown, std::vector<bool>{true});
    EXPECT_EQ(boxes.Boxes()[0].owner, platform::uitest::ShownTopLevel<CMainFrame>());
    EXPECT_NE(boxes.Boxes()[0].text.find(m_design), CString::npos);
    // Only the first 20 characters are compared, since the shown text has the design's path put
    // into it and differs from the resource further on.
    EXPECT_EQ(boxes.Boxes()[0].text.substr(0, 20), LoadResString(IDS_EARLIER_LOAD_ERROR).substr(0, 20));
    EXPECT_EQ(boxes.Boxes()[0].flags, MB_ICONHAND | MB_SYSTEMMODAL);
    CString copied;
    ASSERT_TRUE(GetClipboardText(copied));
    EXPECT_EQ(copied, m_design);
    EXPECT_FALSE(platform::uitest::ShownTopLevel<CMainFrame>()->GetTabView()->HasDesign());
    CString marker;
    time_t when = 0;
    // The marker counts as cleared both when the read fails and when it succeeds with an empty
    // path.
    EXPECT_FALSE(CAppRegistryKey().GetLatestNonLoadedDesign(marker, when) && !marker.empty());
    Close(platform::uitest::ShownTopLevel<CMainFrame>());
    shell.ExitInstance();
}

TEST_F(Shell, CancelInTheSaveQuestionKeepsTheFrameAndWritesNothing) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    // An unchanged design closes without a question; marking it modified brings the box up.
    frame->GetTabView()->m_pattern.SetModified(true);
    // The answer is set before closing, because the question is asked and answered inside Close.
    m_boxes.Answer(IDCANCEL);
    Close(frame);
    EXPECT_TRUE(frame->IsShown());
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION | MB_SYSTEMMODAL);
    CAppData stored;
    // Nothing has been saved in this test's folder before, so a failed load shows that the refused
    // close wrote no settings.
    EXPECT_FALSE(Stored(stored));
    // With No the design's changes are dropped, but the close goes through and the window's state
    // is stored.
    m_boxes.Answer(IDNO);
    Close(frame);
    EXPECT_TRUE(Stored(stored));
    shell.ExitInstance();
}

TEST_F(Shell, MainMenuOpensWithF10GreysAsTheFrameSaysAndExits) {
    CAcceleratorStore keys;
    keys.SetShortcut({2, 0x5A, ID_DESIGN_WINDOW});
    ASSERT_TRUE(keys.Save());
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    COfficeMenuBar* bar = platform::uitest::ChildOf<COfficeMenuBar>(frame);
    CMSOfficeMenu* menu = frame->GetMainMenu();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(menu, nullptr);
    // The menu bar lies above the toolbar in the frame, and the next line makes sure it has not
    // collapsed to no height.
    EXPECT_LT(bar->GetPosition().y, frame->GetToolbar()->GetPosition().y);
    EXPECT_GT(bar->GetSize().y, 0);

    std::vector<CString> texts;
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        texts.push_back(menu->GetItem(i)->GetTextA());
    // The menu's text comes in the program's code page, so the expected titles are converted from
    // UTF-8 to match.
    std::vector<CString> expected;
    for (const char* text : {"Файл", "Правка", "Формы", "Вид", "Параметры", "Справка"})
        expected.push_back(platform::Utf8ToCp1251(text));
    EXPECT_EQ(texts, expected);
    // The frame prunes the third menu's sub-menus to the shapes a design offers: they hold nothing else.
    const CMSOfficeMenu& shapes = *menu->GetSubMenu(2);
    int subMenus = 0;
    for (int p = 0; p < shapes.GetMenuItemCount(); ++p) {
        const CMSOfficeMenu* sub = shapes.GetSubMenu(p);
        if (sub == nullptr)
            continue;
        ++subMenus;
        for (int i = 0; i < sub->GetMenuItemCount(); ++i) {
            const UINT id = sub->GetMenuItemID(i);
            // Allowed are separators, whose id is 0, the range of shapes, and the two commands
            // that are not shapes themselves.
            EXPECT_TRUE(id == 0 || (id >= ID_SHAPE_BALL && id <= ID_SHAPE_LAST) || id == ID_SHAPE_BY_COLOR_CODE ||
                        id == ID_SHAPE_INDIVIDUAL)
                << id;
        }
    }
    // Without this count the loop would pass on a menu that has no sub-menus at all.
    EXPECT_GT(subMenus, 0);
    // The stored shortcut shows beside its command.
    CMSOfficeMenu* owner = nullptr;
    int position = -1;
    // The command may lie in any sub-menu, so the search gives back both the menu that holds it
    // and its position there.
    ASSERT_TRUE(menu->FindCommand(ID_DESIGN_WINDOW, owner, position));
    const std::u16string& shown = owner->GetItem(position)->m_text;
    // The shortcut follows a tab in the item's text. Without a tab, find gives npos and adding 1
    // wraps to 0, so the whole text is compared and the check fails.
    EXPECT_EQ(shown.substr(shown.find(u'\t') + 1), u"Ctrl+Z");
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    fs::create_directories(STITCHORA_ARTIFACTS_DIR);
    platform::uitest::WindowPixels(bar).SaveFile(
        wxString::FromUTF8((fs::path(STITCHORA_ARTIFACTS_DIR) / "shell-menu.png").string()), wxBITMAP_TYPE_PNG);

    // F10 opens the file menu; a click on a greyed command leaves it open, Exit closes the frame. A menu the
    // greyed click had closed would take no further click: the frame closing by Exit shows it stayed open.
    CMSOfficeMenu& file = *menu->GetSubMenu(0);
    // Rows are found by command, as their places in the menu may change; -1 would make GetItem and
    // GetRowRect meaningless, hence the two assertions.
    const int newDesign = PositionOf(file, ID_FILE_NEW);
    const int exit = PositionOf(file, ID_APP_EXIT);
    ASSERT_GE(newDesign, 0);
    ASSERT_GE(exit, 0);
    ASSERT_TRUE(xi::HasXInput());
    xi::XFocus(frame);
    // The key is only queued here and pressed once events are pumped, by which time the watch made
    // in the next statement is in place.
    wxTheApp->CallAfter([] { xi::XPressKey(WXK_F10); });
    CWhenMenuOpen open(bar, 0, [&](COfficeMenuTracker& tracker) {
        platform::uitest::WindowPixels(tracker.GetLevelWindow(0))
            .SaveFile(wxString::FromUTF8((fs::path(STITCHORA_ARTIFACTS_DIR) / "shell-file-menu.png").string()),
                      wxBITMAP_TYPE_PNG);
        EXPECT_TRUE(file.GetItem(newDesign)->IsGrayed());
        EXPECT_FALSE(file.GetItem(exit)->IsGrayed());
        // The frame still exists after this click, and the second click needs the same pop-up, so
        // the greyed row is taken first and Exit last.
        ClickRow(tracker, newDesign);
        EXPECT_TRUE(file.GetItem(newDesign)->IsGrayed());
        ClickRow(tracker, exit);
    });
    // The weak reference turns null when the window is destroyed, so it can be tested afterwards,
    // unlike the plain frame pointer.
    wxWeakRef<wxWindow> alive(frame);
    // The first run carries the key press, the menu and the clicks; the second picks up what those
    // left queued, such as the deletion of the closed frame.
    PumpEvents();
    PumpEvents();
    EXPECT_FALSE(alive);
    CAppData stored;
    EXPECT_TRUE(Stored(stored));
    shell.ExitInstance();
}

TEST_F(Shell, TheBeadShapeMenuOffersTheShapesOfTheLoadedDesign) {
    CPattern limited = program_test::MakeColumnLoom(false);
    // Four appearances are enabled, and four shape commands are expected below, next to the two
    // that choose by colour code or singly.
    limited.m_enabledEffects = {0, 3, 9, 10};
    const CString limitedPath = platform::FromOsPath((m_dir / "Limited.wvd").string());
    CDesignSaveResult result;
    ASSERT_TRUE(WriteDesignFile(limited, limitedPath, nullptr, result));
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({limitedPath})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    // Reads the menu afresh at each call, because opening a design changes which entries it holds.
    // Separators come out as 0.
    const auto shapeIds = [frame] {
        std::vector<UINT> ids;
        const CMSOfficeMenu* shapes = frame->GetMainMenu()->GetSubMenu(2)->GetSubMenu(0);
        for (int i = 0; i < shapes->GetMenuItemCount(); ++i)
            ids.push_back(shapes->GetMenuItemID(i));
        return ids;
    };
    // Runs of separators left by the removed shapes close up.
    EXPECT_EQ(shapeIds(),
              (std::vector<UINT>{ID_SHAPE_BALL, ID_SHAPE_CIRCLE, 0, ID_SHAPE_CYLINDER_HORIZONTAL,
                                 ID_SHAPE_CYLINDER_VERTICAL, 0, ID_SHAPE_BY_COLOR_CODE, ID_SHAPE_INDIVIDUAL}));

    // A design offering every shape brings the whole menu back.
    ASSERT_TRUE(frame->GetTabView()->OpenDesignFile(m_design));
    const std::vector<UINT> all = shapeIds();
    // 30 entries of which 6 are separators leave 24 commands, against 6 commands and 2 separators
    // for the limited design.
    EXPECT_EQ(all.size(), 30u);
    EXPECT_EQ(std::count(all.begin(), all.end(), 0u), 6);
    EXPECT_EQ(all.back(), 32062u);
    Close(frame);
    shell.ExitInstance();
}

// The bead-shape button shows the picture of the design's bead appearance from the start, and the new one after
// each change of appearance: the same pixels as that appearance's icon put through the button's image list.
TEST_F(Shell, BeadShapeButtonShowsTheDesignsAppearance) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    // The button's picture follows the design through the command update, so this precedes the
    // first comparison.
    frame->UpdateCommandUI();
    wxWindow* face = platform::uitest::ByCommand(frame->GetToolbar(), CBmToolbar::kAppearanceButtonId);
    ASSERT_NE(face, nullptr);
    CImageList looks;
    // The reference list has the button's picture size and a mask, so the expected icon goes
    // through the same conversion and can be compared pixel by pixel.
    ASSERT_TRUE(looks.Create(24, 24, ILC_COLOR24 | ILC_MASK, 24, 1));
    // Builds the expected picture for one appearance and compares it with the button as drawn now.
    // The appearance is used as an index into kBeadAppearanceIcons.
    const auto expectShown = [&](int appearance) {
        SCOPED_TRACE(appearance);
        HICON icon = LoadIconResource(UINT(kBeadAppearanceIcons[appearance]), 24);
        ASSERT_NE(icon, nullptr);
        const int at = looks.Add(icon);
        // The list keeps its own copy, so the loaded icon can go at once. The one taken out with
        // ExtractIcon is a new icon, which has to be destroyed as well.
        DestroyIcon(icon);
        HICON want = looks.ExtractIcon(at);
        ASSERT_EQ(GetIconSize(want).cx, 24);
        ASSERT_EQ(GetIconSize(want).cy, 24);
        // Marks the button for repainting, so the captured pixels show its present icon and not an
        // earlier drawing.
        InvalidateWindow(face);
        EXPECT_TRUE(controls_uitest::ShowsIcon(platform::uitest::WindowPixels(face), want));
        DestroyIcon(want);
    };
    expectShown(frame->GetTabView()->m_pattern.m_beadEffect);

    // Appearances taken from the shape menu, one of them twice.
    std::vector<UINT> shapes;
    const CMSOfficeMenu* menu = frame->GetMainMenu()->GetSubMenu(2)->GetSubMenu(0);
    for (int i = 0; i < menu->GetMenuItemCount(); ++i)
        if (menu->GetMenuItemID(i) != 0)
            shapes.push_back(menu->GetMenuItemID(i));
    // The picks below are the last, the second and the first shape; with fewer than three commands
    // some of them would coincide.
    ASSERT_GE(shapes.size(), 3u);
    std::vector<int> seen{frame->GetTabView()->m_pattern.m_beadEffect};
    // The last shape comes at both ends of the sequence, so returning to an appearance already
    // shown is covered too.
    for (const UINT id : {shapes.back(), shapes[1], shapes.front(), shapes.back()}) {
        frame->ExecuteCommand(id);
        frame->UpdateCommandUI();
        seen.push_back(frame->GetTabView()->m_pattern.m_beadEffect);
        expectShown(seen.back());
    }
    std::sort(seen.begin(), seen.end());
    // After sorting, unique packs the different values to the front, and the distance is their
    // number. At least 3 are required, as otherwise the loop could pass with an appearance that
    // hardly changed.
    EXPECT_GE(std::unique(seen.begin(), seen.end()) - seen.begin(), 3);
    Close(frame);
    shell.ExitInstance();
}

TEST_F(Shell, ToolbarButtonsAndMenuCommandsShowTheirPictures) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options({m_design})));
    PumpEvents();
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    EXPECT_TRUE(frame->GetIcon().IsOk());
    // Every picture the toolbar's catalogue, its bead appearances and its mode list name is in the resources.
    for (const auto& [command, icon] : GetToolbarCommandTable())
        EXPECT_TRUE(HasIconResource(UINT(icon))) << command << " " << icon;
    for (int icon : kBeadAppearanceIcons)
        EXPECT_TRUE(HasIconResource(UINT(icon))) << icon;
    for (UINT icon : {847u, 848u, 849u})
        EXPECT_TRUE(HasIconResource(icon)) << icon;

    int buttons = 0;
    for (const auto& placed : frame->GetToolbar()->GetPlacements()) {
        // Only placements of kind 0 with a positive picture number are expected to be buttons with
        // a face; the rest are passed over.
        if (placed.kind != 0 || placed.image <= 0)
            continue;
        auto* face = dynamic_cast<CButtonFaceBase*>(platform::uitest::ByCommand(frame->GetToolbar(), placed.id));
        ASSERT_NE(face, nullptr) << placed.id;
        EXPECT_NE(face->GetIcon(), nullptr) << placed.id;
        ++buttons;
    }
    // The lower bound keeps the loop from passing because nearly every placement was skipped; the
    // bound of 60 below does the same for the menu.
    EXPECT_GT(buttons, 20);
    int pictured = 0;
    for (const auto& [command, icon] : GetToolbarCommandTable()) {
        CMSOfficeMenu* owner = nullptr;
        int position = -1;
        // The toolbar's table also names commands the main menu may lack; those have no item to
        // look at.
        if (!frame->GetMainMenu()->FindCommand(UINT(command), owner, position))
            continue;
        EXPECT_GE(owner->GetItem(position)->m_picture, 0) << command;
        ++pictured;
    }
    EXPECT_GT(pictured, 60);
    Close(frame);
    shell.ExitInstance();
}

TEST_F(Shell, ANamedFileThatCannotBeOpenedEndsStartUp) {
    CApp shell;
    // A name given as an argument differs from a remembered one: if its file cannot be opened,
    // InitInstance returns false after a single warning box, and no frame is left on the screen.
    EXPECT_FALSE(shell.InitInstance(Options({m_design + ".missing"})));
    EXPECT_EQ(platform::uitest::ShownTopLevel<CMainFrame>(), nullptr);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    shell.ExitInstance();
}


// Settings written by a newer version are set aside at the start, which says so over the main window, and the
// program goes on with the settings it could read from them.
class ShellOnNewerSettings : public Shell {
protected:
    // Binary mode keeps the bytes as they are, so two files can be compared exactly. A file that
    // cannot be opened gives an empty string.
    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void BeforeTheFirstSettings() override {
        // Asked for only here, after SetUp has redirected the folders, so the path lies in the
        // private place.
        db = platform::SettingsStore::DefaultPath();
        saved.bMaximized = false;
        saved.rcWindow = CRect(30, 40, 630, 540);
        // Saved through InAnEarlierRun so that this process has not opened the settings yet when
        // the file is altered below; the program then meets it for the first time in InitInstance.
        ASSERT_TRUE(platform::testing::InAnEarlierRun([this] { ASSERT_TRUE(saved.Save()); }));
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
        // Turns the saved file into one with a higher version number and an extra column, leaving
        // the stored values readable.
        ASSERT_EQ(sqlite3_exec(raw, "ALTER TABLE vals ADD COLUMN stamp INTEGER; PRAGMA user_version = 3;", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        // Read after the database is closed, so that the bytes on disk are complete; the test
        // compares the file set aside with them.
        before = ReadAll(db);
    }
    std::string db;
    CAppData saved;
    std::string before;
};

TEST_F(ShellOnNewerSettings, SettingsOfANewerVersionAreSetAsideToldAndStillUsed) {
    CApp shell;
    ASSERT_TRUE(shell.InitInstance(Options()));
    PumpEvents();
    std::vector<std::string> names;
    const fs::path folder = fs::path(db).parent_path();
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The name set aside ends in a digit. Asking for that leaves out files with the same beginning
    // but another ending, such as the "-wal" and "-shm" files SQLite keeps beside a database.
    const auto aside = std::find_if(names.begin(), names.end(),
                                    [](const std::string& n) {
                                        return n.rfind("settings.db.damaged-", 0) == 0 && n.back() >= '0' &&
                                               n.back() <= '9';
                                    });
    ASSERT_NE(aside, names.end());
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both binary files when they differ.
    EXPECT_TRUE(ReadAll(folder / *aside) == before);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    // The box's text is in code page 1251, while the path and the Russian words looked for are
    // UTF-8.
    const std::string text = platform::Cp1251ToUtf8(m_boxes.Boxes()[0].text);
    EXPECT_NE(text.find((folder / *aside).string()), std::string::npos) << text;
    EXPECT_NE(text.find("более новой версией"), std::string::npos) << text;
    EXPECT_EQ(m_boxes.Boxes()[0].owner, platform::uitest::ShownTopLevel<CMainFrame>());
    EXPECT_EQ(m_boxes.Boxes()[0].flags & MB_ICONMASK, MB_ICONEXCLAMATION);
    CAppData read;
    ASSERT_TRUE(Stored(read));
    // The rectangle saved by the earlier run is still in the settings the program now uses, so
    // they were carried over and not replaced by defaults.
    EXPECT_EQ(read.rcWindow, saved.rcWindow);
    Close(platform::uitest::ShownTopLevel<CMainFrame>());
    shell.ExitInstance();
}

} // namespace
