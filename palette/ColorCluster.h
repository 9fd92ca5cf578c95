#pragma once
// Clusters of picture colours by the palette colour they were matched to, for reducing a design's colour count.
// Distances here are plain squared RGB distances, unweighted.

#include "palette/PaletteColor.h"
#include "platform/WinTypes.h"

#include <vector>

struct CColorCount {
    CColorCount(COLORREF color, int count) : m_color(color), m_count(count) {}

    COLORREF m_color;
    int32_t m_count;
};

class CColorCluster {
public:
    explicit CColorCluster(COLORREF key) : m_key(key) {}

    // A member of the same colour grows by m's count, else m is appended; the total grows either way.
    void AddMember(const CColorCount& m);
    // Adds every member to the nearest cluster of the vector; this cluster itself is left as it is.
    void MoveMembersToNearest(std::vector<CColorCluster>& clusters) const;

    COLORREF m_key;
    int32_t m_total = 0;
    std::vector<CColorCount> m_members;
};

// The sort order of clusters: the larger total comes first.
inline bool operator<(const CColorCluster& a, const CColorCluster& b) {
    return a.m_total > b.m_total;
}

int ColorDistanceSquared(COLORREF a, COLORREF b);
// Adds m to the first cluster with exactly this key, or appends a new cluster for it.
void AddToClusterByKey(std::vector<CColorCluster>& clusters, COLORREF key, const CColorCount& m);
// The cluster whose key is nearest to c, the first of equals; null when there are none.
CColorCluster* FindNearestCluster(std::vector<CColorCluster>& clusters, COLORREF c);
// Matches a picture colour to the nearest cluster key, then the key to the nearest enabled palette colour of the
// kind (CIE76); that colour's index (or -1) goes into index and is returned. No clusters: 0, index untouched.
int MatchNearestCandidateColor(COLORREF color, int& index, const std::vector<CColorCluster>& clusters,
                               const std::vector<CPaletteColor>& colors, int kind);
