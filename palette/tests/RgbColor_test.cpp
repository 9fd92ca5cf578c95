/*
 * Pins down the arithmetic of CRgbColor and CHslColor: byte order, inversion, contrast, the
 * distance metrics and the conversion between RGB and HSL in both directions. The tests share no
 * state, and tables pair an input with the result it must give. The hue distances expected of
 * CRgbColor count pure red as 360 degrees, as the CHslColor table does, so a change of that
 * convention touches both groups.
 */
#include "palette/HslColor.h"
#include "palette/RgbColor.h"

#include <gtest/gtest.h>

namespace {

TEST(RgbColor, ColorRefAndPackedForms) {
    const CRgbColor c(COLORREF{0xFF123456}); // bytes from the lowest: 86, 52, 18, 255
    EXPECT_EQ(c.GetRed(), 86);
    EXPECT_EQ(c.GetGreen(), 52);
    EXPECT_EQ(c.GetBlue(), 18);
    // The high byte 0xFF is dropped here, which lets d, set from 0x00123456, compare equal to c
    // below.
    EXPECT_EQ(c.GetColorRef(), 0x00123456u);
    // Red sits in the top byte of the packed form, the reverse of COLORREF: 86, 52, 18 give 0x56,
    // 0x34, 0x12.
    EXPECT_EQ(c.GetPackedRGB(), 0x563412u);
    EXPECT_EQ(c.GetRedChannel(), 86);
    EXPECT_EQ(c.GetBlueChannel(), 18);
    CRgbColor d;
    d.SetColorRef(0x00123456);
    EXPECT_EQ(d, c);
    d.Invert();
    // Each channel becomes 255 less itself: 255 - 86 = 169, 255 - 52 = 203, 255 - 18 = 237. A
    // second Invert therefore restores the start.
    EXPECT_EQ(d, CRgbColor(169, 203, 237));
    d.Invert();
    EXPECT_EQ(d, c);
}

TEST(RgbColor, IntegerWeightedDistance) {
    struct Case {
        CRgbColor from;
        int r, g, b;
        int expected;
    } cases[] = {
        {{0, 0, 0}, 255, 255, 255, 470}, // root of 255² x 3.4 = 470.2
        {{0, 0, 0}, 0, 1, 0, 1},         // root of 1.4 = 1.18
        {{0, 0, 0}, 0, 2, 0, 2},         // root of 5.6 = 2.37
        {{10, 10, 10}, 10, 10, 10, 0},   {{0, 0, 0}, 3, 0, 0, 3}, {{255, 255, 255}, 0, 0, 0, 470},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from.GetDistanceInt(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
    // The float form keeps the fraction that the integer form loses for this same pair.
    EXPECT_FLOAT_EQ(CRgbColor(0, 0, 0).GetDistance(0, 1, 0), 1.1832160f);
}

TEST(RgbColor, ContrastTurnsAtSum384) {
    struct Case {
        CRgbColor color;
        CRgbColor expected;
    } cases[] = {
        {{128, 128, 127}, {255, 255, 255}}, // 383
        {{128, 128, 128}, {0, 0, 0}},       // 384
        {{0, 0, 0}, {255, 255, 255}},
        {{255, 255, 255}, {0, 0, 0}},
    };
    // Taken by value because SetContrastBW overwrites the colour itself with black or white.
    for (Case c : cases) {
        c.color.SetContrastBW();
        EXPECT_EQ(c.color, c.expected);
    }
}

// Both colours of each pair have equal saturation and lightness, so the distance is the hue
// difference alone. For the third pair 60 x 42 / 252 = 10 degrees against 350: 340 apart directly,
// 360 - 340 = 20 around the circle. No wrapped distance can exceed 180.
TEST(RgbColor, HslDistanceWrapsHue) {
    const CRgbColor red(255, 0, 0);
    struct Case {
        CRgbColor a, b;
        float expected;
    } cases[] = {
        {red, {255, 1, 0}, 0.235f},          // hue 360 against 0.235: unwrapped they would lie 359.8 apart
        {red, {255, 0, 1}, 0.235f},          // hue 359.76
        {{252, 42, 0}, {252, 0, 42}, 20.0f}, // hues 10 and 350
        {red, {0, 255, 255}, 180.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.a.GetDistanceBy(2, c.b), c.expected, 0.01f);
        EXPECT_EQ(c.a.GetDistanceBy(2, c.b), c.b.GetDistanceBy(2, c.a));
    }
}

TEST(RgbColor, EveryMetricIsSymmetric) {
    const CRgbColor colors[] = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {12, 200, 99}, {128, 128, 127}, {1, 2, 250}};
    // Code 7 lies outside the three metrics that MetricsByCode tells apart. The comparison is
    // exact, so even a rounding difference between the two argument orders fails.
    for (int metric : {0, 1, 2, 7})
        for (const CRgbColor& a : colors)
            for (const CRgbColor& b : colors)
                EXPECT_EQ(a.GetDistanceBy(metric, b), b.GetDistanceBy(metric, a)) << metric;
}

TEST(RgbColor, MetricsByCode) {
    const CRgbColor black(0, 0, 0), white(255, 255, 255);
    EXPECT_FLOAT_EQ(black.GetDistanceBy(1, white), black.GetDistance(255, 255, 255));
    EXPECT_NEAR(black.GetDistanceBy(0, white), 100.0f, 0.05f); // CIE76: L runs 0..100
    // Code 5 gives the same result as code 0 for this pair.
    EXPECT_EQ(black.GetDistanceBy(0, white), black.GetDistanceBy(5, white));
    EXPECT_FLOAT_EQ(black.GetDistanceBy(2, white), 1.0f); // lightness 0 to 1, hue and saturation 0
}

// Hue runs up to 360 and greys have hue 0, while pure red gives 360 and not 0. The scaled forms
// run to 240 and are cut, not rounded: 359.7647 x 240 / 360 = 239.84 gives 239, and 0.235 gives 0.
TEST(HslColor, FromRgb) {
    struct Case {
        CRgbColor rgb;
        float hue, saturation, lightness;
        int scaledHue, scaledSaturation, scaledLightness;
    } cases[] = {
        {{255, 0, 0}, 360.0f, 1.0f, 0.5f, 240, 240, 120},          {{0, 255, 0}, 120.0f, 1.0f, 0.5f, 80, 240, 120},
        {{0, 0, 255}, 240.0f, 1.0f, 0.5f, 160, 240, 120},          {{255, 255, 0}, 60.0f, 1.0f, 0.5f, 40, 240, 120},
        {{255, 1, 0}, 0.2352941f, 1.0f, 0.5f, 0, 240, 120},        {{255, 0, 1}, 359.7647f, 1.0f, 0.5f, 239, 240, 120},
        {{128, 128, 128}, 0.0f, 0.0f, 256.0f / 510.0f, 0, 0, 120}, {{0, 0, 0}, 0.0f, 0.0f, 0.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CHslColor hsl(c.rgb.GetColorRef());
        EXPECT_NEAR(hsl.GetHue(), c.hue, 0.0005f) << int(c.rgb.GetRed()) << "," << int(c.rgb.GetGreen());
        EXPECT_FLOAT_EQ(hsl.GetSaturation(), c.saturation);
        EXPECT_FLOAT_EQ(hsl.GetLightness(), c.lightness);
        EXPECT_EQ(hsl.GetScaledHue(), c.scaledHue);
        EXPECT_EQ(hsl.GetScaledSaturation(), c.scaledSaturation);
        EXPECT_EQ(hsl.GetScaledLightness(), c.scaledLightness);
        EXPECT_EQ(c.rgb.GetHue(), hsl.GetHue());
    }
}

TEST(HslColor, ToRgb) {
    struct Case {
        float hue, saturation, lightness;
        CRgbColor expected;
    } cases[] = {
        {0.0f, 0.0f, 0.5f, {127, 127, 127}}, // 127.5 truncated
        {360.0f, 1.0f, 0.5f, {255, 0, 0}},   {0.0f, 1.0f, 0.5f, {255, 0, 0}},     {120.0f, 1.0f, 0.5f, {0, 255, 0}},
        {240.0f, 1.0f, 0.5f, {0, 0, 255}},   {60.0f, 1.0f, 0.25f, {127, 127, 0}},
    };
    for (const Case& c : cases) {
        // The colour starts with a high byte of 0xFF so that the last check can see it survive the
        // conversion from HSL.
        CHslColor hsl(0xFF000000);
        hsl.SetHue(c.hue);
        hsl.SetSaturation(c.saturation);
        hsl.SetLightness(c.lightness);
        EXPECT_EQ(CRgbColor(hsl.GetColorRef()), c.expected) << c.hue << " " << c.saturation << " " << c.lightness;
        EXPECT_EQ(hsl.GetColorRef() >> 24, 0xFFu); // the high byte is kept
    }
}

TEST(HslColor, ScaledSettersAndLazyForms) {
    CHslColor hsl(RGB(0, 0, 255));
    // 240 on the scaled range is 360 degrees. Saturation 1 and lightness 0.5 are still those of
    // the blue start, so the result is full red.
    hsl.SetScaledHue(240);
    EXPECT_FLOAT_EQ(hsl.GetHue(), 360.0f);
    EXPECT_EQ(hsl.GetColorRef(), RGB(255, 0, 0));
    hsl.SetScaledLightness(60); // 0.25
    // At full saturation the top channel is 2 x 0.25 x 255 = 127.5, cut to 127.
    EXPECT_EQ(hsl.GetColorRef(), RGB(127, 0, 0));
    EXPECT_FLOAT_EQ(hsl.GetHue(), 360.0f); // the HSL form stays as set

    // ComputeRgb refreshes the RGB form but leaves it marked stale, so the next read computes it again.
    CHslColor picker(RGB(10, 20, 30));
    // Without saturation the colour is a grey, so red and blue, which began as 10 and 30, must
    // meet.
    picker.SetSaturation(0.0f);
    picker.ComputeRgb();
    EXPECT_EQ(picker.GetRed(), picker.GetBlue());
}

} // namespace
