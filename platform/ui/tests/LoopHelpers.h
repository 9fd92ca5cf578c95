#pragma once
// Helpers of the window tests: the test resource library, and running the event loop.

#include "platform/Resources.h"

#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

// The loader tests' resource library (dialog table, icons, the data-exchange messages).
class WithTestResources : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        std::shared_ptr<platform::CResourceLibrary> library =
            platform::CResourceLibrary::Load(std::string(STITCHORA_BIN_DIR) + "/../tests/libTestRes.so", &error);
        ASSERT_TRUE(library) << error;
        m_resources.Add(platform::InstallResourceLibrary(library));
    }
    void TearDown() override { m_resources.Clear(); }

private:
    platform::HookSet m_resources;
};

// Runs the event loop until `done` answers true; the limit only keeps a broken test from hanging.
inline bool RunLoopUntil(const std::function<bool()>& done, long limitMs = 20000) {
    if (done())
        return true;
    wxGUIEventLoop loop;
    wxStopWatch watch;
    wxTimer check;
    check.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (done() || watch.Time() > limitMs)
            loop.Exit();
    });
    check.Start(5);
    loop.Run();
    check.Stop();
    return done();
}

// Runs the event loop until a timer of `periodMs` started now has fired `times` times: a timer of that period
// started before it and still running has fired by then too, however slowly the machine runs.
inline bool RunTimerTicks(long periodMs, int times = 3) {
    wxTimer timer;
    int fired = 0;
    timer.Bind(wxEVT_TIMER, [&fired](wxTimerEvent&) { ++fired; });
    timer.Start(static_cast<int>(periodMs));
    const bool done = RunLoopUntil([&] { return fired >= times; });
    timer.Stop();
    return done;
}

// Runs the event loop until the window's frame clock has run `ms` of frames from now: what GTK animates over that
// time (a fade, a transition) has had its frames, however slowly the machine draws them.
inline bool RunFramesFor(wxWindow* window, long ms) {
    struct Frames {
        gint64 first = -1, last = 0;
    } frames;
    const guint tick = gtk_widget_add_tick_callback(
        window->GetHandle(),
        [](GtkWidget*, GdkFrameClock* clock, gpointer data) -> gboolean {
            auto* seen = static_cast<Frames*>(data);
            seen->last = gdk_frame_clock_get_frame_time(clock);
            if (seen->first < 0)
                seen->first = seen->last;
            return G_SOURCE_CONTINUE;
        },
        &frames, nullptr);
    const bool done = RunLoopUntil([&] { return frames.first >= 0 && frames.last - frames.first >= ms * 1000; });
    gtk_widget_remove_tick_callback(window->GetHandle(), tick);
    return done;
}


// Deletes the windows whose Destroy() was deferred.
inline void FlushDeletions() {
    wxTheApp->ProcessIdle();
}
