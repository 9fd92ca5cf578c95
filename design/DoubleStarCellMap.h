#pragma once
// The double star: two layers of rhombic rays, front and back, sharing the bead at the outer tip of every ray; each
// lattice cell of a ray holds an upper and a lower half-height bead. One walk over ray 0 of a side places the beads
// of a new double star or records the locations of the double-star cell map, which translates between bead indices
// and (ray, position, row, half). Look-ups give the answers of a first-match search of the lists, through an index.

#include "design/BeadCell.h"
#include "platform/WinTypes.h"

#include <climits>
#include <cstdint>
#include <vector>

struct CDoubleStarGeometry {
    double step = 0;      // across a row
    double rowHeight = 0; //
    double originX = 0;
    double originY = 0;
    int32_t ringCount = 0;
    int32_t colorIndex = 0;
    COLORREF color = 0;
    BYTE effect = 0; // the stored effect byte
};

class CDoubleStarCellLocation {
public:
    CDoubleStarCellLocation() = default;
    CDoubleStarCellLocation(int ray, int position, int row, int beadIndex, int side, BYTE half)
        : m_ray(ray), m_position(position), m_row(row), m_beadIndex(beadIndex), m_side(side), m_half(half) {}
    CDoubleStarCellLocation& SetMode(int side) {
        m_side = side;
        return *this;
    }
    bool operator==(const CDoubleStarCellLocation&) const = default;

    int32_t m_ray = -1;
    int32_t m_position = 0; // across the ray in steps of 2, 0 on its axis
    int32_t m_row = 0;      // 0 is the widest row
    int32_t m_beadIndex = -1;
    int32_t m_side = 0; // 0 front, 1 back, 2 shared
    BYTE m_half = 0;    // 0 upper bead, 1 lower bead
};

// 2 tan(pi / rays) times the row height.
double GetDoubleStarStep(int rays, double rowHeight);
// 0 when the count is not positive or the ray is 0, else count - ray.
int MirrorIndex(int ray, int count);

// Appends the beads and locations of ray 0 of a side (0 front, 1 back); the front's tip location goes to `tip`
// (untouched when the walk makes none).
void WalkDoubleStarHalfRay(const CDoubleStarGeometry& geometry, int side, CBeadCells& beads,
                           std::vector<CDoubleStarCellLocation>& list, CDoubleStarCellLocation* tip);
// For ray i = 1 .. rays - 1, copies of the `count` beads from `first` turned by -i 2 pi / rays, angle i 2 pi / rays.
void RotateDoubleStarRays(int rays, int first, int count, CBeadCells& beads);
// Copies of the first `perRay` entries for rays 1 .. rays - 1, their bead indices moved on by perRay a ray.
void ReplicateDoubleStarLocations(std::vector<CDoubleStarCellLocation>& list, int rays, int perRay);
// One shared tip per ray.
void ReplicateDoubleStarTips(const CDoubleStarCellLocation& tip, int rays, int perRay,
                             std::vector<CDoubleStarCellLocation>& shared);

class CDoubleStarCellMap {
public:
    // For a double star of that many rings and rays and its hidden-row count. A double star of fewer than two
    // rings, of a ray count outside 8..16 or whose part 0 of `beadCount` beads cannot hold its beads gets an empty
    // map.
    void Build(int ringCount, int rays, int hiddenRowCount, int beadCount = INT_MAX);
    void Clear() { *this = CDoubleStarCellMap(); }

    bool FindCell(const CDoubleStarCellLocation& key, int& beadIndex) const;
    bool FindLocation(int side, int beadIndex, CDoubleStarCellLocation& location) const;

    void BuildHiddenList(int hiddenRowCount);
    bool IsHidden(int beadIndex) const;
    bool IsInRaySelection(int side, const std::vector<BYTE>& first, const std::vector<BYTE>& second,
                          int beadIndex) const;

    int GetRayCount() const { return m_rays; }
    int GetRingCount() const { return m_rings; }
    int GetPerRayFrontCount() const { return m_perRayFront; }
    const std::vector<CDoubleStarCellLocation>& GetFrontList() const { return m_front; }
    const std::vector<CDoubleStarCellLocation>& GetBackList() const { return m_back; }
    const std::vector<CDoubleStarCellLocation>& GetSharedList() const { return m_shared; }

private:
    int64_t GetSlot(int ray, int position, int row, int half) const;
    void BuildIndex();
    static constexpr int32_t kNone = -1;

    std::vector<CDoubleStarCellLocation> m_front;
    std::vector<CDoubleStarCellLocation> m_back;
    std::vector<CDoubleStarCellLocation> m_shared;
    int32_t m_rings = 0;
    int32_t m_reserved = 0;
    int32_t m_rays = 0;
    int32_t m_perRayFront = 0; // front locations of ray 0; below 1 the map answers no look-up
    std::vector<int> m_hidden;
    int32_t m_hiddenRowCount = 0;

    // The index: per lattice cell the bead of the first match, per bead the first entry holding it.
    std::vector<int> m_rowStarts; // per row -(R - 1) .. R - 1
    std::vector<int32_t> m_frontCells;
    std::vector<int32_t> m_backCells;
    std::vector<int32_t> m_sharedCells;
    std::vector<int32_t> m_frontEntries;
    std::vector<int32_t> m_backEntries;
    std::vector<int32_t> m_sharedEntries;
    std::vector<bool> m_isHidden;
};
