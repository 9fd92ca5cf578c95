#include "palette/ColorCluster.h"
#include "palette/tests/PaletteTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

TEST(ColorCluster, MembersAddUp) {
    CColorCluster cluster(kRed);
    cluster.AddMember(CColorCount(kRed, 2));
    cluster.AddMember(CColorCount(kRed, 3));
    ASSERT_EQ(cluster.m_members.size(), 1u);
    EXPECT_EQ(cluster.m_members[0].m_count, 5);
    EXPECT_EQ(cluster.m_total, 5);
    cluster.AddMember(CColorCount(kBlue, 1));
    EXPECT_EQ(cluster.m_members.size(), 2u);
    EXPECT_EQ(cluster.m_total, 6);
}

TEST(ColorCluster, SquaredDistance) {
    EXPECT_EQ(ColorDistanceSquared(RGB(0, 0, 0), RGB(255, 255, 255)), 195075);
    EXPECT_EQ(ColorDistanceSquared(RGB(1, 2, 3), RGB(4, 6, 3)), 25);
    EXPECT_EQ(ColorDistanceSquared(0xFF000000, 0), 0); // the high byte is no channel
}

TEST(ColorCluster, ByKeyAndNearest) {
    std::vector<CColorCluster> clusters;
    EXPECT_EQ(FindNearestCluster(clusters, kRed), nullptr);
    AddToClusterByKey(clusters, kRed, CColorCount(RGB(250, 0, 0), 1));
    AddToClusterByKey(clusters, kBlue, CColorCount(RGB(0, 0, 250), 2));
    AddToClusterByKey(clusters, kRed, CColorCount(RGB(250, 0, 0), 4));
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(clusters[0].m_total, 5);
    EXPECT_EQ(clusters[1].m_key, kBlue); // a new key goes to the end
    AddToClusterByKey(clusters, RGB(0, 0, 0), CColorCount(RGB(0, 0, 0), 1));
    EXPECT_EQ(clusters.back().m_key, RGB(0, 0, 0));

    // Red and blue lie equally far from magenta: the earlier one wins.
    EXPECT_EQ(FindNearestCluster(clusters, RGB(255, 0, 255)), &clusters[0]);
    EXPECT_EQ(FindNearestCluster(clusters, RGB(10, 10, 200)), &clusters[1]);

    std::sort(clusters.begin(), clusters.end());
    EXPECT_EQ(clusters[0].m_total, 5);
    EXPECT_EQ(clusters[2].m_total, 1);
}

TEST(ColorCluster, MoveMembersToNearest) {
    CColorCluster leaving(kGreen);
    leaving.AddMember(CColorCount(RGB(200, 10, 10), 3));
    leaving.AddMember(CColorCount(RGB(10, 10, 200), 4));
    std::vector<CColorCluster> none;
    leaving.MoveMembersToNearest(none);
    EXPECT_TRUE(none.empty());

    std::vector<CColorCluster> clusters = {CColorCluster(kRed), CColorCluster(kBlue)};
    leaving.MoveMembersToNearest(clusters);
    EXPECT_EQ(clusters[0].m_total, 3);
    EXPECT_EQ(clusters[1].m_total, 4);
    EXPECT_EQ(leaving.m_total, 7); // itself unchanged

    // A cluster that stands in the vector itself does not loop over its own growth.
    clusters[0].MoveMembersToNearest(clusters);
    EXPECT_EQ(clusters[0].m_total, 6);
    EXPECT_EQ(clusters[0].m_members.size(), 1u);
}

TEST(ColorCluster, MatchCandidate) {
    std::vector<CPaletteColor> colors = {palette_test::MakeColor(250, 5, 5, "r"),
                                         palette_test::MakeColor(5, 5, 250, "b"),
                                         palette_test::MakeColor(240, 0, 0, "r2")};
    colors[0].m_enabled = 0;
    std::vector<CColorCluster> clusters;
    int index = 42;
    EXPECT_EQ(MatchNearestCandidateColor(kRed, index, clusters, colors, 0), 0);
    EXPECT_EQ(index, 42);
    clusters = {CColorCluster(kBlue), CColorCluster(kRed)};
    EXPECT_EQ(MatchNearestCandidateColor(RGB(200, 30, 30), index, clusters, colors, 0), 2);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(MatchNearestCandidateColor(RGB(200, 30, 30), index, clusters, colors, 1), -1);
    EXPECT_EQ(index, -1);
}

} // namespace
