// Smoke tests of the control windows under the X server: buttons, progress over a status bar, the
// embossed static, transparency, the hot-key dialog and the font chooser's choice.

#include "controls/ui/ButtonWindows.h"
#include "controls/ui/ColorStatic3d.h"
#include "controls/ui/FontChooser.h"
#include "controls/ui/HotKeyEye.h"
#include "controls/ui/ProgressWindows.h"
#include "controls/ui/WindowAlpha.h"
#include "foundation/MainFrameInterfaces.h"
#include "platform/Resources.h"
#include "platform/dc/System.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/WxWindowHandle.h"
#include "platform/ui/testing/ChildWindows.h"
#include "platform/ui/testing/XInput.h"
#include "resources/ids/Stitchora_RU.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <cstring>

namespace {

using platform::uitest::ChildOf;
using namespace platform::uitest;

// Five fixed rounds, for places with no condition to wait on. Handling one event may queue
// another, so a single round could leave work behind; where a result can be tested, PumpUntil is
// used instead.
void Pump() {
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
    }
}

// Repaints the window through its backing now (showing its frame first).
void PaintNow(wxWindow* window) {
    wxWindow* top = wxGetTopLevelParent(window);
    // Every repaint goes through here before Pixel is read. The top-level window must be shown
    // first, and InvalidateWindow comes before Update because Update paints just what is already
    // marked as needing it.
    if (!top->IsShown())
        top->Show();
    Pump();
    InvalidateWindow(window);
    window->Update();
    Pump();
}

COLORREF Pixel(wxWindow* window, int x, int y) {
    // Reads the window's backing and not the screen, so it answers what was last painted: call
    // PaintNow first after a change. The coordinates are the window's own, from its top-left
    // corner, and must lie inside it.
    return platform::ToColorRef(platform::WindowBacking::Of(window).Pixels().Row(y)[x]);
}

// Gives each test a fresh frame that is not yet shown. Controls made with new on `frame` belong to
// their wx parent and go with it, so the tests never delete them. Tests that use the real pointer
// call ShowSettled; those that just read pixels can leave the showing to PaintNow.
class Windows : public testing::Test {
protected:
    void SetUp() override {
        top = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("controls"), wxDefaultPosition, wxSize(500, 200));
        // The frame's one child fills it; the windows under test sit on it at their own sizes.
        frame = new wxPanel(top);
    }
    void TearDown() override {
        top->Destroy();
        // wx puts off deleting a destroyed top-level window until events are handled, so without
        // this the frame would live on into the next test.
        Pump();
    }
    // The frame on screen and settled, so the server routes the pointer to it.
    void ShowSettled() {
        top->Show();
        PumpEvents();
    }
    wxFrame* top = nullptr;
    wxPanel* frame = nullptr;
};

// A main frame with a status bar of 400 x 20.
class CFakeFrame : public IMainFrame {
public:
    // The status bar is borrowed, not owned: it stays a child of the fixture's panel, and the
    // tests make it before the fake frame.
    explicit CFakeFrame(wxWindow* statusBar) : m_statusBar(statusBar) {}
    platform::WindowHandle GetStatusBar() override { return platform::ToWindowHandle(m_statusBar); }
    void ClearStatusInfo() override { ++m_cleared; }
    platform::WindowHandle GetDesignView() override { return {}; }
    platform::WindowHandle GetControlPane() override { return {}; }
    void EnableClose(bool) override {}
    wxWindow* m_statusBar;
    // Counts the ClearStatusInfo calls, which the progress tests compare with the number of
    // progress objects that have come and gone.
    int m_cleared = 0;
};

} // namespace

TEST_F(Windows, SoftButtonHoversClicksAndPaintsItsFace) {
    ASSERT_TRUE(HasXInput());
    auto* button = new CSoftButton(frame, 1200, "OK", wxPoint(10, 10), wxSize(80, 28));
    int clicks = 0;
    // Command events travel up from the button to its parent, so binding on the panel is enough.
    // The event's int carries the button's id.
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) {
        EXPECT_EQ(e.GetInt(), 1200);
        ++clicks;
    });
    ShowSettled();
    XMoveTo(ScreenPoint(frame, CPoint(300, 150)));
    // Hovered, the face shows a bevel of four rings, not two: its fourth column from the left changes.
    const auto bevel = [button] {
        PaintNow(button);
        return Pixel(button, 3, 14);
    };
    // The pointer was just moved to (300, 150), well off a button that ends at x 90 and y 38, so
    // this is the look without hovering that later readings are compared with.
    const COLORREF plain = bevel();
    const CPoint inside = ScreenPoint(button, CPoint(5, 5));
    XMoveTo(inside);
    ASSERT_TRUE(PumpUntil([&] { return bevel() != plain; })) << "the pointer over the button hovers it";
    // Taken while hovered and not pressed: the left edge in this state is what both presses below
    // are measured against.
    const COLORREF raised = Pixel(button, 0, 1);
    // Pressed and let go on the button: sunk while held, one click.
    bool sunk = false;
    XDragTo(inside, ScreenPoint(button, CPoint(6, 6)), 1, [&] {
        PaintNow(button);
        sunk = Pixel(button, 0, 1) != raised;
    });
    EXPECT_TRUE(sunk) << "a pressed button shows its bevel sunk";
    EXPECT_TRUE(PumpUntil([&] { return clicks == 1; }));
    // Pressed on the button and let go outside it: no click. The press away from the last one, so GTK takes it
    // for a press of its own and not the second of a double click.
    bool pressed = false;
    // Released at x 300, beyond the button's right edge at 10 + 80 = 90, though still level with
    // it.
    XDragTo(ScreenPoint(button, CPoint(40, 14)), ScreenPoint(frame, CPoint(300, 15)), 20, [&] {
        PaintNow(button);
        // Latched, unlike `sunk` above: the callback may run again once the pointer has left the
        // button and its face no longer looks pressed, so one sunk sighting has to count.
        pressed = pressed || Pixel(button, 0, 1) != raised;
    });
    EXPECT_TRUE(pressed) << "the second press was taken";
    EXPECT_EQ(clicks, 1);
    XMoveTo(ScreenPoint(frame, CPoint(300, 150)));
    EXPECT_TRUE(PumpUntil([&] { return bevel() == plain; })) << "the pointer gone, the button is plain again";
    // The plain bevel is light at the left edge and darker at the right: column 79 is the last of
    // 80, row 26 the last but one of 28.
    EXPECT_EQ(Pixel(button, 0, 1), 0xF4F5F6u);
    EXPECT_EQ(Pixel(button, 79, 26), 0x8E9090u);
    button->Enable(false);
    // Pixel would still answer the enabled face without this repaint.
    PaintNow(button);
    EXPECT_EQ(Pixel(button, 40, 4), 0x808080u);
}

TEST_F(Windows, ToolbarButtonArrowClickIsTakenOnce) {
    ASSERT_TRUE(HasXInput());
    auto* button = new CTbBtnWithArrow(frame, ID_FILE_OPEN, wxPoint(2, 1), wxSize(40, 28));
    int clicks = 0;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++clicks; });
    ShowSettled();
    // Two places on a button 40 wide: x 35 falls on the arrow, x 10 on the rest. Both send one
    // ordinary button event, so the event alone can't tell them apart.
    for (int x : {35, 10}) {
        const int before = clicks;
        XClickAt(ScreenPoint(button, CPoint(x, 10)));
        ASSERT_TRUE(PumpUntil([&] { return clicks == before + 1; })) << "a click at " << x;
        // TakeArrowClicked tells which part was hit and clears the answer as it is read, so the
        // second call is false even after an arrow click.
        EXPECT_EQ(button->TakeArrowClicked(), x == 35);
        EXPECT_FALSE(button->TakeArrowClicked());
        // Away from the button before the next click, so the next press is a fresh one.
        XMoveTo(ScreenPoint(frame, CPoint(300, 150)));
    }
    EXPECT_EQ(clicks, 2);
    // Checked, the button shows itself pressed.
    const wxImage unchecked = WindowPixels(button).Copy();
    button->SetCheck(true);
    const wxImage checked = WindowPixels(button);
    ASSERT_EQ(checked.GetSize(), unchecked.GetSize());
    // Three bytes a pixel, so 40 x 28 x 3 = 3360 bytes for a button of this size. The sizes are
    // asserted equal first because memcmp reads that many bytes from both pictures.
    EXPECT_NE(memcmp(checked.GetData(), unchecked.GetData(), size_t(checked.GetWidth()) * checked.GetHeight() * 3), 0);
}

TEST_F(Windows, EmbossedStaticPaintsItsBackground) {
    auto* label =
        new C3dColorStatic(frame, 1100, "Title", wxPoint(0, 0), wxSize(200, 40), 0, 0xDEDEDE, 0x404040, RGB(0, 0, 255));
    PaintNow(label);
    // Blue differs from both greys passed before it, so finding it near the corner shows that the
    // last colour is the one used for the background.
    EXPECT_EQ(Pixel(label, 1, 1), RGB(0, 0, 255));
}

TEST_F(Windows, CaptionedProgressMakesAndRemovesItsWindows) {
    auto* statusBar = new wxPanel(frame, wxID_ANY, wxPoint(0, 150), wxSize(400, 20));
    Pump();
    CFakeFrame host(statusBar);
    {
        CCaptionedProgress progress(&host, 1024, "Saving", true, true);
        EXPECT_EQ(statusBar->GetChildren().GetCount(), 2u);
        auto* caption = ChildOf<CCaptionProgress>(statusBar);
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->IsShown());
        auto* bar = ChildOf<CGradientProgressCtrl>(statusBar);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->IsShown());
        EXPECT_EQ(caption->GetControlId(), 8);
        EXPECT_EQ(bar->GetControlId(), 7);
        // The bar starts where the caption ends, so the caption's width decides how much room is
        // left for it.
        EXPECT_EQ(bar->GetPosition().x, caption->GetSize().x);
        progress.SetPos(1000);
        // By proportion 1000 x 64 / 1024 is 62.5, and the bar holds whole steps: 62. On a width of
        // 640 a step is 10 pixels, hence 620 below.
        EXPECT_EQ(bar->GetPos(), 62);
        // Shown on a scale of 64 steps: 62 of them fill that much of the bar, as its next paint shows.
        EXPECT_EQ(bar->GetFilledWidth(640), 620);
        PaintNow(bar);
        // With 62 of 64 steps filled, about width / 32 pixels stay empty at the right. The middle
        // is therefore coloured, while the column two from the end keeps the face colour as long
        // as the bar is at least 64 wide.
        const int width = bar->GetClientSize().x;
        EXPECT_NE(Pixel(bar, width / 2, 5), GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(Pixel(bar, width - 2, 5), GetSysColor(COLOR_BTNFACE));
    }
    // Read after the block, when the progress has been destroyed: its whole life makes one
    // ClearStatusInfo call, and both of its windows are gone.
    EXPECT_EQ(host.m_cleared, 1);
    EXPECT_EQ(statusBar->GetChildren().GetCount(), 0u);

    // A caption too wide for the bar is left out; a range below the minimum shows nothing.
    {
        // A range of 50 still gets its bar with the first flag on, while the 1 below does not, so
        // the minimum lies somewhere from 2 to 50. Without a caption the bar starts at x 0.
        CCaptionedProgress progress(&host, 50, CString(200, 'W'), true, false);
        EXPECT_EQ(ChildOf<CCaptionProgress>(statusBar), nullptr);
        auto* bar = ChildOf<CGradientProgressCtrl>(statusBar);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetPosition().x, 0);
    }
    {
        CCaptionedProgress progress(&host, 1, "Saving", true, false);
        EXPECT_EQ(statusBar->GetChildren().GetCount(), 0u);
        // There is no bar to move here, and the call must still be harmless.
        progress.SetPos(1);
    }
    {
        // The same range of 1 with the first flag off does get a bar, so the minimum doesn't apply
        // then. The empty caption makes no window, which leaves one child.
        CCaptionedProgress progress(&host, 1, "", false, false);
        EXPECT_EQ(statusBar->GetChildren().GetCount(), 1u);
        auto* bar = ChildOf<CGradientProgressCtrl>(statusBar);
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->IsShown());
    }
    // One from the first block and one from each of the three after it: even the progress that
    // showed nothing clears the status info once.
    EXPECT_EQ(host.m_cleared, 4);
}

TEST_F(Windows, ProgressWithoutAMainWindowDoesNothing) {
    // Counts taken beforehand, so a stray window is noticed whether it comes up as a top-level one
    // or on the panel.
    const size_t windows = wxTopLevelWindows.GetCount(), children = frame->GetChildren().GetCount();
    CCaptionedProgress progress(nullptr, 5000, "Saving", true, true);
    progress.SetPos(100);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    EXPECT_EQ(frame->GetChildren().GetCount(), children);
    CPlainProgress plain(nullptr, 50, "Saving");
    plain.SetPos(3);
    // Nor does the plain one: no window comes up anywhere.
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    EXPECT_EQ(frame->GetChildren().GetCount(), children);
}

TEST_F(Windows, FoundationBarsBecomeCaptionedProgresses) {
    auto* statusBar = new wxPanel(frame, wxID_ANY, wxPoint(0, 150), wxSize(400, 20));
    CFakeFrame host(statusBar);
    // MakeCaptionedProgressBar takes no frame, so it has to reach `host` through what is installed
    // here. Both results are kept in locals for the length of the test, and being declared after
    // `host` they are destroyed before it.
    const platform::HookSet frameHooks = InstallMainFrameInterfaces(&host, nullptr);
    const auto bars = InstallControlsProgressBars();
    {
        auto bar = MakeCaptionedProgressBar(100, "Text");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(statusBar->GetChildren().GetCount(), 2u);
        bar->SetPos(50);
    }
    EXPECT_EQ(statusBar->GetChildren().GetCount(), 0u);
}

TEST_F(Windows, PlainProgressRunsFromOne) {
    auto* statusBar = new wxPanel(frame, wxID_ANY, wxPoint(0, 150), wxSize(400, 20));
    CFakeFrame host(statusBar);
    {
        CPlainProgress progress(&host, 10, "Saving");
        auto* caption = ChildOf<CCaptionProgress>(statusBar);
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->GetSize().x, 200);
        wxGauge* bar = nullptr;
        for (wxWindow* child : statusBar->GetChildren())
            if (auto* gauge = dynamic_cast<wxGauge*>(child))
                bar = gauge;
        ASSERT_NE(bar, nullptr) << "no bar on the status bar";
        // Positions 1 to 10 lie on a gauge that runs from 0 to 9, so each is one less there:
        // SetPos(4) shows as 3.
        EXPECT_EQ(bar->GetRange(), 9);
        progress.SetPos(4);
        EXPECT_EQ(bar->GetValue(), 3);
    }
    EXPECT_EQ(host.m_cleared, 1);
    EXPECT_EQ(statusBar->GetChildren().GetCount(), 0u);
}

TEST_F(Windows, TransparencyOnlyForWindowsThatCanTakeIt) {
    auto* child = new wxPanel(frame, wxID_ANY);
    EXPECT_FALSE(SetWindowAlpha(child, 128));
    // Whether a top-level window can be transparent depends on the display, so the answer is
    // compared with what wx reports and not with a fixed true.
    EXPECT_EQ(SetWindowAlpha(top, 200), top->CanSetTransparent());
}

TEST_F(Windows, HotKeyDialogStoresFlagsAndVirtualKey) {
    ASSERT_TRUE(HasXInput());
    // In order: the value, the modifier flags and the virtual key. The dialog's field spells out
    // the last two, here as "Alt + Q".
    CHotKeyEye::CHotKey key{7, HOTKEYF_ALT, 'Q'};
    {
        CHotKeyEye dialog(key, frame);
        auto* field = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(CHotKeyEye::kHotKeyControlId));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetValue(), wxASCII_STR("Alt + Q"));
        // Shown without a modal loop, so the test itself goes on to send the keys and clicks and
        // to look at the dialog between them.
        dialog.Show();
        PumpEvents();
        const auto text = [field] { return std::string(field->GetValue().utf8_str()); };
        // Keys pressed in the field; a modifier alone is no key, and OK leaves the dialog open.
        XFocus(field);
        XPressKey(WXK_SHIFT);
        EXPECT_TRUE(PumpUntil([&] { return text() == "Shift + "; })) << text();
        XClickAt(ScreenPoint(dialog.FindWindow(wxID_OK)));
        PumpEvents();
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_NE(dialog.GetReturnCode(), wxID_OK);
        // The field already reads "Shift + ", yet the dialog still answers the old key: what is
        // typed doesn't replace it until OK accepts it.
        EXPECT_EQ(dialog.GetHotKey().m_virtualKey, UINT('Q'));
        // The click on OK may have taken the focus from the field, and the keys go to whichever
        // window has it.
        XFocus(field);
        XPressKey('e', {.shift = true, .control = true});
        // Waits for the text before OK is clicked, so the key has surely been taken in by then.
        EXPECT_TRUE(PumpUntil([&] { return text() == "Ctrl + Shift + E"; })) << text();
        XClickAt(ScreenPoint(dialog.FindWindow(wxID_OK)));
        EXPECT_TRUE(PumpUntil([&] { return !dialog.IsShown(); }));
        EXPECT_EQ(dialog.GetReturnCode(), wxID_OK);
        EXPECT_EQ(dialog.GetHotKey().m_value, 7u);
        // HOTKEYF_SHIFT (1) and HOTKEYF_CONTROL (2) together. The Alt of the initial key is
        // replaced, not added to, while m_value comes through unchanged. The virtual key is the
        // capital letter, 0x45, though a small e was pressed.
        EXPECT_EQ(dialog.GetHotKey().m_modifiers, 3u);
        EXPECT_EQ(dialog.GetHotKey().m_virtualKey, 0x45u);
    }
    {
        // Starts from the same `key`, still Alt + Q: the choice accepted above lives in that
        // dialog's GetHotKey and was not written back to the caller's variable.
        CHotKeyEye dialog(key, frame);
        dialog.Show();
        PumpEvents();
        XFocus(dialog.FindWindow(CHotKeyEye::kHotKeyControlId));
        XPressKey('x', {.control = true});
        XClickAt(ScreenPoint(dialog.FindWindow(wxID_CANCEL)));
        EXPECT_TRUE(PumpUntil([&] { return !dialog.IsShown(); }));
        EXPECT_EQ(dialog.GetReturnCode(), wxID_CANCEL);
        // Ctrl + X was typed, but Cancel leaves both the key and its modifiers as they were given.
        EXPECT_EQ(dialog.GetHotKey().m_virtualKey, UINT('Q'));
        EXPECT_EQ(dialog.GetHotKey().m_modifiers, HOTKEYF_ALT);
    }
}

TEST(FontChooser, ChoiceReplacesFaceSizeWeightAndItalicOnly) {
    LOGFONT font{};
    std::strcpy(font.lfFaceName, "Arial");
    font.lfHeight = -13;
    font.lfUnderline = 1;
    font.lfStrikeOut = 1;
    // The chooser works on the caller's LOGFONT through this pointer, so `font` must outlive it.
    // Until a choice is taken the point size is 0.
    CFontChooser chooser(&font, 0);
    EXPECT_EQ(chooser.GetPointSize(), 0);
    LOGFONT chosen{};
    std::strcpy(chosen.lfFaceName, "Tahoma");
    chosen.lfHeight = -16;
    chosen.lfWeight = FW_BOLD;
    chosen.lfItalic = 1;
    // The size comes in tenths of a point: 120 is read back as 12 below.
    chooser.TakeChoice(chosen, 120);
    EXPECT_STREQ(font.lfFaceName, "Tahoma");
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfWeight, FW_BOLD);
    EXPECT_EQ(font.lfItalic, 1);
    // `chosen` has underline and strikeout at 0, so the 1s that remain show these two fields were
    // not copied over.
    EXPECT_EQ(font.lfUnderline, 1);
    EXPECT_EQ(font.lfStrikeOut, 1);
    EXPECT_EQ(chooser.GetPointSize(), 12);
}

// The title GTK's font chooser shows while `chooser` runs, cancelled as soon as the server shows it; `chosen` is
// what DoModal answered.
std::string ShownFontChooserTitle(CFontChooser& chooser, bool& chosen) {
    std::string title;
    bool seen = false;
    wxTimer look;
    // DoModal doesn't return until the dialog closes, so the look at it must come from inside its
    // event loop; a timer does that. `seen` stops later ticks from answering a second time.
    look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GList* tops = gtk_window_list_toplevels();
        for (GList* item = tops; item != nullptr && !seen; item = item->next) {
            // The dialog can be in GTK's list before it is on the screen, so it must also be
            // mapped before it is answered.
            if (GTK_IS_FONT_CHOOSER_DIALOG(item->data) && gtk_widget_get_mapped(GTK_WIDGET(item->data))) {
                seen = true;
                const char* text = gtk_window_get_title(GTK_WINDOW(item->data));
                // Copied into a string before the response below, because the text belongs to the
                // window that is about to close.
                title = text != nullptr ? text : "";
                gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_CANCEL);
            }
        }
        // The list is the caller's to free, but the windows in it are not, so just the list itself
        // goes.
        g_list_free(tops);
    });
    look.Start(20);
    chosen = chooser.DoModal();
    look.Stop();
    // Catches a DoModal that came back without any tick having found the dialog; an empty title
    // alone wouldn't tell that from a dialog without one.
    EXPECT_TRUE(seen);
    return title;
}

TEST(FontChooser, TheDialogShowsTheCaptionOfItsTextIdOrItsOwnWithoutOne) {
    auto library = platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/libStitchora_RU.so");
    ASSERT_NE(library, nullptr);
    // The caption is looked up by its text id in the installed library, so this must stay in place
    // while the first chooser runs.
    const platform::ScopedResourceLibrary installed = platform::InstallResourceLibrary(std::move(library));
    LOGFONT font{};
    std::strcpy(font.lfFaceName, "Arial");
    font.lfHeight = -13;
    const LOGFONT before = font;
    bool chosen = true;
    CFontChooser captioned(&font, IDS_SYMBOL_FONT_CAPTION);
    EXPECT_EQ(ShownFontChooserTitle(captioned, chosen), "Выбрать шрифт для символов цветов");
    EXPECT_FALSE(chosen);
    chosen = true;
    CFontChooser plain(&font, 0);
    // With text id 0 GTK's dialog must still have a title, but its wording isn't fixed here: it
    // need only be non-empty and differ from the symbol font caption.
    const std::string own = ShownFontChooserTitle(plain, chosen);
    EXPECT_FALSE(own.empty());
    EXPECT_NE(own, "Выбрать шрифт для символов цветов");
    EXPECT_FALSE(chosen);
    EXPECT_EQ(std::memcmp(&font, &before, sizeof font), 0) << "a cancelled chooser leaves the font";
}
