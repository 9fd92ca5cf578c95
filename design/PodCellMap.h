#pragma once
// The side and lattice position of every bead of a 3D pod. One side holds n * n - 2 cells: row y (above or below
// the middle row 0) holds n - |y| cells at x from -(n - 1 - |y|) to n - 1 - |y| in steps of 2, rows +-(n - 1) left
// out; bead index = side * (n * n - 2) + the cell's place in the list.

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CIntPair;

class CPodCellMap {
public:
    // The side count is the pod flag, 0 read as 1 and above 4 as 4; only kind 61 gets cells, and only when part 0
    // of `beadCount` beads holds the lattice's beads.
    void Build(int kind, int ringCount, int podFlag, int beadCount);
    void Clear() { *this = CPodCellMap(); }
    bool HasCells() const { return !m_cells.empty(); }
    int GetSideCount() const { return m_sides; }

    // False for an index before the first side or past the last.
    bool GetCellPos(int beadIndex, CPoint& pos, int& side) const;
    // False, leaving the index as it was, when the position is not in the lattice.
    bool FindCellIndex(const CPoint& pos, int side, int& beadIndex) const;
    // The side of a bead: index / (n * n - 2); -1 when a side holds no cells.
    int GetRingOfCell(int beadIndex) const;
    int GetSideStart(int side) const { return side * GetCellsPerSide(); }
    // The cell across the seam of a cell at either end of row 0; -1 for every other cell.
    int GetSeamNeighbour(int beadIndex) const;
    // The cells between two cells of one side along a row, a column or a diagonal, appended as (0, bead index).
    void CollectLine(int a, int b, std::vector<CIntPair>& cells) const;

private:
    int GetCellsPerSide() const { return m_rings * m_rings - 2; }
    // The place of (x, y) in the list, -1 outside the lattice.
    int FindPlace(int x, int y) const;

    int32_t m_rings = 0;
    int32_t m_kind = 0;
    int32_t m_sides = 1;
    std::vector<CPoint> m_cells;
    std::vector<int32_t> m_places; // per point of the lattice's bounding box, its place in the list or -1
};
