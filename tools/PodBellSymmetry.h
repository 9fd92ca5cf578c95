#pragma once
// Symmetric drawing on 3D pods (mirrors inside a pod side, copies on the other sides) and 3D bells (repeats on
// the five parts of the bell).

#include "tools/FlatSymmetry.h"

#include <vector>

class CPattern;
class CPodCellMap;
class CTopologyDetails;

// Mirror images inside a pod side: (x, y) -> (-x, y), (x, -y), (-x, -y) on the same side, where a bead is.
class CPodMirror : public IMirrorImages {
public:
    explicit CPodMirror(const CPodCellMap& map) : m_map(map) {}
    int LeftRight(int bead) const override { return Image(bead, -1, 1); }
    int TopBottom(int bead) const override { return Image(bead, 1, -1); }
    int Diagonal(int bead) const override { return Image(bead, -1, -1); }

private:
    int Image(int bead, int sx, int sy) const;
    const CPodCellMap& m_map;
};

// Replaces the list by the beads at the same positions on every side, bead by bead in side order; positions
// without a bead are skipped.
void AddPodOtherSides(const CPodCellMap& map, std::vector<int>& beads);

// The width of one of the five parts of a bell: (largest column + 1) / 5; 0 for a bell under five columns.
int GetBellPartWidth(const CPattern& design);
// Appends, for each listed bead, the beads at the same place of every part (the bead itself among them); a
// part width of 0 adds nothing.
void AddBellRepeats(const CTopologyDetails& grid, int partWidth, std::vector<int>& beads);
