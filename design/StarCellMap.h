#pragma once
// The star cell map: between a bead index of part 0 of a star and its location (ray, position across the ray, row
// along it), for the front and the back face and the tips that both faces share; and the beads that a star hides
// round its centre. Look-ups give the answers of a first-match search of the lists, through an index.

#include "platform/WinTypes.h"

#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CStarCellLocation {
public:
    CStarCellLocation() = default;
    CStarCellLocation(int ray, int position, int row, int beadIndex, int side)
        : m_ray(ray), m_position(position), m_row(row), m_beadIndex(beadIndex), m_side(side) {}
    void Init(int side) { *this = CStarCellLocation(-1, -1024, -1024, -1, side); }
    bool operator==(const CStarCellLocation&) const = default;

    int32_t m_ray = -1;
    int32_t m_position = -1024; // across the ray in steps of 2, 0 on its axis
    int32_t m_row = -1024;      // along the ray
    int32_t m_beadIndex = -1;
    int32_t m_side = 0; // the side to search: 0 front, 1 back, other values the shared tips only
};

class CStarCellMap {
public:
    // Rebuilds the map for a star of that many rings and rays and its hidden-row count; returns the hidden list's
    // size. A part 0 of `beadCount` beads that cannot hold the star's beads gets an empty map.
    int Build(int ringCount, int rays, int hiddenRowCount, int beadCount = INT_MAX);
    void Clear();
    bool IsBuilt() const { return m_built; }

    // The key's ray, position and row on the key's lookup side.
    bool FindCell(const CStarCellLocation& key, int& beadIndex) const;
    // The whole entry of a bead seen from a side (0 front, else back).
    bool FindLocation(int side, int beadIndex, CStarCellLocation& location) const;

    void BuildHiddenList(int hiddenRowCount);
    bool IsHidden(int beadIndex) const;

    // Both flags of the bead's ray: selected; only the first: rows 0 and up; only the second: rows below 0.
    bool IsInRaySelection(int side, const std::vector<BYTE>& first, const std::vector<BYTE>& second,
                          int beadIndex) const;

    int GetRayCount() const { return m_rays; }
    int GetRingCount() const { return m_rings; }
    const std::vector<CStarCellLocation>& GetFrontList() const { return m_front; }

private:
    // The cell of a key in a ray's lattice, -1 outside it.
    int64_t GetSlot(int ray, int position, int row) const;
    void BuildIndex();
    static constexpr int32_t kNone = -1;

    std::vector<CStarCellLocation> m_front;
    std::vector<CStarCellLocation> m_back;
    std::vector<CStarCellLocation> m_shared;
    std::vector<int> m_hidden;
    int m_rings = 0;
    int m_rays = 0;
    bool m_built = false;

    // The index: per lattice cell the bead of the first match, per bead the first entry holding it (entry i of the
    // searched list as i, entry i of the shared list as -2 - i).
    int m_rowsPerRay = 0;            // H
    std::vector<int> m_columnStarts; // per signed column
    std::vector<int32_t> m_frontCells;
    std::vector<int32_t> m_backCells;
    std::unordered_map<int64_t, int32_t> m_sharedCells;
    std::vector<int32_t> m_frontEntries;
    std::vector<int32_t> m_backEntries;
    std::vector<bool> m_isHidden;
};
