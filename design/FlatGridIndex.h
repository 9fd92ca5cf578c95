#pragma once
// Bead indices of a flat design mirrored top to bottom, for the classic symmetric-painting dialog.

#include <cstdint>

class CFlatGridIndex {
public:
    // The column and row counts of the flat design.
    void Init(int columns, int rows) {
        m_columns = columns;
        m_rows = rows;
    }
    // (i mod columns) + (rows - i / columns - 1) * columns; -1 outside the grid.
    int FlipVertical(int index) const {
        if (m_columns <= 0 || index < 0 || index / m_columns >= m_rows)
            return -1;
        return index % m_columns + (m_rows - index / m_columns - 1) * m_columns;
    }

private:
    int32_t m_columns = 0;
    int32_t m_rows = 0;
};
