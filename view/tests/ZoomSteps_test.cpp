/*
 * Checks the zoom arithmetic apart from any window: clamping to 5 to 3000 percent, stepping with
 * the wheel, reading typed text and filling the scale list. Rejected text is replaced by a zoom
 * asked for through a callback, and that answer goes through the same limits.
 */
#include "view/ZoomSteps.h"

#include "platform/CodePage.h"
#include "platform/testing/ProgramStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomSteps, ClampByUnsignedComparison) {
    // Compared as unsigned, -1 is a huge number and lands on the upper limit, while 0 goes to the
    // lower one.
    const std::pair<int, int> cases[] = {{4, 5}, {5, 5}, {3000, 3000}, {3001, 3000}, {-1, 3000}, {0, 5}, {150, 150}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ClampZoomPercent(in), out) << in;
}

TEST(ZoomSteps, WheelStepsThroughThePercentagesAndStopsAtTheEnds) {
    // A zoom between steps goes to its neighbour: 110 gives 125 or 100. Above the last step, 3000
    // stays when enlarging and drops to 1600 when reducing; 5 lies below the first step of 10 and
    // cannot shrink.
    struct Case {
        int current;
        bool larger;
        int expected;
    } cases[] = {{100, true, 125},   {100, false, 75},    {110, true, 125}, {110, false, 100}, {1600, true, 1600},
                 {3000, true, 3000}, {3000, false, 1600}, {10, false, 10},  {5, false, 5},     {5, true, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(NextZoomStep(c.current, c.larger), c.expected) << c.current << " " << c.larger;
}

TEST(ScaleText, TypedZoomsAndTheParentsZoomOtherwise) {
    // The percent is reported even for rejected input, while the text then shows the callback's
    // 130. Trailing characters are ignored, a leading space is not, and the overlong number comes
    // out as 9999.
    struct Case {
        CString typed;
        bool ok;
        int percent;
        CString text;
    } cases[] = {
        {"4", false, 4, "130%"},   {"3001", false, 3001, "130%"}, {"abc", false, 0, "130%"},
        {"5", true, 5, "5%"},      {"3000", true, 3000, "3000%"}, {"150abc", true, 150, "150%"},
        {"75%", true, 75, "75%"},  {"", false, 0, "130%"},        {"99999999999999999999", false, 9999, "130%"},
        {" 50", false, 0, "130%"},
    };
    int asked = 0;
    for (const auto& c : cases) {
        CString text = c.typed;
        // Starting from -7 shows that the percent is written in each case, with 0 when no number
        // is found.
        int percent = -7;
        EXPECT_EQ(ParseScaleText(text, percent,
                                 [&] {
                                     ++asked;
                                     return 130;
                                 }),
                  c.ok)
            << c.typed;
        EXPECT_EQ(percent, c.percent) << c.typed;
        EXPECT_EQ(text, c.text) << c.typed;
    }
    // Six of the ten cases are rejected, and only those may ask the parent.
    EXPECT_EQ(asked, 6);
    // The parent's answer is clamped too.
    CString text = "1";
    int percent = 0;
    ParseScaleText(text, percent, [] { return 9000; });
    EXPECT_EQ(text, "3000%");
}

class ScaleList : public WithProgramStrings {};

TEST_F(ScaleList, FourteenOrFifteenItemsWithFitLast) {
    const auto without = GetScaleListItems(false);
    ASSERT_EQ(without.size(), 14u);
    EXPECT_EQ(without[4], (std::pair<CString, int>{"100%", 100}));
    EXPECT_EQ(without[13], (std::pair<CString, int>{"1600%", 1600}));
    const auto with = GetScaleListItems(true);
    ASSERT_EQ(with.size(), 15u);
    EXPECT_EQ(with[14].first, platform::Utf8ToCp1251("Вписать"));
    // The fit entry carries -1 in place of a percentage.
    EXPECT_EQ(with[14].second, -1);
}

} // namespace
