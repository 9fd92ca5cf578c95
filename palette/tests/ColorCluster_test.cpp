/*
 * Checks the squared distance between two packed colours and the order in which clusters sort.
 */
#include "palette/ColorCluster.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(ColorCluster, SquaredDistance) {
    // Three channels of equal weight: 3 * 255 * 255 = 195075. The next case is 9 + 16 + 0 = 25.
    EXPECT_EQ(ColorDistanceSquared(RGB(0, 0, 0), RGB(255, 255, 255)), 195075);
    EXPECT_EQ(ColorDistanceSquared(RGB(1, 2, 3), RGB(4, 6, 3)), 25);
    EXPECT_EQ(ColorDistanceSquared(0xFF000000, 0), 0); // the high byte is no channel
}

TEST(ColorCluster, LargerTotalsSortFirst) {
    std::vector<CColorCluster> clusters = {CColorCluster(kRed), CColorCluster(kGreen), CColorCluster(kBlue)};
    clusters[0].m_total = 1;
    clusters[1].m_total = 5;
    clusters[2].m_total = 3;
    // The comparison is turned round, so an ascending sort puts the totals in the order 5, 3, 1.
    std::stable_sort(clusters.begin(), clusters.end());
    EXPECT_EQ(clusters[0].m_key, kGreen);
    EXPECT_EQ(clusters[1].m_key, kBlue);
    EXPECT_EQ(clusters[2].m_key, kRed);
}

} // namespace
