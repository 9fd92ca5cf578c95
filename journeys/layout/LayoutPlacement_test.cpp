// Where the programs' windows come on a screen with a window manager: the wizard beside the pane and above its
// main window only, a maximised main window restored to a normal size, the set-up in the middle of the screen.
#include "journeys/layout/LayoutTestSupport.h"

#include "journeys/layout/LayoutCheck.h"
#include "journeys/layout/WalkDeepButtons.h"
#include "journeys/layout/WalkStates.h"
#include "journeys/layout/WindowOrder.h"

#include "journeys/JourneySupport.h"
#include "journeys/wiring/WiringSupport.h"

#include "app/ui/AppStatusBar.h"
#include "app/ui/MainFrame.h"
#include "controls/ui/BmToolbar.h"
#include "foundation/AppData.h"
#include "foundation/LogFont.h"
#include "foundation/ui/RegisteredMessages.h"
#include "palette_editor/ui/MainFrame.h"
#include "platform/CodePage.h"
#include "platform/ui/DCImage.h"
#include "platform/ui/DialogLayout.h"
#include "platform/ui/GuiClipboard.h"
#include "platform/ui/WxWindowHandle.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "programs/ProgramRoots.h"
#include "resources/ids/QZ_RU.h"
#include "resources/ids/Stitchora_RU.h"
#include "tools/WizardData.h"
#include "tools/WizardSourceRules.h"
#include "tools/ui/JungleBellDlg.h"
#include "tools/ui/WizardSheet.h"
#include "view/ui/TabView.h"

#include "controls/ui/DesignInfoList.h"
#include "controls/ui/OwnerDrawList.h"
#include "controls/ui/StyleButtonWindows.h"
#include "platform/dc/Icon.h"
#include "platform/ui/WindowDC.h"
#include "view/BeadEffect.h"
#include "view/BeadPaintContext.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/treelist.h>
#include <wx/sizer.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <set>


namespace {

using journey::CJourneyHome;
using layoutcheck::CLayoutCheck;
using platform::uitest::PumpEvents;

// The X window of a shown top-level window, 0 before it has one.
unsigned long XWindowOf(wxWindow* window) {
    GdkWindow* gdk = window->GetHandle() != nullptr ? gtk_widget_get_window(window->GetHandle()) : nullptr;
    return gdk != nullptr && GDK_IS_X11_WINDOW(gdk) ? GDK_WINDOW_XID(gdk) : 0;
}

// A property of X windows (a root's or a window's list of windows or atoms), as the window manager keeps it.
std::vector<unsigned long> WindowManagerList(unsigned long window, const char* name, Atom type) {
    Display* display = gdk_x11_get_default_xdisplay();
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    if (XGetWindowProperty(display, window == 0 ? DefaultRootWindow(display) : window,
                           XInternAtom(display, name, False), 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 32) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data != nullptr)
        XFree(data);
    return items;
}

// Where the window manager stacks `window`: a higher place is nearer the person; -1 when it stacks it nowhere.
int StackPlace(wxWindow* window) {
    const std::vector<unsigned long> stack = WindowManagerList(0, "_NET_CLIENT_LIST_STACKING", XA_WINDOW);
    const auto at = std::find(stack.begin(), stack.end(), XWindowOf(window));
    return at == stack.end() ? -1 : static_cast<int>(at - stack.begin());
}

// Runs the program's loop until `done`: the window manager answers in its own time, later on a busy machine.
bool WaitForWindows(const std::function<bool()>& done) {
    return platform::uitest::PumpUntil(done);
}

// The new-design wizard as File > New opens it under a window manager: beside the control pane, not in the
// screen's corner over the menu; with the choice of an existing design; above its main window but under another
// program's window brought to the front.
TEST(Layout, StitchoraWizardOpensBesideThePaneAndAboveItsMainWindowOnly) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-wizard-place");
    journey::CStrictBoxes boxes;
    platform::HookSet hooks = LayoutSystemHooks();
    ASSERT_TRUE(StartStitchoraWith(
        hooks, LayoutStart({wiring::WriteDesign(home, wiring::Loom(), "Loom.wvd")}, "libStitchora_RU.so")));
    auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    wxWindow* pane = platform::ToWxWindow(frame->GetControlPane());
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(WaitForWindows([&] { return StackPlace(frame) >= 0 && pane->IsShownOnScreen(); }));

    platform::uitest::PostCommand(frame, ID_FILE_NEW);
    const auto sheet = [frame] { return dynamic_cast<CWizardSheet*>(frame->GetTabView()->m_pWizardSheet); };
    const wxRect paneArea(pane->ClientToScreen(wxPoint(0, 0)), pane->GetClientSize());
    // Right-aligned in the pane's area (the wizard is wider than the pane), its bottom at the pane's bottom.
    const auto besidePane = [&] {
        if (sheet() == nullptr || StackPlace(sheet()) < 0)
            return false;
        const wxRect placed = sheet()->GetScreenRect();
        return std::abs(placed.GetRight() - paneArea.GetRight()) <= 4 &&
               placed.GetBottom() <= paneArea.GetBottom() + 4 && placed.GetTop() >= 0 && placed.GetLeft() > 0;
    };
    ASSERT_TRUE(WaitForWindows([&] { return sheet() != nullptr; })) << "File > New opened no wizard";
    const bool placed = WaitForWindows(besidePane);
    const wxRect at = sheet()->GetScreenRect();
    EXPECT_TRUE(placed) << "the wizard is at " << at.x << "," << at.y << " " << at.width << "x" << at.height
                        << "; the pane's area " << paneArea.x << "," << paneArea.y << " " << paneArea.width << "x"
                        << paneArea.height;

    CPropertyPage* page = sheet()->GetActivePage();
    ASSERT_NE(page, nullptr);
    auto* existing = dynamic_cast<wxRadioButton*>(page->GetDlgItem(IDC_WIZ_TYPE_EXISTING));
    ASSERT_NE(existing, nullptr);
    EXPECT_TRUE(existing->IsShownOnScreen());
    EXPECT_EQ(existing->GetLabel(), wxString::FromUTF8("Открыть уже существующий дизайн"));
    EXPECT_TRUE(wxRect(page->GetHostWindow()->GetClientSize()).Contains(existing->GetRect()));

    const std::vector<unsigned long> states = WindowManagerList(XWindowOf(sheet()), "_NET_WM_STATE", XA_ATOM);
    EXPECT_EQ(std::count(states.begin(), states.end(),
                         XInternAtom(gdk_x11_get_default_xdisplay(), "_NET_WM_STATE_ABOVE", False)),
              0)
        << "the window manager keeps the wizard above every window";
    // Its main window brought forward: the wizard stays above it.
    frame->Raise();
    EXPECT_TRUE(WaitForWindows([&] { return StackPlace(sheet()) > StackPlace(frame); }))
        << "the wizard went under its main window";
    // Another program's window brought forward goes over the wizard.
    auto* other =
        new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Другая программа"), at.GetPosition(), at.GetSize());
    other->Show();
    other->Raise();
    EXPECT_TRUE(WaitForWindows([&] { return StackPlace(other) > StackPlace(sheet()); }))
        << "the wizard stays above another program's window";
    other->Destroy();

    sheet()->CloseToolWindow();
    PumpEvents();
    QuitStitchora(frame, hooks);
}

// Stitchora started maximised with the rectangle an earlier run left (none on a first start), and restored by the
// restore button of its title bar; each start in a test of its own, as a program starts once in its process.
void StartMaximisedAndRestore(const std::optional<CRect>& stored) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    ASSERT_TRUE(platform::uitest::HasXInput()) << "the display takes no XTest input";
    CJourneyHome home("layout-restore");
    if (stored) {
        CAppData settings;
        settings.SetDefaults();
        settings.bMaximized = true;
        settings.rcWindow = *stored;
        ASSERT_TRUE(settings.Save());
    }
    journey::CStrictBoxes boxes;
    platform::HookSet hooks = LayoutSystemHooks();
    ASSERT_TRUE(StartStitchoraWith(hooks, LayoutStart({}, "libStitchora_RU.so")));
    auto* frame = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
    ASSERT_NE(frame, nullptr);
    const auto managed = [frame] {
        const std::vector<windoworder::Client> stack = windoworder::ReadStacking();
        const windoworder::Client* client = windoworder::Find(stack, XWindowOf(frame));
        return client != nullptr && client->viewable ? std::optional<windoworder::Client>(*client) : std::nullopt;
    };
    ASSERT_TRUE(WaitForWindows([&] { return frame->IsMaximized() && managed(); })) << "the window starts maximised";
    const CRect maximized = managed()->frame;
    const CPoint restore = windoworder::TitleButtonPoint(*managed(), 1);
    ASSERT_GE(restore.x, 0) << "the title bar shows no restore button";

    platform::uitest::XClickAt(restore);
    ASSERT_TRUE(WaitForWindows([&] {
        const auto client = managed();
        return !frame->IsMaximized() && client && client->frame != maximized;
    })) << "the restore button left the window maximised";
    const CRect restored = managed()->frame;
    const std::string place = std::to_string(restored.Width()) + "x" + std::to_string(restored.Height()) + " at (" +
                              std::to_string(restored.left) + "," + std::to_string(restored.top) + ")";
    EXPECT_GE(restored.Width(), 200) << place;
    EXPECT_GE(restored.Height(), 150) << place;
    EXPECT_TRUE(restored.left >= 0 && restored.top >= 0 && restored.right <= layoutcheck::kScreenWidth &&
                restored.bottom <= layoutcheck::kScreenHeight)
        << place << " leaves the screen";
    if (stored) {
        EXPECT_NEAR(restored.Width(), stored->Width(), 2) << place;
        EXPECT_NEAR(restored.Height(), stored->Height(), 2) << place;
    } else {
        // The zoom box at the bar's end stands whole inside the bar the window shows.
        wxWindow* last = nullptr;
        for (wxWindow* control : frame->GetToolbar()->GetChildren())
            if (control->IsShown() && (last == nullptr || control->GetRect().GetRight() > last->GetRect().GetRight()))
                last = control;
        ASSERT_NE(last, nullptr);
        ASSERT_TRUE(WaitForWindows([&] { return frame->GetToolbar()->GetSize().x + 8 >= restored.Width(); }));
        EXPECT_LE(last->GetRect().GetRight() + 1, frame->GetToolbar()->GetClientSize().x)
            << place << " cuts the tool bar's last box";
    }
    QuitStitchora(frame, hooks);
}

// A new user's main window starts maximised; the restore button of its title bar then gives a window of a
// normal size on the screen, not the sliver GTK had made before the window was first shown, and one that shows
// the whole tool bar, the zoom box at its end.
TEST(Layout, StitchoraStartedMaximisedRestoresToANormalSize) {
    StartMaximisedAndRestore(std::nullopt);
}

// A size the user left comes back as it was, narrower than the tool bar or not.
TEST(Layout, StitchoraStartedMaximisedRestoresToTheSizeTheUserLeft) {
    StartMaximisedAndRestore(CRect(40, 50, 740, 570));
}

} // namespace

namespace {

// The set-up's wizard opens in the middle of the screen, the window manager's frame counted.
TEST(Layout, StitchoraSetupOpensInTheMiddleOfTheScreen) {
    ASSERT_TRUE(kLayoutDisplay) << "no display with a window manager";
    CJourneyHome home("layout-setup-place");
    struct CPlaceOfTheWizard : platform::uitest::IModalDriver {
        wxRect frame;
        void Drive(platform::uitest::IModalWindow& window) override {
            wxWindow* shown = window.GetModalWindow();
            ASSERT_NE(shown, nullptr);
            // Until the window manager has put its frame round the wizard (a while at most), then once more.
            for (int wait = 0; wait < 20 && shown->GetSize() == shown->GetClientSize(); ++wait)
                journey::Settle();
            journey::Settle();
            frame = shown->GetScreenRect();
            window.EndModalWindow(IDCANCEL);
        }
    } place;
    const auto driver = platform::uitest::InstallModalDriver(&place);
    journey::CStrictBoxes boxes;
    platform::HookSet hooks = LayoutSystemHooks();
    ProgramStartOptions start;
    start.systemWindowHooks = false;
    EXPECT_TRUE(StartStitchoraSetupWith(hooks, start));
    PumpEvents();
    ASSERT_FALSE(place.frame.IsEmpty());
    EXPECT_NEAR(place.frame.x + place.frame.width / 2, layoutcheck::kScreenWidth / 2, 1) << place.frame.y;
    EXPECT_NEAR(place.frame.y + place.frame.height / 2, layoutcheck::kScreenHeight / 2, 1) << place.frame.y;
}

} // namespace
