/*
 * Holds ResampleDib24 to exact area averages: an output byte is the mean of the input area under
 * its pixel, rounded to the nearest whole number with halves going up. Hand-worked rows and blocks
 * are compared whole, and a brute-force sum over shared pixel areas covers sizes that do not
 * divide evenly. The last tests check that channels do not mix, that rows are padded and that bad
 * sizes are refused.
 */
#include "imaging/Resample.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A buffer whose pixel (x, y) has all three bytes value(x, y).
template <typename F> RgbBuffer Grey(int width, int height, F value) {
    RgbBuffer b;
    EXPECT_TRUE(AllocRgbBuffer(width, height, b));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            BYTE* p = b.Row(y) + 3 * x;
            p[0] = p[1] = p[2] = static_cast<BYTE>(value(x, y));
        }
    }
    return b;
}

// The byte of a pixel's channel, read from the buffer's rows as a writer of the picture reads them.
int At(const RgbBuffer& b, int x, int y, int channel = 0) {
    return b.data[static_cast<size_t>(y) * b.rowBytes + 3 * x + channel];
}

// The length comes from the buffer, so comparing the result with a literal row checks the width
// too.
std::vector<int> Row(const RgbBuffer& b, int y, int channel = 0) {
    std::vector<int> v;
    for (int x = 0; x < b.width; ++x) {
        v.push_back(At(b, x, y, channel));
    }
    return v;
}

TEST(Resample, RowsOfKnownAverages) {
    struct Case {
        std::vector<int> in;
        int width;
        std::vector<int> out;
    };
    // Worked case: 3 pixels to 2 makes each output pixel 1.5 wide, so the first is (0 * 1 + 90 *
    // 0.5) / 1.5 = 30.
    const Case cases[] = {
        {{0, 90, 180}, 2, {30, 150}},
        {{0, 90, 180}, 4, {0, 60, 120, 180}},
        {{0, 90, 180}, 3, {0, 90, 180}},
        {{1, 2}, 1, {2}},                    // 1.5 rounds up
        {{10, 20}, 5, {10, 10, 15, 20, 20}}, // each output pixel the average of the area it covers
        {{30}, 3, {30, 30, 30}},
        {{0, 0, 0, 255}, 3, {0, 0, 191}}, // 255 x 3/4 = 191.25
        {{7, 8, 9, 10, 11, 12}, 4, {7, 9, 10, 12}},
    };
    for (const Case& c : cases) {
        const RgbBuffer in = Grey(static_cast<int>(c.in.size()), 1, [&](int x, int) { return c.in[x]; });
        RgbBuffer out;
        ASSERT_TRUE(ResampleDib24(in, out, c.width, 1));
        EXPECT_EQ(Row(out, 0), c.out) << c.in.size() << " -> " << c.width;
    }
}

TEST(Resample, FourByFourToTwoByTwoAveragesBlocks) {
    // The top right block tells one rounding from two: 41 / 4 = 10.25 gives 10, but rounding its
    // rows first, to 10 and 11, would give 10.5 and then 11.
    const int values[4][4] = {{0, 1, 10, 10}, {0, 1, 10, 11}, {255, 255, 3, 4}, {254, 255, 5, 6}};
    const RgbBuffer in = Grey(4, 4, [&](int x, int y) { return values[y][x]; });
    RgbBuffer out;
    ASSERT_TRUE(ResampleDib24(in, out, 2, 2));
    EXPECT_EQ(Row(out, 0), (std::vector<int>{1, 10}));  // 0.5 rounds up; 10.25 down
    EXPECT_EQ(Row(out, 1), (std::vector<int>{255, 5})); // 254.75 up; 4.5 up
}

TEST(Resample, TwoDimensionsMatchExactAreaAverages) {
    struct Case {
        int sw, sh, dw, dh;
    };
    for (const Case& c : {Case{7, 5, 3, 2}, Case{2, 3, 5, 7}, Case{5, 4, 5, 9}, Case{9, 6, 4, 6}, Case{1, 1, 3, 2}}) {
        const RgbBuffer in = Grey(c.sw, c.sh, [](int x, int y) { return (x * 37 + y * 91) % 256; });
        RgbBuffer out;
        ASSERT_TRUE(ResampleDib24(in, out, c.dw, c.dh));
        for (int oy = 0; oy < c.dh; ++oy) {
            for (int ox = 0; ox < c.dw; ++ox) {
                // Area of input pixel (x, y) inside output pixel (ox, oy), on a grid of sw * dw by sh * dh.
                double sum = 0;
                for (int y = 0; y < c.sh; ++y) {
                    for (int x = 0; x < c.sw; ++x) {
                        // In grid units an input pixel is dw wide and an output pixel sw. From 7
                        // to 3, input pixel 2 covers 6 to 9 and output pixel 0 covers 0 to 7, so
                        // they share 1; the max with 0 drops pairs that do not meet.
                        const double ax =
                            std::max(0, std::min((x + 1) * c.dw, (ox + 1) * c.sw) - std::max(x * c.dw, ox * c.sw));
                        const double ay =
                            std::max(0, std::min((y + 1) * c.dh, (oy + 1) * c.sh) - std::max(y * c.dh, oy * c.sh));
                        sum += ax * ay * At(in, x, y);
                    }
                }
                // The overlaps of one output pixel add up to sw across and sh down, so this
                // product is its whole area.
                const double expected = sum / (double(c.sw) * c.sh);
                EXPECT_NEAR(At(out, ox, oy), expected, 0.5 + 1e-3)
                    << c.sw << "x" << c.sh << "->" << c.dw << "x" << c.dh << " at " << ox << "," << oy;
            }
        }
    }
}

TEST(Resample, ChannelsStaySeparate) {
    RgbBuffer in;
    ASSERT_TRUE(AllocRgbBuffer(2, 2, in));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            BYTE* p = in.Row(y) + 3 * x;
            p[0] = 10, p[1] = 100, p[2] = 200;
        }
    }
    RgbBuffer out;
    ASSERT_TRUE(ResampleDib24(in, out, 1, 1));
    EXPECT_EQ(out.Row(0)[0], 10);
    EXPECT_EQ(out.Row(0)[1], 100);
    EXPECT_EQ(out.Row(0)[2], 200);
    // The three bytes of the single pixel are padded to a multiple of four, as DIB rows are.
    EXPECT_EQ(out.rowBytes, 4);
}

TEST(Resample, SizesOutsideTheLimitsAreRefused) {
    const RgbBuffer in = Grey(4, 4, [](int, int) { return 1; });
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{40000, 1}, Case{1, 40000}, Case{0, 5}, Case{5, 0}, Case{-2, 5}}) {
        RgbBuffer out;
        EXPECT_FALSE(ResampleDib24(in, out, c.width, c.height)) << c.width << "x" << c.height;
        EXPECT_TRUE(out.data.empty());
    }
    RgbBuffer big;
    EXPECT_FALSE(AllocRgbBuffer(40000, 1, big));
    RgbBuffer empty, out;
    // The target size is valid here, so the refusal comes from the source having no pixels.
    EXPECT_FALSE(ResampleDib24(empty, out, 2, 2));
}

} // namespace
