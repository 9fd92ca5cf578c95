/*
 * Checks RgbToLab against known L, a and b values for black, white, the three primaries and two
 * dark greys around the break in the sRGB curve.
 */
#include "foundation/CieLab.h"

#include <gtest/gtest.h>

namespace {

TEST(CieLab, ReferenceColours) {
    struct Case {
        const char* name;
        float r, g, b;
        float L, a, bb;
        float tolerance;
    };
    // The break lies at 0.04045: 10 / 255 = 0.0392 is below it and 11 / 255 = 0.0431 above.
    const Case cases[] = {
        {"black", 0, 0, 0, 0, 0, 0, 1e-5f},
        {"white", 255, 255, 255, 100, 0, 0, 0.02f},
        {"red", 255, 0, 0, 53.23f, 80.11f, 67.22f, 0.01f},
        {"green", 0, 255, 0, 87.74f, -86.18f, 83.18f, 0.01f},
        {"blue", 0, 0, 255, 32.30f, 79.20f, -107.86f, 0.01f},
        // Channel 10 lies on the linear segment (the power curve would give 2.74106), 11 on the power curve
        // (the linear one would give 3.01591).
        {"grey 10", 10, 10, 10, 2.741734f, 0, 0, 1e-4f},
        {"grey 11", 11, 11, 11, 3.022899f, 0, 0, 1e-4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting at -1 makes an output that was never set fail, even for black.
        float L = -1, a = -1, b = -1;
        RgbToLab(c.r, c.g, c.b, L, a, b);
        EXPECT_NEAR(L, c.L, c.tolerance);
        // The greys need a tight L to tell the two curves apart, 2.741734 from 2.74106; a and b
        // are allowed ten times more.
        EXPECT_NEAR(a, c.a, c.tolerance == 1e-4f ? 1e-3f : c.tolerance);
        EXPECT_NEAR(b, c.bb, c.tolerance == 1e-4f ? 1e-3f : c.tolerance);
    }
    float L, a, b;
    RgbToLab(255, 255, 255, L, a, b);
    // The table allows 0.02 for white; here L must reach 100 to float precision.
    EXPECT_FLOAT_EQ(L, 100.0f);
}

} // namespace
