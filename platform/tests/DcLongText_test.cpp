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
    canvas.dc.SelectStockObject(SYSTEM_FONT);
}
