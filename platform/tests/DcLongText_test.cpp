#include "DcTestUtil.h"

#include <cstring>

// A text wider than any surface is measured and drawn without ink instead of failing.
TEST(DcLongText, WiderThanAnySurface) {
    LOGFONT lf{};
    lf.lfHeight = -40;
    std::strcpy(lf.lfFaceName, "Arial");
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&lf));
    TestCanvas canvas(50, 50);
    canvas.dc.SelectObject(&font);
    const std::string text(1000, 'W');
    EXPECT_GT(canvas.dc.GetTextExtent(text).cx, platform::kMaxSurfaceSide);
    EXPECT_TRUE(canvas.dc.TextOut(0, 0, text));
}

// A font taller than any picture (a damaged height) is not used: it measures and draws nothing, and nothing of a
// terabyte is made for it. One just inside the limit is measured, its run too large for a mask, without ink.
TEST(DcLongText, FontsTallerThanAnyPictureAreNotUsed) {
    struct Case {
        const char* name;
        LONG height;
        LONG measured;
    };
    for (const Case& c : {Case{"a million pixels", 1200000, 0}, Case{"a million pixels em", -1200000, 0},
                          Case{"past the side", 32768, 0}, Case{"at the side", 20000, 20000}}) {
        SCOPED_TRACE(c.name);
        LOGFONT lf{};
        lf.lfHeight = c.height;
        std::strcpy(lf.lfFaceName, "Arial");
        CFont font;
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        TestCanvas canvas(50, 50);
        canvas.dc.SelectObject(&font);
        EXPECT_EQ(canvas.dc.GetTextExtent(std::string("Hello")).cy, c.measured);
        canvas.dc.TextOut(0, 0, std::string("Hello"));
        EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 50 * 50);
    }
}
