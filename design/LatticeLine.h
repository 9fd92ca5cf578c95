#pragma once
// The cells of a line between two cells of a lattice whose rows hold every second column (star rays, pod sides):
// along a row in steps of 2, along a column in steps of 2, or along a diagonal from the cell of the smaller column,
// one column and one row a step. `add(column, row)` gets each; other pairs of cells give none.

#include <algorithm>
#include <cstdlib>

template <class Add> void WalkLatticeLine(int column1, int row1, int column2, int row2, Add add) {
    if (row1 == row2) {
        for (int c = std::min(column1, column2); c <= std::max(column1, column2); c += 2)
            add(c, row1);
    } else if (column1 == column2) {
        for (int r = std::min(row1, row2); r <= std::max(row1, row2); r += 2)
            add(column1, r);
    } else if (std::abs(column1 - column2) == std::abs(row1 - row2)) {
        if (column1 > column2) {
            std::swap(column1, column2);
            std::swap(row1, row2);
        }
        const int step = row2 > row1 ? 1 : -1;
        for (int c = column1, r = row1; c <= column2; ++c, r += step)
            add(c, r);
    }
}
