#include "palette/NearestColorGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kGridLanes = 4;
typedef float GridFloats __attribute__((vector_size(16)));

GridFloats GridSplat(float v) {
    return GridFloats{v, v, v, v};
}

// Per lane, the distance from v to the nearest and to the farthest end of [lo, hi].
void GridSpan(GridFloats v, GridFloats lo, GridFloats hi, GridFloats& nearest, GridFloats& farthest) {
    const GridFloats zero = GridSplat(0);
    const GridFloats below = lo - v, above = v - hi;
    nearest = below > above ? below : above;
    nearest = nearest > zero ? nearest : zero;
    const GridFloats fromLo = v - lo, fromHi = hi - v;
    farthest = fromLo > fromHi ? fromLo : fromHi;
}

} // namespace

CNearestColorGrid::CNearestColorGrid(const std::vector<COLORREF>& colors, float redWeight, float greenWeight,
                                     float blueWeight, float slack)
    : m_weights{redWeight, greenWeight, blueWeight}, m_slack(slack),
      m_cells(size_t{kCellsPerSide} * kCellsPerSide * kCellsPerSide) {
    Reset(colors);
}

void CNearestColorGrid::Reset(const std::vector<COLORREF>& colors) {
    if (colors.size() > kMaxColors)
        throw std::length_error("too many colours for the nearest-colour grid");
    for (uint32_t cell : m_built)
        m_cells[cell] = Cell{};
    m_built.clear();
    m_pool.clear();
    m_count = colors.size();
    m_red.clear();
    m_green.clear();
    m_blue.clear();
    for (COLORREF c : colors) {
        m_red.push_back(GetRValue(c));
        m_green.push_back(GetGValue(c));
        m_blue.push_back(GetBValue(c));
    }
    // Far enough that their least sums pass every bound, near enough that no sum overflows.
    while (m_red.size() % kGridLanes != 0) {
        m_red.push_back(1.0e6f);
        m_green.push_back(1.0e6f);
        m_blue.push_back(1.0e6f);
    }
    m_least.resize(m_red.size());
}

void CNearestColorGrid::Build(uint32_t cell) {
    const int side = 1 << kCellBits;
    const float low[3] = {static_cast<float>(cell % kCellsPerSide * side),
                          static_cast<float>(cell / kCellsPerSide % kCellsPerSide * side),
                          static_cast<float>(cell / kCellsPerSide / kCellsPerSide * side)};
    const GridFloats loR = GridSplat(low[0]), loG = GridSplat(low[1]), loB = GridSplat(low[2]);
    const GridFloats hiR = loR + GridSplat(side - 1), hiG = loG + GridSplat(side - 1), hiB = loB + GridSplat(side - 1);
    const GridFloats wR = GridSplat(m_weights[0]), wG = GridSplat(m_weights[1]), wB = GridSplat(m_weights[2]);
    // Per colour the least sum it can have from a colour of the cell; the greatest sums give the bound.
    GridFloats bound = GridSplat(HUGE_VALF);
    for (size_t i = 0; i < m_red.size(); i += kGridLanes) {
        GridFloats r, g, b;
        __builtin_memcpy(&r, &m_red[i], sizeof r);
        __builtin_memcpy(&g, &m_green[i], sizeof g);
        __builtin_memcpy(&b, &m_blue[i], sizeof b);
        GridFloats nearR, farR, nearG, farG, nearB, farB;
        GridSpan(r, loR, hiR, nearR, farR);
        GridSpan(g, loG, hiG, nearG, farG);
        GridSpan(b, loB, hiB, nearB, farB);
        const GridFloats least = nearR * nearR * wR + nearG * nearG * wG + nearB * nearB * wB;
        const GridFloats most = farR * farR * wR + farG * farG * wG + farB * farB * wB;
        __builtin_memcpy(&m_least[i], &least, sizeof least);
        bound = most < bound ? most : bound;
    }
    float limit = HUGE_VALF;
    for (int lane = 0; lane < kGridLanes; ++lane)
        limit = std::min(limit, bound[lane]);
    limit += (limit + 1) * m_slack;
    const size_t start = m_pool.size();
    for (size_t i = 0; i < m_count; ++i)
        if (m_least[i] <= limit)
            m_pool.push_back(static_cast<uint16_t>(i));
    m_cells[cell] = Cell{static_cast<uint32_t>(start), static_cast<uint16_t>(m_pool.size() - start)};
    m_built.push_back(cell);
}
