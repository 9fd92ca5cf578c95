// The gradient progress bar's painting and the captioned progress's range scaling.

#include "controls/ProgressLooks.h"
#include "platform/dc/System.h"
#include "platform/tests/DcTestUtil.h"

#include <set>

// Choose picks a right shift for the range, returns whether a bar is shown, and hands back the
// shifted range; Apply then uses the same shift on positions. In these cases 1023 stays as it is,
// while 1024 is shifted until it drops below 128: 1024 >> 3 is still 128, so the shift is 4 and
// the bar gets 64. The shift stops at 8, which is why 0x7FFFFFFF still leaves 0x7FFFFF.
TEST(ProgressScale, LargeRangesAreShifted) {
    struct Case {
        bool autoScale;
        int32_t range;
        bool shown;
        int32_t barRange;
        int shift;
    } cases[] = {{true, 1, false, 1, 0},
                 {true, 2, true, 2, 0},
                 {true, 1023, true, 1023, 0},
                 {true, 1024, true, 64, 4},
                 {true, 2048, true, 64, 5},
                 {true, 4095, true, 127, 5},
                 {true, 16383, true, 127, 7},
                 {true, 20000, true, 78, 8},
                 {false, 1, true, 1, 0},
                 {false, 20000, true, 20000, 0},
                 {true, 0x7FFFFFFF, true, 0x7FFFFF, 8}};
    for (const Case& c : cases) {
        CProgressScale scale;
        int32_t barRange = -1;
        EXPECT_EQ(scale.Choose(c.autoScale, c.range, 2, barRange), c.shown) << c.range;
        if (!c.shown)
            continue;
        EXPECT_EQ(barRange, c.barRange) << c.range;
        // Positions are shifted right by the chosen amount: 2^shift is the first to move the bar a step.
        EXPECT_EQ(scale.Apply(int32_t(1) << c.shift), 1) << c.range;
        // One below 2^shift must still give 0, which pins the shift from the other side.
        if (c.shift > 0)
            EXPECT_EQ(scale.Apply((int32_t(1) << c.shift) - 1), 0) << c.range;
    }
    CProgressScale scale;
    int32_t barRange = 0;
    scale.Choose(true, 1024, 2, barRange);
    // 1000 >> 4 is 62.5 cut down to 62: positions are truncated, not rounded.
    EXPECT_EQ(scale.Apply(1000), 62);
}

class GradientBar : public testing::Test {
protected:
    static constexpr int kWidth = 318, kHeight = 16;
    // Each paint gets a fresh canvas filled with red, so a pixel the look fails to cover stays red
    // and can be counted.
    void Paint(CGradientProgressLook& look) {
        canvas = std::make_unique<TestCanvas>(kWidth, kHeight, kRed);
        look.Paint(&canvas->dc, CRect(0, 0, kWidth, kHeight));
    }
    std::unique_ptr<TestCanvas> canvas;
};

TEST_F(GradientBar, EmptyAtTheEndsOfTheRange) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // Both ends of the default range and positions beyond them leave a plain face. The percentage
    // is switched on here, so this also shows that no text is drawn then.
    for (int pos : {0, 100, 101, -5}) {
        CGradientProgressLook look(true);
        look.SetPos(pos);
        Paint(look);
        EXPECT_EQ(canvas->Count(face), kWidth * kHeight) << pos;
    }
}

TEST_F(GradientBar, HalfWayShowsTheLeftHalfAndItsPercentage) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    CGradientProgressLook look(false);
    look.SetPos(50);
    Paint(look);
    EXPECT_EQ(look.GetFilledWidth(kWidth), 159);
    // 159 bands of 2 pixels from 0x600000; the band that crosses the position is drawn whole.
    EXPECT_EQ(canvas->At(0, 5), 0x600000u);
    EXPECT_EQ(canvas->At(2, 5), 0x610000u);
    // Pixel 159 is the second pixel of band 79 (158 and 159), so its blue byte is 0x60 + 79. Pixel
    // 160 starts the next band and is already face.
    EXPECT_EQ(canvas->At(159, 5), 0x600000u + (79u << 16));
    EXPECT_EQ(canvas->At(160, 5), face);
    EXPECT_EQ(canvas->At(317, 15), face);
    EXPECT_EQ(canvas->Count(kRed), 0);

    CGradientProgressLook withText(true);
    withText.SetPos(50);
    Paint(withText);
    const CRect text = canvas->Box(RGB(255, 255, 255));
    ASSERT_FALSE(text.IsRectEmpty());
    // The tolerance is there because glyph ink need not fill its text box evenly.
    EXPECT_NEAR((text.left + text.right) / 2.0, kWidth / 2.0, 3.0);
}

TEST_F(GradientBar, DefaultColoursMake159Bands) {
    CGradientProgressLook look(false);
    look.SetPos(99);
    Paint(look);
    std::set<COLORREF> colors;
    for (int x = 0; x < kWidth; ++x)
        colors.insert(canvas->At(x, 3));
    // Up to the band at the position, then the face: 158 bands shown of 159.
    EXPECT_EQ(colors.size(), 158u + 1u);
    // 318 * 99 / 100 is 314 filled pixels, which ends inside band 157 (314 and 315).
    EXPECT_EQ(canvas->At(2 * 157, 3), 0x600000u + (157u << 16));
}

TEST_F(GradientBar, EqualColoursFillTheDonePartWithThatColour) {
    CGradientProgressLook look(false);
    look.SetStartColor(RGB(0, 128, 0));
    look.SetEndColor(RGB(0, 128, 0));
    look.SetPos(50);
    Paint(look);
    EXPECT_EQ(canvas->At(0, 0), RGB(0, 128, 0));
    // A single colour is filled to the exact width: 158 is the last done pixel, whereas the
    // gradient would also have covered 159.
    EXPECT_EQ(canvas->At(158, 15), RGB(0, 128, 0));
    EXPECT_EQ(canvas->At(159, 0), GetSysColor(COLOR_BTNFACE));
}

TEST_F(GradientBar, RangeIsKeptIn32Bits) {
    CGradientProgressLook look(false);
    // 200000 does not fit in 16 bits, so a truncated range or position would move the half-way
    // point.
    look.SetRange(0, 200000);
    EXPECT_EQ(look.GetPos(), 0);
    look.SetPos(100000);
    Paint(look);
    EXPECT_EQ(look.GetFilledWidth(kWidth), 159);
    EXPECT_EQ(canvas->At(160, 5), GetSysColor(COLOR_BTNFACE));
}

TEST(ProgressCaption, PaintsTheCaptionOnTheFace) {
    TestCanvas c(120, 20, kRed);
    PaintProgressCaption(&c.dc, CRect(0, 0, 120, 20), "Saving");
    EXPECT_EQ(c.Count(kRed), 0);
    const CRect ink = c.Box(0x800000);
    ASSERT_FALSE(ink.IsRectEmpty());
    EXPECT_GE(ink.left, 3);
    EXPECT_GT(MeasureProgressCaption("Saving"), 7);
    // An empty caption still measures 7, the fixed part that is there without any text.
    EXPECT_EQ(MeasureProgressCaption(""), 7);
}
