/*
 * Checks how an integer pattern kind is classified: its display name, whether it is a star and
 * with how many rays, and the grid, round and polygon answers CPattern derives from it. The early
 * tests walk tables of literal kinds and print the kind when a row fails. The later ones go from
 * the kind to geometry, covering ring layouts, polygon reflection and the ray that a star legend
 * refers to.
 */
#include "design/Pattern.h"
#include "design/PatternKind.h"
#include "design/tests/DesignTestSupport.h"

namespace {

using design_test::Cp;

class KindNames : public design_test::WithStringsAndStore {};
class DesignKinds : public design_test::WithStringsAndStore {};

// Star names carry a ray count derived from the kind: 39 gives 4 and 51 gives 16, which is kind -
// 35, while double stars run from 110 with 8 to 118 with 16, which is kind - 102. Codes in the
// gaps, such as 11, 14, 101 and 130, fall back to one common text.
TEST_F(KindNames, ByCodeWithRayCountsAndUnknownCodes) {
    const struct {
        int kind;
        const char* name;
    } cases[] = {
        {0, "Ткачество (loom)"},
        {5, "Мозаика-5 (peyote-5)"},
        {10, "Кирпич (brick)"},
        {11, "Unknown pattern format"},
        {12, "Кирпич обратно (brick reverse)"},
        {14, "Unknown pattern format"},
        {21, "Треугольник мозаики"},
        {22, "Искривленный квадрат"},
        {23, "5-ти угольная мозаика"},
        {30, "12-ти угольная мозаика"},
        {31, "Соты (6-угольник треугольников)"},
        {32, "3D шар треугольников"},
        {39, "Обычная звезда, 4 лучей"},
        {51, "Обычная звезда, 16 лучей"},
        {61, "3D кирпичная фигура (3D brick pod)"},
        {63, "Шаблон для 3D колокольчика"},
        {101, "Unknown pattern format"},
        {110, "Двойная звезда, 8 лучей"},
        {118, "Двойная звезда, 16 лучей"},
        {130, "Unknown pattern format"},
        {1000, "Unknown pattern format"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetKindName(c.kind), Cp(c.name)) << c.kind;
}

TEST(KindPredicates, StarRaysAreWrittenOnlyWhenTheKindMatches) {
    const struct {
        int kind;
        bool star, doubleStar;
        int rays; // -1: left untouched
    } cases[] = {
        {38, false, false, -1},  {39, true, false, 4},  {51, true, false, 16},  {52, false, false, -1},
        {109, false, false, -1}, {110, false, true, 8}, {118, false, true, 16}, {119, false, false, -1},
    };
    for (const auto& c : cases) {
        // Reset for each row, so a count written for the previous kind cannot pass for this one;
        // -1 is no possible ray count, which makes an unwanted write visible.
        int star = -1, doubleStar = -1, any = -1;
        EXPECT_EQ(IsStarKind(c.kind, &star), c.star) << c.kind;
        EXPECT_EQ(IsDoubleStarKind(c.kind, &doubleStar), c.doubleStar) << c.kind;
        EXPECT_EQ(IsAnyStarKind(c.kind, &any), c.star || c.doubleStar) << c.kind;
        EXPECT_EQ(star, c.star ? c.rays : -1) << c.kind;
        EXPECT_EQ(doubleStar, c.doubleStar ? c.rays : -1) << c.kind;
        // The combined predicate passes on the count of whichever star type matched, and the table
        // already holds -1 for kinds that are neither.
        EXPECT_EQ(any, c.rays) << c.kind;
    }
    EXPECT_TRUE(IsStarKind(45)); // no out value asked for
}

// Being round does not imply having sides: stars and kinds 31 and 32 are round but report -1.
// Callers that divide by or loop over the sides need to check for that value. For the polygons in
// the table the count is kind - 18, as 21 gives 3 and 30 gives 12.
TEST_F(DesignKinds, PredicatesOverTheKindTable) {
    const struct {
        int kind;
        bool flat, round, chartRows;
        int sides;
    } cases[] = {
        {0, true, false, true, -1},   {13, true, false, true, -1},  {14, false, false, true, -1},
        {21, false, true, true, 3},   {22, false, true, true, 4},   {23, false, true, false, 5},
        {30, false, true, false, 12}, {31, false, true, false, -1}, {32, false, true, false, -1},
        {39, false, true, true, -1},  {51, false, true, true, -1},  {52, false, false, true, -1},
        {60, false, false, true, -1}, {61, false, true, true, -1},  {62, false, true, true, -1},
        {63, false, false, true, -1}, {110, false, true, true, -1}, {1000, false, false, true, -1},
    };
    CPattern design;
    for (const auto& c : cases) {
        design.m_kind = c.kind;
        EXPECT_EQ(design.IsFlatGrid(), c.flat) << c.kind;
        EXPECT_EQ(design.IsRound(), c.round) << c.kind;
        EXPECT_EQ(design.HasWordChartRows(), c.chartRows) << c.kind;
        EXPECT_EQ(design.GetPolygonSides(), c.sides) << c.kind;
        EXPECT_EQ(design.IsLoom(), c.kind == 0) << c.kind;
        EXPECT_EQ(design.IsHoneycomb(), c.kind == 31) << c.kind;
    }
    const struct {
        int kind;
        bool peyote, peyoteOrSacred;
    } peyote[] = {{0, false, false}, {1, true, true}, {9, true, true}, {10, false, false}, {13, false, true}};
    // The two predicates differ at 13, which only the wider one accepts; 0 and 10 sit just outside
    // the range 1 to 9.
    for (const auto& c : peyote) {
        EXPECT_EQ(IsPeyoteKind(c.kind), c.peyote) << c.kind;
        EXPECT_EQ(IsPeyoteOrSacredKind(c.kind), c.peyoteOrSacred) << c.kind;
    }
}

// A layout is complete when the part has at least sides x rings x (rings + 1) / 2 beads, so 17
// beads fail for the triangle and a surplus of 30 passes. A missing part gives false, whatever the
// ring count.
TEST_F(DesignKinds, CompleteRingLayoutsOfRoundKinds) {
    // A triangle of 3 rings has 3 x (1 + 2 + 3) = 18 cells.
    const struct {
        int kind, rings, beads;
        bool parts, complete;
    } cases[] = {
        {21, 3, 18, true, true},   {21, 3, 17, true, false}, {21, 3, 30, true, true},
        {21, 3, 18, false, false}, {10, 3, 18, true, false}, // not round
        {32, 3, 18, true, false},                            // no ring layout
        {28, 2, 30, true, true},                             // 10 sides: 10 x 3
    };
    for (const auto& c : cases) {
        CPattern design;
        design.m_kind = c.kind;
        design.m_ringCount = c.rings;
        if (c.parts) {
            design.EnsurePart();
            design.GetPart(0).m_beads.resize(c.beads);
        }
        EXPECT_EQ(design.HasCompleteRingLayout(), c.complete) << c.kind << " " << c.rings << " " << c.beads;
    }
}

// Each step pairs two sides whose numbers add up to 0 or to the side count. Side 0 is mirrored
// onto itself, and with an even count so is the side opposite it: 6 sides end with {3, 3}, while 5
// sides end with the exchange {2, 3}.
TEST_F(DesignKinds, PolygonReflectionMirrorsSidesAndExchangesPairs) {
    using Steps = std::vector<std::pair<int, int>>;
    EXPECT_EQ(GetPolygonReflectionSteps(5), (Steps{{0, 0}, {1, 4}, {2, 3}}));
    EXPECT_EQ(GetPolygonReflectionSteps(6), (Steps{{0, 0}, {1, 5}, {2, 4}, {3, 3}}));
    EXPECT_EQ(GetPolygonReflectionSteps(3), (Steps{{0, 0}, {1, 2}}));
    EXPECT_EQ(GetPolygonReflectionSteps(4), (Steps{{0, 0}, {1, 3}, {2, 2}}));
    EXPECT_TRUE(GetPolygonReflectionSteps(2).empty());

    // Without a valid ring cell map nothing is reflected.
    CPattern design;
    // Kind 23 has five sides, so the refusal comes from the cell map that was never built and not
    // from the kind.
    design.m_kind = 23;
    EXPECT_FALSE(design.IsPolygonReflectionSymmetric());
}

// Position 0 is the middle line only in row 2. In row 1 the same position falls under the left
// half on the front, which is why ray 0 then gives 4.
TEST_F(DesignKinds, StarLegendRayByPositionRowAndSide) {
    // Five rays, middle ring 3: the middle line is row 2.
    const struct {
        int side, ray, position, row, expected;
    } cases[] = {
        {0, 2, 2, 0, 2},                    // front, right half: the ray itself
        {0, 2, 0, 2, 3},                    // front, middle line: the next ray
        {0, 4, 0, 2, 0},                    // ... wrapping after the last
        {0, 2, -2, 2, 1},                   // front, left half: the ray before
        {0, 0, 0, 1, 4},                    // ... wrapping before the first
        {1, 2, 0, 2, 2},                    // back, middle line: the ray itself
        {1, 1, 2, 0, 3},                    // back, right half: 4 - r
        {1, 1, -2, 0, 4},                   // back, otherwise 0 - r + 5
        {1, 0, -2, 0, 0},                   // ... r = 0 stays 0
        {1, 0, 0, 0, 0},  {2, 1, 2, 0, -1}, // both sides: no legend ray
    };
    // The table lists side, ray, position and row, but the function takes the side last, after the
    // ray count and the middle ring.
    for (const auto& c : cases)
        EXPECT_EQ(GetStarLegendRay(c.ray, c.position, c.row, 5, 3, c.side), c.expected)
            << c.side << " " << c.ray << " " << c.position << " " << c.row;

    CPattern design;
    design.m_kind = 10;
    EXPECT_EQ(design.GetStarLegendRow(0), -1); // not a star
    design.m_kind = 40;
    EXPECT_EQ(design.GetStarLegendRow(0), -1); // not in the star cell map
}

} // namespace
