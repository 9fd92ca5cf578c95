#include "app/AboutBox.h"

#include "app/tests/PrefsTestSupport.h"
#include "imaging/Image.h"
#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

namespace {

using prefs_test::PrefsTest;

TEST(AboutBoxPlace, StaysOnTheScreen) {
    const CSize picture(750, 650);
    const CSize screen(1920, 1080);
    struct Case {
        CRect parent;
        CRect expected;
    } cases[] = {
        // Centred on the parent; the height adds the caption, 6 and 46.
        {CRect(0, 0, 1920, 1080), CRect(585, 178, 1335, 903)},
        // A parent at the right edge: the box ends at the screen's right edge.
        {CRect(1500, 100, 1920, 600), CRect(1170, 0, 1920, 725)},
        // Beyond the left and bottom edges.
        {CRect(-400, 900, 100, 1300), CRect(0, 355, 750, 1080)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceAboutBox(picture, c.parent, screen), c.expected);
    EXPECT_EQ(AboutClientSize(CSize(750, 725)), CSize(744, 696));
    EXPECT_EQ(AboutDataButtonRect(CSize(744, 696), CSize(119, 22)), CRect(623, 626, 742, 648));
}

TEST_F(PrefsTest, AboutBoxFooterEndsAtTheRightEdge) {
    const CSize client(600, 420);
    TestCanvas canvas(client.cx, client.cy);
    const CAboutFooter footer =
        PaintAboutBox(&canvas.dc, client, nullptr, prefs_test::W("22 Сен 2026"), "https://a.example/");
    EXPECT_EQ(canvas.At(300, 200), RGB(255, 242, 222)); // the background between the lines
    EXPECT_EQ(footer.identifier.right, client.cx - 2);
    EXPECT_EQ(footer.identifier.top, client.cy - 47);
    EXPECT_EQ(footer.label.right, footer.identifier.left - 3);
    EXPECT_EQ(footer.link.right, client.cx - 2);
    EXPECT_EQ(footer.link.top, client.cy - 47 + 30);
    EXPECT_EQ(footer.siteLabel.right, footer.link.left - 2);
    EXPECT_EQ(footer.siteLabel.top, footer.link.top + 2);
    EXPECT_GT(footer.identifier.Width(), 10);
    EXPECT_GT(footer.link.Width(), 10);
    // The identifier is black, the link blue, each inside its own rectangle.
    const CRect black = canvas.Box(RGB(0, 0, 0));
    ASSERT_FALSE(black.IsRectEmpty());
    EXPECT_GE(black.left, footer.identifier.left);
    EXPECT_GE(black.top, footer.identifier.top);
    const CRect blue = canvas.Box(RGB(0, 0, 192));
    ASSERT_FALSE(blue.IsRectEmpty());
    EXPECT_GE(blue.left, footer.link.left);
    EXPECT_GE(blue.top, footer.link.top);
    EXPECT_LE(blue.bottom, footer.link.bottom + 2); // the underline may sit on the last row
    // The data button, as tall as GTK draws it, covers none of the footer's lines and stays in the window.
    const CRect button = AboutDataButtonRect(client, CSize(150, 34));
    for (const CRect& line : {footer.identifier, footer.label, footer.link, footer.siteLabel}) {
        CRect both;
        EXPECT_FALSE(both.IntersectRect(button, line)) << line.left << "," << line.top;
    }
    EXPECT_EQ(button.right, client.cx - 2);
    EXPECT_LE(button.bottom, footer.identifier.top);
    EXPECT_GE(button.top, 0);
}

TEST(AboutBoxPicture, RowsAreTurnedOverForTheBottomUpPicture) {
    TestCanvas canvas(5, 4, RGB(10, 20, 30));
    canvas.dc.SetPixel(0, 0, RGB(200, 0, 0));
    canvas.dc.SetPixel(4, 3, RGB(0, 200, 0));
    CImage picture;
    ASSERT_TRUE(MakeWindowPicture(canvas.dc, CSize(5, 4), picture));
    COLORREF color = 0;
    // The picture's first row from the top is the window's top row.
    ASSERT_TRUE(picture.GetPixelColor(0, 3, color));
    EXPECT_EQ(color, RGB(200, 0, 0));
    ASSERT_TRUE(picture.GetPixelColor(4, 0, color));
    EXPECT_EQ(color, RGB(0, 200, 0));
    EXPECT_FALSE(MakeWindowPicture(canvas.dc, CSize(0, 4), picture));
}

} // namespace
