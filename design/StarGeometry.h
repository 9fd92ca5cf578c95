#pragma once
// Star rays: how the beads of a star are numbered, the ray-number mirror of the back face and the pixel centre of a
// star. A star of R rays is a three-dimensional object with a front and a back face; every ray is woven like a small
// square whose concentric rings are split between the two faces.

#include "foundation/DoublePoint.h"
#include "platform/WinTypes.h"

#include <vector>

class CPattern;
class CStarCellLocation;

// One bead as the star builder places it.
struct CStarCellPlacement {
    int ray = 0;
    int row = 0;
    int segment = 0;
    int position = 0;
    BYTE side = 0;      // 1 front, 2 back, 3 both
    int beadIndex = -1; // -1 while unresolved
    CDoublePoint point; // builder coordinates
    float angle = 0;    // radians
};

// The bead numbering of a star of N rings (odd) and R rays: grid row r (0..H - 1, H = (N + 1) / 2) of a ray holds
// four segments of r + 1 cells; segments 2 and 3 belong to the front face, 0 and 1 to the back face.
class CStarGridIndex {
public:
    // `isOdd` receives whether N is odd (and at least 1); only then are cells numbered.
    CStarGridIndex(int ringCount, int rays, bool& isOdd);

    // -1 for a ray, row, segment or position (row - position when mirrored) outside the grid.
    int GetCellIndex(const CStarCellPlacement& cell, bool mirrored) const;
    // The same into the record's bead index; true when found.
    bool ResolveCell(CStarCellPlacement& cell, bool mirrored) const;

    int GetRowCount() const { return m_rows; }
    // Bead records of the whole star.
    int GetCellCount() const { return m_cellsPerRay * m_rays; }

private:
    int m_ringCount;
    int m_rows = 0;
    int m_rays;
    std::vector<int> m_rowStarts;
    int m_cellsPerRay = 0;
};

// Ray 0 stays 0, any other ray r becomes R - r.
class CStarRayMirror {
public:
    explicit CStarRayMirror(int kind);
    int Mirror(int ray) const { return ray == 0 ? 0 : m_rays - ray; }

private:
    int m_rays = 0;
};

// The mean pixel of the rays' tips on the visible side drawn into the rectangle; rays whose tip is not found add
// nothing but still count.
CPoint GetStarCenterPoint(const CPattern& design, const CRect& rect);
