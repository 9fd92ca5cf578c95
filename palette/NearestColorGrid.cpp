#include "palette/NearestColorGrid.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

CNearestColorGrid::CNearestColorGrid(const std::vector<COLORREF>& colors, double redWeight, double greenWeight,
                                     double blueWeight, double slack)
    : m_weights{redWeight, greenWeight, blueWeight}, m_slack(slack),
      m_cells(size_t{kCellsPerSide} * kCellsPerSide * kCellsPerSide) {
    if (colors.size() > kMaxColors)
        throw std::length_error("too many colours for the nearest-colour grid");
    m_channels.reserve(3 * colors.size());
    for (COLORREF c : colors) {
        m_channels.push_back(GetRValue(c));
        m_channels.push_back(GetGValue(c));
        m_channels.push_back(GetBValue(c));
    }
}

void CNearestColorGrid::Build(uint32_t cell) {
    const int side = 1 << kCellBits;
    const int low[3] = {static_cast<int>(cell % kCellsPerSide) * side,
                        static_cast<int>(cell / kCellsPerSide % kCellsPerSide) * side,
                        static_cast<int>(cell / kCellsPerSide / kCellsPerSide) * side};
    const size_t count = m_channels.size() / 3;
    // Per colour the least sum it can have from a colour of the cell; the greatest sums give the bound.
    std::vector<double>& least = m_least;
    least.resize(count);
    double bound = HUGE_VAL;
    for (size_t i = 0; i < count; ++i) {
        double nearSum = 0, farSum = 0;
        for (int channel = 0; channel < 3; ++channel) {
            const int v = m_channels[3 * i + channel];
            const int lo = low[channel], hi = low[channel] + side - 1;
            const int nearest = v < lo ? lo - v : v > hi ? v - hi : 0;
            const int farthest = std::max(std::abs(v - lo), std::abs(v - hi));
            nearSum += m_weights[channel] * nearest * nearest;
            farSum += m_weights[channel] * farthest * farthest;
        }
        least[i] = nearSum;
        bound = std::min(bound, farSum);
    }
    bound += (bound + 1) * m_slack;
    const size_t start = m_pool.size();
    for (size_t i = 0; i < count; ++i)
        if (least[i] <= bound)
            m_pool.push_back(static_cast<uint16_t>(i));
    m_cells[cell] = Cell{static_cast<uint32_t>(start), static_cast<uint16_t>(m_pool.size() - start)};
}
