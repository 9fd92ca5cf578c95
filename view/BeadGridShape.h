#pragma once
// How a part's beads lie where they lie in rows and columns: bead (row, column) at index row * columns + column,
// its centre across set by the row's class and its column, its height by the column's class and its row. A loom
// has one class each way; a brick design's rows come in two classes (every second row half a bead on), a peyote
// design's columns in two (sacred peyote three), so that a view rounds the edges of its marks once a row class
// and column, and once a column class and row, rather than once a bead.

#include "design/BeadCell.h"

#include <array>
#include <cstdint>
#include <type_traits>
#include <vector>

struct CBeadGridShape {
    static constexpr int kMostClasses = 4;
    int rows = 0, columns = 0;
    int rowClassCount = 1, columnClassCount = 1;
    std::vector<uint8_t> rowClasses, columnClasses; // by row and by column
    std::vector<double> xs; // the centres across: rowClassCount runs of `columns`, the run of class k from k * columns
    std::vector<double> ys; // the heights: columnClassCount runs of `rows`, the run of class k from k * rows
};

// Finds the shape the beads lie in, every centre equal to its row's and column's to the bit (a centre that is no
// number lies in none); false where there is none of at most kMostClasses classes each way. `visit(bead, cell)`
// is called for every bead as it is read (once the shape is known as far as that bead; a bead may be read again),
// and false from it stops the search with false.
template <class Visit> bool FindBeadGridShape(const CBeadCell* cells, int count, CBeadGridShape& shape, Visit&& visit);

// The row length the shape is tried with: a loom's and a brick design's first row is a run of beads of one height;
// a peyote design's rows (whose heights alternate) end where a bead lies below the first one again.
inline int FindBeadGridRowLength(const CBeadCell* cells, int count, bool byHeight) {
    int columns = 1;
    if (byHeight) {
        while (columns < count && cells[columns].m_y == cells[0].m_y)
            ++columns;
        return columns;
    }
    while (columns < count && !(cells[columns].m_x == cells[0].m_x))
        ++columns;
    return columns;
}

template <class Visit>
bool FindBeadGridShapeOfRowLength(const CBeadCell* cells, int count, int columns, CBeadGridShape& shape,
                                  Visit& visit) {
    if (count == 0 || columns <= 0 || count % columns != 0)
        return false;
    const int rows = count / columns;
    const size_t width = static_cast<size_t>(columns);
    shape.rows = rows, shape.columns = columns;
    // The columns' classes by the first row's heights.
    shape.columnClasses.assign(width, 0);
    std::vector<int> firstOfClass;
    for (int c = 0; c < columns; ++c) {
        size_t k = 0;
        while (k < firstOfClass.size() && !(cells[firstOfClass[k]].m_y == cells[c].m_y))
            ++k;
        if (k == firstOfClass.size()) {
            if (k == CBeadGridShape::kMostClasses)
                return false;
            firstOfClass.push_back(c);
        }
        shape.columnClasses[static_cast<size_t>(c)] = static_cast<uint8_t>(k);
    }
    shape.columnClassCount = static_cast<int>(firstOfClass.size());
    shape.ys.assign(firstOfClass.size() * static_cast<size_t>(rows), 0);
    shape.rowClasses.assign(static_cast<size_t>(rows), 0);
    shape.xs.clear();
    shape.rowClassCount = 0;
    for (int row = 0; row < rows; ++row) {
        const CBeadCell* line = cells + static_cast<size_t>(row) * width;
        std::array<double, CBeadGridShape::kMostClasses> heights{};
        for (size_t j = 0; j < firstOfClass.size(); ++j) {
            heights[j] = line[firstOfClass[j]].m_y;
            shape.ys[j * static_cast<size_t>(rows) + static_cast<size_t>(row)] = heights[j];
        }
        // Reads the row's beads against their heights and, unless null, the centres across of a row class: 1 where
        // they lie there, 0 where a centre across is another, -1 where there is no shape.
        const uint8_t* columnClasses = shape.columnClasses.data();
        const auto readRowOf = [&](const double* xs, auto oneHeight) {
            for (int c = 0; c < columns; ++c) {
                const CBeadCell& cell = line[c];
                if (xs != nullptr && !(cell.m_x == xs[c]))
                    return 0;
                const double height = decltype(oneHeight)::value ? heights[0] : heights[columnClasses[c]];
                if (!(cell.m_y == height && (xs != nullptr || cell.m_x == cell.m_x)) || !visit(row * columns + c, cell))
                    return -1;
            }
            return 1;
        };
        const auto readRow = [&](const double* xs) {
            return firstOfClass.size() == 1 ? readRowOf(xs, std::true_type()) : readRowOf(xs, std::false_type());
        };
        const auto sameAcross = [&](int k) {
            const double* xs = shape.xs.data() + static_cast<size_t>(k) * width;
            int c = 0;
            while (c < columns && line[c].m_x == xs[c])
                ++c;
            return c == columns;
        };
        // The row's class: most often that of the row two before; else the first whose centres across are the
        // row's, else a new one.
        int k = row > 1 ? shape.rowClasses[static_cast<size_t>(row) - 2] : 0;
        int read = k < shape.rowClassCount ? readRow(shape.xs.data() + static_cast<size_t>(k) * width) : 0;
        if (read == 0) {
            k = 0;
            while (k < shape.rowClassCount && !sameAcross(k))
                ++k;
            if (k == shape.rowClassCount) {
                if (k == CBeadGridShape::kMostClasses)
                    return false;
                for (int c = 0; c < columns; ++c)
                    shape.xs.push_back(line[c].m_x);
                ++shape.rowClassCount;
            }
            read = readRow(nullptr);
        }
        if (read < 0)
            return false;
        shape.rowClasses[static_cast<size_t>(row)] = static_cast<uint8_t>(k);
    }
    return true;
}

template <class Visit> bool FindBeadGridShape(const CBeadCell* cells, int count, CBeadGridShape& shape, Visit&& visit) {
    const int byHeight = FindBeadGridRowLength(cells, count, true);
    if (FindBeadGridShapeOfRowLength(cells, count, byHeight, shape, visit))
        return true;
    const int byPlace = FindBeadGridRowLength(cells, count, false);
    return byPlace != byHeight && FindBeadGridShapeOfRowLength(cells, count, byPlace, shape, visit);
}
