/*
 * Multiplies, widens and copies small bead designs and compares the resulting bead order,
 * positions and sizes with values worked out by hand. Loom and Template build the inputs, and
 * RowColours reads one bead row back as a list of colour indexes. Bead i of a loom has colour i,
 * so a colour found in a result names the bead it came from. The refusal tests copy the design
 * before the call and compare the SavedParts of both afterwards, which shows that a failed call
 * left the parts alone.
 */
#include "design/Pattern.h"
#include "design/tests/AllocationFailure.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/PatternTestSupport.h"
#include "design/tests/SavedParts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Repetition : public design_test::WithStore {};

// RGB keeps the low byte of each component, so red and green wrap from i = 13 on: 260 becomes 4
// and -5 becomes 251. That does no harm here, because these tests compare colour indexes and not
// the colours behind them.
CColorSet Palette(int colours) {
    CColorSet palette;
    for (int i = 0; i < colours; ++i)
        palette.AddColor(CPaletteColor(CRgbColor(RGB(i * 20, 255 - i * 20, i * 7)), "C"));
    return palette;
}

// A flat design of one-inch beads, bead i in colour i.
CPattern Loom(int kind, int columns, int rows) {
    CPattern design;
    CDesignParams params;
    params.m_kind = kind;
    params.m_areaWidth = columns;
    params.m_areaHeight = rows;
    params.m_beadWidth = 1;
    params.m_beadHeight = 1;
    params.m_withoutOriginal = 1;
    params.m_clearFirst = 1;
    // One palette entry per bead keeps every index assigned below in range: a 3 x 2 loom gets six
    // colours for the indexes 0 to 5.
    CColorSet palette = Palette(columns * rows);
    const CSize size(columns, rows);
    EXPECT_TRUE(design.CreateLoom(params, palette, 0, 1, &size));
    // Replaces the colours that CreateLoom gave the beads. Each bead must already have a sub-cell,
    // since the first one is written without a check.
    for (int i = 0; i < design.GetPart(0).GetBeadCount(); ++i)
        design.GetPart(0).GetBead(i).m_subCells[0].m_colorIndex = i;
    return design;
}

// Beads are stored row by row, so row r starts at bead r * columns: row 1 of a three-column design
// is beads 3, 4 and 5. The row is not checked here, so callers must know that the design has that
// many beads.
std::vector<int> RowColours(const CPattern& design, int row) {
    const int columns = design.GetColumnCount();
    std::vector<int> colours;
    for (int c = 0; c < columns; ++c)
        colours.push_back(design.GetPart(0).GetBead(row * columns + c).GetColorIndex());
    return colours;
}

TEST_F(Repetition, FlatCopiesFollowTheMirrorFlags) {
    struct Case {
        const char* name;
        int nx, ny;
        bool mx, my;
        std::vector<std::vector<int>> rows; // of the new design, top to bottom
    };
    // The loom is 3 x 2: row 0 = 0 1 2, row 1 = 3 4 5.
    const Case cases[] = {
        {"across, mirrored", 2, 1, true, false, {{0, 1, 2, 2, 1, 0}, {3, 4, 5, 5, 4, 3}}},
        {"across, plain", 2, 1, false, false, {{0, 1, 2, 0, 1, 2}, {3, 4, 5, 3, 4, 5}}},
        {"both mirrored",
         3,
         2,
         true,
         true,
         {{0, 1, 2, 2, 1, 0, 0, 1, 2},
          {3, 4, 5, 5, 4, 3, 3, 4, 5},
          {3, 4, 5, 5, 4, 3, 3, 4, 5},
          {0, 1, 2, 2, 1, 0, 0, 1, 2}}},
    };
    // RepeatDesign changes the design in place, so each case starts from a new loom.
    for (const Case& c : cases) {
        CPattern design = Loom(0, 3, 2);
        // A recognisable value, to show below that a setting unrelated to the size survives the
        // repeat.
        design.m_beadEffect = 7;
        ASSERT_TRUE(design.RepeatDesign(c.nx, c.ny, c.mx, c.my)) << c.name;
        EXPECT_EQ(design.m_kind, 0) << c.name;
        EXPECT_EQ(design.GetColumnCount(), 3 * c.nx) << c.name;
        EXPECT_EQ(design.GetRowCount(), 2 * c.ny) << c.name;
        // The beads measure one by one, so the size in inches equals the bead count: three copies
        // of three columns make 9.0.
        EXPECT_DOUBLE_EQ(design.m_areaWidth, 3.0 * c.nx) << c.name;
        EXPECT_DOUBLE_EQ(design.m_physicalHeight, 2.0 * c.ny) << c.name;
        EXPECT_EQ(design.m_beadEffect, 7) << c.name;
        // A wrong count must end the test here, because RowColours would otherwise read past the
        // last bead.
        ASSERT_EQ(design.GetPart(0).GetBeadCount(), 6 * c.nx * c.ny) << c.name;
        for (size_t r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(RowColours(design, static_cast<int>(r)), c.rows[r]) << c.name << " row " << r;
    }
}

// Positions are fractions of the whole design, so in a 2 x 2 repeat each block takes half of
// either axis. The beads come block after block, each block in the order of the source.
TEST_F(Repetition, OtherKindsKeepEveryRecordAtTheBlockPositions) {
    CPattern star = design_test::DesignOfColours(40, 3, 5);
    star.m_physicalWidth = star.m_areaWidth = 2;
    star.m_physicalHeight = star.m_areaHeight = 3;
    // A copy, because the repeat replaces the beads of the star itself.
    const CBeadCells before = star.GetPart(0).m_beads;
    ASSERT_TRUE(star.RepeatDesign(2, 2, false, false));
    // The result no longer has the star's kind 40, whereas a repeated flat loom keeps its kind 0.
    EXPECT_EQ(star.m_kind, 100);
    EXPECT_DOUBLE_EQ(star.m_physicalWidth, 4);
    EXPECT_DOUBLE_EQ(star.m_areaHeight, 6);
    const CBeadCells& beads = star.GetPart(0).m_beads;
    ASSERT_EQ(beads.size(), 4 * before.size());
    for (size_t block = 0; block < 4; ++block) {
        // Blocks are numbered across and then down. Block 2 has left 0 and top 0.5, so a bead at
        // (0.4, 0.2) lands at (0.2, 0.6) in it.
        const double left = (block % 2) * 0.5, top = (block / 2) * 0.5;
        for (size_t i = 0; i < before.size(); ++i) {
            const CBeadCell& bead = beads[block * before.size() + i];
            EXPECT_DOUBLE_EQ(bead.m_x, left + before[i].m_x / 2) << block << " " << i;
            EXPECT_DOUBLE_EQ(bead.m_y, top + before[i].m_y / 2) << block << " " << i;
            EXPECT_TRUE(bead.HasSameSubCells(before[i]));
        }
    }

    // Built with the same arguments as the star above, so the beads saved in before serve as its
    // source positions too.
    CPattern mirrored = design_test::DesignOfColours(40, 3, 5);
    ASSERT_TRUE(mirrored.RepeatDesign(2, 2, true, true));
    const CBeadCells& m = mirrored.GetPart(0).m_beads;
    // Block (row 0, column 1) is mirrored across, block (row 1, column 0) down.
    EXPECT_DOUBLE_EQ(m[5 + 1].m_x, 0.5 + (1 - before[1].m_x) / 2);
    // Mirroring across leaves the vertical position alone. With five beads a block, 5 + 1 is bead
    // 1 of the second block; an x of 0.2 there becomes 0.5 + 0.8 / 2 = 0.9.
    EXPECT_DOUBLE_EQ(m[5 + 1].m_y, before[1].m_y / 2);
    EXPECT_DOUBLE_EQ(m[10 + 1].m_x, before[1].m_x / 2);
    EXPECT_DOUBLE_EQ(m[10 + 1].m_y, 0.5 + (1 - before[1].m_y) / 2);
}

TEST_F(Repetition, FailureLeavesTheDesignAsItWas) {
    struct Case {
        const char* name;
        CPattern design;
        int nx, ny;
        size_t failFrom;
    };
    // The count cases ask for more beads than an int can number: 60000 x 60000 copies are already
    // 3.6 billion, and 30000 x 30000 copies of five beads are 4.5 billion, against a limit of
    // about 2.1 billion. The memory cases stay small in number, 1600 and 12800 beads, and rely on
    // the allocation limit to fail.
    Case cases[] = {
        {"flat, memory", Loom(0, 10, 10), 4, 4, 40000},
        {"star, memory", design_test::DesignOfColours(40, 3, 200), 8, 8, 40000},
        {"flat, count", Loom(0, 3, 2), 60000, 60000, 0},
        {"star, count", design_test::DesignOfColours(40, 3, 5), 30000, 30000, 0},
        {"no copies", Loom(0, 3, 2), 0, 1, 0},
    };
    for (Case& c : cases) {
        const CPattern before = c.design;
        bool repeated = true;
        {
            // The inner scope ends the life of this object before the checks, which build
            // SavedParts values and messages of their own.
            design_test::FailLargeAllocations fail(c.failFrom);
            repeated = c.design.RepeatDesign(c.nx, c.ny, true, true);
        }
        EXPECT_FALSE(repeated) << c.name;
        EXPECT_EQ(c.design.m_kind, before.m_kind) << c.name;
        EXPECT_DOUBLE_EQ(c.design.m_physicalWidth, before.m_physicalWidth) << c.name;
        EXPECT_DOUBLE_EQ(c.design.m_areaHeight, before.m_areaHeight) << c.name;
        EXPECT_TRUE(design_test::SavedParts(c.design) == design_test::SavedParts(before)) << c.name;
    }
}

// The copies are made inside each row and not appended after the last one. The 2 x 3 loom becomes
// 10 x 3, so row 2, once beads 4 and 5, now starts at bead 20.
TEST_F(Repetition, RepeatColumnsKeepsRowsTogether) {
    CPattern design = Loom(0, 2, 3);
    ASSERT_TRUE(design.RepeatColumns(5));
    EXPECT_EQ(design.GetPart(0).GetBeadCount(), 30);
    EXPECT_EQ(design.GetColumnCount(), 10);
    EXPECT_EQ(RowColours(design, 0), (std::vector<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(RowColours(design, 2), (std::vector<int>{4, 5, 4, 5, 4, 5, 4, 5, 4, 5}));
    // Copy j of a bead lies j fifths to the right of the bead's own fifth.
    const double x0 = Loom(0, 2, 3).GetPart(0).GetBead(1).m_x;
    // Bead 3 is copy 1 of bead 1, as 1 * 2 + 1 = 3, so it lies one fifth further right.
    EXPECT_DOUBLE_EQ(design.GetPart(0).GetBead(3).m_x, x0 / 5 + 0.2);

    // A single copy counts as success and must leave the parts equal to those of a new loom.
    CPattern once = Loom(0, 2, 3);
    EXPECT_TRUE(once.RepeatColumns(1));
    EXPECT_TRUE(design_test::SavedParts(once) == design_test::SavedParts(Loom(0, 2, 3)));
}

// A bell template design of the given columns, bead i in colour i % 5.
CPattern Template(CColorSet& palette, int columns) {
    CBellTemplate bell(&palette);
    bell.m_columns = columns;
    bell.m_topRows = 2;
    bell.m_middleRows = 3;
    bell.m_bottomRows = 1;
    bell.m_beadWidth = 1;
    bell.m_beadHeight = 1;
    bell.m_effect = 4;
    CPattern design;
    EXPECT_TRUE(design.CreateBell(bell));
    // Set by hand after CreateBell, because ConvertBellTemplate refuses designs of another kind,
    // as the loom in BellTemplateRefusals shows.
    design.m_kind = KIND_BELL_TEMPLATE;
    design.m_bellTemplate = bell;
    // The palette belongs to the caller, so the returned design must not carry a pointer to it.
    design.m_bellTemplate.m_palette = nullptr;
    for (int i = 0; i < design.GetPart(0).GetBeadCount(); ++i)
        design.GetPart(0).GetBead(i).m_subCells[0].m_colorIndex = i % 5;
    return design;
}

// An odd column count is first raised by one and then repeated: 7 columns become 8, and five
// copies of those make 40. Eight columns repeated once stay 8.
TEST_F(Repetition, BellTemplateIsMadeEvenAndRepeated) {
    CColorSet palette = Palette(5);
    struct Case {
        int columns, repeat, wideColumns;
    };
    for (const Case& c : {Case{7, 1, 8}, Case{8, 1, 8}, Case{7, 5, 40}}) {
        CPattern design = Template(palette, c.columns);
        const CPattern before = design;
        const int rows = design.GetRowCount();
        ASSERT_TRUE(design.ConvertBellTemplate(c.repeat)) << c.columns;
        EXPECT_EQ(design.m_kind, KIND_BELL);
        EXPECT_EQ(design.GetColumnCount(), c.wideColumns);
        EXPECT_EQ(design.GetRowCount(), rows);
        ASSERT_EQ(design.GetPart(0).GetBeadCount(), c.wideColumns * rows);
        const int width = c.columns % 2 ? c.columns + 1 : c.columns;
        for (int row = 0; row < rows; ++row) {
            for (int copy = 0; copy < c.repeat; ++copy) {
                for (int column = 0; column < width; ++column) {
                    // With 40 wide columns, row 2, copy 1, column 3 is bead 2 * 40 + 1 * 8 + 3 =
                    // 91.
                    const CBeadCell& bead = design.GetPart(0).GetBead(row * c.wideColumns + copy * width + column);
                    // True only for an odd template, where this is the added column. It has no
                    // source bead, and the index used below would reach the first bead of the next
                    // row instead.
                    if (column == c.columns) {
                        EXPECT_FALSE(bead.IsShown()) << row << " " << column;
                        continue;
                    }
                    const CBeadCell& old = before.GetPart(0).GetBead(row * c.columns + column);
                    EXPECT_TRUE(bead.HasSameSubCells(old)) << row << " " << copy << " " << column;
                }
            }
        }
    }
}

TEST_F(Repetition, BellTemplateRefusals) {
    CColorSet palette = Palette(5);
    CPattern loom = Loom(1, 4, 3);
    const CPattern loomBefore = loom;
    // A loom of kind 1 is no bell template, so the call must refuse it and change nothing.
    EXPECT_FALSE(loom.ConvertBellTemplate(5));
    EXPECT_EQ(loom.m_kind, 1);
    EXPECT_TRUE(design_test::SavedParts(loom) == design_test::SavedParts(loomBefore));

    // Widening fails when memory runs out: the template stays a template.
    CPattern design = Template(palette, 7);
    const CPattern before = design;
    {
        design_test::FailLargeAllocations fail(48 * 40);
        EXPECT_FALSE(design.ConvertBellTemplate(5));
    }
    EXPECT_EQ(design.m_kind, KIND_BELL_TEMPLATE);
    EXPECT_TRUE(design_test::SavedParts(design) == design_test::SavedParts(before));

    CPattern empty = Template(palette, 7);
    // Without beads there is no row to widen. Both calls must report failure, and the kind must
    // not change on the way.
    empty.GetPart(0).m_beads.clear();
    EXPECT_FALSE(empty.AppendColumn(1, false));
    EXPECT_FALSE(empty.ConvertBellTemplate(5));
    EXPECT_EQ(empty.m_kind, KIND_BELL_TEMPLATE);
}

TEST_F(Repetition, CopyRegionCopiesOnlyMatchingRectangles) {
    const CPattern source = Loom(0, 3, 2);
    struct Case {
        const char* name;
        CRect from, to;
        bool copied;
    };
    // The arguments are left, top, right and bottom, with right and bottom excluded. The loom
    // spans columns 0 to 2, so a rectangle from 2 to 4 covers column 3, one too many.
    const Case cases[] = {
        {"widths differ", CRect(0, 0, 2, 1), CRect(0, 0, 3, 1), false},
        {"heights differ", CRect(0, 0, 1, 1), CRect(0, 0, 1, 2), false},
        {"right beyond", CRect(2, 0, 4, 1), CRect(0, 0, 2, 1), false},
        {"bottom beyond", CRect(0, 1, 1, 3), CRect(0, 0, 1, 2), false},
        {"negative left", CRect(-1, 0, 1, 1), CRect(0, 0, 2, 1), false},
        {"bottom row to top row", CRect(0, 0, 2, 1), CRect(1, 1, 3, 2), true},
    };
    for (const Case& c : cases) {
        CPattern target = Loom(0, 3, 2);
        // The source holds only the colours 0 to 5, so a 9 in the result marks a cell that the
        // copy did not touch.
        for (CBeadCell& bead : target.GetPart(0).m_beads)
            bead.m_subCells[0].m_colorIndex = 9;
        const CPattern before = target;
        EXPECT_EQ(CopyRegion(source, c.from, target, c.to), c.copied) << c.name;
        if (!c.copied) {
            EXPECT_TRUE(design_test::SavedParts(target) == design_test::SavedParts(before)) << c.name;
            continue;
        }
        // Rectangle row 0 is the last bead row: source cells 3, 4 land in target cells 1, 2 of the top row.
        EXPECT_EQ(RowColours(target, 0), (std::vector<int>{9, 3, 4})) << c.name;
        EXPECT_EQ(RowColours(target, 1), (std::vector<int>{9, 9, 9})) << c.name;
    }
}

} // namespace
