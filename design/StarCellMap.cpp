/*
 * Maps star beads to ray, position and row, and back, for both faces. Build has the symmetry
 * engine list the front, back and shared tip locations, then BuildIndex turns the lists into
 * tables: one by lattice slot, which FindCell reads, and one by bead index, which FindLocation
 * reads. The hidden list is collected through FindCell, so the index must exist before it. When
 * the star is refused the lists stay empty and look-ups simply fail.
 */
#include "design/StarCellMap.h"

#include "design/StarGeometry.h"
#include "design/StarMapFlags.h"
#include "design/SymmetryAxes.h"

#include <cstdlib>
#include <utility>

namespace {

// References start at -2 because -1 is kNone: shared entry 3 is stored as -5, and -2 - (-5) gives
// 3 again.
int32_t SharedRef(size_t i) {
    return -2 - static_cast<int32_t>(i);
}

} // namespace

void CStarCellMap::Clear() {
    *this = CStarCellMap();
}

// The map counts as built even when the star is refused; it then has no cells and the result is 0.
int CStarCellMap::Build(int ringCount, int rays, int hiddenRowCount, int beadCount) {
    Clear();
    m_rings = ringCount;
    m_rays = rays;
    bool odd = false;
    const CStarGridIndex grid(ringCount, rays, odd);
    // Only a part that holds the star's beads gets cells; no work beyond them is done for a larger claim.
    if (rays >= 4 && rays <= 16 && odd && grid.GetCellCount() <= beadCount) {
        // Only the location keys are used, and they don't depend on bead size, so a unit bead will
        // do. The kind is rays + 35: 4 to 16 rays are kinds 39 to 51.
        CSymmetryParams params;
        params.beadWidth = params.beadHeight = 1;
        params.ringCount = ringCount;
        CSymmetryAxes(rays + 35, params).BuildStarCellLocations(m_front, m_back, m_shared);
    }
    // The front walk leaves the tips out, so they are added here; on the front a tip belongs to
    // the next ray, the last one wrapping to ray 0.
    for (const CStarCellLocation& tip : m_shared)
        m_front.emplace_back((tip.m_ray + 1) % rays, tip.m_position, tip.m_row, tip.m_beadIndex, 0);
    BuildIndex();
    if (!m_front.empty())
        BuildHiddenList(hiddenRowCount);
    m_built = true;
    return static_cast<int>(m_hidden.size());
}

void CStarCellMap::BuildIndex() {
    if (m_front.empty() && m_back.empty())
        return;
    const int rows = (m_rings + 1) / 2;
    m_rowsPerRay = rows;
    m_columnStarts.resize(2 * static_cast<size_t>(rows) - 1);
    int start = 0;
    // Column p holds rows - |p| cells, rows * rows in all. For 5 rings, rows is 3: lengths 1, 2,
    // 3, 2, 1 start at 0, 1, 3, 6, 8, and a ray has 9 slots.
    for (int p = -(rows - 1); p <= rows - 1; ++p) {
        m_columnStarts[p + rows - 1] = start;
        start += rows - std::abs(p);
    }
    const size_t cells = static_cast<size_t>(m_rays) * rows * rows;
    const size_t beads = static_cast<size_t>(m_rays) * 2 * rows * (rows + 1);

    auto fillCells = [&](std::vector<int32_t>& table, const std::vector<CStarCellLocation>& list) {
        table.assign(cells, kNone);
        // The face's own list goes first and a filled slot is kept, so a tip only fills a slot its
        // face left open.
        for (const std::vector<CStarCellLocation>* source : {&list, &std::as_const(m_shared)}) {
            for (const CStarCellLocation& loc : *source) {
                const int64_t slot = GetSlot(loc.m_ray, loc.m_position, loc.m_row);
                if (slot >= 0 && table[slot] == kNone)
                    table[slot] = loc.m_beadIndex;
            }
        }
    };
    fillCells(m_frontCells, m_front);
    fillCells(m_backCells, m_back);
    // The tips keep a table of their own because the back walk renumbers their beads: one slot can
    // give different beads for side 1 and for the tips. For a repeated slot emplace keeps the
    // first entry.
    for (const CStarCellLocation& loc : m_shared)
        m_sharedCells.emplace(GetSlot(loc.m_ray, loc.m_position, loc.m_row), loc.m_beadIndex);

    auto fillEntries = [&](std::vector<int32_t>& table, const std::vector<CStarCellLocation>& list) {
        table.assign(beads, kNone);
        for (size_t i = 0; i < list.size(); ++i) {
            const int b = list[i].m_beadIndex;
            if (b >= 0 && static_cast<size_t>(b) < beads && table[b] == kNone)
                table[b] = static_cast<int32_t>(i);
        }
        for (size_t i = 0; i < m_shared.size(); ++i) {
            const int b = m_shared[i].m_beadIndex;
            if (b >= 0 && static_cast<size_t>(b) < beads && table[b] == kNone)
                table[b] = SharedRef(i);
        }
    };
    fillEntries(m_frontEntries, m_front);
    fillEntries(m_backEntries, m_back);
}

int64_t CStarCellMap::GetSlot(int ray, int position, int row) const {
    const int rows = m_rowsPerRay;
    if (rows < 1 || ray < 0 || ray >= m_rays)
        return -1;
    const int d = std::abs(position);
    if (d > rows - 1)
        return -1;
    // Along column d the rows run from -(N - 1) / 2 + d in steps of 2, H - d of them.
    const int64_t along = static_cast<int64_t>(row) + (m_rings - 1) / 2 - d;
    // Rows in a column have one parity, so an odd distance is no cell. For 5 rings, ray 1,
    // position -1, row 1: d is 1, along is 2, and the slot is 9 + 1 + 1 = 11.
    if (along < 0 || along % 2 != 0 || along / 2 > rows - 1 - d)
        return -1;
    return static_cast<int64_t>(ray) * rows * rows + m_columnStarts[position + rows - 1] + along / 2;
}

bool CStarCellMap::FindCell(const CStarCellLocation& key, int& beadIndex) const {
    const int64_t slot = GetSlot(key.m_ray, key.m_position, key.m_row);
    if (slot < 0)
        return false;
    int32_t found = kNone;
    if (key.m_side == 0) {
        found = m_frontCells[slot];
    } else if (key.m_side == 1) {
        found = m_backCells[slot];
    } else {
        const auto it = m_sharedCells.find(slot);
        if (it != m_sharedCells.end())
            found = it->second;
    }
    if (found == kNone)
        return false;
    beadIndex = found;
    return true;
}

bool CStarCellMap::FindLocation(int side, int beadIndex, CStarCellLocation& location) const {
    const std::vector<int32_t>& entries = side != 0 ? m_backEntries : m_frontEntries;
    if (beadIndex < 0 || static_cast<size_t>(beadIndex) >= entries.size())
        return false;
    const int32_t entry = entries[beadIndex];
    if (entry == kNone)
        return false;
    if (entry >= 0) {
        location = side != 0 ? m_back[entry] : m_front[entry];
        return true;
    }
    location = m_shared[-2 - entry];
    if (side != 0) {
        if (m_rays == 5 && location.m_ray > 0)
            location.m_ray = 5 - location.m_ray;
    } else {
        location.m_ray = (location.m_ray + 1) % m_rays;
    }
    return true;
}

// Can be called again with another row count on a built map, as it starts from an empty list and
// only reads the index.
void CStarCellMap::BuildHiddenList(int hiddenRowCount) {
    m_hidden.clear();
    const int half = m_rings / 2;
    int added = 0;
    auto addRow = [&](int halfWidth, int row) {
        if (added >= hiddenRowCount)
            return;
        ++added;
        for (int side = 0; side <= 1; ++side) {
            for (int ray = 0; ray < m_rays; ++ray) {
                for (int p = -halfWidth; p <= halfWidth; p += 2) {
                    int bead = -1;
                    if (FindCell(CStarCellLocation(ray, p, row, -1, side), bead))
                        m_hidden.push_back(bead);
                }
            }
        }
    };
    // Rows go outward from the lowest, widening up to row 0 and narrowing in the next loop. For 5
    // rings, rows -2 to 2 have 1, 2, 3, 2, 1 positions; a hiddenRowCount of 2 takes the first two
    // rows, 3 cells per ray and face.
    for (int k = 0; k <= half; ++k)
        addRow(k, k - half);
    for (int k = 1; k <= half; ++k)
        addRow(half - k, k);

    // The front entry table has one place per bead of both faces, so its size is the star's bead
    // count.
    MarkHiddenBeads(m_hidden, m_frontEntries.size(), m_isHidden);
}

bool CStarCellMap::IsHidden(int beadIndex) const {
    return IsMarkedBead(m_isHidden, beadIndex);
}

bool CStarCellMap::IsInRaySelection(int side, const std::vector<BYTE>& first, const std::vector<BYTE>& second,
                                    int beadIndex) const {
    // A bead without a location on that side is not selected, whatever the flags.
    CStarCellLocation loc;
    return FindLocation(side, beadIndex, loc) && IsInChosenRays(loc.m_ray, loc.m_row, first, second);
}
