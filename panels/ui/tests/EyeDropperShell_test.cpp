// The eyedropper and the hand-pick dialog through Stitchora's real start-up: the pane's eyedropper button, the
// pointer over a window of one palette colour, the capture hot key, and "MsgHandPickColor" with its dialog.

#include "panels/ui/ColorListCtrl.h"
#include "panels/ui/ColorPanelsImpl.h"
#include "panels/ui/EyeDropperAreaDlg.h"
#include "panels/ui/HandPickColorDlg.h"
#include "panels/ui/PanelsServices.h"

#include "app/ui/App.h"
#include "app/ui/MainFrame.h"
#include "app/ui/tests/ProgramFixture.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/ui/testing/BoxesOnScreen.h"
#include "platform/ui/testing/DialogScript.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "platform/ui/tests/LoopHelpers.h"
#include "resources/ids/Stitchora_RU.h"
#include "view/ui/CtrlPane.h"
#include "view/ui/FindBeadDlg.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/gdicmn.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <functional>

namespace {

using platform::uitest::CDialogScript;
using platform::uitest::PumpEvents;

// The colours the eyedropper's swatch pair shows: the captured one on the left half, the nearest palette colour
// on the right, each read at its half's bottom corner, clear of the texts.
COLORREF SwatchShown(CEyeDropperAreaDlg& eye, bool nearest) {
    auto* swatches = platform::uitest::DlgItem<CShowCapturingColor>(eye, CEyeDropperAreaDlg::IDC_SWATCHES);
    if (swatches == nullptr)
        return CLR_INVALID;
    const wxSize size = swatches->GetClientSize();
    const int half = size.x / 2 - 1;
    return platform::uitest::WindowPixel(swatches, nearest ? size.x - 1 : half - 1, size.y - 1);
}

// The palette indices of a hand-pick list's rows, top to bottom, as the dialog shows them.
std::vector<int> ShownIndices(const CHandPickColorDlg& dialog, UINT listId) {
    std::vector<int> shown;
    if (const auto* list = platform::uitest::DlgItem<CColorListCtrl>(dialog, listId))
        for (int row = 0; row < list->GetItemCount(); ++row)
            shown.push_back(list->GetModel().GetItemData(row));
    return shown;
}

struct ClosedAtEnd {
    CApp& shell;
    ~ClosedAtEnd() {
        CloseOpenEyeDropper();
        PumpEvents();
        if (CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>()) {
            frame->Close();
            PumpEvents();
        }
        shell.ExitInstance();
    }
};

// A borderless window of one colour, 160 pixels square, at (x, 300) on the screen, kept over the others.
wxFrame* Swatch(COLORREF color, int x) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("swatch"), wxPoint(x, 300), wxSize(160, 160),
                              wxFRAME_NO_TASKBAR | wxBORDER_NONE | wxSTAY_ON_TOP);
    auto* panel = new wxPanel(frame);
    panel->SetBackgroundColour(wxColour(GetRValue(color), GetGValue(color), GetBValue(color)));
    frame->Show();
    frame->Raise();
    return frame;
}

// Runs the event loop until the condition holds (the limit only keeps a broken test from hanging); `poke` runs on
// each round.
bool WaitFor(const std::function<bool()>& done, const std::function<void()>& poke = {}) {
    return platform::uitest::PumpUntil(
        [&] {
            if (poke)
                poke();
            return done();
        },
        20000);
}

CString SelectedCode(CCtrlPane* pane) {
    CPaletteColor entry(CRgbColor(0), CString());
    int index = -1;
    return pane->GetColorList()->GetSelectedEntry(entry, index) ? entry.m_mfgCode : CString("-");
}

CPoint RowCentre(CColorListCtrl* list, int row) {
    CRect r;
    EXPECT_TRUE(list->GetItemRect(row, &r));
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Presses on a row of one list, moves with the button held and lets go over a client point of another (or the
// same) list; the pressed list has the mouse while it drags.
void DragRow(CColorListCtrl* from, int row, CColorListCtrl* to, CPoint end) {
    const CPoint start = RowCentre(from, row);
    platform::uitest::SendMouse(from, wxEVT_LEFT_DOWN, start);
    wxMouseEvent move(wxEVT_MOTION);
    move.SetEventObject(from);
    move.SetPosition(wxPoint(start.x + 6, start.y + 6));
    move.SetLeftDown(true);
    from->GetEventHandler()->ProcessEvent(move);
    const wxPoint at = from->ScreenToClient(to->ClientToScreen(wxPoint(end.x, end.y)));
    platform::uitest::SendMouse(from, wxEVT_LEFT_UP, CPoint(at.x, at.y));
}

class EyeDropperShell : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_folders.Written()); }
    void Start(CApp& shell) {
        ASSERT_TRUE(shell.InitInstance(program_test::ProgramOptions(m_folders.DesignPath())));
        PumpEvents();
        ASSERT_NE(platform::uitest::ShownTopLevel<CMainFrame>(), nullptr);
        m_view = platform::uitest::ShownTopLevel<CMainFrame>()->GetTabView();
        ASSERT_TRUE(m_view->HasDesign());
        m_pane = GetControlPaneWindow();
        ASSERT_NE(m_pane, nullptr);
    }
    CColorSet& Palette() { return m_view->m_pattern.GetPart(0).m_palette; }

    program_test::CProgramFolders m_folders{"eyedropper"};
    platform::uitest::CBoxesOnScreen m_boxes;
    platform::ScopedHook<IPanelsServices*> m_services = InstallPanelsServices();
    platform::ScopedHook<IColorPanels*> m_colorPanels = InstallColorPanels();
    CTabView* m_view = nullptr;
    CCtrlPane* m_pane = nullptr;
};

TEST_F(EyeDropperShell, PaneButtonOpensItThePointerSelectsTheColourUnderItAndTheHotKeyPauses) {
    GdkDisplay* gdk = gdk_display_get_default();
    if (gdk == nullptr || !GDK_IS_X11_DISPLAY(gdk))
        GTEST_SKIP() << "no X11 display";
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        GTEST_SKIP() << "no XTest";
    // Shift+F11, stored as the dialog keeps it.
    CHotKeyItem key;
    key.m_modifiers = HOTKEY_FLAG_SHIFT;
    key.m_keyCode = 0x7A;
    key.Write();

    CApp shell;
    ClosedAtEnd closing{shell};
    Start(shell);
    m_pane->OnPaneCommand(935);
    PumpEvents();
    CEyeDropperAreaDlg* eye = GetOpenEyeDropper();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(m_view->m_pEyeDropperDlg, eye);
    EXPECT_EQ(eye->GetDlgItemText(CEyeDropperAreaDlg::IDC_HOT_KEY), "Shift+F11");
    // The zone's buttons step the number beside them; the zone is kept when the window closes.
    EXPECT_EQ(eye->GetDlgItemText(CEyeDropperAreaDlg::IDC_ZONE_EDIT), "2");
    auto* spin = dynamic_cast<wxSpinButton*>(eye->GetDlgItem(CEyeDropperAreaDlg::IDC_ZONE));
    ASSERT_NE(spin, nullptr);
    spin->SetValue(5);
    wxSpinEvent step(wxEVT_SPIN, spin->GetId());
    step.SetEventObject(spin);
    spin->GetEventHandler()->ProcessEvent(step);
    EXPECT_EQ(eye->GetDlgItemText(CEyeDropperAreaDlg::IDC_ZONE_EDIT), "5");

    // Two windows, each of one palette colour, right of the main window: the pane's list takes the focus at each
    // capture, and where no window manager keeps windows on top that raises the main window over its area.
    const auto swatch = Swatch;
    wxFrame* blue = swatch(program_test::kColors[2], 1400);
    wxFrame* green = swatch(program_test::kColors[1], 1650);
    PumpEvents();
    const auto moveTo = [&](wxFrame* frame) {
        return [display, frame] {
            const wxPoint centre = frame->GetScreenRect().GetPosition() + wxPoint(80, 80);
            XTestFakeMotionEvent(display, -1, centre.x, centre.y, CurrentTime);
            platform::uitest::InputSent();
            XFlush(display);
        };
    };
    EXPECT_TRUE(WaitFor([&] { return SelectedCode(m_pane) == "C2"; }, moveTo(blue))) << SelectedCode(m_pane);
    EXPECT_EQ(SwatchShown(*eye, false), program_test::kColors[2]);
    EXPECT_EQ(SwatchShown(*eye, true), program_test::kColors[2]) << "the nearest colour, C2 itself";

    // The hot key pauses: the pointer over the other colour selects nothing new.
    const auto press = [&](KeySym sym, bool down) {
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
        platform::uitest::InputSent();
    };
    const auto hotKey = [&] {
        press(XK_Shift_L, true);
        press(XK_F11, true);
        press(XK_F11, false);
        press(XK_Shift_L, false);
        XFlush(display);
    };
    hotKey();
    ASSERT_TRUE(WaitFor([&] { return eye->IsPaused(); }));
    moveTo(green)();
    XSync(display, False);
    // Ticks of the window's period: its own ticks since the move would have sampled the green.
    ASSERT_TRUE(RunTimerTicks(CEyeDropperAreaDlg::kTimerPeriod));
    EXPECT_EQ(SelectedCode(m_pane), "C2");
    // Pressed again it resumes.
    hotKey();
    ASSERT_TRUE(WaitFor([&] { return !eye->IsPaused(); }));
    EXPECT_TRUE(WaitFor([&] { return SelectedCode(m_pane) == "C1"; }, moveTo(green))) << SelectedCode(m_pane);

    // The button again closes it; the zone and the key are kept for the next time.
    m_pane->OnPaneCommand(935);
    PumpEvents();
    EXPECT_EQ(GetOpenEyeDropper(), nullptr);
    EXPECT_EQ(m_view->m_pEyeDropperDlg, nullptr);
    CHotKeyItem stored;
    stored.Read();
    EXPECT_EQ(stored.m_modifiers, HOTKEY_FLAG_SHIFT);
    EXPECT_EQ(stored.m_keyCode, 0x7A);
    CCaptureSettings settings;
    settings.Read();
    EXPECT_EQ(settings.m_zone, 5);
    blue->Destroy();
    green->Destroy();
    PumpEvents();
}

TEST_F(EyeDropperShell, HandPickMessageChoosesTheSelectedColoursAndCancelRestoresThem) {
    CApp shell;
    ClosedAtEnd closing{shell};
    Start(shell);
    ASSERT_TRUE(Palette().m_listOrderA.empty());

    // Cancel after a drop: the part's picked list is as it was before the dialog filled it on opening.
    {
        CDialogScript script;
        script.When(CHandPickColorDlg::IDD)
            .Then([](platform::uitest::IModalWindow& window) {
                auto& dialog = dynamic_cast<CHandPickColorDlg&>(*window.GetModalWindow());
                auto* used = platform::uitest::DlgItem<CColorListCtrl>(dialog, CHandPickColorDlg::IDC_USED);
                auto* other = platform::uitest::DlgItem<CColorListCtrl>(dialog, CHandPickColorDlg::IDC_OTHER);
                ASSERT_NE(used, nullptr);
                ASSERT_NE(other, nullptr);
                EXPECT_EQ(used->GetItemCount(), 4);
                EXPECT_EQ(other->GetItemCount(), 0);
                // Used row 0 onto the other list; back onto the used list below its last row: appended.
                DragRow(used, 0, other, CPoint(10, other->GetClientSize().y - 5));
                EXPECT_EQ(ShownIndices(dialog, CHandPickColorDlg::IDC_OTHER), (std::vector<int>{0}));
                DragRow(other, 0, used, CPoint(10, used->GetClientSize().y - 5));
                EXPECT_EQ(ShownIndices(dialog, CHandPickColorDlg::IDC_USED), (std::vector<int>{1, 2, 3, 0}));
                // One used row onto another exchanges them; a drop outside both lists changes nothing.
                DragRow(used, 0, used, RowCentre(used, 2));
                EXPECT_EQ(ShownIndices(dialog, CHandPickColorDlg::IDC_USED), (std::vector<int>{3, 2, 1, 0}));
                EXPECT_EQ(used->GetNextSelectedItem(-1), 2);
                const wxPoint outside = used->ScreenToClient(dialog.GetScreenRect().GetBottomRight() + wxPoint(40, 40));
                DragRow(used, 1, used, CPoint(outside.x, outside.y));
                EXPECT_EQ(ShownIndices(dialog, CHandPickColorDlg::IDC_USED), (std::vector<int>{3, 2, 1, 0}));
                dialog.DropItem(HANDPICK_USED, 0, HANDPICK_OTHER, -1);
                EXPECT_EQ(other->GetItemCount(), 1);
                // Each list's find button opens the finder over that list.
                for (auto [button, list] : {std::pair{CHandPickColorDlg::IDC_USED_FIND, used},
                                            std::pair{CHandPickColorDlg::IDC_OTHER_FIND, other}}) {
                    platform::uitest::ClickButton(dialog.GetDlgItem(button));
                    PumpEvents();
                    int finders = 0;
                    for (wxWindow* child : list->GetChildren())
                        finders += dynamic_cast<CFindBeadDlg*>(child) != nullptr ? 1 : 0;
                    EXPECT_EQ(finders, 1) << button;
                }
            })
            .Press(IDCANCEL);
        EXPECT_EQ(kMsgHandPickColor.Send(m_pane), 0);
    }
    EXPECT_TRUE(Palette().m_listOrderA.empty());
    EXPECT_FALSE(m_view->m_pattern.IsModified());

    // The eyedropper opened from the dialog serves it: a captured colour of the other list goes to the top of
    // the used list.
    {
        CDialogScript script;
        script.When(CHandPickColorDlg::IDD)
            .Then([](platform::uitest::IModalWindow& window) {
                auto& dialog = dynamic_cast<CHandPickColorDlg&>(*window.GetModalWindow());
                dialog.DropItem(HANDPICK_USED, 0, HANDPICK_OTHER, -1);
                dialog.DropItem(HANDPICK_USED, 0, HANDPICK_OTHER, -1);
            })
            .Press(CHandPickColorDlg::IDC_EYEDROPPER)
            .Then([](platform::uitest::IModalWindow& window) {
                auto& dialog = dynamic_cast<CHandPickColorDlg&>(*window.GetModalWindow());
                CEyeDropperAreaDlg* eye = GetOpenEyeDropper();
                ASSERT_NE(eye, nullptr);
                // The loupe reads the screen: a window of the colour where it samples, clear of the dialog and
                // of the eyedropper's own window (whose areas it does not sample).
                int x = 0;
                const wxRect taken[] = {dialog.GetScreenRect(), eye->GetScreenRect()};
                for (const wxRect& rect : taken)
                    x = std::max(x, rect.GetRight() + 20);
                wxFrame* green = Swatch(program_test::kColors[1], std::min(x, wxGetDisplaySize().x - 170));
                const wxPoint centre = green->GetScreenRect().GetPosition() + wxPoint(80, 80);
                // Shown from inside the dialog's loop: on the screen once the server has drawn it.
                const bool onScreen = platform::uitest::PumpUntil([&] {
                    green->Raise();
                    return platform::uitest::ScreenPixel(CPoint(centre.x, centre.y)) == program_test::kColors[1];
                }, 20000);
                EXPECT_TRUE(onScreen);
                bool took = false;
                const bool sampled = WaitFor([&] {
                    took = eye->Sample(CPoint(centre.x, centre.y));
                    return took && SwatchShown(*eye, false) == program_test::kColors[1];
                });
                green->Destroy();
                ASSERT_TRUE(sampled) << "sampled " << took << ", captured " << std::hex
                                     << SwatchShown(*eye, false) << " at " << std::dec << centre.x
                                     << "," << centre.y << "; screen " << std::hex
                                     << platform::uitest::ScreenPixel(CPoint(centre.x, centre.y));
                EXPECT_EQ(SwatchShown(*eye, true), program_test::kColors[1]) << "the nearest colour, C1 itself";
                eye->OnHotKey();
                EXPECT_EQ(ShownIndices(dialog, CHandPickColorDlg::IDC_USED), (std::vector<int>{1, 2, 3}));
                // The same colour again is there already.
                eye->OnHotKey();
                EXPECT_EQ(ShownIndices(dialog, CHandPickColorDlg::IDC_USED), (std::vector<int>{1, 2, 3}));
            })
            .Press(IDOK);
        EXPECT_EQ(kMsgHandPickColor.Send(m_pane), 1);
    }
    EXPECT_EQ(GetOpenEyeDropper(), nullptr);
    EXPECT_EQ(Palette().m_listOrderA, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(m_view->m_pattern.m_viewMode, 2);
    EXPECT_TRUE(m_view->m_pattern.IsModified());
    std::vector<CPaletteColor> shown;
    m_pane->GetColorList()->GetDisplayedEntries(shown);
    EXPECT_EQ(shown.size(), 3u);

    // The frame's "Выбор цветов дизайна..." reaches the same dialog through the pane.
    CDialogScript script;
    script.When(CHandPickColorDlg::IDD).Press(IDCANCEL);
    CMainFrame* frame = platform::uitest::ShownTopLevel<CMainFrame>();
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->ExecuteCommand(ID_DESIGN_COLORS));
    PumpEvents();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Palette().m_listOrderA, (std::vector<int32_t>{1, 2, 3}));
}

} // namespace
