/*
 * Installs fake frames and a fake progress factory into the foundation's hooks and checks what the
 * global getters return during and after each installation. An installation lasts as long as the
 * object that the install call returns, so the tests hold it in a named variable and let a closing
 * brace end it. The last test needs no hook: it drives a logging IProgress through
 * platform::ScopedProgress and compares the recorded calls.
 */
#include "foundation/MainFrameInterfaces.h"
#include "foundation/TextMeasuring.h"
#include "platform/testing/HookTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using platform::testing::AsSet;

// One object serves as both interfaces. Its two base subobjects have different addresses, which is
// why the tests cast to the exact interface before comparing pointers.
class CFakeFrame : public IMainFrame, public IPatternImage {
public:
    platform::WindowHandle GetStatusBar() override { return {}; }
    void ClearStatusInfo() override {}
    platform::WindowHandle GetDesignView() override { return {}; }
    platform::WindowHandle GetControlPane() override { return {}; }
    void EnableClose(bool) override {}
    bool HasPatternImage() override { return false; }
    IPatternImageLayer* GetPatternImage() override { return nullptr; }
    void GetPhysicalSize(double& width, double& height) override { width = height = 1.0; }
    void GetPatternSize(CSize& size) override { size = CSize(10, 20); }
};

TEST(MainFrameInterfaces, NullUnlessAFrameIsInstalled) {
    EXPECT_EQ(GetMainFrameInterface(), nullptr);
    EXPECT_EQ(GetPatternImageInterface(), nullptr);

    CFakeFrame frame;
    {
        const auto installed = InstallMainFrameInterfaces(&frame, &frame);
        EXPECT_EQ(GetMainFrameInterface(), static_cast<IMainFrame*>(&frame));
        EXPECT_EQ(GetPatternImageInterface(), static_cast<IPatternImage*>(&frame));
    }
    EXPECT_EQ(GetMainFrameInterface(), nullptr);
    EXPECT_EQ(GetPatternImageInterface(), nullptr);
}

class CFakeBar : public ICaptionedProgressBar {
public:
    explicit CFakeBar(int fake) : m_fake(fake) {}
    void SetPos(int) override {}
    int m_fake;
};

TEST(MainFrameInterfaces, EveryFoundationHookIsRestoredAfterItsScope) {
    CFakeFrame frames[2];
    // The bar a factory makes tells which factory is installed; without one there is no bar.
    const auto madeBy = []() -> intptr_t {
        const auto bar = MakeCaptionedProgressBar(10, "x");
        // The downcast holds only because the factories installed in this test make nothing but
        // CFakeBar. No bar gives -1, which cannot be mistaken for the fakes' indices 0 and 1.
        return bar ? static_cast<const CFakeBar&>(*bar).m_fake : -1;
    };
    CFakeFrame frame;
    // The bar factory receives an IMainFrame reference, so a frame stays installed while the whole
    // table runs.
    const auto withFrame = InstallMainFrameInterfaces(&frame, &frame);
    platform::testing::ExpectScopedInstalls({
        {"main frame", [&](int fake) { return InstallMainFrameInterfaces(&frames[fake], nullptr); },
         [] { return reinterpret_cast<intptr_t>(GetMainFrameInterface()); }},
        {"design picture", [&](int fake) { return InstallMainFrameInterfaces(&frame, &frames[fake]); },
         [] { return reinterpret_cast<intptr_t>(GetPatternImageInterface()); }},
        {"captioned progress bar",
         [](int fake) {
             // The index is captured by value, because the factory runs later, when madeBy asks
             // for a bar.
             return AsSet(InstallCaptionedProgressFactory(
                 [fake](IMainFrame&, int, const CString&) { return std::make_unique<CFakeBar>(fake); }));
         },
         madeBy},
    });
}

// Long work is handed the main frame's progress as the one progress interface.
TEST(MainFrameInterfaces, TheProgressIsAFaceOfTheProgressSink) {
    class CLog : public IProgress {
    public:
        void BeginProgress(int range, const CString& text) override {
            calls.push_back("begin " + std::to_string(range) + " " + text);
        }
        void EndProgress() override { calls.push_back("end"); }
        void SetProgressPos(int position) override { calls.push_back("pos " + std::to_string(position)); }
        std::vector<std::string> calls;
    } log;
    {
        platform::ScopedProgress progress(&log, 3, "Work");
        progress.Step();
        progress.SetPos(3);
        EXPECT_FALSE(static_cast<const platform::IProgressSink&>(log).IsStopRequested());
    }
    // Step moves from 0 to 1, SetPos(3) is passed on as it stands, and "end" comes from the
    // closing brace that destroys the ScopedProgress.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"begin 3 Work", "pos 1", "pos 3", "end"}));
}

} // namespace
