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

    COLORREF m_key;
    int32_t m_total = 0;
    std::vector<CColorCount> m_members;
};

// The sort order of clusters: the larger total comes first.
inline bool operator<(const CColorCluster& a, const CColorCluster& b) {
    return a.m_total > b.m_total;
}

int ColorDistanceSquared(COLORREF a, COLORREF b);
