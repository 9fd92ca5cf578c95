#pragma once
// The sector, offset and ring of every bead of part 0 of a polygon design, from its ring layout.

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CSectorLocation {
public:
    CSectorLocation() = default;
    CSectorLocation(int sector, int offset, int ring, int beadIndex)
        : m_sector(sector), m_offset(offset), m_ring(ring), m_beadIndex(beadIndex) {}
    bool operator==(const CSectorLocation&) const = default;

    int32_t m_sector = 0;
    int32_t m_offset = 0; // across the sector in steps of 2, -ring..ring
    int32_t m_ring = 0;   // 0 innermost
    int32_t m_beadIndex = 0;
};

class CRingCellMap {
public:
    // For part 0 of `beadCount` beads. The honeycomb (31) and brick (10) get no map; other kinds one when their
    // ring layout is valid.
    bool Build(int kind, int ringCount, int beadCount);
    void Clear() { *this = CRingCellMap(); }
    bool IsValid() const { return m_valid != 0; }

    bool FindLocation(int beadIndex, CSectorLocation& location) const;
    bool FindCell(int sector, int offset, int ring, int& beadIndex) const;
    // flags[sector] of the bead's sector; 0 when the bead is not in the map.
    BYTE GetSectorFlag(const std::vector<BYTE>& flags, int beadIndex) const;

private:
    int32_t m_kind = 1000;
    BYTE m_valid = 0;
    std::vector<CSectorLocation> m_cells; // one per bead of part 0, in bead order
    int m_sectors = 0;
};
