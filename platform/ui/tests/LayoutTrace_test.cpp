/*
 * Paints a clipped text twice in a real window under four settings of one environment variable,
 * and counts the trace's lines in the captured stderr. The order matters in each round: the
 * variable is set before the trace is installed, capture starts before the first paint, and the
 * frame is gone before the trace is removed and the output read.
 */
#include "platform/tests/TestSupport.h"
#include "platform/ui/LayoutTrace.h"
#include "platform/ui/WindowDC.h"
#include "platform/ui/tests/LoopHelpers.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/window.h>

#include <string>

namespace {

size_t TimesSaid(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

// Asked for by name in STITCHORA_TRACE, the programs' trace writes a text a window draws cut to stderr once, with the
// window's title, however often the window paints it; asked for nothing, or something else, it installs nothing.
TEST(LayoutTrace, ATextDrawnCutIsWrittenOnceWhenTheTraceIsAsked) {
    struct Case {
        const char* trace;
        bool told;
    };
    // The second case has the name as one of a comma-separated list; the third shows that a longer
    // word starting with it does not count.
    for (const Case& k :
         {Case{"layout", true}, Case{"paint,layout", true}, Case{"layouts", false}, Case{nullptr, false}}) {
        SCOPED_TRACE(k.trace != nullptr ? k.trace : "(unset)");
        platform::testing::ScopedEnv env("STITCHORA_TRACE", k.trace);
        ::testing::internal::CaptureStderr();
        {
            platform::HookSet trace = platform::InstallLayoutTraceIfAsked();
            EXPECT_EQ(trace.IsEmpty(), !k.told);
            auto* frame =
                new wxFrame(nullptr, wxID_ANY, wxString::FromUTF8("Упаковка"), wxDefaultPosition, wxSize(240, 120));
            auto* pane = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(200, 60));
            int painted = 0;
            platform::WindowBacking& backing = platform::WindowBacking::Of(pane);
            backing.SetPainter([&] {
                CPaintDC dc(pane);
                dc.FillSolidRect(0, 0, 200, 60, RGB(255, 255, 255));
                // The cell is 30 pixels wide, far too narrow for the 14 characters, so the
                // clipping cuts the text.
                const CRect cell(10, 10, 40, 40);
                dc.ExtTextOut(10, 15, ETO_CLIPPED, &cell, CString("Price per pack"));
                ++painted;
            });
            frame->Show();
            for (int times = 1; times <= 2; ++times) {
                backing.InvalidateAll();
                pane->Refresh();
                // Each paint is waited for before the next is asked for; two requests in a row
                // could merge into one paint and leave the once-only rule untested.
                ASSERT_TRUE(RunLoopUntil([&] { return painted >= times; })) << "paint " << times;
            }
            frame->Destroy();
            // Destroy defers the deletion of a top-level window, so the loop runs until wx's list
            // of them is empty.
            RunLoopUntil([] { return wxTopLevelWindows.empty(); });
        }
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(TimesSaid(said, "layout: Упаковка: the text \"Price per pack\" is drawn cut: its ink "),
                  k.told ? 1u : 0u)
            << said;
        // Without the trace, a layout line of any wording is a failure.
        if (!k.told)
            EXPECT_EQ(TimesSaid(said, "layout:"), 0u) << said;
    }
}
