/*
 * Finds the matching beads on pods and bells by converting a bead to its position, changing the
 * position and looking up the bead there.
 */
#include "tools/PodBellSymmetry.h"

#include "design/Pattern.h"
#include "design/PodCellMap.h"
#include "design/TopologyDetails.h"

// Cell positions are relative to the middle of the side, so a mirror is a sign change: (2, 3)
// becomes (-2, -3) for Diagonal.
int CPodMirror::Image(int bead, int sx, int sy) const {
    CPoint pos;
    int side = 0;
    if (!m_map.GetCellPos(bead, pos, side))
        return -1;
    int image = -1;
    return m_map.FindCellIndex(CPoint(sx * pos.x, sy * pos.y), side, image) ? image : -1;
}

void AddPodOtherSides(const CPodCellMap& map, std::vector<int>& beads) {
    std::vector<int> result;
    result.reserve(beads.size() * static_cast<size_t>(map.GetSideCount()));
    for (int bead : beads) {
        CPoint pos;
        int own = 0;
        if (!map.GetCellPos(bead, pos, own))
            continue;
        // The bead's own side is included, so the bead itself stays in the replaced list.
        for (int side = 0; side < map.GetSideCount(); ++side) {
            int found = -1;
            if (map.FindCellIndex(pos, side, found))
                result.push_back(found);
        }
    }
    beads = std::move(result);
}

int GetBellPartWidth(const CPattern& design) {
    if (!design.IsTopologyBuilt())
        return 0;
    // Largest column 49 gives 10; largest column 3 gives 0.
    return (design.m_topologyDetails.GetMaxColumn() + 1) / 5;
}

void AddBellRepeats(const CTopologyDetails& grid, int partWidth, std::vector<int>& beads) {
    if (partWidth <= 0)
        return;
    // The count is taken first because the loop appends to the list it reads.
    const size_t count = beads.size();
    for (size_t i = 0; i < count; ++i) {
        CGridPos pos;
        if (!grid.GetBeadPos(beads[i], pos))
            continue;
        // With width 10, column 23 has offset 3 and repeats at columns 3, 13, 23, 33 and 43.
        const int k = pos.column % partWidth;
        for (int part = 0; part < 5; ++part) {
            const int column = part * partWidth + k;
            int found = -1;
            if (column <= INT16_MAX && grid.FindBead(CGridPos{static_cast<int16_t>(column), pos.row}, found))
                beads.push_back(found);
        }
    }
}
