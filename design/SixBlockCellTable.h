#pragma once
// The locations of the first sixth of a honeycomb's beads. Built by the topology maps; until they are, it is
// never valid.

class CSixBlockCellTable {
public:
    void Reset() { *this = CSixBlockCellTable(); }
    bool IsValid() const { return false; }
};
