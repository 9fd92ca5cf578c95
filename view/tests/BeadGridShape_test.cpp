// The shape a part's beads lie in, as the marks' paint reads them: rows and columns whose centres come in a few
// classes (a loom, a brick design's rows, a peyote design's columns), else none.

#include "view/BeadGridShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Bead (row, column)'s centre across and height, read from the runs as the marks' paint reads them.
double CentreX(const CBeadGridShape& shape, int row, int column) {
    const size_t run = shape.rowClasses[static_cast<size_t>(row)];
    return shape.xs[run * static_cast<size_t>(shape.columns) + static_cast<size_t>(column)];
}
double CentreY(const CBeadGridShape& shape, int row, int column) {
    const size_t run = shape.columnClasses[static_cast<size_t>(column)];
    return shape.ys[run * static_cast<size_t>(shape.rows) + static_cast<size_t>(row)];
}

struct Layout {
    const char* name;
    double (*x)(int row, int column); // the centre across of bead (row, column) of 12 x 8
    double (*y)(int row, int column);
    int beads; // of the 96
    bool found;
    int rowClasses, columnClasses; // 0: any shape that holds every bead
};

TEST(BeadGridShape, FindsRowsAndColumnsOfAFewClassesToTheBitAndNothingElse) {
    const auto plainX = [](int, int c) { return (c + 0.5) / 12; };
    const auto plainY = [](int r, int) { return (r + 0.5) / 8; };
    const Layout layouts[] = {
        {"a loom", plainX, plainY, 96, true, 1, 1},
        {"bricks", [](int r, int c) { return (c + 0.5 + r % 2 * 0.5) / 12; }, plainY, 96, true, 2, 1},
        {"peyote", plainX, [](int r, int c) { return (r + 0.5 + c % 2 * 0.5) / 8; }, 96, true, 1, 2},
        {"peyote two beads a step", plainX, [](int r, int c) { return (r + 0.5 + (c % 4 >= 2) * 0.5) / 8; }, 96, true,
         1, 2},
        {"three heights", plainX, [](int r, int c) { return (r + 0.5 + c % 3 / 3.0) / 8; }, 96, true, 1, 3},
        // Found as rows of 24 (two rows of beads each) in four column classes.
        {"bricks over peyote", [](int r, int c) { return (c + 0.5 + r % 2 * 0.5) / 12; },
         [](int r, int c) { return (r + 0.5 + c % 2 * 0.5) / 8; }, 96, true, 0, 0},
        {"a short last row", plainX, plainY, 90, false, 0, 0},
        {"one bead a hair lower", plainX, [](int r, int c) { return (r + 0.5) / 8 + (r == 5 && c == 7 ? 1e-12 : 0); },
         96, false, 0, 0},
        // Its row a class of its own.
        {"one bead a hair on", [](int r, int c) { return (c + 0.5) / 12 + (r == 6 && c == 3 ? 1e-12 : 0); }, plainY,
         96, true, 2, 1},
        {"a centre that is no number", [](int r, int c) { return r == 2 && c == 2 ? std::nan("") : (c + 0.5) / 12; },
         plainY, 96, false, 0, 0},
        {"five row classes", [](int r, int c) { return (c + 0.5 + r % 5 * 0.1) / 12; }, plainY, 96, false, 0, 0},
        {"rings", [](int r, int c) { return 0.5 + r * std::cos(c * 0.5) / 20; },
         [](int r, int c) { return 0.5 + r * std::sin(c * 0.5) / 20; }, 96, false, 0, 0},
    };
    for (const Layout& layout : layouts) {
        CBeadCells cells;
        for (int b = 0; b < layout.beads; ++b)
            cells.emplace_back(layout.x(b / 12, b % 12), layout.y(b / 12, b % 12));
        CBeadGridShape shape;
        std::vector<int> visited;
        const bool found = FindBeadGridShape(cells.data(), layout.beads, shape, [&](int b, const CBeadCell& cell) {
            EXPECT_EQ(&cell, &cells[static_cast<size_t>(b)]) << layout.name;
            visited.push_back(b);
            return true;
        });
        ASSERT_EQ(found, layout.found) << layout.name;
        if (!found)
            continue;
        if (layout.rowClasses != 0) {
            EXPECT_EQ(shape.rows, 8) << layout.name;
            EXPECT_EQ(shape.columns, 12) << layout.name;
            EXPECT_EQ(shape.rowClassCount, layout.rowClasses) << layout.name;
            EXPECT_EQ(shape.columnClassCount, layout.columnClasses) << layout.name;
        }
        ASSERT_EQ(shape.rows * shape.columns, 96) << layout.name;
        for (int b = 0; b < 96; ++b) {
            const int row = b / shape.columns, column = b % shape.columns;
            EXPECT_EQ(CentreX(shape, row, column), cells[static_cast<size_t>(b)].m_x) << layout.name << " bead " << b;
            EXPECT_EQ(CentreY(shape, row, column), cells[static_cast<size_t>(b)].m_y) << layout.name << " bead " << b;
        }
        // Every bead visited (a bead may be read again while its row's class is looked for).
        std::sort(visited.begin(), visited.end());
        visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
        EXPECT_EQ(visited.size(), 96u) << layout.name;
    }
}

// A bead the caller turns down (as the view does one of other divisions) leaves no shape.
TEST(BeadGridShape, ABeadTurnedDownLeavesNoShape) {
    CBeadCells cells;
    for (int b = 0; b < 96; ++b)
        cells.emplace_back((b % 12 + 0.5) / 12, (b / 12 + 0.5) / 8);
    CBeadGridShape shape;
    EXPECT_FALSE(FindBeadGridShape(cells.data(), 96, shape, [](int b, const CBeadCell&) { return b != 50; }));
}

} // namespace
