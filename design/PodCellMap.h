#pragma once
// The side and lattice position of each bead of a 3D pod. Built by the topology maps; until they are, it holds
// nothing.

class CPodCellMap {
public:
    void Clear() { *this = CPodCellMap(); }
};
