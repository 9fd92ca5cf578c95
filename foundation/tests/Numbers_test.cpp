/*
 * Checks the arithmetic helpers for rounding, for fitting and squaring rectangles and for
 * searching lists, mostly at the values where a simple formula goes wrong.
 */
#include "foundation/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(Numbers, RoundHalvesAwayFromZero) {
    struct Case {
        double value;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 0.49999999999999994 is the largest double below 0.5. Adding 0.5 to it gives exactly 1.0, so
    // rounding by adding a half and cutting off would return 1 instead of 0. Values outside int
    // stop at INT_MAX or INT_MIN, infinities included, and NaN gives 0.
    const Case cases[] = {
        {0.5, 1},
        {-0.5, -1},
        {1.5, 2},
        {-1.5, -2},
        {2.5, 3},
        {-2.5, -3},
        {2.4999, 2},
        {-2.4999, -2},
        {0.0, 0},
        {-0.0, 0},
        {0.49999999999999994, 0},
        {2147483646.5, INT_MAX},
        {2147483647.4, INT_MAX},
        {1e10, INT_MAX},
        {-1e10, INT_MIN},
        {-2147483648.4, INT_MIN},
        {2147483647.5, INT_MAX},
        {-2147483647.4, -2147483647},
        {-2147483647.5, INT_MIN},
        {-2147483648.5, INT_MIN},
        {inf, INT_MAX},
        {-inf, INT_MIN},
        {nan, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundToInt(c.value), c.expected);
        EXPECT_EQ(RoundToIntAnyValue(c.value), c.expected);
    }
    struct FloatCase {
        float value;
        int expected;
    };
    // The same trap in float: 0.49999997f + 0.5f becomes 1, and 16777215.0f + 0.5f becomes
    // 16777216. A float cannot hold INT_MAX either; the nearest is 2147483648.0f, which must be
    // limited before the conversion.
    const FloatCase floatCases[] = {
        {0.5f, 1},
        {-0.5f, -1},
        {1.5f, 2},
        {-1.5f, -2},
        {2.4999f, 2},
        {0.49999997f, 0},
        {-0.49999997f, 0},
        {16777215.0f, 16777215},
        {3e9f, INT_MAX},
        {-3e9f, INT_MIN},
        {2147483648.0f, INT_MAX},
        {-2147483648.0f, INT_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const FloatCase& c : floatCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RoundFloatToInt(c.value), c.expected);
    }
    EXPECT_EQ(RoundFloatToInt(16777215.0f), 16777215);
}

TEST(Numbers, FitRectKeepingAspect) {
    // The result is centred in the box. A square in 200 x 100 is limited by the height, so its
    // width is 100 and (200 - 100) / 2 = 50 is left on each side. An aspect that is zero or
    // negative returns the box unchanged. With 1e-320 the quotient of the sides overflows to
    // infinity, yet a rectangle of width 0 in the middle is expected.
    struct Case {
        const char* name;
        CRect box;
        double aw, ah;
        CRect expected;
    };
    const Case cases[] = {
        {"square in a wide box", {0, 0, 200, 100}, 1, 1, {50, 0, 150, 100}},
        {"square in a tall box", {10, 10, 110, 310}, 1, 1, {10, 110, 110, 210}},
        {"exact fit", {5, 5, 45, 35}, 4, 3, {5, 5, 45, 35}},
        {"wide aspect", {0, 0, 100, 100}, 2, 1, {0, 25, 100, 75}},
        {"zero aspect width", {1, 2, 3, 4}, 0, 1, {1, 2, 3, 4}},
        {"negative aspect height", {1, 2, 3, 4}, 1, -1, {1, 2, 3, 4}},
        {"empty box", {0, 0, 0, 50}, 1, 1, {0, 0, 0, 50}},
        {"tiny aspect width", {0, 0, 100, 100}, 1e-320, 1, {50, 0, 50, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FitRectKeepingAspect(c.box, c.aw, c.ah), c.expected);
    }
}

TEST(Numbers, ExpandToSquare) {
    // The shorter side grows by half the difference at each end: 10 x 4 lacks 6, so top 0 becomes
    // -3 and bottom 4 becomes 7.
    struct Case {
        CRect in, out;
    };
    const Case cases[] = {
        {{0, 0, 10, 4}, {0, -3, 10, 7}},
        {{0, 0, 4, 10}, {-3, 0, 7, 10}},
        {{2, 2, 7, 7}, {2, 2, 7, 7}},
        {{-5, -5, 5, 1}, {-5, -7, 5, 3}},
    };
    for (const Case& c : cases) {
        CRect r = c.in;
        ExpandToSquare(r);
        EXPECT_EQ(r, c.out);
    }
}

TEST(Numbers, ContainerServices) {
    // 2 is in the first and the last list, and the first index wins; the empty list between them
    // still counts as index 1.
    const std::vector<std::vector<int>> groups{{1, 2}, {}, {3, 2}};
    EXPECT_EQ(FindListContainingItem(2, groups), 0);
    EXPECT_EQ(FindListContainingItem(3, groups), 2);
    EXPECT_EQ(FindListContainingItem(4, groups), -1);
}

} // namespace
