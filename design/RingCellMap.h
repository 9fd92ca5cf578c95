#pragma once
// The sector, offset and ring of each bead of a polygon or honeycomb. Built by the topology maps; until they
// are, it is never valid.

class CRingCellMap {
public:
    void Clear() { *this = CRingCellMap(); }
    bool IsValid() const { return false; }
};
