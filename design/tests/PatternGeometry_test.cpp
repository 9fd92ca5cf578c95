/*
 * Checks how CPattern maps between beads, screen rectangles and points, and how it collects beads
 * along lines, in rectangles and in circles. The fixture builds designs in two ways: Design puts
 * beads at hand-picked relative places, and Geometric lets CSymmetryAxes generate them and then
 * builds the topology maps. Points for hit tests are fractions of the design, while line ends are
 * pixels in a target rectangle. Collected beads come back as pairs of part and bead index, and the
 * tests compare their order as well.
 */
#include "design/Pattern.h"
#include "design/SymmetryAxes.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/DoublePoint.h"
#include "foundation/MainFrameInterfaces.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class PatternGeometry : public design_test::WithStringsAndStore {
protected:
    // Width 10 in, height 5 in; part 0 beads of 1 x 0.5 in at the given relative places.
    static CPattern Design(const std::vector<CDoublePoint>& places, int parts = 1) {
        CPattern design;
        design.Clear(CColorSet(), true);
        design.m_kind = 0;
        design.m_physicalWidth = 10;
        design.m_physicalHeight = 5;
        // Every part receives the same beads, so with two parts each place is doubled and hits
        // between parts tie.
        design.m_parts.resize(parts);
        for (CDesignPart& part : design.m_parts) {
            part.m_beadWidth = 1;
            part.m_beadHeight = 0.5;
            for (const CDoublePoint& p : places)
                part.m_beads.push_back(Bead(p.x, p.y));
        }
        // The topology maps are not built here; a test that works by grid position calls
        // RebuildTopologyMaps itself.
        return design;
    }
    // Makes one sub-cell per effect code in the order given, so a sub-cell's index is its place in
    // the list.
    static CBeadCell Bead(double x, double y, std::vector<BYTE> effects = {1}) {
        CBeadCell bead(x, y);
        for (BYTE effect : effects) {
            CBeadSubCell subCell;
            subCell.m_shown = 1;
            subCell.m_effect = effect;
            bead.m_subCells.push_back(subCell);
        }
        return bead;
    }
    static CPattern Geometric(int kind, int rings) {
        CPattern design;
        design.Clear(CColorSet(), true);
        design.m_kind = kind;
        design.m_ringCount = rings;
        CDesignPart& part = design.GetPart(0);
        part.m_beadWidth = part.m_beadHeight = 0.1;
        CSymmetryParams params;
        params.beadWidth = params.beadHeight = 0.1;
        params.ringCount = rings;
        params.fillEffect = 1;
        // Fills the part's beads and also sets the physical width and height of the design.
        CSymmetryAxes(kind, params)
            .GetMirroredPositions(part.m_beads, design.m_physicalWidth, design.m_physicalHeight, 1, false);
        // Has to follow the generation of the beads, since the maps describe the beads present
        // when they are built.
        design.RebuildTopologyMaps();
        return design;
    }
};

TEST_F(PatternGeometry, BeadRectangles) {
    CPattern design = Design({{0.25, 0.5}});
    const CBeadCell& bead = design.GetPart(0).m_beads[0];
    const CRect target(10, 20, 210, 120); // 200 x 100: a bead is 20 x 10 pixels
    double w = 0, h = 0;
    // 200 pixels over 10 in give 20 pixels an inch, so a bead of 1 x 0.5 in measures 20 x 10.
    design.GetBeadSizeInRect(target, 0, w, h);
    EXPECT_DOUBLE_EQ(w, 20);
    EXPECT_DOUBLE_EQ(h, 10);
    // The centre is (10 + 0.25 * 200, 20 + 0.5 * 100) = (60, 70), with 10 pixels to either side
    // and 5 above and below.
    EXPECT_EQ(design.GetBeadRect(bead, target, 0), CRect(50, 65, 70, 75));
    design.m_imageRect = CRect(0, 0, 100, 50); // 10 x 5 pixels a bead, centre (25, 25)
    // The edges 22.5 and 27.5 become 23 and 28: halves round up, and the height stays 5.
    EXPECT_EQ(design.GetBeadImageRect(bead, 0), CRect(20, 23, 30, 28));
}

TEST_F(PatternGeometry, RenderImageSize) {
    struct Case {
        double width;
        double height;
        int budget;
        CSize size;
    } cases[] = {{10, 10, 1000000, {1000, 1000}}, {20, 5, 1000000, {2000, 500}}, {0.01, 10, 8294400, {100, 91074}},
                 {0, 10, 1000000, {100, 100}},    {10, 10, 0, {100, 100}},       {1, 1, 100, {100, 100}}};
    // The scale is sqrt(budget / area) pixels an inch: 1000000 over 100 square inches gives 100.
    // For 0.01 x 10 it is about 9107, so the width of 91 is raised to 100 while the height keeps
    // its 91074. Each side is lifted to the minimum on its own, which can change the proportions.
    // A zero width or budget gives 100 x 100.
    for (const Case& c : cases) {
        CPattern design;
        design.m_physicalWidth = c.width;
        design.m_physicalHeight = c.height;
        design.m_renderPixelBudget = c.budget;
        CSize size;
        design.GetRenderImageSize(size);
        EXPECT_EQ(size, c.size) << c.width << " x " << c.height;
    }
}

TEST_F(PatternGeometry, HitTests) {
    // Two parts with beads 1.25 inches either side of the point (0.5, 0.5).
    CPattern design = Design({{0.375, 0.5}, {0.625, 0.5}, {0.9, 0.9}}, 2);
    CBeadHit hit;
    // A tie goes to the higher part, then to the lower bead index.
    ASSERT_TRUE(design.HitTestBead(0.5, 0.5, hit));
    EXPECT_EQ(hit.m_part, 1);
    EXPECT_EQ(hit.m_beadIndex, 0);
    EXPECT_EQ(hit.m_subCellIndex, 0);
    // The hit points into the design's own bead array, so adding or removing beads can leave it
    // dangling.
    EXPECT_EQ(hit.m_bead, &design.GetPart(1).m_beads[0]);
    // An invisible part is skipped, so the same point now falls to part 0.
    design.GetPart(1).m_visible = 0;
    ASSERT_TRUE(design.HitTestBead(0.5, 0.5, hit));
    EXPECT_EQ(hit.m_part, 0);
    // 0.51 is 5.1 in: bead 1 is 1.15 in away and bead 0 is 1.35, which breaks the tie.
    EXPECT_TRUE(design.HitTestBead(0.51, 0.5, hit));
    EXPECT_EQ(hit.m_beadIndex, 1);

    // Farther than 1.3 bead sizes (1.3 in) from every bead: nothing.
    EXPECT_TRUE(design.HitTestBead(0.25, 0.5, hit));
    // 1.35 in from bead 0, just over the limit, whereas 0.25 was 1.25 in away. The hit is filled
    // in even so, which makes the return value the real answer.
    EXPECT_FALSE(design.HitTestBead(0.24, 0.5, hit));
    EXPECT_EQ(hit.m_beadIndex, 0); // found, but too far
    EXPECT_FALSE(design.HitTestBead(0.2, 0.1, hit));
    // With no visible part left there is no candidate at all, and the part is reported as -1.
    design.GetPart(0).m_visible = 0;
    EXPECT_FALSE(design.HitTestBead(0.375, 0.5, hit));
    EXPECT_EQ(hit.m_part, -1);

    // By state and by the visible side of a star.
    design.GetPart(0).m_visible = 1;
    // Hiding bead 0 splits the tie by state: asking for shown beads finds bead 1, asking for
    // hidden ones finds bead 0.
    design.GetPart(0).m_beads[0].SetShown(false);
    ASSERT_TRUE(design.HitTestBeadByState(true, 0.5, 0.5, hit));
    EXPECT_EQ(hit.m_beadIndex, 1);
    ASSERT_TRUE(design.HitTestBeadByState(false, 0.5, 0.5, hit));
    EXPECT_EQ(hit.m_beadIndex, 0);
    EXPECT_FALSE(design.HitTestVisibleSide(0.5, 0.5, hit)); // not a star: side 0 everywhere
    // Bead 0 keeps side 0 and cannot match, and bead 2 lies 4 in to the right. Visible side 1
    // therefore finds bead 1 with side 2, so the two numbers are not compared for equality.
    design.GetPart(0).m_beads[1].m_side = 2;
    design.GetPart(0).m_beads[2].m_side = 1;
    design.m_visibleSide = 1;
    ASSERT_TRUE(design.HitTestVisibleSide(0.5, 0.5, hit));
    EXPECT_EQ(hit.m_beadIndex, 1);
    design.m_visibleSide = 0;
    EXPECT_FALSE(design.HitTestVisibleSide(0.5, 0.5, hit));
}

TEST_F(PatternGeometry, QuarterHits) {
    // Codes 29..32: the upper left, upper right, lower left and lower right quarter stitches.
    CPattern design = Design({});
    design.GetPart(0).m_beads.push_back(Bead(0.5, 0.5, {30, 31, 32, 33}));
    design.GetPart(0).m_beads.push_back(Bead(0.2, 0.2, {30, 37}));
    // Bead 0 covers 0.45..0.55 across and 0.45..0.55 down; quarter centres a quarter bead from the centre.
    struct Case {
        double x;
        double y;
        int subCell;
    } cases[] = {{0.475, 0.475, 0}, {0.525, 0.475, 1}, {0.475, 0.525, 2}, {0.525, 0.525, 3},
                 {0.175, 0.175, 0}, {0.225, 0.225, 1}, {0.225, 0.175, 0}};
    // The offset of 0.025 is a quarter of the bead's relative size of 0.1. In bead 0 the four
    // effects 30 to 33 answer for upper left, upper right, lower left and lower right. Bead 1 has
    // two sub-cells, and its upper right point falls to the first.
    for (const Case& c : cases) {
        CBeadHit hit;
        ASSERT_TRUE(design.HitTestBead(c.x, c.y, hit)) << c.x << " " << c.y;
        EXPECT_EQ(hit.m_subCellIndex, c.subCell) << c.x << " " << c.y;
        EXPECT_EQ(hit.m_subCell, &hit.m_bead->m_subCells[c.subCell]);
    }
    // A bead of equal full-bead sub-cells is not split.
    EXPECT_EQ(Bead(0, 0, {1, 1}).GetSubCellIndexAt(0.9, 0.9), 0);
    EXPECT_EQ(Bead(0, 0, {1, 5}).GetSubCellIndexAt(0.9, 0.9), 0);
    // A bead without sub-cells has no index to give, so callers must expect -1.
    EXPECT_EQ(CBeadCell(0, 0).GetSubCellIndexAt(0.5, 0.5), -1);
}

TEST_F(PatternGeometry, StarRayCollection) {
    CPattern star = Geometric(41, 7);
    const CStarCellMap& map = star.m_starCellMap;
    // Looks up a bead index by ray, position and row. A miss fails the test and returns -1.
    const auto bead = [&](int ray, int position, int row) {
        int b = -1;
        EXPECT_TRUE(map.FindCell(CStarCellLocation(ray, position, row, -1, 0), b));
        return b;
    };
    // Translates collected indices back into position and row, so the expectations can be read as
    // places on the ray.
    const auto places = [&](const std::vector<CIntPair>& list) {
        std::vector<std::pair<int, int>> out;
        for (const CIntPair& pair : list) {
            CStarCellLocation loc;
            EXPECT_EQ(pair.m_first, 0);
            EXPECT_TRUE(map.FindLocation(0, pair.m_second, loc));
            out.emplace_back(loc.m_position, loc.m_row);
        }
        return out;
    };
    std::vector<CIntPair> list;
    // Neighbours along a row are two positions apart, hence -1, 1, 3. The result runs in ascending
    // position although the ends were given the other way round.
    star.CollectStarRayBeads(bead(1, 3, 0), bead(1, -1, 0), list);
    EXPECT_EQ(places(list), (std::vector<std::pair<int, int>>{{-1, 0}, {1, 0}, {3, 0}}));
    list.clear();
    star.CollectStarRayBeads(bead(1, 0, -3), bead(1, 0, 1), list);
    EXPECT_EQ(places(list), (std::vector<std::pair<int, int>>{{0, -3}, {0, -1}, {0, 1}}));
    list.clear();
    // On this diagonal position + row stays 1, and both change by one from bead to bead.
    star.CollectStarRayBeads(bead(1, 2, -1), bead(1, -1, 2), list);
    EXPECT_EQ(places(list), (std::vector<std::pair<int, int>>{{-1, 2}, {0, 1}, {1, 0}, {2, -1}}));
    // Two rays, or two beads not on a line: nothing.
    list.clear();
    star.CollectStarRayBeads(bead(1, 0, -3), bead(2, 0, -3), list);
    star.CollectStarRayBeads(bead(1, 0, -3), bead(1, 1, 0), list);
    EXPECT_TRUE(list.empty());
}

TEST_F(PatternGeometry, LineCells) {
    const CRect target(0, 0, 1000, 1000);
    // The target is 1000 pixels square, so a pixel is the relative place times 1000. The cast cuts
    // off fractions, so the point may lie up to a pixel from the centre.
    const auto pixel = [&](const CPattern& d, int bead) {
        const CBeadCell& b = d.GetPart(0).m_beads[bead];
        return CPoint(static_cast<int>(b.m_x * 1000), static_cast<int>(b.m_y * 1000));
    };
    // A line on one ring of a hexagon collects every index between its ends.
    CPattern hexagon = Geometric(24, 4);
    std::vector<CIntPair> list;
    hexagon.CollectLineCells(pixel(hexagon, 20), pixel(hexagon, 25), target, list);
    std::vector<CIntPair> expected;
    for (int i = 20; i <= 25; ++i)
        expected.emplace_back(0, i);
    EXPECT_EQ(list, expected);

    // A peyote row by its grid positions.
    CPattern peyote = Design({});
    peyote.m_kind = 1;
    peyote.m_physicalWidth = 0.4;
    peyote.m_physicalHeight = 0.2;
    peyote.GetPart(0).m_beadWidth = peyote.GetPart(0).m_beadHeight = 0.1;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c)
            peyote.GetPart(0).m_beads.push_back(Bead((c + 0.5) / 4, (r + 0.5 + (c % 2) * 0.5) / 2.5));
    }
    peyote.RebuildTopologyMaps();
    list.clear();
    // Bead 1 lies between the ends but half a row lower, so it is not in the list.
    peyote.CollectLineCells(pixel(peyote, 0), pixel(peyote, 2), target, list);
    EXPECT_EQ(list, (std::vector<CIntPair>{{0, 0}, {0, 2}}));

    // Otherwise the beads along the segment; a miss collects nothing.
    CPattern loom = Design({{0.1, 0.5}, {0.2, 0.5}, {0.3, 0.5}, {0.2, 0.9}});
    list.clear();
    loom.CollectLineCells(CPoint(100, 500), CPoint(300, 500), target, list);
    EXPECT_EQ(list, (std::vector<CIntPair>{{0, 0}, {0, 1}, {0, 2}}));
    list.clear();
    // The second end is nowhere near a bead, and that alone empties the result, although the first
    // end hits bead 0.
    loom.CollectLineCells(CPoint(100, 500), CPoint(990, 10), target, list);
    EXPECT_TRUE(list.empty());

    // The star's segment method keeps to the visible side.
    CPattern star = Design({{0.1, 0.5}, {0.2, 0.5}, {0.3, 0.5}});
    // The visible side is left as Clear set it. Sides 1 and 3 are collected and side 2 is skipped.
    star.GetPart(0).m_beads[0].m_side = 1;
    star.GetPart(0).m_beads[1].m_side = 2;
    star.GetPart(0).m_beads[2].m_side = 3;
    list.clear();
    star.CollectBeadsOnLine(CPoint(100, 500), CPoint(300, 500), target, list);
    EXPECT_EQ(list, (std::vector<CIntPair>{{0, 0}, {0, 2}}));
}

// Records the progress calls; a range still at -1 means that BeginProgress was never called.
class CountingProgress : public IProgress {
public:
    void BeginProgress(int range, const CString& text) override {
        m_range = range;
        m_text = text;
    }
    void EndProgress() override { ++m_ended; }
    void SetProgressPos(int position) override { m_last = position; }
    int m_range = -1;
    CString m_text;
    int m_last = 0;
    int m_ended = 0;
};

TEST_F(PatternGeometry, RectanglesAndCircles) {
    CPattern design = Design({{0.2, 0.2}, {0.5, 0.5}, {0.5, 0.7}, {0.6, 0.5}, {0.5, 0.5}}, 2);
    // Bead 4 shares its place with bead 1 but is hidden, so the state argument decides which of
    // the two is collected.
    design.GetPart(0).m_beads[4].SetShown(false);
    design.GetPart(1).m_visible = 0;
    std::vector<CIntPair> list;
    // A rectangle without area still finds the bead exactly on it, since the edges count as
    // inside.
    design.CollectBeadsInRect(CDoublePoint(0.5, 0.5), CDoublePoint(0.5, 0.5), list, true, "");
    EXPECT_EQ(list, (std::vector<CIntPair>{{0, 1}}));
    list.clear();
    CountingProgress progress;
    // The corners are given bottom right first and are put in order by the call.
    design.CollectBeadsInRect(CDoublePoint(0.6, 0.7), CDoublePoint(0.1, 0.1), list, true, "P", &progress);
    EXPECT_EQ(list, (std::vector<CIntPair>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
    // The range counts the beads of both parts, 2 * 5 = 10, but part 1 is invisible and the last
    // position stays at index 4.
    EXPECT_EQ(progress.m_range, 10);
    EXPECT_EQ(progress.m_last, 4);
    EXPECT_EQ(progress.m_ended, 1);
    list.clear();
    design.CollectBeadsInRect(CDoublePoint(0, 0), CDoublePoint(1, 1), list, false, "", &progress);
    EXPECT_EQ(list, (std::vector<CIntPair>{{0, 4}}));
    // With an empty text the progress object is not used, so the count of ended runs stays at 1.
    EXPECT_EQ(progress.m_ended, 1);

    // The circle reaches the radius across; on peyote 1.8 times the radius up and down.
    for (int kind : {0, 1}) {
        design.m_kind = kind;
        list.clear();
        // Bead 2 lies 0.2 below the centre: outside 0.15 for kind 0, but inside 0.15 * 1.8 = 0.27
        // for kind 1. Bead 3, 0.1 to the side, is in both lists.
        design.CollectBeadsInCircle(CDoublePoint(0.5, 0.5), 0.15, list, true, "");
        if (kind == 0)
            EXPECT_EQ(list, (std::vector<CIntPair>{{0, 1}, {0, 3}}));
        else
            EXPECT_EQ(list, (std::vector<CIntPair>{{0, 1}, {0, 2}, {0, 3}}));
    }
}

} // namespace
