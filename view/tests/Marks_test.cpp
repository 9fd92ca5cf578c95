#include "design/tests/HiddenBeads.h"
#include "view/DesignOverlays.h"
#include "view/tests/RenderTestSupport.h"

#include "platform/tests/DcTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace view_test;

class MarksTest : public design_test::WithStore {};

// A star of seven rings whose beads sit along their rays as the star cell map places them.
CPattern MakeStar(int rays, int visibleSide) {
    CPattern design;
    design.m_kind = 35 + rays;
    design.m_ringCount = 7;
    design.m_physicalWidth = design.m_physicalHeight = 2;
    design.m_renderPixelBudget = 600 * 600;
    design.m_visibleSide = visibleSide;
    design.m_starMarks.Reset();
    design.m_starCellMap.Build(7, rays, 0);
    design.EnsurePart();
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.05;
    FillPalette(part.m_palette);
    // Each bead where the map places it, from the front where it shows there, else from the back.
    std::vector<CStarCellLocation> cells;
    std::vector<bool> placed;
    for (int side : {0, 1}) {
        for (const CStarCellLocation& l : design_test::PlacedBeads(design.m_starCellMap, side, 2 * 4 * 5 * rays)) {
            if (static_cast<size_t>(l.m_beadIndex) >= placed.size())
                placed.resize(static_cast<size_t>(l.m_beadIndex) + 1, false);
            if (!placed[static_cast<size_t>(l.m_beadIndex)]) {
                placed[static_cast<size_t>(l.m_beadIndex)] = true;
                cells.push_back(l);
            }
        }
    }
    part.m_beads.resize(placed.size());
    const double pi = std::acos(-1.0);
    for (const CStarCellLocation& l : cells) {
        const double angle = -pi / 2 + 2 * pi * l.m_ray / rays;
        const double along = 0.08 + 0.04 * (l.m_row + 3), across = 0.02 * l.m_position;
        CBeadCell& bead = part.m_beads[l.m_beadIndex];
        bead.m_x = 0.5 + along * std::cos(angle) - across * std::sin(angle);
        bead.m_y = 0.5 + along * std::sin(angle) + across * std::cos(angle);
        bead.m_subCells.push_back(SubCell(l.m_ray));
    }
    return design;
}

TEST_F(MarksTest, StarLettersCentreAndRayNumbersBySide) {
    struct Case {
        int side;
        std::vector<CString> texts;
        COLORREF centreColor, numberColor;
    } cases[] = {
        {0, {"A", "B", "C", "D", "E", "O", "1", "2", "3", "4", "5"}, 0xFF0000, 0xFF0000},
        {1, {"A", "E", "D", "C", "B", "O*", "5*", "4*", "3*", "2*", "1*"}, 0x55AA00, 0x55AA00},
        {2, {"A", "E", "D", "C", "B", "O*", "1", "2", "3", "4", "5"}, 0x55AA00, 0x55AA00},
    };
    const CRect designRect(0, 0, 600, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        const CPattern design = MakeStar(5, c.side);
        const std::vector<CStarMarkLabel> labels = CollectStarMarks(design, designRect);
        ASSERT_EQ(c.texts.size(), labels.size());
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(c.texts[i], labels[i].text) << i;
            const COLORREF expected = i < 5 ? 0x0000FF : i == 5 ? c.centreColor : c.numberColor;
            EXPECT_EQ(expected, labels[i].style.m_color) << i;
            EXPECT_EQ(90, labels[i].style.m_heightPercent);
        }
        // Rays 2 and 3 lie right and left of the centre: the right one's letter widens, the left one's moves.
        EXPECT_GT(labels[2].rect.Width(), labels[3].rect.Width());
        EXPECT_EQ(labels[1].rect.Width(), labels[3].rect.Width());
        // Every ray number lies between its two rays, nearer the centre than the ray tips.
        for (size_t i = 6; i < labels.size(); ++i) {
            const CPoint p = labels[i].rect.CenterPoint();
            EXPECT_LT(std::hypot(p.x - 300.0, p.y - 300.0), 0.32 * 600) << labels[i].text;
        }
    }
}

// Every ray letter of a six-ray star stands as high as the others, those grown above and below their marks too.
TEST_F(MarksTest, SixRayLettersAreAllOneHeight) {
    const CPattern design = MakeStar(6, 0);
    const std::vector<CStarMarkLabel> labels = CollectStarMarks(design, CRect(0, 0, 600, 600));
    ASSERT_GE(labels.size(), 6u);
    const auto textHeight = [&](size_t i) { return labels[i].rect.Height() * labels[i].style.m_heightPercent / 100; };
    ASSERT_GT(textHeight(0), 0);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(textHeight(i), textHeight(0), 1) << labels[i].text;
    EXPECT_GT(labels[2].rect.Height(), labels[0].rect.Height()) << "C's mark grows off the ray as before";
}

TEST_F(MarksTest, FlagsAndMissingCells) {
    const CRect designRect(0, 0, 600, 600);
    CPattern design = MakeStar(5, 0);
    design.m_starMarks.m_showNumbers = 0;
    EXPECT_EQ(6u, CollectStarMarks(design, designRect).size());
    design.m_starMarks.m_showNumbers = 1;
    design.m_starMarks.m_showLetters = 0;
    EXPECT_EQ(5u, CollectStarMarks(design, designRect).size());
    // Without the cells of the rays the numbers stop at once; the letters are still placed.
    design.m_starMarks.m_showLetters = 1;
    design.m_starCellMap.Clear();
    const std::vector<CStarMarkLabel> labels = CollectStarMarks(design, designRect);
    EXPECT_EQ(6u, labels.size());
    // Not a single star: nothing.
    design.m_kind = 110;
    EXPECT_TRUE(CollectStarMarks(design, designRect).empty());
}

// A 3D ball's part 0 of `count` beads in rows of ten.
CPattern MakeBall(int count) {
    CPattern design;
    design.m_kind = KIND_3D_BALL;
    design.m_physicalWidth = design.m_physicalHeight = 1;
    design.m_renderPixelBudget = 500 * 500;
    design.EnsurePart();
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    FillPalette(part.m_palette);
    for (int i = 0; i < count; ++i) {
        CBeadCell bead(0.05 + 0.1 * (i % 10), 0.05 + 0.1 * (i / 10));
        bead.m_subCells.push_back(SubCell(0));
        part.m_beads.push_back(bead);
    }
    return design;
}

TEST_F(MarksTest, TriangleNamePoints) {
    const CRect rect(0, 0, 500, 500);
    struct Case {
        int beads;
        size_t names;
        int k;
    } cases[] = {{60, 20, 3}, {45, 20, 2}, {20, 18, 1}, {2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beads);
        const CPattern ball = MakeBall(c.beads);
        const auto points = GetTriangleNamePoints(ball, rect);
        ASSERT_EQ(c.names, points.size());
        for (const auto& [i, point] : points) {
            // The mean of the centres of beads i k, i k + 1 and i k + 2.
            int sx = 0, sy = 0;
            for (int b = i * c.k; b < i * c.k + 3; ++b) {
                sx += 25 + 50 * (b % 10);
                sy += 25 + 50 * (b / 10);
            }
            EXPECT_EQ(CPoint(sx / 3, sy / 3), point) << i;
        }
    }
    CPattern flat = MakeBall(60);
    flat.m_kind = KIND_LOOM;
    EXPECT_TRUE(GetTriangleNamePoints(flat, rect).empty());
}

TEST_F(MarksTest, TriangleNamesAreDrawnOnTheirPoints) {
    CPattern ball = MakeBall(60);
    ball.m_3dBallBlock.m_idColor = RGB(0, 0, 255);
    TestCanvas canvas(500, 500);
    Draw3dBallTriangleNames(&canvas.dc, CRect(0, 0, 500, 500), ball);
    for (const auto& [i, point] : GetTriangleNamePoints(ball, CRect(0, 0, 500, 500))) {
        int ink = 0;
        for (int y = point.y - 20; y < point.y + 20; ++y)
            for (int x = point.x - 25; x < point.x + 25; ++x)
                ink += canvas.At(x, y) == RGB(0, 0, 255);
        EXPECT_GT(ink, 0) << i;
    }
    EXPECT_EQ(kWhite, canvas.At(2, 2));
}

TEST_F(MarksTest, CentreCross) {
    CPattern design = MakeLoom(4, 3, 100);
    const CRect designRect(10, 20, 410, 320);
    const CRect lastBead(0, 0, 30, 40); // arms inset by 10
    // Inverting: drawing it twice restores every pixel.
    TestCanvas canvas(420, 340);
    canvas.dc.FillSolidRect(50, 50, 200, 100, RGB(10, 200, 30));
    const uint64_t before = canvas.Checksum();
    design.m_centerCross = {1, 3, 1, static_cast<COLORREF>(-1)};
    DrawCenterCross(&canvas.dc, designRect, design, lastBead);
    EXPECT_NE(before, canvas.Checksum());
    DrawCenterCross(&canvas.dc, designRect, design, lastBead);
    EXPECT_EQ(before, canvas.Checksum());
    // In a colour: arms through the centre (210, 170), inset from the design rectangle's edges.
    TestCanvas red(420, 340);
    design.m_centerCross = {1, 1, 1, RGB(255, 0, 0)};
    DrawCenterCross(&red.dc, designRect, design, lastBead);
    EXPECT_EQ(CRect(20, 30, 400, 310), red.Box(RGB(255, 0, 0)));
    EXPECT_EQ(RGB(255, 0, 0), red.At(210, 100));
    EXPECT_EQ(RGB(255, 0, 0), red.At(100, 170));
    design.m_centerCross.shown = 0;
    TestCanvas none(420, 340);
    DrawCenterCross(&none.dc, designRect, design, lastBead);
    EXPECT_EQ(0, 420 * 340 - none.Count(kWhite));
}

} // namespace
