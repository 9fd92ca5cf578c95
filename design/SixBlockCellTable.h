#pragma once
// The locations of the first sixth of a honeycomb's beads: the six triangles are equal blocks of consecutive
// indices, so one sixth describes them all.

#include "design/RingCellMap.h"

class CSixBlockCellTable {
public:
    // Invalid unless part 0 of `beadCount` beads splits into six blocks that the ring layout covers.
    bool Build(int kind, int ringCount, int beadCount);
    void Reset() { *this = CSixBlockCellTable(); }
    bool IsValid() const { return m_valid != 0; }

    // The location within its block, with the block number and the bead's own index.
    bool FindLocation(int beadIndex, CSectorLocation& location, int& block) const;
    // Block 0..5.
    bool FindCell(int sector, int offset, int ring, int block, int& beadIndex) const;

private:
    BYTE m_valid = 0;
    std::vector<CSectorLocation> m_cells; // block 0
    int m_sectors = 0;
};
