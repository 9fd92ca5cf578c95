/*
 * Turns a window into a handle and back, by its exact class and by a wrong one, and does the same
 * with an empty handle.
 */
#include "platform/ui/WxWindowHandle.h"

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/frame.h>

namespace {

TEST(WindowHandle, AWindowComesBackAsItsOwnClassOnly) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("handle"));
    const platform::WindowHandle handle = platform::ToWindowHandle(frame);
    EXPECT_NE(platform::ToWxWindow(handle), nullptr);
    EXPECT_EQ(handle, platform::ToWindowHandle(frame));
    EXPECT_EQ(platform::ToWxWindow(handle), frame);
    EXPECT_EQ(platform::WindowFromHandle<wxFrame>(handle), frame);
    // The handle is good but the window is no dialog, so the typed lookup gives null.
    EXPECT_EQ(platform::WindowFromHandle<wxDialog>(handle), nullptr);

    const platform::WindowHandle none;
    EXPECT_EQ(none, platform::WindowHandle());
    EXPECT_EQ(platform::ToWxWindow(none), nullptr);
    EXPECT_EQ(platform::WindowFromHandle<wxFrame>(none), nullptr);
    frame->Destroy();
}

} // namespace
