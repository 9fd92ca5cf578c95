// CPattern: the topology maps, the neighbours of a bead and the symmetric cells of stars and double stars.

#include "design/Pattern.h"

namespace {

// Appends, for every bead of the list as it was at the start, the beads of the keys that `change` makes from its
// location on the given side.
template <class Map, class Location, class Change>
void AddStarCells(const Map& map, int side, std::vector<int>& beads, Change change) {
    // New beads are gathered apart, because adding to the list while looping over it would
    // invalidate the loop and apply the change to its own results. Duplicates are not removed: if
    // beads 4 and 9 mirror each other and both are in the list, it ends as 4, 9, 9, 4.
    std::vector<int> added;
    for (int bead : beads) {
        Location location;
        // A bead without a cell on this side stays in the list but adds nothing.
        if (!map.FindLocation(side, bead, location))
            continue;
        // The change may emit no key, one or several; keys that match no cell are dropped.
        change(location, [&](const Location& key) {
            int found = -1;
            if (map.FindCell(key, found))
                added.push_back(found);
        });
    }
    beads.insert(beads.end(), added.begin(), added.end());
}

// The same change of a location on a star or on a double star, seen from the visible side.
template <class Change> void AddSymmetricCells(const CPattern& design, std::vector<int>& beads, Change change) {
    // For other kinds of design the list stays as it is, so the callers need no test of their own.
    if (design.IsStar())
        AddStarCells<CStarCellMap, CStarCellLocation>(design.m_starCellMap, design.m_visibleSide, beads, change);
    else if (design.IsDoubleStar())
        AddStarCells<CDoubleStarCellMap, CDoubleStarCellLocation>(design.m_doubleStarCellMap, design.m_visibleSide,
                                                                  beads, change);
}

} // namespace

void CPattern::ClearTopologyMaps() {
    m_starCellMap.Clear();
    m_doubleStarCellMap.Clear();
    m_topologyDetails.Clear();
    m_ringCellMap.Clear();
    m_sixBlockTable.Reset();
    m_podCellMap.Clear();
}

// Clears everything first, so no map of a former kind survives a change of the design. The result
// is true when a star map or the topology details were built, and false when the work fell to the
// ring and six-block maps, whether or not those became valid.
bool CPattern::RebuildTopologyMaps() {
    ClearTopologyMaps();
    const int beads = HasParts() ? m_parts[0].GetBeadCount() : 0;
    int rays = 0;
    if (IsStar(&rays)) {
        m_starCellMap.Build(m_ringCount, rays, m_starHiddenRows, beads);
        return true;
    }
    if (IsDoubleStar(&rays)) {
        m_doubleStarCellMap.Build(m_ringCount, rays, m_starHiddenRows, beads);
        return true;
    }
    // Built in addition to what follows, so it does not end the method.
    if (m_kind == KIND_POD)
        m_podCellMap.Build(m_kind, m_ringCount, m_podFlag, beads);
    if (m_topologyDetails.Build(m_kind, beads, GetColumnCount(), GetRowCount(), m_gridColumns, m_gridRows))
        return true;
    m_ringCellMap.Build(m_kind, m_ringCount, beads);
    m_sixBlockTable.Build(m_kind, m_ringCount, beads);
    return false;
}

// Designs that are not stars pass at once. For a star the hidden row count must fit its beads and
// the built map must have cells, so RebuildTopologyMaps has to run before this.
bool CPattern::HasStarMapOfItsBeads() const {
    const bool star = IsStar(), doubleStar = IsDoubleStar();
    if (!star && !doubleStar)
        return true;
    // Every hidden row holds at least one bead.
    const int beads = HasParts() ? m_parts[0].GetBeadCount() : 0;
    // With 50 beads a count of 51 hidden rows cannot be right, while 0 to 50 pass.
    if (m_starHiddenRows < 0 || m_starHiddenRows > beads)
        return false;
    return star ? !m_starCellMap.GetFrontList().empty() : m_doubleStarCellMap.GetPerRayFrontCount() > 0;
}

// The first topology that fits the design answers, in the order star, double star, ring map,
// six-block table and then the topology details. A bead that the chosen map cannot locate gets an
// empty list, with no attempt at the next map.
void CPattern::GetNeighbourBeads(int bead, std::vector<int>& beads) const {
    beads.clear();
    const auto add = [&beads](const auto& map, const auto& key) {
        int found = -1;
        if (map.FindCell(key, found))
            beads.push_back(found);
    };
    if (IsStar()) {
        CStarCellLocation loc;
        if (!m_starCellMap.FindLocation(m_visibleSide, bead, loc))
            return;
        const int p = loc.m_position, y = loc.m_row, ray = loc.m_ray, side = m_visibleSide;
        // Places in a row are two positions apart and the next row is shifted by one. A bead at
        // position 0 of row 3 looks at positions -2 and 2 in its row and at -1 and 1 in rows 2 and
        // 4. Where no cell exists, nothing is added.
        for (const auto& [dp, dy] : {std::pair{-2, 0}, {2, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}})
            add(m_starCellMap, CStarCellLocation(ray, p + dp, y + dy, -1, side));
        return;
    }
    if (IsDoubleStar()) {
        CDoubleStarCellLocation loc;
        if (!m_doubleStarCellMap.FindLocation(m_visibleSide, bead, loc))
            return;
        const int p = loc.m_position, y = loc.m_row, ray = loc.m_ray, side = m_visibleSide;
        const auto cell = [&](int position, int row, BYTE half) {
            return CDoubleStarCellLocation(ray, position, row, -1, side, half);
        };
        // A place holds up to two halves, 0 and 1, and the xor turns one into the other. The
        // partner in the bead's own place is a neighbour too.
        add(m_doubleStarCellMap, cell(p, y, loc.m_half ^ 1));
        for (int dp : {-2, 2}) {
            int other = -1;
            // The places to the left and right count only when they have the half opposite to the
            // bead's own. A bead in half 0 at position 4 first looks for half 1 at position 6; if
            // it is there, both halves found at 6 are added, otherwise neither. The value in
            // `other` is not used.
            if (m_doubleStarCellMap.FindCell(cell(p + dp, y, loc.m_half ^ 1), other)) {
                add(m_doubleStarCellMap, cell(p + dp, y, 0));
                add(m_doubleStarCellMap, cell(p + dp, y, 1));
            }
        }
        // In the rows above and below, each half is added on its own, without such a condition.
        for (const auto& [dp, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
            add(m_doubleStarCellMap, cell(p + dp, y + dy, 0));
            add(m_doubleStarCellMap, cell(p + dp, y + dy, 1));
        }
        return;
    }
    static constexpr std::pair<int, int> kRingSteps[] = {{-2, 0}, {2, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // The ring map needs both a polygon of at least three sides and a valid build; failing either,
    // the six-block table is tried.
    if (GetPolygonSides() >= 3 && m_ringCellMap.IsValid()) {
        CSectorLocation loc;
        if (!m_ringCellMap.FindLocation(bead, loc))
            return;
        for (const auto& [offset, ring] : kRingSteps) {
            int found = -1;
            if (m_ringCellMap.FindCell(loc.m_sector, loc.m_offset + offset, loc.m_ring + ring, found))
                beads.push_back(found);
        }
        return;
    }
    if (m_sixBlockTable.IsValid()) {
        CSectorLocation loc;
        // The bead's block is passed back into each lookup, so the search stays with that block.
        int block = 0;
        if (!m_sixBlockTable.FindLocation(bead, loc, block))
            return;
        for (const auto& [offset, ring] : kRingSteps) {
            int found = -1;
            if (m_sixBlockTable.FindCell(loc.m_sector, loc.m_offset + offset, loc.m_ring + ring, block, found))
                beads.push_back(found);
        }
        return;
    }
    m_topologyDetails.GetNeighbourBeads(bead, beads);
}

void CPattern::AddStarMirrorInRayLeftRight(std::vector<int>& beads) const {
    AddSymmetricCells(*this, beads, [](auto key, auto emit) {
        // Position 0 is the axis of the ray and mirrors onto itself, so emitting it would list the
        // bead twice. Position 3 becomes -3 on the same ray and row.
        if (key.m_position == 0)
            return;
        key.m_position = -key.m_position;
        emit(key);
    });
}

void CPattern::AddStarMirrorInRayTopBottom(std::vector<int>& beads) const {
    AddSymmetricCells(*this, beads, [](auto key, auto emit) {
        // Row 0 is the axis here and is left out for the same reason; row 2 becomes -2.
        if (key.m_row == 0)
            return;
        key.m_row = -key.m_row;
        emit(key);
    });
}

void CPattern::AddStarRepeatOnAllRays(std::vector<int>& beads) const {
    int rays = 0;
    IsAnyStar(&rays);
    AddSymmetricCells(*this, beads, [rays](auto key, auto emit) {
        // Remembered before the loop, which overwrites the key's ray. With 6 rays a bead on ray 2
        // yields rays 0, 1, 3, 4 and 5.
        const int own = key.m_ray;
        for (int ray = 0; ray < rays; ++ray) {
            if (ray == own)
                continue;
            key.m_ray = ray;
            emit(key);
        }
    });
}

// Mirrors across the whole star: the ray index is mirrored among the rays and the position changes
// sign, while the row stays. Both changes are needed, since the ray alone would give a turned copy
// and not a mirrored one. A bead that lands on itself is still emitted, so the list can hold it
// twice.
void CPattern::AddStarSymmetryAll(std::vector<int>& beads) const {
    int rays = 0;
    IsAnyStar(&rays);
    AddSymmetricCells(*this, beads, [rays](auto key, auto emit) {
        key.m_ray = MirrorIndex(key.m_ray, rays);
        key.m_position = -key.m_position;
        emit(key);
    });
}

void CPattern::AddStarOtherSide(std::vector<int>& beads, bool mirror) const {
    int rays = 0;
    IsAnyStar(&rays);
    AddSymmetricCells(*this, beads, [rays, mirror](auto key, auto emit) {
        // Sides 0 and 1 are exchanged; a location with side 2 has no counterpart here and adds
        // nothing.
        if (key.m_side == 2)
            return;
        key.m_side = key.m_side == 0 ? 1 : 0;
        // The same reflection as in AddStarSymmetryAll, applied together with the change of side.
        if (mirror) {
            key.m_ray = MirrorIndex(key.m_ray, rays);
            key.m_position = -key.m_position;
        }
        emit(key);
    });
}
