#include "foundation/MainFrameInterfaces.h"

#include <gtest/gtest.h>

namespace {

class CFakeFrame : public IMainFrame, public IPatternImage {
public:
    wxWindow* GetStatusBar() override { return nullptr; }
    void ClearStatusInfo() override {}
    CTabView* GetDesignView() override { return nullptr; }
    CCtrlPane* GetControlPane() override { return nullptr; }
    void EnableClose(bool) override {}
    bool HasPatternImage() override { return false; }
    CPatternImageView* GetPatternImage() override { return nullptr; }
    void GetPhysicalSize(double& width, double& height) override { width = height = 1.0; }
    void GetPatternSize(CSize& size) override { size = CSize(10, 20); }
};

TEST(MainFrameInterfaces, NullUnlessAFrameIsRegistered) {
    EXPECT_EQ(GetMainFrameInterface(), nullptr);
    EXPECT_EQ(GetPatternImageInterface(), nullptr);

    CFakeFrame frame;
    RegisterMainFrameInterfaces(&frame, &frame);
    EXPECT_EQ(GetMainFrameInterface(), static_cast<IMainFrame*>(&frame));
    EXPECT_EQ(GetPatternImageInterface(), static_cast<IPatternImage*>(&frame));

    RegisterMainFrameInterfaces(nullptr, nullptr);
    EXPECT_EQ(GetMainFrameInterface(), nullptr);
    EXPECT_EQ(GetPatternImageInterface(), nullptr);
}

} // namespace
