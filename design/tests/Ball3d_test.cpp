#include "design/3dBallGaps.h"
#include "design/tests/DesignTestSupport.h"

#include "foundation/MemoryStream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class BallGapsTest : public design_test::WithStringsAndStore {};

struct DefaultCase {
    int rings;
    double edge;
    double middle;
};

TEST_F(BallGapsTest, DefaultsUseTheSinglePrecisionConstants) {
    const double k005 = 0.004999999888241291, k047 = 0.4699999988079071;
    const DefaultCase cases[] = {
        {4, k005 / 4 * 0.5299999713897705, k047 / 4 * 0.53},
        {7, k005 / 7 * 0.6700000166893005, k047 / 7 * 0.6700000166893005},
        {10, k005 / 10 * 0.8999999761581421, k047 / 10 * 0.8999999761581421},
        {11, k005 / 11 * 1.25, k047 / 11 * 1.25},
        {16, k005 / 16 * 1.25, k047 / 16 * 1.25},
        {17, k005 / 17 * 1.4299999475479126, k047 / 17 * 1.4299999475479126},
    };
    for (const DefaultCase& c : cases) {
        C3dBallGaps gaps;
        gaps.SetDefaults(c.rings);
        EXPECT_EQ(gaps.m_edgeRowGap, c.edge) << c.rings;
        EXPECT_EQ(gaps.m_middleRowGap, c.middle) << c.rings;
        EXPECT_EQ(gaps.m_columnGap, 0.014999999664723873) << c.rings;
    }
}

TEST_F(BallGapsTest, SavedGapsComeBackPerRingCount) {
    C3dBallGaps saved;
    saved.m_edgeRowGap = 0.25;
    saved.m_middleRowGap = 0.5;
    saved.m_columnGap = 0.125;
    ASSERT_TRUE(saved.Save(5));

    // Stored under the ring count's name, sealed with the byte offset.
    std::vector<BYTE> stored;
    ASSERT_TRUE(design_test::ReadProgramValue("LatestValuesCompensation3dBall 5", stored));
    ASSERT_EQ(stored.size(), 24u);
    std::vector<BYTE> plain(24);
    CMemoryStream stream(plain.data(), 24);
    ASSERT_TRUE(saved.WriteStream(stream));
    EXPECT_NE(stored, plain);

    C3dBallGaps loaded;
    loaded.Load(5);
    EXPECT_EQ(loaded.m_edgeRowGap, 0.25);
    EXPECT_EQ(loaded.m_middleRowGap, 0.5);
    EXPECT_EQ(loaded.m_columnGap, 0.125);

    C3dBallGaps other, defaults;
    other.Load(6);
    defaults.SetDefaults(6);
    EXPECT_EQ(other.m_middleRowGap, defaults.m_middleRowGap);
    EXPECT_FALSE(other.LoadStored(6));
}

TEST_F(BallGapsTest, ShortStoredValueGivesTheDefaults) {
    const std::vector<BYTE> shortValue(23, 0);
    ASSERT_TRUE(design_test::WriteProgramValue("LatestValuesCompensation3dBall 7", shortValue.data(), 23));
    C3dBallGaps gaps, defaults;
    gaps.m_columnGap = 9;
    EXPECT_FALSE(gaps.LoadStored(7));
    EXPECT_EQ(gaps.m_columnGap, 9);
    gaps.Load(7);
    defaults.SetDefaults(7);
    EXPECT_EQ(gaps.m_edgeRowGap, defaults.m_edgeRowGap);
    EXPECT_EQ(gaps.m_columnGap, defaults.m_columnGap);
}

TEST(BallGapsStream, ShortReadFails) {
    std::vector<BYTE> bytes(16);
    CMemoryStream stream(bytes.data(), 16);
    C3dBallGaps gaps;
    EXPECT_FALSE(gaps.ReadStream(stream));
    CMemoryStream out(bytes.data(), 16);
    EXPECT_FALSE(gaps.WriteStream(out));
}

} // namespace
