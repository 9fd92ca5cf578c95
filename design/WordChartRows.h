#pragma once
// The rows of the word chart of round designs: ring rows of triangle and square polygons walked from a seam, a
// holder of prepared rows, and the rings of a double-star ray, each a closed path through two neighbouring rays on
// the front and the back side.

#include "design/BeadCell.h"
#include "design/RingLayout.h"

#include <vector>

class CDoubleStarCellMap;
class CPattern;

class CRingRows : public CRingLayout {
public:
    // The layout of the design's kind and ring count; the direction of the design's PDF settings.
    explicit CRingRows(const CPattern* design);

    // 0 clockwise (forward walk), 1 counter-clockwise.
    void SetDirection(BYTE direction) { m_direction = direction; }

    // Every bead of ring a once, from the seam: the colour index of a shown bead and its index, -1 for both
    // otherwise. False, listing nothing, for a ring outside the layout.
    bool GetRingRow(int ring, std::vector<int>& colors, std::vector<int>& indices) const;
    bool GetRingRowColors(int ring, std::vector<int>& colors) const;
    // The ring + 1 colours of one sector in row order.
    bool GetRingSectorColors(int ring, int sector, std::vector<int>& colors) const;

private:
    const CPattern* m_rowDesign;
    BYTE m_direction = 0;
};

// Rows of bead indices of part 0 prepared by the caller, in the order they are walked.
class CWordChartRows {
public:
    CWordChartRows(const CPattern* design, const std::vector<std::vector<int>>* rows)
        : m_rows(rows), m_design(design) {}

    int GetRowCount() const { return m_rows ? static_cast<int>(m_rows->size()) : 0; }
    // Each bead's first colour index (-1 without a sub-cell or outside part 0) and its index.
    bool GetRow(int row, std::vector<int>& colors, std::vector<int>& indices) const;

private:
    const std::vector<std::vector<int>>* m_rows; // not owned
    const CPattern* m_design;
};

// The rings of a double star's rays.
class CStarRayRing {
public:
    explicit CStarRayRing(const CDoubleStarCellMap& map);

    // The beads of ring k of ray r, appended; false for a ray or ring outside the star.
    bool GetCell(int ring, int ray, std::vector<int>& beads) const;
    // The ring count.
    int GetRayCount() const { return m_rings; }
    // The ray count of the map.
    int GetRayLength() const;
    // Per bead of the ring: its first colour index, or -1 when the map hides it (or it has no sub-cell).
    bool GetCellIndices(int ring, int ray, const CBeadCells& beads, std::vector<int>& colors) const;

private:
    struct Walk {
        int ray;
        int side;
        int direction;
        int position;
        int row;
        int steps;
    };
    // Appends what it finds and leaves the walk at the last cell it visited.
    void WalkRay(Walk& walk, std::vector<int>& beads) const;

    const CDoubleStarCellMap& m_map;
    int m_rings;
};
