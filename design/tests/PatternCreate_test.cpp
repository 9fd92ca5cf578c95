/*
 * Checks how CPattern lays out flat bead grids. Small helpers turn a kind and its counts into a
 * CFlatDesignSize, pick the matching creator and read the bead centres back in inches.
 * Parameterised cases then check bead counts, hidden beads and area size, while the FlatRules
 * tests call the layout formulas directly, without a design. Further tests run the general, loom
 * and bell builders and the colour smoothing. Expected sizes are written with the shared constants
 * kW, kH and kGap, so changing a constant moves input and expectation together.
 */
#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/SavedParts.h"

#include "imaging/Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Bead width, bead height and gap in inches. Width and height differ, so a mix-up of the two axes
// changes the expected numbers.
constexpr double kW = 0.2, kH = 0.1, kGap = 0.02;

// The order matters: expectations name red as index 2, green as 3 and blue as 4. A colour inserted
// before them, or one nearer to the tested colours, breaks the nearest-colour checks.
CColorSet FiveColourPalette() {
    CColorSet palette;
    const COLORREF colors[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (COLORREF color : colors)
        palette.AddColor(CPaletteColor(CRgbColor(color), "C"));
    return palette;
}

// Leaves m_width and m_height alone; the size test fills them by calling ComputeSize itself.
CFlatDesignSize FlatSize(int kind, uint32_t columns, uint32_t rows, double gap = kGap) {
    CFlatDesignSize size;
    size.m_kind = kind;
    size.m_columns = columns;
    size.m_rows = rows;
    size.m_beadWidth = kW;
    size.m_beadHeight = kH;
    size.m_spacing = gap;
    return size;
}

// The three creators get the same red, palette index 2 and effect 5, which the parameterised test
// reads back from every bead.
bool Create(CPattern& design, const CFlatDesignSize& size) {
    const CColorSet palette = FiveColourPalette();
    if (size.m_kind == KIND_SACRED_PEYOTE)
        return design.CreateSacredPeyote(size, palette, RGB(255, 0, 0), 2, 5);
    if (IsBrickKind(size.m_kind))
        return design.CreateBrick(size, palette, RGB(255, 0, 0), 2, 5);
    return design.CreatePeyote(size, palette, RGB(255, 0, 0), 2, 5);
}

// Bead centres in inches.
struct Centre {
    double x, y;
};
// Beads store their places as fractions of the design, so multiplying by the physical size gives
// inches. This makes designs of different overall size comparable. Only part 0 is read.
std::vector<Centre> Centres(const CPattern& design) {
    std::vector<Centre> centres;
    for (const CBeadCell& bead : design.GetPart(0).m_beads)
        centres.push_back({bead.m_x * design.m_physicalWidth, bead.m_y * design.m_physicalHeight});
    return centres;
}

// Indices come out in ascending order, so expected lists have to be sorted too.
std::vector<int> HiddenBeads(const CPattern& design) {
    std::vector<int> hidden;
    for (int i = 0; i < design.GetPart(0).GetBeadCount(); ++i) {
        if (!design.GetPart(0).GetBead(i).IsShown())
            hidden.push_back(i);
    }
    return hidden;
}

class FlatCreation : public design_test::WithStore {};

struct CreatorCase {
    const char* name;
    int kind;
    // The counts handed to the creator, which differ from the stored grid of perRow by beadRows.
    // Seven brick columns, for example, are stored as 4 beads a row, because two neighbouring rows
    // together show 4 + 3.
    uint32_t columns, rows;
    int perRow, beadRows;
    std::vector<int> hidden; // bead indices
    double width, height;    // design area
    // Stays last and has a default, so that a case can leave it out.
    double gap = kGap;
};

class FlatCreators : public FlatCreation, public ::testing::WithParamInterface<CreatorCase> {};

TEST_P(FlatCreators, LayOutRowsAndHideTheBeadsOutsideTheCounts) {
    const CreatorCase& c = GetParam();
    CPattern design;
    ASSERT_TRUE(Create(design, FlatSize(c.kind, c.columns, c.rows, c.gap)));
    ASSERT_EQ(design.GetPartCount(), 1);
    const CDesignPart& part = design.GetPart(0);
    // Hidden beads still take a place in the array: Brick7x3 stores 4 * 3 = 12 beads although two
    // of them are not shown. Index arithmetic by perRow relies on this.
    ASSERT_EQ(part.GetBeadCount(), c.perRow * c.beadRows);
    EXPECT_EQ(HiddenBeads(design), c.hidden);
    EXPECT_NEAR(design.m_areaWidth, c.width, 1e-12);
    EXPECT_NEAR(design.m_areaHeight, c.height, 1e-12);
    // Here the physical size equals the area exactly. CreateFlat differs: for a shifted brick its
    // physical width is half a bead larger than the area.
    EXPECT_EQ(design.m_physicalWidth, design.m_areaWidth);
    EXPECT_EQ(design.m_physicalHeight, design.m_areaHeight);
    EXPECT_EQ(design.m_kind, c.kind);
    EXPECT_EQ(design.m_gridColumns, static_cast<int>(c.columns));
    EXPECT_EQ(design.m_gridRows, static_cast<int>(c.rows));
    EXPECT_EQ(design.m_withoutOriginal, 1);
    EXPECT_EQ(part.m_unitCode, 1);
    EXPECT_EQ(part.m_beadWidth, kW);
    for (int i = 0; i < part.GetBeadCount(); ++i) {
        const CBeadCell& bead = part.GetBead(i);
        ASSERT_EQ(bead.m_subCells.size(), 1);
        EXPECT_EQ(bead.m_subCells[0].m_colorIndex, 2);
        EXPECT_EQ(bead.m_subCells[0].m_rgb, RGB(255, 0, 0));
        EXPECT_EQ(bead.m_subCells[0].m_effect, 5);
        // Follows the parity of the column within its row, not the shift: even columns get 1 and
        // odd ones 0, even for kind 3, whose shifts run in threes.
        EXPECT_EQ(bead.m_alternation, (i % c.perRow) % 2 == 0 ? 1 : 0) << i;
    }
}

// Turns columns of one row into bead indices: row 2, 14 beads a row, column 3 gives 2 * 14 + 3 =
// 31.
std::vector<int> Columns(int row, int perRow, std::initializer_list<int> columns) {
    std::vector<int> beads;
    for (int column : columns)
        beads.push_back(row * perRow + column);
    return beads;
}

// Peyote3Rows5 stores 3 bead rows; the shifted runs 3 to 5 and 9 to 11 show just 2 beads, so their
// third is hidden and the height needs no extra half bead. For kind 13 one bead row stands for
// three counted rows: 4 = 3 + 1 leaves columns 0 and 3 in the second bead row, 5 = 3 + 2 hides
// columns 2 and 5, and 6 fills it. The case names become test names, so they must be unique and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Kinds, FlatCreators,
                         ::testing::Values(
                             // Rows 0 and 2 are shifted and lose their fourth bead.
                             CreatorCase{"Brick7x3", 10, 7, 3, 4, 3, {3, 11}, 4 * kW + 3 * kGap, 3 * kH + 2 * kGap},
                             CreatorCase{
                                 "ReverseBrick6x2", 12, 6, 2, 3, 2, {}, 3 * kW + 2 * kGap + kW / 2, 2 * kH + kGap},
                             // Reverse brick of odd columns: the odd rows are shifted.
                             CreatorCase{"ReverseBrick5x2", 12, 5, 2, 3, 2, {5}, 3 * kW + 2 * kGap, 2 * kH + kGap},
                             CreatorCase{"Peyote3Rows5", 3, 14, 5, 14, 3, Columns(2, 14, {3, 4, 5, 9, 10, 11}),
                                         14 * kW + 13 * kGap, 3 * kH + 2 * kGap},
                             CreatorCase{"Peyote1Rows4", 1, 4, 4, 4, 2, {}, 4 * kW + 3 * kGap, 2 * kH + kGap + kH / 2},
                             CreatorCase{"SacredRows4", 13, 6, 4, 6, 2, Columns(1, 6, {1, 2, 4, 5}), 6 * kW + 5 * kGap,
                                         2 * kH * 5 / 3 + kGap - 2 * kH / 3},
                             CreatorCase{"SacredRows5", 13, 6, 5, 6, 2, Columns(1, 6, {2, 5}), 6 * kW + 5 * kGap,
                                         2 * kH * 5 / 3 + kGap - kH / 3},
                             CreatorCase{"SacredRows6NoGap", 13, 6, 6, 6, 2, {}, 6 * kW, 10 * kH / 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The shift is half a bead width without any gap: 0.1 + 0.1 puts the first centre at 0.2. Row 1
// starts at bead 4 in the brick, which has 4 beads a row, and at bead 3 in the reverse brick,
// which has 3.
TEST_F(FlatCreation, BrickRowsStartHalfABeadOnWhenShifted) {
    CPattern brick, reverse;
    ASSERT_TRUE(Create(brick, FlatSize(10, 7, 3)));
    ASSERT_TRUE(Create(reverse, FlatSize(12, 6, 4)));
    const std::vector<Centre> b = Centres(brick), r = Centres(reverse);
    EXPECT_NEAR(b[0].x, kW, 1e-12);     // row 0 shifted
    EXPECT_NEAR(b[4].x, kW / 2, 1e-12); // row 1 not
    EXPECT_NEAR(b[8].x, kW, 1e-12);     // row 2 shifted
    EXPECT_NEAR(r[0].x, kW / 2, 1e-12); // reverse: row 0 not shifted
    EXPECT_NEAR(r[3].x, kW, 1e-12);     // row 1 shifted
    EXPECT_NEAR(b[5].x - b[4].x, kW + kGap, 1e-12);
    EXPECT_NEAR(b[4].y, kH / 2 + kH + kGap, 1e-12);
}

TEST_F(FlatCreation, PeyoteColumnsDropHalfARowPitchInRunsOfTheirStep) {
    CPattern design;
    ASSERT_TRUE(Create(design, FlatSize(2, 8, 4)));
    const std::vector<Centre> c = Centres(design);
    // The drop is half of bead plus gap, (0.1 + 0.02) / 2 = 0.06, so unlike the brick shift it
    // includes the gap. Kind 2 changes level after every second column.
    const double pitch = kH + kGap;
    const double expected[8] = {0, 0, pitch / 2, pitch / 2, 0, 0, pitch / 2, pitch / 2};
    for (int j = 0; j < 8; ++j)
        EXPECT_NEAR(c[j].y, kH / 2 + expected[j], 1e-12) << j;
}

struct RuleCase {
    int kind;
    unsigned column;
    bool shifted;
};

TEST(FlatRules, PeyoteShiftBrickParitySacredOffsets) {
    // For kinds 1 to 9 in this table, a zero-based column is shifted when column / kind, rounded
    // down, is odd: for kind 9, 17 / 9 = 1 is shifted and 18 / 9 = 2 is not. Kinds 13 and 0 report
    // no shift here.
    const RuleCase shifts[] = {{1, 1, true},  {1, 2, false},  {2, 2, true},   {2, 4, false}, {3, 3, true},
                               {3, 6, false}, {4, 4, true},   {8, 8, true},   {8, 7, false}, {9, 9, true},
                               {9, 17, true}, {9, 18, false}, {13, 1, false}, {0, 1, false}};
    for (const RuleCase& c : shifts)
        EXPECT_EQ(GetPeyoteColumnShift(c.kind, c.column), c.shifted) << c.kind << " " << c.column;
    // Kind 10 shifts its even rows and kind 12 its odd ones. Kind 1 is not a brick, so its row 0
    // stays put.
    EXPECT_TRUE(IsBrickRowShifted(10, 0));
    EXPECT_FALSE(IsBrickRowShifted(10, 1));
    EXPECT_FALSE(IsBrickRowShifted(12, 0));
    EXPECT_TRUE(IsBrickRowShifted(12, 3));
    EXPECT_FALSE(IsBrickRowShifted(1, 0));
    // The offset repeats every three columns, 4 % 3 = 1 giving one third. The comparison is exact,
    // so the function must yield the same double as this division.
    EXPECT_EQ(GetSacredPeyoteOffset(4), 1.0 / 3);
    EXPECT_EQ(GetSacredPeyoteOffset(5), 2.0 / 3);
    EXPECT_EQ(GetSacredPeyoteOffset(6), 0);
}

struct SizeCase {
    // One n serves twice: as the column count for the width and as the row count for the height.
    int kind, n;
    double width, height; // with bead 0.2 x 0.1, gap 0.02
};

TEST(FlatRules, SizesOfNBeads) {
    const double w = kW, h = kH, g = kGap;
    // A count of 0 gives the size of one bead. Kind 1 with 4 rows is 2 beads high plus half a bead
    // for the shifted columns; with 5 rows the shifted columns have one bead fewer and fit inside
    // 3 full beads. Kind 13 with 5 rows comes to 3 * h + g = 0.32.
    const SizeCase cases[] = {
        {0, 1, w, h},
        {0, 0, w, h},
        {0, 3, w + 2 * (w + g), h + 2 * (h + g)},
        {1, 4, 4 * w + 3 * g, 2 * h + g + h / 2},
        {1, 5, 5 * w + 4 * g, 3 * h + 2 * g},
        {10, 7, 4 * w + 3 * g, 7 * h + 6 * g},
        {12, 6, 3 * w + 2 * g + w / 2, 6 * h + 5 * g},
        {13, 3, 3 * w + 2 * g, h * 5 / 3},
        {13, 4, 4 * w + 3 * g, 2 * h * 5 / 3 + 2 * g - (2 * h / 3 + 2 * g)},
        {13, 5, 5 * w + 4 * g, 2 * h * 5 / 3 + 2 * g - (h / 3 + g)},
    };
    for (const SizeCase& c : cases) {
        EXPECT_NEAR(GetDesignWidthForKind(c.kind, c.n, w, g), c.width, 1e-12) << c.kind << " " << c.n;
        EXPECT_NEAR(GetDesignHeightForKind(c.kind, c.n, h, g), c.height, 1e-12) << c.kind << " " << c.n;
    }
    // One counted row is a single bead high: 5/3 of a bead less the unused 2/3.
    EXPECT_NEAR(GetDesignHeightForKind(13, 1, h, 0), h, 1e-12);

    CFlatDesignSize size = FlatSize(10, 7, 3);
    size.ComputeSize();
    EXPECT_NEAR(size.m_width, 4 * w + 3 * g, 1e-12);
    EXPECT_NEAR(size.m_height, 3 * h + 2 * g, 1e-12);

    double width = 1, height = 1;
    // The call adds to the values passed in, so the expectations build on each other: height goes
    // from 1 to 1.1 for kind 13 and then to 1.15 for kind 4. Kind 12 widens by two thirds of a
    // bead, not by the half bead its rows are shifted.
    AddStaggerToSize(12, w, h, width, height);
    EXPECT_EQ(width, 1 + w * 2 / 3);
    AddStaggerToSize(13, w, h, width, height);
    EXPECT_EQ(height, 1 + h);
    AddStaggerToSize(4, w, h, width, height);
    EXPECT_EQ(height, 1 + h + h / 2);
}

CDesignParams FlatParams(int kind, double areaWidth, double areaHeight, double gap = kGap) {
    CDesignParams params;
    params.m_kind = kind;
    params.m_areaWidth = areaWidth;
    params.m_areaHeight = areaHeight;
    params.m_beadWidth = kW;
    params.m_beadHeight = kH;
    params.m_spacing = gap;
    params.m_withoutOriginal = 1;
    params.m_clearFirst = 1;
    return params;
}

// The general builder lays out the same rows and columns as the wizard's creators.
TEST_F(FlatCreation, GeneralBuilderShiftsTheSameColumnsAndRows) {
    struct Case {
        int kind;
        uint32_t columns, rows; // the creator's counts
        int flatColumns, flatRows;
    };
    // The creator's column count is halved for bricks and its row count for peyote; for kind 13
    // the rows are divided by three. These counts divide evenly, which suits a comparison with a
    // builder that hides no beads.
    const Case cases[] = {{10, 8, 3, 4, 3}, {12, 6, 4, 3, 4}, {3, 12, 6, 12, 3}, {1, 5, 4, 5, 2}, {13, 7, 6, 7, 2}};
    for (const Case& c : cases) {
        CPattern creator, flat;
        ASSERT_TRUE(Create(creator, FlatSize(c.kind, c.columns, c.rows)));
        CColorSet palette = FiveColourPalette();
        const CSize size(c.flatColumns, c.flatRows);
        // The explicit size decides the grid, not the 1 x 1 area: at a pitch of 0.12 that height
        // would hold 8 brick rows instead of 3.
        ASSERT_TRUE(flat.CreateFlat(FlatParams(c.kind, 1, 1), palette, nullptr, RGB(255, 0, 0), 5, &size, false));
        const std::vector<Centre> a = Centres(creator), b = Centres(flat);
        ASSERT_EQ(a.size(), b.size()) << c.kind;
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_NEAR(a[i].x, b[i].x, 1e-12) << c.kind << " bead " << i;
            EXPECT_NEAR(a[i].y, b[i].y, 1e-12) << c.kind << " bead " << i;
        }
        EXPECT_TRUE(HiddenBeads(flat).empty());
    }
}

TEST_F(FlatCreation, GeneralBuilderFitsTheAreaAndAddsTheStagger) {
    CPattern design;
    CColorSet palette = FiveColourPalette();
    // Green starts disabled, yet the call must enable it again and choose it. CreateFlat changes
    // the palette it is given, so the test uses its own copy.
    palette.m_colors[3].m_enabled = 0;
    CSize size;
    // The area of 0.86 x 0.22 fits 4 x 2 beads exactly, so a count that rounding error pushed just
    // below 4 would lose a column.
    const CDesignParams params = FlatParams(10, 4 * kW + 3 * kGap, 2 * kH + kGap);
    ASSERT_TRUE(design.CreateFlat(params, palette, &size, RGB(0, 250, 0), 7, nullptr, true));
    EXPECT_EQ(size, CSize(4, 2));
    EXPECT_EQ(palette.m_colors[3].m_enabled, 1);
    // Row 0 of kind 10 is shifted, so the design grows from 0.86 to 0.96 in across; its height
    // does not change.
    EXPECT_NEAR(design.m_physicalWidth, params.m_areaWidth + kW / 2, 1e-12);
    EXPECT_EQ(design.m_physicalHeight, params.m_areaHeight);
    EXPECT_TRUE(design.IsModified());
    const CBeadSubCell& first = design.GetPart(0).GetBead(0).m_subCells[0];
    EXPECT_EQ(first.m_colorIndex, 3); // the nearest colour, green
    EXPECT_EQ(first.m_effect, 7);
    // The sub-cell keeps the requested colour, while its index points at the palette's slightly
    // different green.
    EXPECT_EQ(first.m_rgb, RGB(0, 250, 0));
}

TEST_F(FlatCreation, SmoothingTakesTheNearestColourOfTheNineBeadMean) {
    CColorSet palette = FiveColourPalette();
    // Red beads but a blue one in the middle of each 3 x 3 block.
    const auto paint = [&](CPattern& design, const CSize& size) {
        CDesignParams params = FlatParams(0, 1, 1, 0);
        ASSERT_TRUE(design.CreateFlat(params, palette, nullptr, RGB(255, 0, 0), 1, &size, false));
        CBeadCells& beads = design.GetPart(0).m_beads;
        // Index cx + 1 is row 1, column 1: bead 4 when three beads wide, bead 3 when two wide.
        for (size_t i = 0; i < beads.size(); ++i)
            if (i == static_cast<size_t>(size.cx + 1))
                beads[i].m_subCells[0].m_rgb = RGB(0, 0, 255), beads[i].m_subCells[0].m_colorIndex = 4;
    };
    CPattern design;
    paint(design, CSize(3, 3));
    // The mean is about (227, 0, 28). The bead then takes the palette's red itself, not the mean.
    design.SmoothColors(palette, 3, 3);
    // The middle bead: (8 red + 1 blue) / 9 is nearest to red.
    const CBeadSubCell& middle = design.GetPart(0).GetBead(4).m_subCells[0];
    EXPECT_EQ(middle.m_colorIndex, 2);
    EXPECT_EQ(middle.m_rgb, RGB(255, 0, 0));
    EXPECT_EQ(design.GetPart(0).GetBead(0).m_subCells[0].m_colorIndex, 2);

    // One or two rows or columns: nothing to smooth.
    for (const CSize& small : {CSize(3, 2), CSize(2, 3)}) {
        CPattern narrow;
        paint(narrow, small);
        narrow.SmoothColors(palette, small.cx, small.cy);
        EXPECT_EQ(narrow.GetPart(0).GetBead(small.cx + 1).m_subCells[0].m_rgb, RGB(0, 0, 255));
    }
}

TEST_F(FlatCreation, LoomTakesTheEffectAsDesignEffectAndReportsWhatItCannotBuild) {
    CPattern design;
    CColorSet palette = FiveColourPalette();
    const CSize size(3, 2);
    ASSERT_TRUE(design.CreateLoom(FlatParams(0, 1, 1), palette, RGB(0, 0, 255), 9, &size));
    EXPECT_EQ(design.m_beadEffect, 9);
    EXPECT_EQ(design.GetPart(0).GetBeadCount(), 6);
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // Kept to show that a failed call leaves the design as it was. 100000 x 100000 is
    // 10,000,000,000 beads, more than a 32-bit count can hold.
    const CPattern before = design;
    const CSize huge(100000, 100000);
    EXPECT_FALSE(design.CreateLoom(FlatParams(12, 1, 1), palette, RGB(0, 0, 255), 3, &huge));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text,
              design_test::Cp("Проблемы с памятью при создании схемы размером\n100000 x 100000 бусинок"));
    // The mask drops the button bits, so just the icon is compared.
    EXPECT_EQ(m_boxes.Boxes()[0].flags & MB_ICONMASK, MB_ICONSTOP);
    // Still the kind and effect of the first call, although the failed one asked for kind 12 and
    // effect 3.
    EXPECT_EQ(design.m_kind, 0);
    EXPECT_EQ(design.m_beadEffect, 9);
    EXPECT_TRUE(design_test::SavedParts(design) == design_test::SavedParts(before));
}

TEST_F(FlatCreation, BellBodyIsAPeyoteGridOfTheTemplate) {
    CColorSet palette = FiveColourPalette();
    // The three row counts add up to 3 + 4 + 2 = 9 rows of 10 columns, hence 90 beads.
    CBellTemplate bell(&palette);
    bell.m_columns = 10;
    bell.m_topRows = 3;
    bell.m_middleRows = 4;
    bell.m_bottomRows = 2;
    bell.m_beadWidth = kW;
    bell.m_beadHeight = kH;
    bell.m_fillColor = RGB(0, 0, 250);
    bell.m_colorIndex = 0; // not used: the nearest colour is
    bell.m_effect = 3;
    CPattern design;
    ASSERT_TRUE(design.CreateBell(bell));
    EXPECT_EQ(design.m_kind, 1);
    EXPECT_EQ(design.GetPart(0).GetBeadCount(), 90);
    EXPECT_EQ(design.GetPart(0).GetBead(0).m_subCells[0].m_colorIndex, 4);
    // Nine beads of 0.1 plus half a bead for the lowered columns, 0.95 in, with no gap between
    // beads.
    EXPECT_NEAR(design.m_physicalHeight, 9 * kH + kH / 2, 1e-12);

    CPoint position;
    // Column is index % 10 and row is index / 10, so 23 gives (3, 2). Division truncates towards
    // zero, so -3 gives (-3, 0). The position is overwritten even on failure, so a caller must
    // check the result first.
    EXPECT_TRUE(design.BellIndexToPos(23, position, 0));
    EXPECT_EQ(position, CPoint(3, 2));
    EXPECT_FALSE(design.BellIndexToPos(-3, position, 0));
    EXPECT_EQ(position, CPoint(-3, 0)); // written all the same
    // The first index past the end: the rows run from 0 to 8.
    EXPECT_FALSE(design.BellIndexToPos(90, position, 0));
    EXPECT_EQ(position, CPoint(0, 9));

    // A default-constructed template makes CreateBell return false.
    CBellTemplate none;
    EXPECT_FALSE(design.CreateBell(none));
}

} // namespace
