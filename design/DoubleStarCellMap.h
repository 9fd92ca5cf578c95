#pragma once
// Where each bead of a double star sits. Built by the topology maps; until they are, it holds nothing.

class CDoubleStarCellMap {
public:
    void Clear() { *this = CDoubleStarCellMap(); }
};
