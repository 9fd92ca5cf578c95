#pragma once
// Helpers of the window tests: the test resource library, and running the event loop.

#include "platform/Resources.h"

#include <functional>
#include <gtest/gtest.h>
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

// Runs the event loop for a while (timers and posted events get their turn).
inline void RunLoopFor(long ms) {
    wxStopWatch watch;
    RunLoopUntil([&] { return watch.Time() >= ms; }, ms + 1000);
}

// Deletes the windows whose Destroy() was deferred.
inline void FlushDeletions() {
    wxTheApp->ProcessIdle();
}
