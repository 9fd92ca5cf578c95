#include "app/StatusStrip.h"

#include "design/Pattern.h"
#include "foundation/AppData.h"
#include "platform/dc/DC.h"
#include "platform/dc/System.h"
#include "platform/testing/ProgramStrings.h"

#include <gtest/gtest.h>

namespace {

struct Source : IStatusStripSource {
    CString design = "10 x 10", palette = "Palette 5";
    const CPattern* pattern = nullptr;
    CString FormatStatusText(int which) const override { return which == 1 ? design : palette; }
    const CPattern* GetStatusPattern() const override { return pattern; }
};

struct Strip {
    Strip() {
        CScreenDC screen;
        dc.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 500, 20);
        dc.SelectObject(&bitmap);
    }
    int Count(COLORREF color) {
        int n = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 500; ++x)
                n += dc.GetPixel(x, y) == color;
        return n;
    }
    CDC dc;
    CBitmap bitmap;
    CRect client{0, 0, 500, 20};
};

class StatusStrip : public WithProgramStrings {
protected:
    CAppData settings;
    Source source;
    CStatusStrip strip;
    Strip out;
};

TEST_F(StatusStrip, MarkedMessagesInRedOrGreenAndShortOnesPlain) {
    struct Case {
        CString text;
        int red, green;
    } cases[] = {
        {CStatusStrip::FormatPaneText(0, "WARNING"), 1, 0},
        {CStatusStrip::FormatPaneText(1, "DONE"), 0, 1},
        {CString("\t\x01"), 0, 0},
        {CString("plain text"), 0, 0},
    };
    for (const auto& c : cases) {
        Strip target;
        strip.Paint(&target.dc, target.client, c.text, settings, source);
        EXPECT_EQ(target.Count(RGB(255, 0, 0)) > 0, c.red == 1) << c.text;
        EXPECT_EQ(target.Count(RGB(0, 164, 0)) > 0, c.green == 1) << c.text;
    }
    EXPECT_EQ(CStatusStrip::FormatPaneText(2, "x"), "");
    int marker = 0;
    CString message;
    EXPECT_FALSE(CStatusStrip::ParseMarkedMessage("\t\x01", marker, message));
    ASSERT_TRUE(CStatusStrip::ParseMarkedMessage(CStatusStrip::FormatPaneText(1, CString(300, 'a')), marker, message));
    EXPECT_EQ(marker, 2);
    EXPECT_EQ(message.size(), 255u);
}

TEST_F(StatusStrip, TextAreaReachesTheRightEdgeWithoutInformationItems) {
    settings.bStatusDesignInfo = settings.bStatusPaletteInfo = false;
    strip.Paint(&out.dc, out.client, "text", settings, source);
    EXPECT_EQ(strip.GetTextRight(), 499);
    EXPECT_EQ(out.dc.GetPixel(497, 10), GetSysColor(COLOR_BTNFACE));

    settings.bStatusDesignInfo = true;
    strip.Paint(&out.dc, out.client, "text", settings, source);
    const int withDesign = strip.GetTextRight();
    EXPECT_LT(withDesign, 499 - 24);
    EXPECT_GT(out.Count(RGB(0, 92, 0)), 0);
    settings.bStatusPaletteInfo = true;
    strip.Paint(&out.dc, out.client, "text", settings, source);
    EXPECT_LT(strip.GetTextRight(), withDesign - 24);
    EXPECT_GT(out.Count(RGB(64, 0, 0)), 0);
}

TEST_F(StatusStrip, OneRepaintPerBeadChange) {
    CBeadHit a, b;
    a.m_part = 0, a.m_beadIndex = 3, a.m_subCellIndex = 0;
    b = a;
    b.m_beadIndex = 4;
    EXPECT_TRUE(strip.ShowBeadInfo(a, settings));
    EXPECT_FALSE(strip.ShowBeadInfo(a, settings));
    EXPECT_TRUE(strip.ShowBeadInfo(b, settings));
    EXPECT_TRUE(strip.HideBeadInfo(settings));
    EXPECT_FALSE(strip.HideBeadInfo(settings));
    settings.bStatusBeadInfo = false;
    EXPECT_FALSE(strip.ShowBeadInfo(a, settings)); // state kept, nothing painted
    EXPECT_TRUE(strip.IsBeadInfoShown());
}

TEST_F(StatusStrip, DisplayCommands) {
    CString text = "status";
    strip.OnDisplayCommand(CStatusStrip::kCmdBeadInfo, settings, text);
    EXPECT_FALSE(settings.bStatusBeadInfo);
    EXPECT_EQ(text, "");
    text = "again";
    strip.OnDisplayCommand(CStatusStrip::kCmdBeadInfo, settings, text);
    EXPECT_TRUE(settings.bStatusBeadInfo);
    EXPECT_EQ(text, "again");
    strip.OnDisplayCommand(CStatusStrip::kCmdDesignInfo, settings, text);
    strip.OnDisplayCommand(CStatusStrip::kCmdPaletteInfo, settings, text);
    EXPECT_FALSE(settings.bStatusDesignInfo);
    EXPECT_FALSE(settings.bStatusPaletteInfo);
}

} // namespace
