/*
 * Checks the static rules behind the star's PDF choices: where the ray boxes lie, which start
 * ticked, how resolution and pixel sizes are worked out, which controls are enabled, and what OK
 * writes. Most cases are plain values in and out. Only the OK case carries one record and one
 * choice through several calls, so its steps depend on their order.
 */
#include "output/StarPdfParamRules.h"

#include "design/StarRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(StarPdfParamRules, TwelveRaysStandInTwoRows) {
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(CStarPdfParamRules::RayBoxRect(i), CRect(12 + 84 * i, 14, 44 + 84 * i, 32)) << i;
    // Eight boxes fill a row, so index 8 returns to the left edge 24 lower, and index 11 lands in
    // column 11 - 8 = 3.
    EXPECT_EQ(CStarPdfParamRules::RayBoxRect(8), CRect(12, 38, 44, 56));
    EXPECT_EQ(CStarPdfParamRules::RayBoxRect(11), CRect(12 + 84 * 3, 38, 44 + 84 * 3, 56));
}

TEST(StarPdfParamRules, OneBoxPerRayAndUnstoredFlagsUnset) {
    CStarRecord record;
    record.m_rayFlags = {1, 0, 1};
    EXPECT_EQ(CStarPdfParamRules::OpeningRays(record, 5), (std::vector<bool>{true, false, true, false, false}));
    EXPECT_EQ(CStarPdfParamRules::OpeningRays(record, 2), (std::vector<bool>{true, false}));
}

TEST(StarPdfParamRules, FittedResolutionAndPixelText) {
    // The longer side sets the limit: 1200 / 2.4 = 500. Next, 1200 / 0.5 would give 2400, but the
    // result stays at 1200, as it does for a zero size.
    EXPECT_EQ(CStarPdfParamRules::FittedDpi(1200, 2.4, 2.0), 500);
    EXPECT_EQ(CStarPdfParamRules::FittedDpi(1200, 0.5, 0.25), 1200);
    EXPECT_EQ(CStarPdfParamRules::FittedDpi(1200, 0, 0), 1200);
    // Sizes times resolution: 2.4 * 500 = 1200, 2.0 * 500 = 1000 and 0.1 * 500 = 50; only the
    // first pair gets grouped thousands.
    EXPECT_EQ(CStarPdfParamRules::PixelText("%s x %s, %d x %d", 500, true, 2.4, 2.0, 0.1, 0.1),
              "1 200 x 1 000, 50 x 50");
    EXPECT_EQ(CStarPdfParamRules::PixelText("%s x %s, %d x %d", 500, false, 2.4, 2.0, 0.1, 0.1), "");
}

TEST(StarPdfParamRules, EnabledControlsBySwitchAndKind) {
    struct Case {
        bool picture, doubleStar, size, arrow, lines;
    } cases[] = {{true, false, true, true, false},
                 {true, true, true, false, true},
                 {false, false, false, false, false},
                 {false, true, false, false, false}};
    for (const auto& c : cases) {
        const CStarPdfEnables e = CStarPdfParamRules::Enables(c.picture, c.doubleStar);
        EXPECT_EQ(e.size, c.size);
        EXPECT_EQ(e.arrow, c.arrow);
        EXPECT_EQ(e.lastRowLines, c.lines);
    }
}

TEST(StarPdfParamRules, OkWritesOneFlagPerRay) {
    CStarRecord record;
    record.m_rayFlags = {1, 1, 1, 1, 1, 1, 1};
    // Starts at 1 because the choice below stores 0 once a picture is on, so an unwanted write
    // would show.
    record.m_orientation = 1;
    CStarPdfChoice choice;
    choice.rays = {false, false, false};
    // With no ray ticked, the call returns a nonzero code and leaves the seven flags in place.
    EXPECT_EQ(CStarPdfParamRules::ApplyOK(choice, record), 32135u);
    EXPECT_EQ(record.m_rayFlags.size(), 7u) << "nothing written";
    choice.rays = {false, true, false};
    choice.picture = false;
    choice.lastRowItem = 1;
    choice.dpi = 0;
    choice.arrow = true;
    EXPECT_EQ(CStarPdfParamRules::ApplyOK(choice, record), 0u);
    EXPECT_EQ(record.m_rayFlags, (std::vector<BYTE>{0, 1, 0}));
    EXPECT_EQ(record.m_rayCount, 3);
    EXPECT_EQ(record.m_pictureSizeCode, 0);
    EXPECT_EQ(record.m_orientation, 1) << "the last-row lines stay without a picture";
    // A resolution of 0 is stored as 300.
    EXPECT_EQ(record.m_resolution, 300);
    EXPECT_EQ(record.m_arrow, 1);
    choice.picture = true, choice.sizeKind = 3, choice.dpi = 450;
    EXPECT_EQ(CStarPdfParamRules::ApplyOK(choice, record), 0u);
    EXPECT_EQ(record.m_pictureSizeCode, 3);
    EXPECT_EQ(record.m_orientation, 0);
    EXPECT_EQ(record.m_resolution, 450);
}

} // namespace
