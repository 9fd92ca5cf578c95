/*
 * Checks that the view's two hooks, the design window and the render progress sink, go back to
 * what they were when an install's scope ends, and that a render's bar reports its start, steps
 * and end to the installed sink.
 */
#include "platform/testing/HookTable.h"
#include "view/DesignRenderer.h"
#include "view/DesignViewWindow.h"
#include "view/RenderProgress.h"
#include "view/tests/ViewTestWindow.h"

#include <gtest/gtest.h>

namespace {

using platform::testing::AsSet;

// Which recorder a render's bar begins on, -1 for none.
int BarOwner(const RecordingProgress* recorders) {
    // The counts are kept from before because a recorder's count stays up after earlier calls;
    // only a rise during this call tells which sink the new bar reached.
    const int before[2] = {recorders[0].begun, recorders[1].begun};
    CRenderProgressBar bar(4, "Rendering");
    for (int i = 0; i < 2; ++i) {
        if (recorders[i].begun != before[i])
            return i;
    }
    return -1;
}

TEST(ViewHooks, EveryViewHookIsRestoredAfterItsScope) {
    RecordingWindow windows[2];
    // Each recorder installs itself while it lives; the table installs them again over none.
    RecordingProgress recorders[2];
    // Held to the end of the test, so that with no fake installed BarOwner gives -1 rather than
    // the index of a recorder that installed itself.
    const auto none = InstallRenderProgress(nullptr);
    platform::testing::ExpectScopedInstalls({
        {"design view window", [&](int fake) { return AsSet(InstallDesignViewWindow(&windows[fake])); },
         [] { return reinterpret_cast<intptr_t>(GetDesignViewWindow()); }},
        {"render progress", [&](int fake) { return AsSet(InstallRenderProgress(&recorders[fake])); },
         [&] { return static_cast<intptr_t>(BarOwner(recorders)); }},
    });
}

TEST(ViewHooks, ARenderBarStepsThroughTheProgressSink) {
    RecordingProgress recorder;
    {
        // The inner scope destroys the bar before the checks, as its end is reported only then.
        CRenderProgressBar bar(3, "Rendering");
        bar.Step();
        bar.Step();
    }
    EXPECT_EQ(recorder.begun, 1);
    EXPECT_EQ(recorder.range, 3);
    EXPECT_EQ(recorder.caption, "Rendering");
    EXPECT_EQ(recorder.start, kRenderProgressStart);
    EXPECT_EQ(recorder.end, kRenderProgressEnd);
    // Two calls of Step in a range of 3 count as 2: ending the bar early does not fill up the
    // missing step.
    EXPECT_EQ(recorder.steps, 2);
    EXPECT_EQ(recorder.ended, 1);
}

} // namespace
