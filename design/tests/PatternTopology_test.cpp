/*
 * Checks how a design derives its cell maps from its kind and beads, and what is then computed
 * from them: neighbours, symmetric cells, axis ends and star centres. Designs come from the
 * symmetry engine, from a plain grid or from the double star builder. The neighbour and star
 * symmetry queries follow a call to RebuildTopologyMaps, which has to be repeated once beads
 * change; the ring layout is used without that call. Many tests go from a location to a bead and
 * back again, so that the expected values can be written as rays, positions and rows.
 */
#include "design/DoubleStarCellMap.h"
#include "design/Pattern.h"
#include "design/RingLayout.h"
#include "design/StarGeometry.h"
#include "design/SymmetryAxes.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/Rotation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

class PatternTopology : public design_test::WithStringsAndStore {
protected:
    // The first part laid out by the symmetry engine.
    static CPattern Geometric(int kind, int rings, double w = 0.1, double h = 0.1, int podSides = 1) {
        // Builds the beads but no maps; callers run RebuildTopologyMaps themselves. The side count
        // for pods goes both into the design's flag and to the engine, and the two must agree.
        CPattern design;
        design.Clear(CColorSet(), true);
        design.m_kind = kind;
        design.m_ringCount = rings;
        design.m_podFlag = static_cast<BYTE>(podSides);
        CDesignPart& part = design.GetPart(0);
        part.m_beadWidth = w;
        part.m_beadHeight = h;
        CSymmetryParams params;
        params.beadWidth = w;
        params.beadHeight = h;
        params.ringCount = rings;
        params.fillEffect = 1;
        CSymmetryAxes(kind, params)
            .GetMirroredPositions(part.m_beads, design.m_physicalWidth, design.m_physicalHeight, podSides, false);
        return design;
    }

    // A flat design of columns x rows beads of 0.1 inch.
    static CPattern Flat(int kind, int columns, int rows) {
        // Beads are stored row by row, so bead r * columns + c lies in row r and column c.
        // Positions are fractions of the design: with 4 columns the centres lie at 0.125, 0.375,
        // 0.625 and 0.875.
        CPattern design;
        design.Clear(CColorSet(), true);
        design.m_kind = kind;
        CDesignPart& part = design.GetPart(0);
        part.m_beadWidth = part.m_beadHeight = 0.1;
        design.m_physicalWidth = columns * 0.1;
        design.m_physicalHeight = rows * 0.1;
        design.m_gridColumns = columns;
        design.m_gridRows = rows;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                part.m_beads.emplace_back((c + 0.5) / columns, (r + 0.5) / rows);
        }
        return design;
    }
};

// Each case names the maps that must exist after a rebuild and, just as important, those that must
// not.
TEST_F(PatternTopology, RebuildBuildsTheMapsOfTheKind) {
    struct Case {
        CPattern design;
        bool result;
        bool star;
        bool details;
        bool ring;
        bool sixBlock;
    } cases[] = {
        {Geometric(41, 5), true, true, false, false, false},  {Flat(1, 4, 3), true, false, true, false, false},
        {Geometric(22, 4), false, false, false, true, false}, {Geometric(31, 3), false, false, false, false, true},
        {Geometric(61, 4), true, false, true, false, false},  {Flat(0, 4, 3), false, false, false, false, false},
    };
    for (Case& c : cases) {
        CPattern& d = c.design;
        // The result does not say whether some map was built: kinds 22 and 31 return false
        // although their ring map and six-block table become valid.
        EXPECT_EQ(d.RebuildTopologyMaps(), c.result) << d.m_kind;
        EXPECT_EQ(d.m_starCellMap.IsBuilt(), c.star) << d.m_kind;
        EXPECT_EQ(d.m_topologyDetails.IsBuilt(), c.details) << d.m_kind;
        EXPECT_EQ(d.m_ringCellMap.IsValid(), c.ring) << d.m_kind;
        EXPECT_EQ(d.m_sixBlockTable.IsValid(), c.sixBlock) << d.m_kind;
    }
    // A double star's map needs part 0 to hold its beads.
    CPattern doubleStar = Flat(0, 8 * 11, 1);
    // Turns the flat row into a double star of 8 rays and 2 rings. Such a ray has 6 front and 5
    // back beads, which makes the 88 beads created above; their positions are not those of a star,
    // yet the map is built.
    doubleStar.m_kind = 110;
    doubleStar.m_ringCount = 2;
    EXPECT_TRUE(doubleStar.RebuildTopologyMaps());
    EXPECT_EQ(doubleStar.m_doubleStarCellMap.GetPerRayFrontCount(), 6);
    doubleStar.GetPart(0).m_beads.pop_back();
    doubleStar.RebuildTopologyMaps();
    // With a bead missing the count falls to 0, so an outdated map does not survive the rebuild.
    EXPECT_EQ(doubleStar.m_doubleStarCellMap.GetPerRayFrontCount(), 0);
    // So does a star's.
    CPattern star = Geometric(41, 5);
    star.GetPart(0).m_beads.pop_back();
    star.RebuildTopologyMaps();
    // Here the map still counts as built and only its list is empty, so IsBuilt alone does not
    // show that a star has cells.
    EXPECT_TRUE(star.m_starCellMap.IsBuilt());
    EXPECT_TRUE(star.m_starCellMap.GetFrontList().empty());
}

TEST_F(PatternTopology, NeighboursInASquare) {
    CPattern square = Geometric(22, 4);
    square.RebuildTopologyMaps();
    int bead = -1;
    ASSERT_TRUE(square.m_ringCellMap.FindCell(0, 0, 2, bead));
    // The 77 must be gone afterwards: the query replaces the contents of the list and does not
    // append to it.
    std::vector<int> neighbours{77};
    square.GetNeighbourBeads(bead, neighbours);
    std::vector<int> expected;
    // Offset and ring of the six neighbours of (0, 2), in the order the design returns them: two
    // steps along the same ring, then one step to each side on the inner and on the outer ring.
    for (const auto& [o, r] : {std::pair{-2, 2}, {2, 2}, {-1, 1}, {1, 1}, {-1, 3}, {1, 3}}) {
        int n = -1;
        ASSERT_TRUE(square.m_ringCellMap.FindCell(0, o, r, n)) << o << " " << r;
        expected.push_back(n);
    }
    EXPECT_EQ(neighbours, expected);
    // On the edge of its sector a bead gets no neighbour across it.
    ASSERT_TRUE(square.m_ringCellMap.FindCell(1, -3, 3, bead));
    square.GetNeighbourBeads(bead, neighbours);
    // The same six steps from (-3, 3) lead to -5 and -1 on ring 3, and to -4 and -2 on rings 2 and
    // 4; just two of these cells exist in the sector.
    EXPECT_EQ(neighbours.size(), 2u); // (1, -1, 3) and (1, -2, 2)

    // A plain loom has no map to ask, and the list left from the square is emptied.
    CPattern loom = Flat(0, 4, 3);
    loom.RebuildTopologyMaps();
    loom.GetNeighbourBeads(5, neighbours);
    EXPECT_TRUE(neighbours.empty());
}

TEST_F(PatternTopology, NeighboursOfOtherTopologies) {
    CPattern peyote = Flat(1, 4, 3);
    peyote.RebuildTopologyMaps();
    std::vector<int> neighbours, direct;
    peyote.GetNeighbourBeads(5, neighbours);
    // For this kind the design passes on the answer of its details map, order included. Bead 5
    // lies in the second row and second column, away from the edges, and so has the full six
    // neighbours.
    peyote.m_topologyDetails.GetNeighbourBeads(5, direct);
    EXPECT_EQ(neighbours, direct);
    EXPECT_EQ(neighbours.size(), 6u);

    // The honeycomb's neighbours stay inside the bead's triangle.
    CPattern honeycomb = Geometric(31, 3);
    honeycomb.RebuildTopologyMaps();
    // Three rings make 18 beads per triangle, so the division gives the triangle: 1 for bead 20, 2
    // for bead 40 and 5 for bead 107, the last bead of the design.
    for (int bead : {20, 40, 107}) {
        honeycomb.GetNeighbourBeads(bead, neighbours);
        EXPECT_FALSE(neighbours.empty());
        for (int n : neighbours)
            EXPECT_EQ(n / 18, bead / 18) << bead;
    }

    // Star neighbours: the same row two positions over, the rows beside one position over.
    CPattern star = Geometric(41, 7);
    star.RebuildTopologyMaps();
    CStarCellLocation loc;
    int bead = -1;
    // Ray 2, position 1, row 0 on side 0; the search delivers the bead index through its second
    // argument.
    ASSERT_TRUE(star.m_starCellMap.FindCell(CStarCellLocation(2, 1, 0, -1, 0), bead));
    star.GetNeighbourBeads(bead, neighbours);
    std::vector<std::pair<int, int>> places;
    for (int n : neighbours) {
        ASSERT_TRUE(star.m_starCellMap.FindLocation(0, n, loc));
        EXPECT_EQ(loc.m_ray, 2);
        places.emplace_back(loc.m_position, loc.m_row);
    }
    EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{-1, 0}, {3, 0}, {0, -1}, {2, -1}, {0, 1}, {2, 1}}));
    // An invalid bead index gives an empty list and not the previous result.
    star.GetNeighbourBeads(-1, neighbours);
    EXPECT_TRUE(neighbours.empty());
}

TEST_F(PatternTopology, StarSymmetricCells) {
    CPattern star = Geometric(41, 5);
    star.RebuildTopologyMaps();
    const CStarCellMap& map = star.m_starCellMap;
    int bead = -1;
    ASSERT_TRUE(map.FindCell(CStarCellLocation(2, 1, -1, -1, 0), bead));
    // Turns beads back into ray, position and row. The loop starts at 1 because the symmetry calls
    // keep the source bead at the front of the list and append the images behind it.
    const auto locations = [&](const std::vector<int>& beads, int side) {
        std::vector<std::vector<int>> out;
        for (size_t i = 1; i < beads.size(); ++i) {
            CStarCellLocation loc;
            EXPECT_TRUE(map.FindLocation(side, beads[i], loc));
            out.push_back({loc.m_ray, loc.m_position, loc.m_row});
        }
        return out;
    };
    std::vector<int> beads{bead};
    star.AddStarRepeatOnAllRays(beads);
    // Ray 2 is left out, since the source bead already stands for it; the other five rays repeat
    // its position and row.
    EXPECT_EQ(locations(beads, 0),
              (std::vector<std::vector<int>>{{0, 1, -1}, {1, 1, -1}, {3, 1, -1}, {4, 1, -1}, {5, 1, -1}}));
    beads = {bead};
    star.AddStarSymmetryAll(beads);
    // Mirroring swaps ray 2 with ray 4 and turns position 1 into -1, while the row stays.
    EXPECT_EQ(locations(beads, 0), (std::vector<std::vector<int>>{{4, -1, -1}}));
    beads = {bead};
    star.AddStarMirrorInRayLeftRight(beads);
    // This call works on the list as the previous one left it, so it mirrors both the source and
    // its left-right image. One bead thus becomes four, and swapping the calls would change the
    // order compared below.
    star.AddStarMirrorInRayTopBottom(beads);
    EXPECT_EQ(locations(beads, 0), (std::vector<std::vector<int>>{{2, -1, -1}, {2, 1, 1}, {2, -1, 1}}));
    beads = {bead};
    star.AddStarOtherSide(beads, true);
    EXPECT_EQ(locations(beads, 1), (std::vector<std::vector<int>>{{4, -1, -1}}));

    // A bead on the ray's axis has no left-right image; a tip seen from the back is not repeated on the front.
    ASSERT_TRUE(map.FindCell(CStarCellLocation(2, 0, -2, -1, 0), bead));
    beads = {bead};
    star.AddStarMirrorInRayLeftRight(beads);
    // At position 0 the image would be the bead itself, so nothing is added and the list stays
    // free of duplicates.
    EXPECT_EQ(beads.size(), 1u);
    star.m_visibleSide = 1;
    ASSERT_TRUE(map.FindCell(CStarCellLocation(3, 0, 2, -1, 1), bead));
    beads = {bead};
    star.AddStarOtherSide(beads, false);
    EXPECT_EQ(beads.size(), 1u);

    // Not a star: nothing changes.
    CPattern square = Geometric(22, 3);
    beads = {1, 2};
    // Both calls must leave the list alone for a square, whose star map has not been built.
    square.AddStarRepeatOnAllRays(beads);
    square.AddStarOtherSide(beads, true);
    EXPECT_EQ(beads, (std::vector<int>{1, 2}));
}

TEST_F(PatternTopology, AxisEndPoints) {
    for (int rings : {3, 4}) {
        CPattern square = Geometric(22, rings);
        const CRingLayout layout(&square);
        // The odd point shows that the list is replaced; had the ends been appended, the size
        // check below would find five.
        std::vector<CDoublePoint> points{CDoublePoint(9, 9)};
        const CDoublePoint centre = layout.GetAxisEndPoints(points);
        ASSERT_EQ(points.size(), 4u);
        EXPECT_NEAR(centre.x, 0.5, 1e-9);
        EXPECT_NEAR(centre.y, 0.5, 1e-9);
        // The ends lie on the middle lines of the sides: equally far out, a quarter turn apart.
        const double r = std::hypot(points[0].x - centre.x, points[0].y - centre.y);
        for (int i = 0; i < 4; ++i) {
            // Point i is compared with point 0 turned by i quarter turns, which fixes the order of
            // the ends as well as their places.
            CDoublePoint turned = points[0];
            RotateDoublePoint(centre, i * GetPi() / 2, turned);
            EXPECT_NEAR(points[i].x, turned.x, 1e-6) << rings << " " << i;
            EXPECT_NEAR(points[i].y, turned.y, 1e-6) << rings << " " << i;
        }
        EXPECT_NEAR(points[0].x, 0.5, 1e-9);
        EXPECT_LT(points[0].y, 0.5);
        EXPECT_GT(r, 0.3);

        square.GetPart(0).m_beads.pop_back();
        const CDoublePoint none = CRingLayout(&square).GetAxisEndPoints(points);
        // A bead count that does not fit the rings yields no ends and a zero centre, so callers
        // can tell by the empty list that there is no axis.
        EXPECT_TRUE(points.empty());
        EXPECT_EQ(none.x, 0);
    }

    CPattern honeycomb = Geometric(31, 3);
    const CRingLayout layout(&honeycomb);
    std::vector<CDoublePoint> points;
    for (int t = 0; t < 6; ++t) {
        const CDoublePoint centre = layout.GetTriangleAxisEndPoints(t, points);
        ASSERT_EQ(points.size(), 3u);
        const CBeadCells& beads = honeycomb.GetPart(0).m_beads;
        // The first three beads of a triangle form its innermost ring, so their mean is the
        // triangle's centre.
        EXPECT_NEAR(centre.x, (beads[t * 18].m_x + beads[t * 18 + 1].m_x + beads[t * 18 + 2].m_x) / 3, 1e-12);
        // The middle bead of side 0 of the triangle's last ring.
        EXPECT_EQ(points[0].x, beads[t * 18 + 9 + 1].m_x);
    }
    // Valid triangles are 0 to 5; index 6 empties the list that the last pass of the loop had
    // filled.
    layout.GetTriangleAxisEndPoints(6, points);
    EXPECT_TRUE(points.empty());
}

TEST_F(PatternTopology, StarCentreAndRayMirror) {
    CPattern star = Geometric(41, 5);
    star.RebuildTopologyMaps();
    for (int side : {0, 1}) {
        star.m_visibleSide = side;
        const CPoint centre = GetStarCenterPoint(star, CRect(0, 0, 600, 600));
        EXPECT_NEAR(centre.x, 300, 1);
        EXPECT_NEAR(centre.y, 300, 1);
        // The rectangle has the same size and is only shifted, so the centre must shift by the
        // same whole pixels without a rounding difference.
        const CPoint moved = GetStarCenterPoint(star, CRect(100, 50, 700, 650));
        EXPECT_EQ(moved.x, centre.x + 100);
        EXPECT_EQ(moved.y, centre.y + 50);
    }
    EXPECT_EQ(CStarRayMirror(star.m_kind).Mirror(2), 4);
    // A design that is no star has no such centre and gives (0, 0), whatever the rectangle.
    EXPECT_EQ(GetStarCenterPoint(Geometric(22, 3), CRect(0, 0, 600, 600)), CPoint(0, 0));
}

TEST_F(PatternTopology, PodMapOfADesign) {
    CPattern pod = Geometric(61, 3, 0.1, 0.1, 2);
    // A reference, not a copy, so the same name shows the state of the map after each of the two
    // rebuilds.
    const CPodCellMap& map = pod.m_podCellMap;
    pod.RebuildTopologyMaps();
    ASSERT_TRUE(map.HasCells());
    EXPECT_EQ(map.GetSideCount(), 2);
    pod.GetPart(0).m_beads.pop_back();
    pod.RebuildTopologyMaps();
    EXPECT_FALSE(map.HasCells());
}

TEST_F(PatternTopology, DoubleStarBeads) {
    CDesignParams params;
    params.m_kind = 110; // 8 rays
    params.m_ringCount = 3;
    // The walk's rows are one unit high and its beads half that; the design takes the bead height asked for.
    double widthPerBead = 0;
    // A height of 0 means none was asked for, which leaves the walk's own bead height of 0.5; 0.1
    // rescales the star.
    for (const double asked : {0.0, 0.1}) {
        params.m_beadHeight = asked;
        CPattern sized;
        sized.Clear(CColorSet(), true);
        ASSERT_TRUE(sized.BuildDoubleStar(params, CColorSet(), CFillSpec()));
        const double height = asked > 0 ? asked : 0.5;
        EXPECT_DOUBLE_EQ(sized.GetPart(0).m_beadHeight, height) << asked;
        // With 8 rays half a ray spans pi / 8, and the tangent of it ties bead width to bead
        // height: about 0.828 for a height of 0.5 and 0.166 for 0.1.
        EXPECT_NEAR(sized.GetPart(0).m_beadWidth, 4 * height * std::tan(GetPi() / 8), 1e-12) << asked;
        // The star's proportions stay: its width goes with its bead.
        if (widthPerBead == 0)
            widthPerBead = sized.m_physicalWidth / height;
        EXPECT_NEAR(sized.m_physicalWidth / height, widthPerBead, 1e-9) << asked;
        EXPECT_EQ(sized.m_physicalWidth, sized.m_areaWidth);
    }
    params.m_beadHeight = 0.5;
    CFillSpec fill;
    fill.m_fillColor = 0x010203;
    fill.m_colorIndex = 4;
    // The value is wider than the byte a bead keeps, so 6, its low byte, is expected in the cells
    // below.
    fill.m_effect = 0x106;
    CPattern star;
    star.Clear(CColorSet(), true);
    ASSERT_TRUE(star.BuildDoubleStar(params, CColorSet(), fill));
    const CBeadCells& beads = star.GetPart(0).m_beads;
    // Three rings give 16 front beads per ray, tip included, and 15 back beads, as the tip serves
    // both sides. That makes 8 * 16 + 8 * 15 = 248 beads, with the front beads of all rays stored
    // first.
    const int b = 16, rays = 8;
    ASSERT_EQ(beads.size(), static_cast<size_t>(rays * b + rays * (b - 1)));
    EXPECT_EQ(star.m_ringCount, 3);
    EXPECT_EQ(star.m_visibleSide, 0);
    EXPECT_DOUBLE_EQ(star.GetPart(0).m_beadHeight, 0.5);
    EXPECT_NEAR(star.GetPart(0).m_beadWidth, 2 * std::tan(GetPi() / 8), 1e-12);
    EXPECT_EQ(star.m_physicalWidth, star.m_areaWidth);
    // Front beads and tips shown, back beads hidden; every bead filled.
    int tips = 0;
    CDoublePoint centre;
    for (size_t i = 0; i < beads.size(); ++i) {
        const CBeadCell& bead = beads[i];
        const bool front = i < static_cast<size_t>(rays * b);
        // The tip closes each ray's block of 16, at indices 15, 31 and so on, and carries side 3
        // because it is seen from both sides.
        EXPECT_EQ(bead.m_side, front ? (i % b == b - 1 ? 3 : 1) : 2) << i;
        EXPECT_EQ(bead.IsShown(), front) << i;
        EXPECT_EQ(bead.m_subCells[0].m_colorIndex, 4);
        EXPECT_EQ(bead.m_subCells[0].m_rgb, 0x010203u);
        EXPECT_EQ(bead.m_subCells[0].m_effect, 6);
        EXPECT_GE(bead.m_x, 0);
        EXPECT_LE(bead.m_y, 1);
        if (bead.m_side == 3) {
            // The tips are evenly spread around the star, so the mean of their positions is its
            // centre; this needs the point to start at zero.
            ++tips;
            centre.x += bead.m_x / rays;
            centre.y += bead.m_y / rays;
        }
    }
    EXPECT_EQ(tips, rays);
    // Each further ray is ray 0 turned about the centre: bead j lies as far out on every ray.
    const auto distance = [&](int i) {
        // Bead positions are fractions of width and height, so they are scaled to physical size
        // first. Otherwise a star whose width and height differ would give unequal distances for
        // turned beads.
        return std::hypot((beads[i].m_x - centre.x) * star.m_physicalWidth,
                          (beads[i].m_y - centre.y) * star.m_physicalHeight);
    };
    for (int j = 0; j < b; ++j) {
        for (int ray = 1; ray < rays; ++ray)
            EXPECT_NEAR(distance(ray * b + j), distance(j), 1e-7) << ray << " " << j;
        // Each bead carries the turn of its ray: ray 3 of 8 stands at 3 * 2 * pi / 8, which is
        // three quarters of pi.
        EXPECT_NEAR(beads[3 * b + j].m_angle, 3 * 2 * GetPi() / rays, 1e-6);
    }
    EXPECT_EQ(beads[0].m_angle, 0.0f);

    // Its cell map finds every bead where the builder put it.
    ASSERT_TRUE(star.RebuildTopologyMaps());
    // Tips have side 3 and may stand in either list, so the test only rules out beads that belong
    // purely to the opposite side.
    for (const CDoubleStarCellLocation& loc : star.m_doubleStarCellMap.GetFrontList())
        EXPECT_NE(beads[loc.m_beadIndex].m_side, 2);
    for (const CDoubleStarCellLocation& loc : star.m_doubleStarCellMap.GetBackList())
        EXPECT_NE(beads[loc.m_beadIndex].m_side, 1);

    // At least two rings are needed, and the kind must be a double star: 41 is a single star and
    // 119 is not accepted either.
    struct Refused {
        int kind;
        int rings;
    } refused[] = {{110, 1}, {110, 0}, {41, 5}, {119, 3}};
    for (const Refused& r : refused) {
        params.m_kind = r.kind;
        params.m_ringCount = r.rings;
        EXPECT_FALSE(star.BuildDoubleStar(params, CColorSet(), fill)) << r.kind << " " << r.rings;
    }
}

TEST_F(PatternTopology, DoubleStarWalkPlacesHalfBeads) {
    // The numbers are chosen to give short exact positions: half a step is 0.4, and the two beads
    // of a cell lie 0.25 above and below the middle of their row.
    CDoubleStarGeometry geometry;
    geometry.step = 0.8;
    geometry.rowHeight = 1.0;
    geometry.originY = 0.5;
    geometry.ringCount = 2;
    geometry.effect = 9;
    CBeadCells beads;
    std::vector<CDoubleStarCellLocation> list;
    CDoubleStarCellLocation tip;
    WalkDoubleStarHalfRay(geometry, 0, beads, list, &tip);
    // The inner point's upper bead, the widest row's two cells of two beads each, the tip's lower bead.
    const double expected[][3] = {{0, 1.75, 1},   {-0.4, 2.75, 1}, {-0.4, 2.25, 1},
                                  {0.4, 2.75, 1}, {0.4, 2.25, 1},  {0, 3.25, 3}};
    ASSERT_EQ(beads.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(beads[i].m_x, expected[i][0]) << i;
        EXPECT_DOUBLE_EQ(beads[i].m_y, expected[i][1]) << i;
        EXPECT_EQ(beads[i].m_side, expected[i][2]) << i;
        EXPECT_EQ(beads[i].m_subCells[0].m_effect, 9);
    }
    // The tip is the last bead of the front walk, index 5, and is handed out so that the back can
    // refer to the same bead.
    EXPECT_EQ(tip, CDoubleStarCellLocation(0, 0, 1, 5, 0, 0));
    WalkDoubleStarHalfRay(geometry, 1, beads, list, nullptr);
    // The back walk appends to the same list and leaves out the tip, so it adds 5 beads to the 6
    // of the front.
    EXPECT_EQ(beads.size(), 11u);
    EXPECT_EQ(beads[10].m_side, 2);

    // Takes the 6 beads from index 0 as ray 0 and appends turned copies for the other three rays:
    // 11 + 3 * 6 = 29. Ray 1 therefore starts at index 11, behind the back beads.
    RotateDoubleStarRays(4, 0, 6, beads);
    ASSERT_EQ(beads.size(), 29u);
    EXPECT_NEAR(beads[11].m_x, beads[0].m_y, 1e-9); // a quarter turn clockwise takes (0, y) to (y, 0)
    EXPECT_NEAR(beads[11].m_y, 0, 1e-9);
    EXPECT_NEAR(beads[11].m_angle, GetPi() / 2, 1e-6);
}

} // namespace
