#pragma once
// The grid positions of the beads of flat designs. Built by the topology maps; until they are, never built.

class CTopologyDetails {
public:
    void Clear() { *this = CTopologyDetails(); }
    bool IsBuilt() const { return false; }
};
