#include "palette/ColorCluster.h"

#include "palette/NearestColor.h"

#include <algorithm>

int ColorDistanceSquared(COLORREF a, COLORREF b) {
    const int dr = GetRValue(a) - GetRValue(b);
    const int dg = GetGValue(a) - GetGValue(b);
    const int db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

void CColorCluster::AddMember(const CColorCount& m) {
    auto same =
        std::find_if(m_members.begin(), m_members.end(), [&m](const CColorCount& c) { return c.m_color == m.m_color; });
    if (same != m_members.end())
        same->m_count += m.m_count;
    else
        m_members.push_back(m);
    m_total += m.m_count;
}

void CColorCluster::MoveMembersToNearest(std::vector<CColorCluster>& clusters) const {
    if (clusters.empty())
        return;
    // By position and by value: this cluster may itself stand in the vector.
    const size_t members = m_members.size();
    for (size_t i = 0; i < members; ++i) {
        const CColorCount m = m_members[i];
        FindNearestCluster(clusters, m.m_color)->AddMember(m);
    }
}

void AddToClusterByKey(std::vector<CColorCluster>& clusters, COLORREF key, const CColorCount& m) {
    auto cluster =
        std::find_if(clusters.begin(), clusters.end(), [key](const CColorCluster& c) { return c.m_key == key; });
    if (cluster != clusters.end()) {
        cluster->AddMember(m);
        return;
    }
    clusters.emplace_back(key);
    clusters.back().AddMember(m);
}

namespace {

template <typename Clusters> auto* NearestOf(Clusters& clusters, COLORREF c) {
    decltype(&clusters.front()) nearest = nullptr;
    int best = 0;
    for (auto& cluster : clusters) {
        const int d = ColorDistanceSquared(cluster.m_key, c);
        if (!nearest || d < best) {
            best = d;
            nearest = &cluster;
        }
    }
    return nearest;
}

} // namespace

CColorCluster* FindNearestCluster(std::vector<CColorCluster>& clusters, COLORREF c) {
    return NearestOf(clusters, c);
}

int MatchNearestCandidateColor(COLORREF color, int& index, const std::vector<CColorCluster>& clusters,
                               const std::vector<CPaletteColor>& colors, int kind) {
    if (clusters.empty())
        return 0;
    const CColorCluster* nearest = NearestOf(clusters, color);
    index = FindNearestColorOfKindInList(colors, CRgbColor(nearest->m_key), kind, nullptr, 0);
    return index;
}
