#pragma once
// The nearest of a list of colours by a weighted sum of squares, looked for among a few candidates. The RGB cube
// is cut into cells of 8 x 8 x 8 colours; a cell's candidates are, in the list's order, every colour that can be
// nearest to some colour of the cell: those whose least possible sum there is within the smallest greatest sum
// that any colour of the list reaches over the cell. A search measures a handful of colours, four at a time,
// instead of the whole list, and answers what the whole scan answers, the first of equals included. A cell's
// candidates are gathered when the cell is first asked for, so a picture of few colours pays for few cells.

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CNearestColorGrid {
public:
    // At most kMaxColors colours. Sums are worked out in single precision, red * red * redWeight + green * green *
    // greenWeight + blue * blue * blueWeight from left to right, as color_distance::WeightedSquares does.
    static constexpr size_t kMaxColors = 0xFFFF;
    CNearestColorGrid(const std::vector<COLORREF>& colors, float redWeight, float greenWeight, float blueWeight);

    // Another list of colours, with the same weights: the cells are gathered again as they are asked for.
    void Reset(const std::vector<COLORREF>& colors);

    struct Nearest {
        int position; // in the list; -1 for an empty list
        float sum;
    };
    // The first colour of the least sum from `color` (its high byte is ignored). With `byRoot` the distance is the
    // sum's root, rounded as color_distance::Root rounds it: of sums whose roots come out equal the first wins,
    // as in the whole scan by the weighted distance; the sum given is then the least one's.
    Nearest Find(COLORREF color, bool byRoot);

private:
    static constexpr int kCellBits = 3;
    static constexpr int kCellsPerSide = 256 >> kCellBits;
    static constexpr uint32_t kUnbuilt = UINT32_MAX;
    static constexpr int kLanes = 4;
    struct Cell {
        uint32_t start = kUnbuilt; // the first group in m_groups
        uint32_t count = 0;        // groups
    };
    // Four candidates' channels and positions side by side, in 20 bytes: a photo asks for cells by the ten
    // thousand. An unused lane has the position kNoPosition.
    static constexpr uint16_t kNoPosition = 0xFFFF;
    static_assert(kMaxColors <= kNoPosition);
    struct Group {
        uint8_t red[kLanes], green[kLanes], blue[kLanes];
        uint16_t position[kLanes];
    };

    static uint32_t CellOf(COLORREF color) {
        const uint32_t r = GetRValue(color) >> kCellBits, g = GetGValue(color) >> kCellBits;
        const uint32_t b = GetBValue(color) >> kCellBits;
        return (b * kCellsPerSide + g) * kCellsPerSide + r;
    }
    void Build(uint32_t cell);
    template <bool byRoot> Nearest FindIn(const Cell& cell, COLORREF color) const;
    Nearest FirstOfEqualRoots(const Cell& cell, COLORREF color, Nearest least) const;

    float m_weights[3];
    size_t m_count = 0;
    std::vector<float> m_red, m_green, m_blue; // padded with colours far outside the cube
    std::vector<Cell> m_cells;
    std::vector<uint32_t> m_built;
    std::vector<Group> m_groups;
    std::vector<float> m_least; // room for Build
};
