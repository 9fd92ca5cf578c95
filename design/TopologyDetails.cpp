/*
 * Works out a grid position for each bead of a layout in bead order, then answers look-ups both
 * ways between bead numbers and positions. Build places the beads by the rule of the kind, and
 * MakeIndex then spreads them over a table of their bounding box, so finding the bead at a point
 * is a single access. The look-ups fail until Build has succeeded, and a failed Build leaves the
 * object empty.
 */
#include "design/TopologyDetails.h"

#include <algorithm>
#include <climits>

// A refused position also sets m_outOfRange, which ends the placing loops through remain() and
// makes Build discard everything, so callers may ignore the result.
bool CTopologyDetails::Place(int64_t column, int64_t row) {
    if (column < INT16_MIN || column > INT16_MAX || row < INT16_MIN || row > INT16_MAX) {
        m_outOfRange = true;
        return false;
    }
    m_positions.push_back({static_cast<int16_t>(column), static_cast<int16_t>(row)});
    m_maxColumn = std::max(m_maxColumn, static_cast<int32_t>(column));
    m_maxRow = std::max(m_maxRow, static_cast<int32_t>(row));
    return true;
}

bool CTopologyDetails::Build(int kind, int beadCount, int columns, int rows, int gridColumns, int gridRows) {
    Clear();
    const bool peyote = (kind >= 1 && kind <= 9) || kind == 62 || kind == 63;
    if (beadCount <= 0 || !(peyote || kind == 10 || kind == 61 || kind == 12 || kind == 13))
        return false;
    m_kind = kind;
    m_beadCount = beadCount;
    // Placing ends at the bead count even in mid-row. When the grid runs out first, the remaining
    // beads have no position and GetBeadPos returns false for them.
    const auto remain = [&] { return static_cast<int64_t>(m_positions.size()) < beadCount && !m_outOfRange; };
    // Sizes come from a file: positions are worked out in 64 bits, and one that a grid position cannot hold refuses
    // the whole layout.
    if (peyote) {
        // Every t beads the row changes between its two grid rows; grid rows count up from the bottom.
        const int t = kind <= 9 ? kind : 1;
        for (int64_t r = 0; r < rows && remain(); ++r) {
            bool up = true;
            int i = 0;
            for (int64_t j = 0; j < columns && remain(); ++j) {
                // For kind 2 with 3 rows, the first row puts columns 0 and 1 on grid row 5,
                // columns 2 and 3 on row 4, then returns to row 5.
                const int64_t e = up ? 2 * r : 2 * r + 1;
                Place(j, 2 * int64_t{rows} - e - 1);
                if (++i == t) {
                    up = !up;
                    i = 0;
                }
            }
        }
    } else if (kind == 10 || kind == 61 || kind == 12) {
        // Rows use every second column, starting alternately at 1 and 0 (brick) or 0 and 1 (reverse brick).
        const int64_t rowCount = gridRows % 2 != 0 ? int64_t{rows} + 1 : int64_t{rows};
        for (int64_t j = 0; j < rowCount && remain(); ++j) {
            // With a rowCount of 4, kind 10 starts at column 1 of grid row 3 and works down, while
            // kind 12 starts at column 0 of row 0 and works up.
            const int start = (j % 2 == 0) == (kind != 12) ? 1 : 0;
            for (int64_t k = 0; k < columns && remain(); ++k)
                Place(start + 2 * k, kind == 12 ? j : rowCount - 1 - j);
        }
    } else {
        // Sacred peyote: bands of three grid rows, the column's place in its band by column mod 3.
        const int64_t bands = gridRows > 0 ? (int64_t{gridRows} + 2) / 3 : 0;
        // The band count is rounded up: 7 grid rows give 3 bands. The first covers rows 6, 5 and
        // 4, the last rows 0, -1 and -2, so positions may be negative and the index has to measure
        // its lower bound too.
        for (int64_t g = 0; g < bands && remain(); ++g) {
            for (int64_t k = 0; k < gridColumns && remain(); ++k)
                Place(k, int64_t{gridRows} - (3 * g + k % 3) - 1);
        }
    }
    if (m_outOfRange || !MakeIndex()) {
        Clear();
        return false;
    }
    m_built = 1;
    return true;
}

// The table is stored row by row from the lowest row and column. With left and bottom at 0 and a
// width of 4, position (1, 2) lands in slot 9. No positions leave a width and height of 0, which
// makes FindAt miss everywhere.
bool CTopologyDetails::MakeIndex() {
    if (m_positions.empty())
        return true;
    int right = m_positions[0].column, top = m_positions[0].row;
    m_left = right;
    m_bottom = top;
    for (const CGridPos& pos : m_positions) {
        m_left = std::min<int>(m_left, pos.column);
        right = std::max<int>(right, pos.column);
        m_bottom = std::min<int>(m_bottom, pos.row);
        top = std::max<int>(top, pos.row);
    }
    m_width = right - m_left + 1;
    m_height = top - m_bottom + 1;
    m_index.assign(static_cast<size_t>(m_width) * m_height, -1);
    for (size_t i = 0; i < m_positions.size(); ++i) {
        int32_t& slot =
            m_index[static_cast<size_t>(m_positions[i].row - m_bottom) * m_width + (m_positions[i].column - m_left)];
        // When two beads share a position, the one with the lower number keeps the slot.
        if (slot < 0)
            slot = static_cast<int32_t>(i);
    }
    return true;
}

// The bounds test guards the table access, so any column and row may be asked for. On a miss
// beadIndex keeps its value.
bool CTopologyDetails::FindAt(int column, int row, int& beadIndex) const {
    if (!IsBuilt() || column < m_left || column >= m_left + m_width || row < m_bottom || row >= m_bottom + m_height)
        return false;
    const int32_t found = m_index[static_cast<size_t>(row - m_bottom) * m_width + (column - m_left)];
    if (found < 0)
        return false;
    beadIndex = found;
    return true;
}

bool CTopologyDetails::FindBead(const CGridPos& pos, int& beadIndex) const {
    return FindAt(pos.column, pos.row, beadIndex);
}

bool CTopologyDetails::FindBeadFromBottom(const CGridPos& pos, int& beadIndex) const {
    // Subtracting from the largest row is its own inverse, so this undoes GetBeadPosFromBottom:
    // with a largest row of 5, row 0 here is stored row 5.
    return FindAt(pos.column, m_maxRow - pos.row, beadIndex);
}

bool CTopologyDetails::GetBeadPos(int beadIndex, CGridPos& pos) const {
    if (!IsBuilt() || beadIndex < 0 || static_cast<size_t>(beadIndex) >= m_positions.size())
        return false;
    pos = m_positions[beadIndex];
    return true;
}

bool CTopologyDetails::GetBeadPosFromBottom(int beadIndex, CGridPos& pos) const {
    if (!GetBeadPos(beadIndex, pos))
        return false;
    pos.row = static_cast<int16_t>(m_maxRow - pos.row);
    return true;
}

bool CTopologyDetails::GetNeighbourBeads(int beadIndex, std::vector<int>& beads) const {
    // With a row change at every bead, neighbouring columns sit one grid row apart and beads of
    // the same column two. In brick layouts it is the beads of one row that lie two columns apart.
    static constexpr int kPeyote[6][2] = {{-1, -1}, {0, -2}, {1, -1}, {-1, 1}, {0, 2}, {1, 1}};
    static constexpr int kBrick[6][2] = {{-1, -1}, {-1, 1}, {-2, 0}, {2, 0}, {1, -1}, {1, 1}};
    const int(*offsets)[2] = nullptr;
    if (m_kind == 1 || m_kind == 62)
        offsets = kPeyote;
    else if (m_kind == 10 || m_kind == 12 || m_kind == 61)
        offsets = kBrick;
    CGridPos pos;
    if (!offsets || !GetBeadPos(beadIndex, pos))
        return false;
    for (int i = 0; i < 6; ++i) {
        int found = -1;
        // The sums are plain ints, so they cannot wrap at the 16-bit limits. Beads at the border
        // simply add fewer neighbours, and the result is still true.
        if (FindAt(pos.column + offsets[i][0], pos.row + offsets[i][1], found))
            beads.push_back(found);
    }
    return true;
}
