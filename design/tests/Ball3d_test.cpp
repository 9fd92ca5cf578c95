/*
 * Tests the gaps between the faces of a 3D ball and the sheet built from a triangle design. The
 * first group checks default gaps, their storage per ring count and short data. The second builds
 * a ball of twenty faces from a small hand-made triangle and checks positions, border indices and
 * edge fills, along with inputs that must be refused. Triangle supplies a design with just a ring
 * count, while HandTriangle supplies one with beads.
 */
#include "design/3dBallGaps.h"
#include "design/3dBallSideTable.h"
#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "design/tests/PatternTestSupport.h"

#include "foundation/MemoryStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BallGapsTest : public design_test::WithStringsAndStore {};

// Enough for the gap tests, which vary nothing but the ring count; the other members keep their
// defaults.
CPattern Triangle(int rings) {
    CPattern triangle;
    triangle.m_ringCount = rings;
    return triangle;
}

struct DefaultCase {
    int rings;
    double edge;
    double middle;
};

TEST_F(BallGapsTest, DefaultsUseTheSinglePrecisionConstants) {
    // These are 0.005 and 0.47 rounded to single precision and widened again. The comparisons
    // below are exact, so the plain decimal values would fail.
    const double k005 = 0.004999999888241291, k047 = 0.4699999988079071;
    const DefaultCase cases[] = {
        {4, k005 / 4 * 0.5299999713897705, k047 / 4 * 0.53},
        {7, k005 / 7 * 0.6700000166893005, k047 / 7 * 0.6700000166893005},
        {10, k005 / 10 * 0.8999999761581421, k047 / 10 * 0.8999999761581421},
        {11, k005 / 11 * 1.25, k047 / 11 * 1.25},
        {16, k005 / 16 * 1.25, k047 / 16 * 1.25},
        {17, k005 / 17 * 1.4299999475479126, k047 / 17 * 1.4299999475479126},
    };
    // The factor depends on the ring count: 10 and 11 lie on either side of one step, 16 and 17 of
    // another, while 11 and 16 share 1.25. At 4 rings the edge gap uses the single-precision 0.53
    // and the middle gap the double one.
    for (const DefaultCase& c : cases) {
        C3dBallGaps gaps;
        gaps.SetDefaults(Triangle(c.rings));
        EXPECT_EQ(gaps.m_edgeRowGap, c.edge) << c.rings;
        EXPECT_EQ(gaps.m_middleRowGap, c.middle) << c.rings;
        EXPECT_EQ(gaps.m_columnGap, 0.014999999664723873) << c.rings;
    }
}

TEST_F(BallGapsTest, SavedGapsComeBackPerRingCount) {
    C3dBallGaps saved;
    // These fractions are exact in binary, so the values can be compared for equality after the
    // round trip.
    saved.m_edgeRowGap = 0.25;
    saved.m_middleRowGap = 0.5;
    saved.m_columnGap = 0.125;
    ASSERT_TRUE(saved.Save(Triangle(5)));

    // Stored under the ring count's name, sealed with the byte offset.
    std::vector<BYTE> stored;
    ASSERT_TRUE(design_test::ReadProgramValue("LatestValuesCompensation3dBall 5", stored));
    ASSERT_EQ(stored.size(), 24u);
    // Three doubles of 8 bytes. The plain stream form is compared with the stored bytes to show
    // that they differ.
    std::vector<BYTE> plain(24);
    CMemoryStream stream(plain.data(), 24);
    ASSERT_TRUE(saved.WriteStream(stream));
    EXPECT_NE(stored, plain);

    C3dBallGaps loaded;
    loaded.Load(Triangle(5));
    EXPECT_EQ(loaded.m_edgeRowGap, 0.25);
    EXPECT_EQ(loaded.m_middleRowGap, 0.5);
    EXPECT_EQ(loaded.m_columnGap, 0.125);

    // Nothing was stored for 6 rings, so Load falls back on the defaults, while LoadStored reports
    // the absence.
    C3dBallGaps other, defaults;
    other.Load(Triangle(6));
    defaults.SetDefaults(Triangle(6));
    EXPECT_EQ(other.m_middleRowGap, defaults.m_middleRowGap);
    EXPECT_FALSE(other.LoadStored(Triangle(6)));
}

TEST_F(BallGapsTest, ShortStoredValueGivesTheDefaults) {
    // One byte less than the 24 that three doubles need.
    const std::vector<BYTE> shortValue(23, 0);
    ASSERT_TRUE(design_test::WriteProgramValue("LatestValuesCompensation3dBall 7", shortValue.data(), 23));
    C3dBallGaps gaps, defaults;
    // The odd value shows who writes: a failed LoadStored leaves it at 9, and Load then replaces
    // it with the default.
    gaps.m_columnGap = 9;
    EXPECT_FALSE(gaps.LoadStored(Triangle(7)));
    EXPECT_EQ(gaps.m_columnGap, 9);
    gaps.Load(Triangle(7));
    defaults.SetDefaults(Triangle(7));
    EXPECT_EQ(gaps.m_edgeRowGap, defaults.m_edgeRowGap);
    EXPECT_EQ(gaps.m_columnGap, defaults.m_columnGap);
}

TEST(BallGapsStream, ShortReadFails) {
    // Room for two of the three doubles, so both reading and writing must report failure.
    std::vector<BYTE> bytes(16);
    CMemoryStream stream(bytes.data(), 16);
    C3dBallGaps gaps;
    EXPECT_FALSE(gaps.ReadStream(stream));
    CMemoryStream out(bytes.data(), 16);
    EXPECT_FALSE(gaps.WriteStream(out));
}

} // namespace

namespace {

// A triangle of R rings laid out by hand (bead i of colour i at (i / n, i / 2n), angle 0.25).
CPattern HandTriangle(int rings, int beads = -1) {
    // Without an explicit count the triangle is complete: 3 rings give 3 * 3 * 4 / 2 = 18 beads. A
    // different count makes a design whose beads do not match its rings.
    CPattern triangle =
        design_test::DesignOfColours(KIND_PEYOTE_TRIANGLE, rings, beads >= 0 ? beads : 3 * rings * (rings + 1) / 2);
    triangle.m_areaWidth = 2;
    triangle.m_areaHeight = 1.5;
    triangle.m_name = "T";
    // Recognisable values, so the sheet test can tell copied settings from defaults.
    triangle.m_beadEffect = 38;
    triangle.m_backgroundColor = 0x123456;
    triangle.GetPart(0).m_beadWidth = 0.1;
    for (CBeadCell& bead : triangle.GetPart(0).m_beads)
        bead.m_angle = 0.25f;
    return triangle;
}

class BallSheetTest : public design_test::WithStringsAndStore {};

TEST_F(BallSheetTest, TwentyFacesInFourRowsWithTheDefaultEdgeFills) {
    const CPattern triangle = HandTriangle(3);
    ASSERT_EQ(triangle.GetPart(0).GetBeadCount(), 18);
    // Three different gaps, so that a mix-up of the arguments would change the expected sizes: the
    // sheet becomes 6.115 wide and 3.04 high, in units of one face.
    const double a = 0.01, b = 0.02, d = 0.005;
    CPattern ball;
    ASSERT_TRUE(triangle.Build3dBall(a, b, d, ball));
    const double W = 23 * d + 6, H = 2 * a + 3 + b;
    EXPECT_EQ(ball.m_sheetWidth, W);
    EXPECT_EQ(ball.m_sheetHeight, H);
    ASSERT_EQ(ball.GetPartCount(), 1);
    const CBeadCells& beads = ball.GetPart(0).m_beads;
    // Twenty faces of 18 beads, stored face after face, so bead b of face f has index f * 18 + b.
    ASSERT_EQ(beads.size(), 360u);
    EXPECT_EQ(ball.m_kind, KIND_3D_BALL);
    EXPECT_TRUE(ball.Is3dBall());
    EXPECT_EQ(ball.m_ringCount, 3);
    EXPECT_EQ(ball.m_name, "3d ball T");
    EXPECT_EQ(ball.m_beadEffect, 38);
    EXPECT_EQ(ball.m_backgroundColor, 0x123456u);
    EXPECT_EQ(ball.m_withoutOriginal, 1);
    EXPECT_TRUE(ball.IsModified());
    EXPECT_EQ(ball.m_areaWidth, 2 * W);
    EXPECT_EQ(ball.m_physicalHeight, 1.5 * H);
    EXPECT_EQ(ball.GetPart(0).m_beadWidth, 0.1);
    // The ball's area is the triangle's 2 by 1.5 multiplied by the sheet size; the ratio gives the
    // size of one face back.
    const CDoublePoint ratio = ball.GetAreaRatio();
    EXPECT_DOUBLE_EQ(ratio.x, 2);
    EXPECT_DOUBLE_EQ(ratio.y, 1.5);

    // Face 0 (row 0, turned) and face 7 (row 1, column 2, upright): bead 5 of each.
    const CBeadCell& source = triangle.GetPart(0).GetBead(5);
    EXPECT_DOUBLE_EQ(beads[5].m_x, source.m_x / W);
    // A turned face mirrors y within the face before scaling, and the bead's angle changes sign
    // with it.
    EXPECT_DOUBLE_EQ(beads[5].m_y, (1 - source.m_y) / H);
    EXPECT_EQ(beads[5].m_angle, -0.25f);
    // Five faces make a row, so face 7 is in row 1, column 2. It is shifted by two face widths
    // plus four column gaps, and its angle is kept.
    EXPECT_DOUBLE_EQ(beads[7 * 18 + 5].m_x, source.m_x / W + 2 / W + 4 * d);
    EXPECT_DOUBLE_EQ(beads[7 * 18 + 5].m_y, source.m_y / H + 1 / H - a);
    EXPECT_EQ(beads[7 * 18 + 5].m_angle, 0.25f);
    // Face 13 (row 2, column 3, turned, half a face on): bead 0 at (0, 0) turns to (0, 1).
    EXPECT_DOUBLE_EQ(beads[13 * 18].m_x, 3 / W + 6 * d + 0.5 / W + d);
    EXPECT_DOUBLE_EQ(beads[13 * 18].m_y, 1 / H + (1 / H - a) + b);

    // The border is the outermost ring, the last 3 * 3 = 9 beads of a face: 0 * 18 + 9 = 9 for
    // face 0 and 19 * 18 + 9 = 351 for face 19. Faces outside 0 to 19 give -1.
    EXPECT_EQ(ball.Get3dBallBorderStart(0), 9);
    EXPECT_EQ(ball.Get3dBallBorderStart(19), 351);
    EXPECT_EQ(ball.Get3dBallBorderStart(20), -1);
    EXPECT_EQ(ball.Get3dBallBorderStart(-1), -1);
    // A freshly built ball must already show the built-in fill code on all sixty edges.
    const std::vector<int>& codes = C3dBallSideTable::GetBuiltInCodes();
    for (int face = 0; face < 20; ++face) {
        for (int edge = 0; edge < 3; ++edge)
            EXPECT_EQ(ball.Get3dBallEdgeFill(face, edge), codes[face * 3 + edge]) << face << " " << edge;
    }
    // A face has edges 0 to 2; for another edge the answer is 5, the same as for a pattern that
    // matches no code.
    EXPECT_EQ(ball.Get3dBallEdgeFill(0, 3), 5);
}

struct EdgeCase {
    int edge;
    int start;
};

TEST_F(BallSheetTest, EdgesAndTheirFillCodes) {
    CPattern ball;
    ASSERT_TRUE(HandTriangle(3).Build3dBall(0, 0, 0, ball));
    // Face 2 holds beads 36..53; its border 45..53: edge 0, then the right side (2), then the left (1).
    for (const EdgeCase& c : {EdgeCase{0, 45}, EdgeCase{2, 48}, EdgeCase{1, 51}}) {
        int start = 0, length = 0;
        ASSERT_TRUE(ball.Get3dBallEdge(2, c.edge, start, length));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(length, 3);
    }
    int start = 0, length = 0;
    EXPECT_FALSE(ball.Get3dBallEdge(2, 3, start, length));

    // On an edge of three beads the codes 0 to 4 leave distinct patterns, so each one reads back
    // as itself. All three beads are reported whatever the code.
    for (int code = 0; code <= 4; ++code) {
        std::vector<int> changed;
        ball.Apply3dBallFaceFill(2, 1, code, changed);
        EXPECT_EQ(changed, (std::vector<int>{51, 52, 53}));
        EXPECT_EQ(ball.Get3dBallEdgeFill(2, 1), code);
    }
    const CBeadCells before = ball.GetPart(0).m_beads;
    // The 7 already in the list shows that indices are appended. Code 5 reports the edge's beads
    // too, yet leaves their sub-cells as they were.
    std::vector<int> changed{7};
    ball.Apply3dBallFaceFill(2, 1, 5, changed);
    EXPECT_EQ(changed, (std::vector<int>{7, 51, 52, 53}));
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(ball.GetPart(0).m_beads[i].HasSameSubCells(before[i]));

    // An edge with no bead shown also reads as 5.
    for (int i = 51; i <= 53; ++i)
        ball.GetPart(0).GetBead(i).SetShown(false);
    EXPECT_EQ(ball.Get3dBallEdgeFill(2, 1), 5);
    // The middle bead alone matches no code.
    ball.GetPart(0).GetBead(52).SetShown(true);
    EXPECT_EQ(ball.Get3dBallEdgeFill(2, 1), 5);
}

TEST_F(BallSheetTest, TwoRingEdgesTestOneShownBeadFirst) {
    CPattern ball;
    // Two rings give edges of two beads, where codes 1 and 4 both show just the first bead.
    // Reading back after code 4 therefore yields 1, the code tested first.
    ASSERT_TRUE(HandTriangle(2).Build3dBall(0, 0, 0, ball));
    std::vector<int> changed;
    ball.Apply3dBallFaceFill(0, 0, 3, changed); // only the last of two shown
    EXPECT_EQ(ball.Get3dBallEdgeFill(0, 0), 3);
    ball.Apply3dBallFaceFill(0, 0, 4, changed); // all but the last: the same one bead
    EXPECT_EQ(ball.Get3dBallEdgeFill(0, 0), 1);
}

TEST_F(BallSheetTest, OnlyAWholeTriangleBecomesABall) {
    CPattern ball;
    ball.m_name = "kept";
    // One bead short of the 18 that three rings need.
    EXPECT_FALSE(HandTriangle(3, 17).Build3dBall(0, 0, 0, ball));
    CPattern square = HandTriangle(3);
    square.m_kind = KIND_TWISTED_SQUARE;
    EXPECT_FALSE(square.Build3dBall(0, 0, 0, ball));
    // Both refusals must leave the target as it was: the name stays, no part is added and the area
    // ratio stays zero.
    EXPECT_EQ(ball.m_name, "kept");
    EXPECT_FALSE(ball.HasParts());
    EXPECT_EQ(ball.GetAreaRatio().x, 0);
    EXPECT_EQ(ball.GetAreaRatio().y, 0);
}

TEST_F(BallSheetTest, FaceBordersNeedWholeFaces) {
    CPattern design = HandTriangle(3, 21);
    EXPECT_EQ(design.Get3dBallBorderStart(0), -1); // not a multiple of 20
    design = HandTriangle(3, 40);                  // two beads a face, border of nine
    EXPECT_EQ(design.Get3dBallBorderStart(5), -1);
    EXPECT_EQ(design.Get3dBallEdgeFill(5, 0), 5);
    std::vector<int> changed;
    // Without a valid border nothing is filled and no index is reported.
    design.Apply3dBallFaceFill(5, 0, 1, changed);
    EXPECT_TRUE(changed.empty());
}

TEST_F(BallSheetTest, BeadsBeyondTheUnitAreScaledBack) {
    CPattern design = HandTriangle(1, 3);
    CBeadCells& beads = design.GetPart(0).m_beads;
    beads[0].m_x = 0.5, beads[0].m_y = 2;
    beads[1].m_x = 4, beads[1].m_y = 1;
    beads[2].m_x = 0.5, beads[2].m_y = 0.5;
    // Each axis is divided by its own largest value, 4 for x and 2 for y. Bead 2 goes from x 0.5
    // to 0.125, and bead 1 from (4, 1) to (1, 0.5).
    design.FitBeadsIntoUnit(0);
    EXPECT_EQ(beads[0].m_y, 1);
    EXPECT_EQ(beads[1].m_y, 0.5);
    EXPECT_EQ(beads[1].m_x, 1);
    EXPECT_EQ(beads[2].m_x, 0.125);
    beads[2].m_y = 0.5;
    // The largest values are now exactly 1, which counts as inside, so a second call must not
    // scale again.
    design.FitBeadsIntoUnit(0); // nothing beyond 1
    EXPECT_EQ(beads[2].m_x, 0.125);
}

} // namespace
