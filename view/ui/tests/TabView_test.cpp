// The design view's window beside a stand-in control pane and navigation window: what it tells them when it is
// scrolled, resized and repainted, and the word-chart windows drawing over its picture.

#include "design/Pattern.h"
#include "foundation/MainFrameInterfaces.h"
#include "foundation/ui/RegisteredMessages.h"
#include "platform/SettingsStore.h"
#include "platform/dc/DC.h"
#include "platform/testing/ProgramStrings.h"
#include "platform/testing/OwnSettingsStore.h"
#include "platform/ui/WxWindowHandle.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"
#include "platform/ui/tests/LoopHelpers.h"
#include "view/ui/TabView.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/sizer.h>

namespace {

using namespace platform::uitest;

// A 4 x 3 loom of flat squares, one colour per column.
CPattern MakeDesign() {
    CColorSet palette;
    for (COLORREF color : {RGB(200, 30, 30), RGB(30, 160, 40), RGB(40, 60, 210), RGB(230, 200, 20)})
        palette.AddColor(CPaletteColor(CRgbColor(color), "C"));
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_physicalWidth = 0.4;
    d.m_physicalHeight = 0.3;
    d.m_renderPixelBudget = 400 * 300;
    d.m_withoutOriginal = 1;
    d.m_beadEffect = 12;
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            CBeadCell bead((column + 0.5) / 4, (row + 0.5) / 3);
            CBeadSubCell s;
            s.m_colorIndex = column;
            s.m_shown = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    return d;
}

struct CFakeFrame : IMainFrame {
    platform::WindowHandle GetStatusBar() override { return {}; }
    void ClearStatusInfo() override {}
    platform::WindowHandle GetDesignView() override { return {}; }
    platform::WindowHandle GetControlPane() override { return platform::ToWindowHandle(pane); }
    void EnableClose(bool) override {}
    wxWindow* pane = nullptr;
};

struct CFakeChart : CWordChartWindow {
    void CloseToolWindow() override {}
    void DrawSelection(CDC* dc, const CRect& drawRect) override {
        ++drawn;
        dc->FillSolidRect(drawRect.left, drawRect.top, 6, 6, kMark);
    }
    static constexpr COLORREF kMark = RGB(1, 2, 3);
    int drawn = 0;
};

class TabViewWindow : public WithProgramStrings {
protected:
    void SetUp() override {
        WithProgramStrings::SetUp();
        m_hooks.Add(platform::testing::OwnSettingsStore());
        frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("view"), wxPoint(0, 0), wxSize(640, 480));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        view = new CTabView(frame);
        sizer->Add(view, 1, wxEXPAND);
        m_frame.pane = new wxWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(100, 100));
        sizer->Add(m_frame.pane, 0, wxEXPAND);
        navigation = new wxWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(10, 10));
        frame->SetSizer(sizer);
        m_hooks.Add(InstallMainFrameInterfaces(&m_frame, nullptr));
        kMsgTabViewSizeChanged.SetHandler(m_frame.pane, [this](WPARAM, LPARAM) -> LRESULT { return ++sizeChanged; });
        kMsgScrollChanged.SetHandler(navigation, [this](WPARAM, LPARAM) -> LRESULT { return ++scrollChanged; });
        kMsgImageChanged.SetHandler(navigation, [this](WPARAM, LPARAM) -> LRESULT { return ++imageChanged; });
        frame->Show();
        PumpEvents();
        view->m_pattern = MakeDesign();
        ASSERT_TRUE(view->RenderPattern(nullptr, true, CString()));
        Paint();
    }
    void TearDown() override {
        frame->Destroy();
        PumpEvents();
        m_hooks.Clear();
        WithProgramStrings::TearDown();
    }
    // A fitted picture settles its drawing rectangle in its first paint and shows it in the next.
    void Paint() {
        for (int i = 0; i < 2; ++i) {
            view->Invalidate(false);
            view->Update();
            PumpEvents();
        }
    }
    // A click on the sideways scroll bar near its right or left end, away from the thumb.
    // The click is a quick one, its press and release read together as on a busy machine.
    void ClickBar(bool right) {
        const CPoint thumb = XPointAtScrollThumb(view, wxHORIZONTAL);
        ASSERT_GE(thumb.x, 0);
        const int x = right ? view->GetClientSize().x - 30 : 6;
        XQuickClickAt(CPoint(ScreenPoint(view, CPoint(x, 0)).x, thumb.y));
    }
    void ClickBarEnd() { ClickBar(true); }
    void ClickBarStart() { ClickBar(false); }
    platform::HookSet m_hooks;
    CFakeFrame m_frame;
    wxFrame* frame = nullptr;
    CTabView* view = nullptr;
    wxWindow* navigation = nullptr;
    int sizeChanged = 0, scrollChanged = 0, imageChanged = 0;
};

TEST_F(TabViewWindow, TellsTheNavigationWindowAndTheControlPaneOfScrollsResizesAndNewPictures) {
    view->GetPatternImageView()->SetZoomPercent(800, true, true);
    Paint();
    view->SetNavigationWindow(navigation);
    ASSERT_TRUE(HasXInput());
    sizeChanged = scrollChanged = 0;
    // A thumb still being dragged has not ended its scroll; its release ends it.
    const CPoint thumb = XPointAtScrollThumb(view, wxHORIZONTAL);
    ASSERT_GE(thumb.x, 0);
    const int scrolledBefore = view->GetScrollPos(wxHORIZONTAL);
    bool endedWhileHeld = false;
    XDragTo(thumb, CPoint(thumb.x + 40, thumb.y), 8, [&] { endedWhileHeld = endedWhileHeld || scrollChanged != 0; });
    EXPECT_FALSE(endedWhileHeld);
    EXPECT_GT(view->GetScrollPos(wxHORIZONTAL), scrolledBefore) << "the drag scrolled the picture";
    EXPECT_TRUE(PumpUntil([&] { return scrollChanged == 1; })) << scrollChanged;
    EXPECT_EQ(sizeChanged, 1);
    // A click on the bar beside the thumb scrolls and ends at once.
    ClickBarEnd();
    EXPECT_TRUE(PumpUntil([&] { return scrollChanged == 2; })) << scrollChanged;
    EXPECT_EQ(sizeChanged, 2);

    frame->SetSize(wxSize(700, 500));
    frame->Layout();
    PumpEvents();
    EXPECT_GT(sizeChanged, 2);

    // A zoom asked for while the navigation window is open brings it one notice after the next paint.
    imageChanged = 0;
    kMsgNewScaleRequest.Send(view, 0, 400);
    Paint();
    EXPECT_EQ(imageChanged, 1);

    // A closed navigation window is told nothing.
    navigation->Destroy();
    PumpEvents();
    EXPECT_FALSE(view->WantsNavigationNotice());
    const int scrolled = view->GetScrollPos(wxHORIZONTAL);
    ClickBarStart();
    EXPECT_TRUE(PumpUntil([&] { return view->GetScrollPos(wxHORIZONTAL) != scrolled; }));
    EXPECT_EQ(scrollChanged, 2);
}

TEST_F(TabViewWindow, AnOpenWordChartDrawsItsSelectionOverThePicture) {
    CFakeChart chart;
    EXPECT_FALSE(view->IsWordChartOpen(EWordChart::Star));
    view->m_pLegendDlgStar = &chart;
    EXPECT_TRUE(view->IsWordChartOpen(EWordChart::Star));
    EXPECT_FALSE(view->IsWordChartOpen(EWordChart::Pod));
    Paint();
    EXPECT_GT(chart.drawn, 0);
    const CRect drawRect = view->GetDrawRect();
    EXPECT_EQ(platform::uitest::WindowPixel(view, drawRect.left + 2, drawRect.top + 2), CFakeChart::kMark);
    view->m_pLegendDlgStar = nullptr;
    Paint();
    EXPECT_NE(platform::uitest::WindowPixel(view, drawRect.left + 2, drawRect.top + 2), CFakeChart::kMark);
}

void CountDraw(GtkWidget*, cairo_t*, gpointer count) {
    ++*static_cast<int*>(count);
}

// A view first shown with a picture larger than it (a zoom kept from before) has its scroll bars at once in the
// look GTK would fade them into: it is drawn for its first paint (and the one that shows the picture placed there),
// not again frame after frame while they fade.
TEST_F(TabViewWindow, ScrollBarsShownWithTheFirstPaintTakeTheirLookAtOnce) {
    auto* shown = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("zoomed"), wxPoint(0, 0), wxSize(640, 480));
    auto* zoomed = new CTabView(shown);
    zoomed->m_pattern = MakeDesign();
    ASSERT_TRUE(zoomed->RenderPattern(nullptr, true, CString()));
    zoomed->GetPatternImageView()->SetZoomPercent(800, true, true);
    zoomed->Invalidate(false);
    int draws = 0;
    g_signal_connect(zoomed->GetHandle(), "draw", G_CALLBACK(CountDraw), &draws);
    shown->Show();
    ASSERT_TRUE(RunLoopUntil([&] { return draws > 0; }));
    GtkWidget* bar = gtk_scrolled_window_get_vscrollbar(GTK_SCROLLED_WINDOW(zoomed->GetHandle()));
    ASSERT_TRUE(gtk_widget_get_mapped(bar));
    // Frames of longer than the theme's fade of the scroll bars (a third of a second), which would draw the view
    // every frame.
    ASSERT_TRUE(RunFramesFor(shown, 700));
    EXPECT_LE(draws, 2);
    shown->Destroy();
    PumpEvents();
}

} // namespace
