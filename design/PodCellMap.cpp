/*
 * Translates between bead numbers of a pod and lattice positions on its sides. Build lists the
 * cells of one side in bead order and makes a reverse table from position to place; each side
 * reuses that list, shifted by a fixed count. Until Build has produced cells, the position lookups
 * find nothing, and the seam and line queries rest on those lookups.
 */
#include "design/PodCellMap.h"

#include "design/BeadHit.h"
#include "design/LatticeLine.h"

#include <algorithm>
#include <cstdlib>

void CPodCellMap::Build(int kind, int ringCount, int podFlag, int beadCount) {
    Clear();
    m_kind = kind;
    m_rings = ringCount;
    m_sides = std::clamp(podFlag, 1, 4);
    const int n = ringCount;
    // This is sides * (n * n - 2) > beadCount rearranged, in 64 bits so large counts don't
    // overflow: n = 4 with 4 sides needs 4 * 14 = 56 beads.
    if (kind != 61 || n < 2 || static_cast<int64_t>(n) * n * m_sides > static_cast<int64_t>(beadCount) + 2 * m_sides)
        return;
    m_cells.reserve(static_cast<size_t>(GetCellsPerSide()));
    // The push order is the bead numbering. For n = 4, places 0-3 are row 0, 4-6 row 1, 7-8 row 2,
    // 9-11 row -1 and 12-13 row -2.
    for (int y = 0; y <= n - 2; ++y) {
        for (int x = y - n + 1; x <= n - y - 1; x += 2)
            m_cells.emplace_back(x, y);
    }
    for (int i = 1; i <= n - 2; ++i) {
        for (int x = i - n + 1; x <= n - i - 1; x += 2)
            m_cells.emplace_back(x, -i);
    }
    // x in -(n - 1)..n - 1, y in -(n - 2)..n - 2.
    m_places.assign(static_cast<size_t>(2 * n - 1) * (2 * n - 3), -1);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        const size_t at = static_cast<size_t>(m_cells[i].y + n - 2) * (2 * n - 1) + (m_cells[i].x + n - 1);
        if (m_places[at] < 0)
            m_places[at] = static_cast<int32_t>(i);
    }
}

int CPodCellMap::FindPlace(int x, int y) const {
    const int n = m_rings;
    // Without the range test, an x beyond the edge would index into a neighbouring row of the
    // table.
    if (m_cells.empty() || std::abs(x) > n - 1 || std::abs(y) > n - 2)
        return -1;
    return m_places[static_cast<size_t>(y + n - 2) * (2 * n - 1) + (x + n - 1)];
}

bool CPodCellMap::GetCellPos(int beadIndex, CPoint& pos, int& side) const {
    const int perSide = GetCellsPerSide();
    if (perSide <= 0 || beadIndex < 0)
        return false;
    const int place = beadIndex % perSide;
    // The size test also catches a refused Build, which leaves the ring count set but the list
    // empty.
    if (static_cast<size_t>(place) >= m_cells.size() || beadIndex / perSide >= m_sides)
        return false;
    side = beadIndex / perSide;
    pos = m_cells[place];
    return true;
}

bool CPodCellMap::FindCellIndex(const CPoint& pos, int side, int& beadIndex) const {
    const int place = FindPlace(pos.x, pos.y);
    if (place < 0)
        return false;
    beadIndex = place + side * GetCellsPerSide();
    return true;
}

int CPodCellMap::GetRingOfCell(int beadIndex) const {
    const int perSide = GetCellsPerSide();
    return perSide > 0 ? beadIndex / perSide : -1;
}

int CPodCellMap::GetSeamNeighbour(int beadIndex) const {
    CPoint pos;
    int side = 0;
    if (!GetCellPos(beadIndex, pos, side) || pos.y != 0)
        return -1;
    const int n = m_rings;
    int target = -1;
    // The sides close into a ring: with n = 4 and 4 sides, bead 0 at (-3, 0) pairs with (3, 0) of
    // side 3, bead 3 + 3 * 14 = 45.
    if (pos.x == 1 - n)
        FindCellIndex(CPoint(n - 1, 0), side == 0 ? m_sides - 1 : side - 1, target);
    else if (pos.x == n - 1)
        FindCellIndex(CPoint(1 - n, 0), side + 1 >= m_sides ? 0 : side + 1, target);
    return target;
}

void CPodCellMap::CollectLine(int a, int b, std::vector<CIntPair>& cells) const {
    CPoint p, q;
    int side = 0, other = 0;
    if (!GetCellPos(a, p, side) || !GetCellPos(b, q, other) || side != other)
        return;
    const auto add = [&](int x, int y) {
        int bead = -1;
        if (FindCellIndex(CPoint(x, y), side, bead))
            cells.emplace_back(0, bead);
    };
    WalkLatticeLine(p.x, p.y, q.x, q.y, add);
}
