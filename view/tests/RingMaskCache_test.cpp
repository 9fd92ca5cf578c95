/*
 * Checks the pixel masks a cache hands out for elliptical cells with a hole, looked up by width,
 * height and hole percent. The tests copy the points of the masks they find and compare them with
 * a GDI region, with each other, or with the cache's counts of masks built and held.
 */
#include "PainterTestUtil.h"
#include "view/RingMaskCache.h"

#include <set>

namespace {
// Drops order and repeats, so equal sets mean the same pixels; repeated points show only when
// sizes are compared as well.
template <class Point> std::set<std::pair<int, int>> PointSet(const std::vector<Point>& points) {
    std::set<std::pair<int, int>> s;
    for (const POINT& p : points)
        s.insert({p.x, p.y});
    return s;
}
} // namespace

TEST(RingMaskCache, MasksByHolePercent) {
    CRingMaskCache cache;
    // 0 %: the region of the ellipse filling the cell.
    const std::vector<POINT> disc = cache.Find(20, 16, 0)->m_points;
    CRgn ellipse;
    ASSERT_TRUE(ellipse.CreateEllipticRgn(0, 0, 20, 16));
    const FilledRegion filled(ellipse, CRect(0, 0, 20, 16));
    // The count catches missing pixels and the loop below misplaced ones; neither is enough alone.
    EXPECT_EQ(static_cast<int>(disc.size()), filled.Count());
    for (const POINT& p : disc)
        EXPECT_TRUE(filled.Has(p.x, p.y));

    // 100 %: the hole is the whole ellipse.
    EXPECT_TRUE(cache.Find(20, 16, 100)->m_points.empty());

    // 50 %: a ring, the middle left out, each pixel once, column by column.
    const std::vector<POINT> ring = cache.Find(20, 16, 50)->m_points;
    const auto set = PointSet(ring);
    EXPECT_EQ(set.size(), ring.size());
    EXPECT_FALSE(set.count({10, 8}));
    EXPECT_TRUE(set.count({1, 8}));
    for (size_t i = 1; i < ring.size(); ++i)
        EXPECT_TRUE(ring[i - 1].x < ring[i].x || (ring[i - 1].x == ring[i].x && ring[i - 1].y < ring[i].y));
}

TEST(RingMaskCache, FoundAgainWithoutDrawing) {
    CRingMaskCache cache;
    const std::vector<POINT> a = cache.Find(10, 12, 40)->m_points;
    const std::vector<POINT> b = cache.Find(10, 12, 40)->m_points;
    EXPECT_EQ(cache.MadeCount(), 1u);
    EXPECT_EQ(PointSet(a), PointSet(b));
    EXPECT_EQ(a.size(), b.size());

    // Width and height are not interchangeable: 12 x 10 is built as a second mask, not served from
    // the 10 x 12 one.
    const std::vector<POINT> turned = cache.Find(12, 10, 40)->m_points;
    EXPECT_EQ(cache.MadeCount(), 2u);
    EXPECT_NE(PointSet(a), PointSet(turned));
    EXPECT_EQ(cache.Find(12, 10, 40)->m_points.size(), turned.size());
    EXPECT_EQ(cache.MadeCount(), 2u);
}

TEST(RingMaskCache, EvictedMaskIsBuiltAgainTheSame) {
    // With room for one mask, 30 x 30 is built, 31 x 30 pushes it out, 30 x 30 is built again and
    // the last lookup finds it: three builds. `first` is a copy, so it survives the eviction.
    CRingMaskCache cache(1);
    const std::vector<POINT> first = cache.Find(30, 30, 50)->m_points;
    cache.Find(31, 30, 50);
    EXPECT_EQ(cache.Count(), 1u);
    EXPECT_EQ(cache.Find(30, 30, 50)->m_points.size(), first.size());
    EXPECT_EQ(PointSet(cache.Find(30, 30, 50)->m_points), PointSet(first));
    EXPECT_EQ(cache.MadeCount(), 3u);
}

TEST(RingMaskCache, EmptyCellHasNoMask) {
    CRingMaskCache cache;
    // A zero or negative side still gives a result that can be dereferenced, just without points.
    EXPECT_TRUE(cache.Find(0, 10, 50)->m_points.empty());
    EXPECT_TRUE(cache.Find(10, -1, 50)->m_points.empty());
}
