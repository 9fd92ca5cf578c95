#pragma once
// Grid positions (column, row) of the beads of part 0 of a grid-like design (peyote 1..9, brick 10, reverse brick
// 12, sacred peyote 13, the brick pod 61, the bell 62 and its template 63), and the bead at a grid position.

#include <cstdint>
#include <vector>

struct CGridPos {
    int16_t column = 0;
    int16_t row = 0;
    bool operator==(const CGridPos&) const = default;
};

class CTopologyDetails {
public:
    // Lays out part 0's `beadCount` beads by the kind: `columns` and `rows` are the design's bead counts, the grid
    // size in beads the creators' columns and rows. False, leaving nothing, for a kind not served, no beads, or
    // positions beyond 16 bits.
    bool Build(int kind, int beadCount, int columns, int rows, int gridColumns, int gridRows);
    void Clear() { *this = CTopologyDetails(); }
    bool IsBuilt() const { return m_built != 0; }
    int GetMaxColumn() const { return m_maxColumn; }
    int GetMaxRow() const { return m_maxRow; }

    bool FindBead(const CGridPos& pos, int& beadIndex) const;
    // (column, largest row - row).
    bool FindBeadFromBottom(const CGridPos& pos, int& beadIndex) const;
    bool GetBeadPos(int beadIndex, CGridPos& pos) const;
    bool GetBeadPosFromBottom(int beadIndex, CGridPos& pos) const;
    // Appends the beads beside it; false when not built, the bead has no position or the kind has no neighbours.
    bool GetNeighbourBeads(int beadIndex, std::vector<int>& beads) const;

private:
    bool Place(int64_t column, int64_t row);
    bool MakeIndex();
    bool FindAt(int column, int row, int& beadIndex) const;

    uint8_t m_built = 0;
    int32_t m_kind = 0;
    int32_t m_beadCount = 0;
    std::vector<CGridPos> m_positions; // per bead
    int32_t m_maxColumn = 0;
    int32_t m_maxRow = 0;
    bool m_outOfRange = false;

    // The index: the bead at each point of the placed positions' bounding box, or -1.
    int m_left = 0;
    int m_bottom = 0;
    int m_width = 0;
    int m_height = 0;
    std::vector<int32_t> m_index;
};
