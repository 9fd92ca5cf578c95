/*
 * Tabulates where the beads of a ring layout sit and answers look-ups in both directions. Build
 * clears the object, checks the layout and stores one location per bead in index order, so going
 * from index to location is an array access. The way back needs no search: RingCellIndex computes
 * the index, and the table's size only bounds it. The six-block table stores block 0 alone and
 * reaches the other blocks by adding multiples of its size.
 */
#include "design/RingCellMap.h"

#include "design/SixBlockCellTable.h"

#include "design/RingLayout.h"

#include <algorithm>

namespace {

// The bead index of a ring cell among the first `count` beads, -1 when there is no such cell.
int RingCellIndex(int sectors, int count, int sector, int offset, int ring) {
    // Offsets run in steps of 2, so offset + ring must be even. A cleared map has 0 sectors, so
    // every sector number fails here.
    if (ring < 0 || sector < 0 || sector >= sectors || offset < -ring || offset > ring || (offset + ring) % 2 != 0)
        return -1;
    // Inverse of CRingLayout::GetSectorPosition: with 6 sectors, ring 2, sector 1, offset 0 gives
    // 18 + 3 + 1 = 22.
    const int64_t index = static_cast<int64_t>(sectors) * ring * (ring + 1) / 2 +
                          static_cast<int64_t>(sector) * (ring + 1) + (offset + ring) / 2;
    return index < count ? static_cast<int>(index) : -1;
}

void AppendLocations(const CRingLayout& layout, int count, std::vector<CSectorLocation>& cells) {
    cells.reserve(static_cast<size_t>(count));
    // Both builders keep count within GetTotalCells, so no index is skipped and entry i describes
    // bead i, which the look-ups by subscript rely on.
    for (int i = 0; i < count; ++i) {
        CRingSectorPos pos;
        pos.index = i;
        if (layout.GetSectorPosition(pos))
            cells.emplace_back(pos.sector, pos.offset, pos.ring, i);
    }
}

} // namespace

bool CRingCellMap::Build(int kind, int ringCount, int beadCount) {
    Clear();
    if (kind == 31 || kind == 10)
        return false;
    m_kind = kind;
    const CRingLayout layout(kind, ringCount);
    if (!layout.IsValid())
        return false;
    m_sectors = layout.GetSectorCount();
    // Beads past the layout's cells have no place in it.
    AppendLocations(layout, std::min(beadCount, layout.GetTotalCells()), m_cells);
    m_valid = 1;
    return true;
}

bool CRingCellMap::FindLocation(int beadIndex, CSectorLocation& location) const {
    if (beadIndex < 0 || static_cast<size_t>(beadIndex) >= m_cells.size())
        return false;
    location = m_cells[beadIndex];
    return true;
}

bool CRingCellMap::FindCell(int sector, int offset, int ring, int& beadIndex) const {
    const int index = RingCellIndex(m_sectors, static_cast<int>(m_cells.size()), sector, offset, ring);
    if (index < 0)
        return false;
    beadIndex = index;
    return true;
}

BYTE CRingCellMap::GetSectorFlag(const std::vector<BYTE>& flags, int beadIndex) const {
    CSectorLocation location;
    if (!FindLocation(beadIndex, location) || static_cast<size_t>(location.m_sector) >= flags.size())
        return 0;
    return flags[location.m_sector];
}

bool CSixBlockCellTable::Build(int kind, int ringCount, int beadCount) {
    Reset();
    const CRingLayout layout(kind, ringCount);
    // A block may fill only the first cells of the layout, but may not hold more beads than it has
    // cells.
    if (!layout.IsValid() || beadCount <= 0 || beadCount % 6 != 0 || beadCount / 6 > layout.GetTotalCells())
        return false;
    m_sectors = layout.GetSectorCount();
    AppendLocations(layout, beadCount / 6, m_cells);
    m_valid = 1;
    return true;
}

bool CSixBlockCellTable::FindLocation(int beadIndex, CSectorLocation& location, int& block) const {
    const int m = static_cast<int>(m_cells.size());
    if (m == 0 || beadIndex < 0 || beadIndex >= 6 * m)
        return false;
    // With m = 18, bead 40 lies in block 2 at entry 4; the copied index 4 is then replaced by 40.
    location = m_cells[beadIndex % m];
    location.m_beadIndex = beadIndex;
    block = beadIndex / m;
    return true;
}

bool CSixBlockCellTable::FindCell(int sector, int offset, int ring, int block, int& beadIndex) const {
    const int m = static_cast<int>(m_cells.size());
    const int index = RingCellIndex(m_sectors, m, sector, offset, ring);
    if (index < 0 || block < 0 || block > 5)
        return false;
    beadIndex = index + m * block;
    return true;
}
