// Virtual-key codes of wx keys, the global hot key over the X server, and fonts between LOGFONT and wx.

#include "platform/dc/System.h"
#include "platform/ui/GlobalHotKey.h"
#include "platform/ui/Messages.h"
#include "platform/ui/SystemColors.h"
#include "platform/ui/VirtualKeys.h"
#include "platform/ui/WxFont.h"
#include "platform/ui/testing/WindowDrivers.h"
#include "platform/ui/testing/XInput.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdk.h>
#include <gdk/gdkx.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <cstring>
#include <string>

TEST(VirtualKeys, WxKeysMapBothWays) {
    struct Case {
        int wx;
        UINT vk;
    } cases[] = {{'E', 0x45},      {'7', 0x37},         {WXK_F1, 0x70},     {WXK_F12, 0x7B},      {WXK_DELETE, 0x2E},
                 {WXK_LEFT, 0x25}, {WXK_NUMPAD5, 0x65}, {WXK_RETURN, 0x0D}, {WXK_SHIFT, VK_SHIFT}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::WxKeyToVirtualKey(c.wx), c.vk) << c.wx;
        EXPECT_EQ(platform::VirtualKeyToWxKey(c.vk), c.wx) << c.vk;
    }
    EXPECT_EQ(platform::WxKeyToVirtualKey('e'), 0x45u);
    EXPECT_EQ(platform::WxKeyToVirtualKey(WXK_NONE), 0u);
    EXPECT_EQ(platform::HotKeyFlagsFromWxModifiers(wxMOD_CONTROL | wxMOD_SHIFT), 3);
    EXPECT_EQ(platform::HotKeyFlagsFromWxModifiers(wxMOD_ALT), HOTKEYF_ALT);
    EXPECT_EQ(platform::HotKeyFlagsToModifiers(HOTKEYF_SHIFT | HOTKEYF_ALT), MOD_SHIFT | MOD_ALT);
    EXPECT_EQ(platform::HotKeyFlagsToModifiers(HOTKEYF_CONTROL | HOTKEYF_EXT), MOD_CONTROL | MOD_WIN);
}

TEST(WxFont, LogFontRoundTripKeepsFaceSizeWeightAndItalic) {
    LOGFONT font{};
    std::strcpy(font.lfFaceName, "Tahoma");
    font.lfHeight = -16;
    font.lfWeight = FW_BOLD;
    font.lfItalic = 1;
    const wxFont wx = platform::LogFontToWxFont(font);
    ASSERT_TRUE(wx.IsOk());
    EXPECT_EQ(wx.GetFaceName(), wxASCII_STR("Tahoma"));
    EXPECT_DOUBLE_EQ(wx.GetFractionalPointSize(), 12.0);
    const LOGFONT back = platform::WxFontToLogFont(wx);
    EXPECT_STREQ(back.lfFaceName, "Tahoma");
    EXPECT_EQ(back.lfHeight, -16);
    EXPECT_EQ(back.lfWeight, FW_BOLD);
    EXPECT_EQ(back.lfItalic, 1);
    EXPECT_EQ(back.lfCharSet, 204);
    // A positive (cell) height is taken as the same number of pixels.
    font.lfHeight = 13;
    font.lfItalic = 0;
    const LOGFONT cell = platform::WxFontToLogFont(platform::LogFontToWxFont(font));
    EXPECT_EQ(cell.lfHeight, -13);
    EXPECT_EQ(cell.lfItalic, 0);
}

// A font sized in pixels comes out as wx makes it: the same point size and description, whatever was measured
// for its face before (the sizes below go up and down within one face, and the guess lands under and over; then
// every size of a few faces and styles, from the largest down and from the smallest up, each face's heights found
// again from the second size on).
TEST(WxFont, PixelSizedFontIsTheOneWxMakes) {
    const auto expectAsWx = [](int pixels, const char* face, bool bold, bool italic) {
        SCOPED_TRACE(std::string(face) + (bold ? " bold " : italic ? " italic " : " ") + std::to_string(pixels));
        wxFontInfo info(wxSize(0, pixels));
        info.FaceName(wxString::FromAscii(face));
        if (bold)
            info.Bold();
        if (italic)
            info.Italic();
        const wxFont wx(info);
        const wxFont ours = platform::PixelSizedFont(info);
        ASSERT_TRUE(ours.IsOk());
        EXPECT_EQ(ours.GetPointSize(), wx.GetPointSize());
        EXPECT_EQ(ours.GetNativeFontInfoDesc(), wx.GetNativeFontInfoDesc());
        EXPECT_TRUE(ours == wx);
    };
    const struct {
        int pixels;
        const char* face;
        bool bold;
        bool italic;
    } cases[] = {
        {11, "Arial", true, false},  {11, "Arial", false, false},  {14, "Arial", false, false},
        {13, "Arial", false, false}, {15, "Arial", false, true},   {40, "Arial", false, false},
        {9, "Arial", false, false},  {13, "Tahoma", false, false}, {14, "Tahoma", true, false},
        {6, "Tahoma", true, false},  {24, "Tahoma", false, true},
    };
    for (const auto& c : cases)
        expectAsWx(c.pixels, c.face, c.bold, c.italic);
    for (const char* face : {"DejaVu Serif", "Liberation Mono", "Tahoma"})
        for (int style = 0; style < 3; ++style)
            for (const bool down : {true, false})
                for (int step = 0; step <= 35; ++step)
                    expectAsWx(down ? 40 - step : 5 + step, face, style == 1, style == 2);
}

TEST(GlobalHotKey, RegisteredKeyReachesTheWindow) {
    GdkDisplay* gdk = gdk_display_get_default();
    if (gdk == nullptr || !GDK_IS_X11_DISPLAY(gdk))
        GTEST_SKIP() << "no X11 display";
    Display* display = GDK_DISPLAY_XDISPLAY(gdk);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        GTEST_SKIP() << "no XTest";

    auto* frame = new wxFrame(nullptr, wxID_ANY, wxASCII_STR("hot key"));
    int received = 0;
    LPARAM keys = 0;
    platform::SetMessageHandler(frame, WM_HOTKEY, [&](WPARAM id, LPARAM l) -> LRESULT {
        EXPECT_EQ(id, 5u);
        keys = l;
        ++received;
        return 0;
    });
    {
        platform::GlobalHotKey hotKey;
        ASSERT_TRUE(hotKey.Register(frame, 5, MOD_CONTROL | MOD_SHIFT, 'E'));
        // A second grab of the same combination is refused, as the system refuses a taken hot key.
        platform::GlobalHotKey again;
        EXPECT_FALSE(again.Register(frame, 6, MOD_CONTROL | MOD_SHIFT, 'E'));

        const auto press = [&](KeySym sym, bool down) {
            XTestFakeKeyEvent(display, XKeysymToKeycode(display, sym), down ? True : False, CurrentTime);
            platform::uitest::InputSent();
        };
        press(XK_Control_L, true);
        press(XK_Shift_L, true);
        press(XK_e, true);
        press(XK_e, false);
        press(XK_Shift_L, false);
        press(XK_Control_L, false);
        XFlush(display);
        platform::uitest::PumpUntil([&] { return received != 0; }, 20000);
        EXPECT_EQ(received, 1);
        EXPECT_EQ(LOWORD(DWORD(keys)), MOD_CONTROL | MOD_SHIFT);
        EXPECT_EQ(DWORD(keys) >> 16, DWORD{'E'});
    }
    // Released with its object: the combination can be taken again.
    platform::GlobalHotKey later;
    EXPECT_TRUE(later.Register(frame, 7, MOD_CONTROL | MOD_SHIFT, 'E'));
    later.Unregister();
    EXPECT_FALSE(later.Register(nullptr, 7, MOD_CONTROL, 'E'));
    frame->Destroy();
    wxTheApp->ProcessPendingEvents();
}

TEST(SystemColors, DisplayColoursComeFromTheToolkit) {
    {
        const auto colors = platform::InstallDisplayColors();
        const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
        EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(face.Red(), face.Green(), face.Blue()));
    }
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(240, 240, 240));
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
}
