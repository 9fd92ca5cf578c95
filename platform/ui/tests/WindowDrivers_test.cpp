/*
 * Sends made-up mouse and key events to a plain window and reads back what its handlers saw, then
 * paints the window in two colours and reads single pixels and a whole image from it. The handlers
 * add to one list of strings, so the order of events is checked along with their contents. The
 * painting half goes through the window's backing and does not depend on the events.
 */
#include "platform/ui/WindowDC.h"
#include "platform/ui/testing/WindowDrivers.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

using namespace platform;

TEST(WindowDrivers, MouseKeysAndPixelsReachTheWindowDirectly) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("drivers"), wxDefaultPosition, wxSize(200, 160));
    auto* view = new wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(120, 90));
    frame->Show();
    uitest::PumpEvents();

    std::vector<std::string> seen;
    view->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) {
        seen.push_back("down " + std::to_string(e.GetX()) + "," + std::to_string(e.GetY()) +
                       (e.LeftIsDown() ? " left" : "") + (e.ShiftDown() ? " shift" : ""));
    });
    view->Bind(wxEVT_MOTION, [&](wxMouseEvent& e) { seen.push_back("move " + std::to_string(e.GetX())); });
    view->Bind(wxEVT_MOUSEWHEEL,
               [&](wxMouseEvent& e) { seen.push_back("wheel " + std::to_string(e.GetWheelRotation())); });
    view->Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& e) {
        seen.push_back("key " + std::to_string(e.GetKeyCode()) + (e.ControlDown() ? " ctrl" : ""));
    });
    view->Bind(wxEVT_CHAR, [&](wxKeyEvent& e) { seen.push_back("char " + std::to_string(e.GetUnicodeKey())); });

    // Only shift is asked for; the left button shows as down because the event itself is a left
    // press.
    uitest::SendMouse(view, wxEVT_LEFT_DOWN, CPoint(12, 34), {.shift = true});
    uitest::SendMouse(view, wxEVT_MOTION, CPoint(40, 34));
    uitest::SendMouse(view, wxEVT_MOUSEWHEEL, CPoint(40, 34), {}, -120);
    // PressKey gives both a key-down and a char event, each with 90 for 'Z'. SendKey below gives
    // just the one event named.
    uitest::PressKey(view, 'Z', {.control = true});
    uitest::SendKey(view, wxEVT_KEY_DOWN, WXK_DELETE);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 12,34 left shift", "move 40", "wheel -120", "key 90 ctrl",
                                              "char 90", "key 127"}));

    WindowBacking::Of(view).SetPainter([&] {
        CPaintDC dc(view);
        dc.FillSolidRect(0, 0, 60, 90, RGB(200, 10, 10));
        dc.FillSolidRect(60, 0, 60, 90, RGB(10, 10, 200));
    });
    // Makes the backing stale, so the reads below get what the new painter draws.
    WindowBacking::Of(view).InvalidateAll();
    EXPECT_EQ(uitest::WindowPixel(view, 5, 5), RGB(200, 10, 10));
    EXPECT_EQ(uitest::WindowPixel(view, 100, 80), RGB(10, 10, 200));
    // A point outside the window gives CLR_INVALID and no colour.
    EXPECT_EQ(uitest::WindowPixel(view, -1, 5), CLR_INVALID);
    const wxImage image = uitest::WindowPixels(view);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), view->GetClientSize().x);
    EXPECT_EQ(image.GetBlue(100, 80), 200);
    frame->Destroy();
    uitest::PumpEvents();
}
