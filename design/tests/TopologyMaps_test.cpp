/*
 * Checks four lookup structures that translate between a bead's index and its place in a layout.
 * The usual path is a round trip: build a map from a kind and a few sizes, look a bead up by
 * index, feed the place found into the reverse lookup and expect the same index again. Around
 * these trips the tests pin the edges, such as indexes one past the end, places between cells and
 * sizes that must be refused. Each test builds its own objects, so no state passes between them.
 */
#include "design/BeadHit.h"
#include "design/PodCellMap.h"
#include "design/RingCellMap.h"
#include "design/SixBlockCellTable.h"
#include "design/TopologyDetails.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

// A side of size 3 holds 7 cells: three in row 0, two in row 1 and two in row -1, with cells of
// one row 2 apart in x. The array follows the numbering order, so (1, 1) is i = 4 and becomes bead
// 11 on side 1.
TEST(PodCellMap, CellsOfASide) {
    CPodCellMap map;
    map.Build(61, 3, 2, 14);
    ASSERT_TRUE(map.HasCells());
    const CPoint cells[] = {{-2, 0}, {0, 0}, {2, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 7; ++i) {
            CPoint pos;
            int foundSide = -1;
            ASSERT_TRUE(map.GetCellPos(side * 7 + i, pos, foundSide));
            EXPECT_EQ(pos, cells[i]) << i;
            EXPECT_EQ(foundSide, side);
            EXPECT_EQ(map.GetRingOfCell(side * 7 + i), side);
            int index = -1;
            ASSERT_TRUE(map.FindCellIndex(cells[i], side, index));
            EXPECT_EQ(index, side * 7 + i);
        }
        EXPECT_EQ(map.GetSideStart(side), side * 7);
    }
    CPoint pos;
    int side = 0;
    EXPECT_FALSE(map.GetCellPos(-1, pos, side));
    // 55 is a marker that must survive all five failed lookups. (-1, 0) and (0, 1) lie between
    // cells, the other three outside the outline.
    int index = 55;
    for (CPoint outside : {CPoint(-1, 0), CPoint(3, 0), CPoint(0, 2), CPoint(0, 1), CPoint(-9, -9)})
        EXPECT_FALSE(map.FindCellIndex(outside, 0, index));
    EXPECT_EQ(index, 55);
}

// The sides form a closed loop, joined at the ends of row 0. Bead 0, the left end of side 0, meets
// bead 16, the right end of side 2 (14 + 2). Any other cell, or an index past the 21 beads, gives
// -1.
TEST(PodCellMap, SeamNeighbours) {
    CPodCellMap map;
    map.Build(61, 3, 3, 21);
    struct Case {
        int bead;
        int neighbour;
    } cases[] = {{0, 14 + 2}, {2, 7 + 0}, {7, 2}, {16, 0}, {1, -1}, {3, -1}, {5, -1}, {30, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(map.GetSeamNeighbour(c.bead), c.neighbour) << c.bead;
}

// A side of size n takes n * n - 2 cells, so four sides of size 3 need 28 beads and 27 leave the
// map without cells, though it still reports 4 sides. Size 60000 would need about 3.6 billion
// cells, more than a 32-bit int holds. With a single side the loop closes on itself: bead 0 meets
// bead 2.
TEST(PodCellMap, SideCountsAndDegenerateSizes) {
    struct Case {
        int kind;
        int rings;
        int flag;
        int beads;
        bool cells;
        int sides;
        int seam; // of bead 0
    } cases[] = {{61, 3, 0, 7, true, 1, 2},   {61, 3, 9, 28, true, 4, 23},      {61, 3, 4, 27, false, 4, -1},
                 {62, 3, 1, 7, false, 1, -1}, {61, 1, 1, 10, false, 1, -1},     {61, 0, 1, 10, false, 1, -1},
                 {61, 2, 1, 2, true, 1, 1},   {61, 60000, 1, 100, false, 1, -1}};
    for (const Case& c : cases) {
        CPodCellMap map;
        map.Build(c.kind, c.rings, c.flag, c.beads);
        EXPECT_EQ(map.HasCells(), c.cells) << c.kind << " " << c.rings;
        EXPECT_EQ(map.GetSideCount(), c.sides);
        CPoint pos;
        int side = 0;
        EXPECT_EQ(map.GetCellPos(0, pos, side), c.cells);
        EXPECT_EQ(map.GetSeamNeighbour(0), c.seam);
    }
    // A side of no cells never divides by zero.
    CPodCellMap one;
    one.Build(61, 1, 1, 0);
    EXPECT_EQ(one.GetRingOfCell(5), -1);
}

// Cells of a line come out in ascending order whichever end is passed first, which is why the
// calls give the higher end first and the expected lists start at the lower one.
TEST(PodCellMap, Lines) {
    CPodCellMap map;
    map.Build(61, 4, 2, 28); // 14 cells a side
    const auto bead = [&](int x, int y, int side) {
        int index = -1;
        // ASSERT_TRUE would not compile here, as its bare return does not fit a lambda that
        // returns an int.
        EXPECT_TRUE(map.FindCellIndex(CPoint(x, y), side, index)) << x << " " << y;
        return index;
    };
    const auto line = [&](int a, int b) {
        std::vector<CIntPair> cells;
        map.CollectLine(a, b, cells);
        return cells;
    };
    const int side = 1;
    EXPECT_EQ(line(bead(3, 0, side), bead(-3, 0, side)),
              (std::vector<CIntPair>{
                  {0, bead(-3, 0, side)}, {0, bead(-1, 0, side)}, {0, bead(1, 0, side)}, {0, bead(3, 0, side)}}));
    // Cells of one column lie 2 apart in y: row 0 of a size-4 side uses odd x values, so (0, 0) is
    // no cell.
    EXPECT_EQ(line(bead(0, 1, side), bead(0, -1, side)),
              (std::vector<CIntPair>{{0, bead(0, -1, side)}, {0, bead(0, 1, side)}}));
    EXPECT_EQ(line(bead(1, 2, side), bead(-2, -1, side)),
              (std::vector<CIntPair>{
                  {0, bead(-2, -1, side)}, {0, bead(-1, 0, side)}, {0, bead(0, 1, side)}, {0, bead(1, 2, side)}}));
    EXPECT_EQ(line(bead(2, 1, side), bead(2, 1, side)), (std::vector<CIntPair>{{0, bead(2, 1, side)}}));
    // Cells of two sides, or off any line: nothing.
    EXPECT_TRUE(line(bead(1, 0, 0), bead(1, 0, 1)).empty());
    // From (-3, 0) to (0, 1) x grows by 3 and y by 1, which is neither a row, a column nor a
    // diagonal.
    EXPECT_TRUE(line(bead(-3, 0, 0), bead(0, 1, 0)).empty());
    EXPECT_TRUE(line(bead(-3, 0, 0), 99).empty());
}

std::vector<CGridPos> Positions(const CTopologyDetails& details, int count) {
    std::vector<CGridPos> positions;
    for (int i = 0; i < count; ++i) {
        // {-1, -1} appears in none of the expected lists, so a failed lookup also shows in the
        // comparison.
        CGridPos pos{-1, -1};
        EXPECT_TRUE(details.GetBeadPos(i, pos)) << i;
        positions.push_back(pos);
    }
    return positions;
}

TEST(TopologyDetails, Layouts) {
    struct Case {
        int kind;
        int beads;
        int columns;
        int rows;
        int gridColumns;
        int gridRows;
        std::vector<CGridPos> positions;
        int maxColumn;
        int maxRow;
    } cases[] = {
        {1, 8, 4, 2, 0, 0, {{0, 3}, {1, 2}, {2, 3}, {3, 2}, {0, 1}, {1, 0}, {2, 1}, {3, 0}}, 3, 3},
        {2, 4, 4, 1, 0, 0, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}, 3, 1},
        {62, 4, 2, 2, 0, 0, {{0, 3}, {1, 2}, {0, 1}, {1, 0}}, 1, 3},
        {10, 6, 3, 2, 3, 2, {{1, 1}, {3, 1}, {5, 1}, {0, 0}, {2, 0}, {4, 0}}, 5, 1},
        // An odd rows value adds a grid row.
        {61, 6, 3, 2, 3, 3, {{1, 2}, {3, 2}, {5, 2}, {0, 1}, {2, 1}, {4, 1}}, 5, 2},
        {12, 5, 3, 2, 3, 2, {{0, 0}, {2, 0}, {4, 0}, {1, 1}, {3, 1}}, 4, 1},
        {13, 7, 0, 0, 3, 4, {{0, 3}, {1, 2}, {2, 1}, {0, 0}, {1, -1}, {2, -2}}, 2, 3},
        // The peyote layout stops at the bead count.
        {1, 3, 4, 2, 0, 0, {{0, 3}, {1, 2}, {2, 3}}, 2, 3},
    };
    // In the first case bead i has column i % 4 and row 2 * (1 - i / 4), plus 1 in even columns:
    // bead 5 gives (1, 0). The kind-13 case passes 0 for columns and rows and takes its shape from
    // the grid sizes.
    for (const Case& c : cases) {
        CTopologyDetails details;
        ASSERT_TRUE(details.Build(c.kind, c.beads, c.columns, c.rows, c.gridColumns, c.gridRows)) << c.kind;
        EXPECT_TRUE(details.IsBuilt());
        // Fewer beads can be placed than were asked for: the kind-13 case asks for 7 and places 6,
        // so index 6 must fail.
        const int placed = static_cast<int>(c.positions.size());
        EXPECT_EQ(Positions(details, placed), c.positions) << c.kind;
        CGridPos pos;
        EXPECT_FALSE(details.GetBeadPos(placed, pos));
        EXPECT_FALSE(details.GetBeadPos(-1, pos));
        // The largest column and row come from the beads placed, not from the sizes requested: 3
        // beads in a 4-column layout give column 2.
        EXPECT_EQ(details.GetMaxColumn(), c.maxColumn);
        EXPECT_EQ(details.GetMaxRow(), c.maxRow);
        for (int i = 0; i < placed; ++i) {
            int bead = -1;
            ASSERT_TRUE(details.FindBead(c.positions[i], bead));
            EXPECT_EQ(bead, i);
            // The flip is maxRow - row. With a largest row of 3, row -2 becomes 5, so a flipped
            // row may exceed the largest row.
            const CGridPos flipped{c.positions[i].column, static_cast<int16_t>(c.maxRow - c.positions[i].row)};
            ASSERT_TRUE(details.FindBeadFromBottom(flipped, bead));
            EXPECT_EQ(bead, i);
            ASSERT_TRUE(details.GetBeadPosFromBottom(i, pos));
            EXPECT_EQ(pos, flipped);
        }
    }
}

TEST(TopologyDetails, RefusedBuilds) {
    struct Case {
        int kind;
        int beads;
        int columns;
        int rows;
    } cases[] = {{0, 10, 5, 2},
                 {21, 10, 5, 2},
                 {1, 0, 5, 2},
                 {11, 4, 2, 2},
                 {1, 40000, 40000, 1},
                 {10, 10, 1, 40000},
                 // Counts of a damaged file: twice the rows, one row more or the column steps pass 32 bits.
                 {1, 10, 2, INT32_MAX},
                 {3, INT32_MAX, 5, INT32_MAX},
                 {10, INT32_MAX, INT32_MAX, 3},
                 {12, INT32_MAX, INT32_MAX, INT32_MAX},
                 {61, 10, 2, INT32_MAX},
                 {13, 10, 3, INT32_MAX}};
    for (const Case& c : cases) {
        CTopologyDetails details;
        // The sizes are passed twice so that kinds working from the grid sizes meet the extreme
        // values too. 40000 is refused as it exceeds 32767, the 16-bit maximum.
        EXPECT_FALSE(details.Build(c.kind, c.beads, c.columns, c.rows, c.columns, c.rows)) << c.kind;
        EXPECT_FALSE(details.IsBuilt());
        CGridPos pos;
        int bead = -1;
        std::vector<int> beads;
        EXPECT_FALSE(details.GetBeadPos(0, pos));
        EXPECT_FALSE(details.FindBead({0, 0}, bead));
        EXPECT_FALSE(details.GetNeighbourBeads(0, beads));
        EXPECT_EQ(details.GetMaxRow(), 0);
    }
}

TEST(TopologyDetails, Neighbours) {
    CTopologyDetails peyote;
    ASSERT_TRUE(peyote.Build(1, 12, 4, 3, 0, 0));
    // Bead 5 at (1, 2): (0, 1), (1, 0), (2, 1), (0, 3), (1, 4), (2, 3), appended after what the list held.
    std::vector<int> beads{99};
    ASSERT_TRUE(peyote.GetNeighbourBeads(5, beads));
    int expected[6];
    const CGridPos around[] = {{0, 1}, {1, 0}, {2, 1}, {0, 3}, {1, 4}, {2, 3}};
    std::vector<int> want{99};
    // The order is checked too: beads 8, 9, 10, 4, 1 and 6 must follow the 99.
    for (int i = 0; i < 6; ++i) {
        if (peyote.FindBead(around[i], expected[i]))
            want.push_back(expected[i]);
    }
    EXPECT_EQ(beads, want);
    // Proves that all six places hold a bead; two equally short lists would pass the comparison
    // above.
    EXPECT_EQ(beads.size(), 7u);

    CTopologyDetails brick;
    ASSERT_TRUE(brick.Build(10, 6, 3, 2, 3, 2));
    // Bead 3 at (0, 0) on the border: only the offsets that land on beads, (2, 0) and then (1, 1).
    std::vector<int> border;
    ASSERT_TRUE(brick.GetNeighbourBeads(3, border));
    EXPECT_EQ(border, (std::vector<int>{4, 0}));
    std::vector<int> none;
    EXPECT_FALSE(brick.GetNeighbourBeads(6, none));

    CTopologyDetails peyote2;
    ASSERT_TRUE(peyote2.Build(2, 4, 4, 1, 0, 0));
    // Kind 2 builds and has positions, but offers no neighbours, so the call fails and adds
    // nothing.
    EXPECT_FALSE(peyote2.GetNeighbourBeads(0, none));
    EXPECT_TRUE(none.empty());
}

// Ring r of a sector holds r + 1 cells, with offsets from -r to r in steps of 2. Kind 22 has four
// sectors, so four rings take 4 + 8 + 12 + 16 = 40 beads. Ring 2 starts at bead 12, which puts
// bead 13 at offset 0 of sector 0.
TEST(RingCellMap, LocationsAndCells) {
    CRingCellMap map;
    ASSERT_TRUE(map.Build(22, 4, 40));
    ASSERT_TRUE(map.IsValid());
    for (int i = 0; i < 40; ++i) {
        CSectorLocation loc;
        ASSERT_TRUE(map.FindLocation(i, loc));
        EXPECT_EQ(loc.m_beadIndex, i);
        int back = -1;
        ASSERT_TRUE(map.FindCell(loc.m_sector, loc.m_offset, loc.m_ring, back));
        EXPECT_EQ(back, i);
    }
    CSectorLocation loc;
    ASSERT_TRUE(map.FindLocation(13, loc));
    EXPECT_EQ(loc, CSectorLocation(0, 0, 2, 13));
    int bead = -1;
    EXPECT_FALSE(map.FindLocation(40, loc));
    // Offset 1 has the wrong parity for ring 2, sector 4 and ring 4 are one past the last, and
    // ring 1 reaches just to offsets -1 and 1.
    EXPECT_FALSE(map.FindCell(0, 1, 2, bead));
    EXPECT_FALSE(map.FindCell(4, 0, 2, bead));
    EXPECT_FALSE(map.FindCell(0, 0, 4, bead));
    EXPECT_FALSE(map.FindCell(0, -3, 1, bead));

    const std::vector<BYTE> flags{0, 7, 0};
    EXPECT_EQ(map.GetSectorFlag(flags, 14), 0); // sector 0
    EXPECT_EQ(map.GetSectorFlag(flags, 15), 7); // sector 1
    EXPECT_EQ(map.GetSectorFlag(flags, 39), 0); // sector 3 beyond the flags
    EXPECT_EQ(map.GetSectorFlag(flags, 400), 0);

    // Fewer beads than cells: the map ends with part 0.
    CRingCellMap part;
    // Kind 21 has three sectors, so ring 3 starts at bead 3 + 6 + 9 = 18. With 20 beads it keeps
    // offsets -3 and -1 of sector 0; sector 1, offset 3 would be bead 25.
    ASSERT_TRUE(part.Build(21, 4, 20));
    CSectorLocation last;
    EXPECT_TRUE(part.FindLocation(19, last));
    EXPECT_FALSE(part.FindLocation(20, last));
    EXPECT_FALSE(part.FindCell(1, 3, 3, bead));
    EXPECT_TRUE(part.FindCell(0, -1, 3, bead));
    EXPECT_EQ(bead, 19);

    for (int kind : {31, 10, 62, 0}) {
        CRingCellMap none;
        EXPECT_FALSE(none.Build(kind, 3, 18)) << kind;
        EXPECT_FALSE(none.IsValid());
        EXPECT_FALSE(none.FindLocation(0, loc));
    }
}

// Beads are numbered block after block, six blocks in all. With 3 rings a full block has 18 cells,
// so bead 40 lies in block 2.
TEST(SixBlockCellTable, Blocks) {
    CSixBlockCellTable table;
    ASSERT_TRUE(table.Build(31, 3, 108));
    for (int i = 0; i < 108; ++i) {
        CSectorLocation loc;
        int block = -1;
        ASSERT_TRUE(table.FindLocation(i, loc, block));
        EXPECT_EQ(block, i / 18);
        EXPECT_EQ(loc.m_beadIndex, i);
        int back = -1;
        ASSERT_TRUE(table.FindCell(loc.m_sector, loc.m_offset, loc.m_ring, block, back));
        EXPECT_EQ(back, i);
    }
    CSectorLocation loc;
    int block = 0, bead = 0;
    EXPECT_FALSE(table.FindLocation(108, loc, block));
    EXPECT_FALSE(table.FindLocation(-1, loc, block));
    EXPECT_FALSE(table.FindCell(0, 0, 0, 6, bead));
    EXPECT_FALSE(table.FindCell(0, 0, 3, 0, bead));

    // The count must split evenly into six blocks of at most 18 cells: 102 gives 17 each and is
    // accepted, 107 leaves a remainder, 114 would need 19, and zero is refused.
    struct Case {
        int beads;
        bool valid;
    } cases[] = {{107, false}, {0, false}, {102, true}, {114, false}};
    for (const Case& c : cases) {
        CSixBlockCellTable other;
        EXPECT_EQ(other.Build(31, 3, c.beads), c.valid) << c.beads;
        EXPECT_EQ(other.IsValid(), c.valid);
    }
}

} // namespace
