#pragma once
// Where to look for the nearest of a list of colours. The RGB cube is cut into cells of 8 x 8 x 8 colours; a
// cell's candidates are, in the list's order, every colour that can be nearest to some colour of the cell by a
// weighted sum of squares: those whose least possible sum there is within the smallest greatest sum that any
// colour of the list reaches over the cell. A search then measures a handful of colours instead of the whole
// list, and answers what the whole scan answers, the first of equals included. A cell's list is made when the
// cell is first asked for, so a picture of few colours pays for few cells.

#include "platform/WinTypes.h"

#include <cstdint>
#include <span>
#include <vector>

class CNearestColorGrid {
public:
    // At most kMaxColors colours. `slack` widens the candidate bound by that fraction (plus as much in absolute
    // terms), for searches that measure in single precision, whose sums can fall a few units in the last place
    // from the exact ones; 0 for sums of integers, which the bounds then hold exactly.
    static constexpr size_t kMaxColors = 0xFFFF;
    CNearestColorGrid(const std::vector<COLORREF>& colors, float redWeight, float greenWeight, float blueWeight,
                      float slack);

    // Another list of colours, with the same weights: the cells are made again as they are asked for.
    void Reset(const std::vector<COLORREF>& colors);

    // Positions in the list of the colours that may be nearest to `color` (its high byte is ignored); empty only
    // for an empty list.
    std::span<const uint16_t> Candidates(COLORREF color) {
        const uint32_t cell = CellOf(color);
        if (m_cells[cell].start == kUnbuilt)
            Build(cell);
        return {m_pool.data() + m_cells[cell].start, m_cells[cell].count};
    }

private:
    static constexpr int kCellBits = 3;
    static constexpr int kCellsPerSide = 256 >> kCellBits;
    static constexpr uint32_t kUnbuilt = UINT32_MAX;
    struct Cell {
        uint32_t start = kUnbuilt;
        uint16_t count = 0;
    };

    static uint32_t CellOf(COLORREF color) {
        const uint32_t r = GetRValue(color) >> kCellBits, g = GetGValue(color) >> kCellBits;
        const uint32_t b = GetBValue(color) >> kCellBits;
        return (b * kCellsPerSide + g) * kCellsPerSide + r;
    }
    void Build(uint32_t cell);

    float m_weights[3];
    float m_slack;
    size_t m_count = 0;
    std::vector<float> m_red, m_green, m_blue; // padded with colours far outside the cube
    std::vector<Cell> m_cells;
    std::vector<uint32_t> m_built;
    std::vector<uint16_t> m_pool;
    std::vector<float> m_least; // room for Build
};
