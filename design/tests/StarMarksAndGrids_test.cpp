/*
 * Checks the byte layouts, repairs on reading, mark placement and stored defaults of the star
 * marks and the grid pages. An object is written to a stream of exact size and compared with bytes
 * built by hand; the bytes are then edited and read back to see what the reader corrects or
 * refuses. The tests on stored defaults go through named program values instead: they write or
 * save a value, load it, then cut it short and expect the load to fail.
 */
#include "design/GridPageData.h"
#include "design/StarMarkData.h"
#include "design/tests/DesignTestSupport.h"

namespace {

using design_test::GetInt;
using design_test::PutInt;
using design_test::ReadProgramValue;
using design_test::StreamImage;
using design_test::WriteProgramValue;

// Turns the marks into their 203 stored bytes, so that two objects can be compared in full,
// including stored fields a test does not name.
std::vector<BYTE> StarMarkImage(const CStarMarkData& data) {
    return StreamImage(203, [&](CMemoryStream& s) { return data.WriteStream(s); });
}

TEST(StarMarks, FactoryDefaultsIn203Bytes) {
    CStarMarkData data;
    std::vector<BYTE> bytes = StarMarkImage(data);
    // Three flags come first, then four size records of 20 bytes (3 + 4 * 20 = 83), four styles of
    // 14 bytes (83 + 4 * 14 = 139), the arc colour at 139 and the two thickness bytes at 143 and
    // 144. Whatever is not set below, the tail from 145 on included, must be written as zero.
    std::vector<BYTE> expected(203, 0);
    expected[0] = expected[1] = expected[2] = 1;
    for (size_t at : {3, 23, 43, 63}) {
        PutInt(expected, at, 200);
        PutInt(expected, at + 4, 90);
    }
    const COLORREF colors[] = {0xFF0000, 0x55AA00, 0x0000FF, 0xFF0000};
    for (size_t i = 0; i < 4; ++i) {
        // Inside a style the colour takes the first four bytes, the shape is at + 4 and the
        // thickness at + 5. Style 1 starts at 97, so its thickness is byte 102.
        PutInt(expected, 83 + 14 * i, static_cast<int32_t>(colors[i]));
        expected[83 + 14 * i + 5] = 1; // thickness; shape 0
    }
    PutInt(expected, 139, 0x0000C0);
    expected[143] = 4;
    expected[144] = 6;
    EXPECT_EQ(bytes, expected);
}

TEST(StarMarks, SizeRecordsInStreamOrderAndTheArcRepair) {
    CStarMarkData data;
    // Four different percentages reveal records written in the wrong order: the stream takes both
    // letter sizes before both number sizes, star before square.
    data.m_starLetters.m_framePercent = 101;
    data.m_squareLetters.m_framePercent = 102;
    data.m_starNumbers.m_framePercent = 103;
    data.m_squareNumbers.m_framePercent = 104;
    data.m_back.m_shape = CStarMarkStyle::kHoneycomb;
    data.m_foldLine.m_shape = 1;
    data.m_starLetters.SetControlIds(1001, 1002);
    std::vector<BYTE> bytes = StarMarkImage(data);
    EXPECT_EQ(GetInt(bytes, 3), 101);
    EXPECT_EQ(GetInt(bytes, 23), 102);
    EXPECT_EQ(GetInt(bytes, 43), 103);
    EXPECT_EQ(GetInt(bytes, 63), 104);
    EXPECT_EQ(bytes[83 + 14 + 4], 2);

    CStarMarkData read;
    CMemoryStream stream(bytes.data(), 203);
    ASSERT_TRUE(read.ReadStream(stream));
    EXPECT_EQ(read.m_squareLetters.m_framePercent, 102);
    EXPECT_EQ(read.m_starNumbers.m_framePercent, 103);
    EXPECT_EQ(read.m_back.m_shape, 2);
    EXPECT_EQ(read.m_foldLine.m_shape, 1);
    EXPECT_EQ(read.m_starLetters.m_frameEditId, 0); // control ids are not stored

    // A zero in either thickness makes the reader replace all three values, the colour and the
    // good thickness included: arrow 0 with arc 9 gives 4, 6 and 0x0000C0. Only when both are
    // nonzero does the stored trio survive.
    struct Case {
        BYTE arrow, arc;
        COLORREF color;
        BYTE arrowAfter, arcAfter;
        COLORREF colorAfter;
    } cases[] = {
        {0, 9, 0x123456, 4, 6, 0x0000C0},
        {3, 0, 0x123456, 4, 6, 0x0000C0},
        {3, 9, 0x123456, 3, 9, 0x123456},
    };
    for (const Case& c : cases) {
        PutInt(bytes, 139, static_cast<int32_t>(c.color));
        bytes[143] = c.arrow;
        bytes[144] = c.arc;
        CMemoryStream again(bytes.data(), 203);
        ASSERT_TRUE(read.ReadStream(again));
        EXPECT_EQ(read.m_arcColor, c.colorAfter);
        EXPECT_EQ(read.m_arrowThickness, c.arrowAfter);
        EXPECT_EQ(read.m_arcThickness, c.arcAfter);
    }
    // One byte less than the full image is enough to make the read fail.
    CMemoryStream shortStream(bytes.data(), 202);
    EXPECT_FALSE(read.ReadStream(shortStream));
}

TEST(StarMarks, MarkRectangle) {
    // The percentage scales the bead's rectangle about its centre, then the mark is pushed inside
    // the bound with the style's thickness as margin. Last case: a 10 x 10 bead at 300% gives
    // 80..110 by -10..20; with margin 3 the right edge moves to 97 and the top to 3, so the result
    // is 67..97 by 3..33. At 50% the 21 x 11 bead gives 10 x 4, as half sizes of 5.25 and 2.75 cut
    // to 5 and 2.
    struct Case {
        CRect bead;
        int percent;
        int thickness, shape; // thickness < 0: no style
        CRect bound;
        CRect mark;
    } cases[] = {
        {{10, 10, 30, 30}, 200, 1, 0, {0, 0, 100, 100}, {1, 1, 41, 41}},
        {{10, 10, 30, 30}, 200, 1, 0, {0, 0, 30, 30}, {-11, -11, 29, 29}},
        {{10, 10, 30, 30}, 200, 1, 3, {0, 0, 100, 100}, {0, 0, 40, 40}}, // shape none: no margin
        {{10, 10, 30, 30}, 200, -1, 0, {0, 0, 100, 100}, {0, 0, 40, 40}},
        {{40, 40, 60, 50}, 100, 2, 1, {0, 0, 100, 100}, {40, 40, 60, 50}},
        {{40, 40, 61, 51}, 50, 0, 0, {0, 0, 100, 100}, {45, 43, 55, 47}},
        {{90, 0, 100, 10}, 300, 3, 0, {0, 0, 100, 100}, {67, 3, 97, 33}},
    };
    for (const Case& c : cases) {
        CStarMarkSize size;
        size.m_framePercent = c.percent;
        CStarMarkStyle style;
        style.m_thickness = static_cast<BYTE>(std::max(c.thickness, 0));
        style.m_shape = c.shape;
        CRect rect = c.bead;
        CStarMarkData::GetMarkRect(size, rect, c.bound, c.thickness < 0 ? nullptr : &style);
        EXPECT_EQ(rect, c.mark) << c.bead.left << "," << c.bead.top << " " << c.percent << "%";
    }

    // Sizes far beyond the int range are clamped, not wrapped.
    CStarMarkSize huge;
    // The scaled side would be 2000 * 2000000000 / 100 = 40000000000, far past INT_MAX, and the
    // widest possible bound leaves the clamping visible in the result.
    huge.m_framePercent = 2000000000;
    CRect rect(0, 0, 2000, 2000);
    CStarMarkData::GetMarkRect(huge, rect, CRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_EQ(rect.left, INT_MIN);
    EXPECT_EQ(rect.right, INT_MAX);
}

class StoredDefaults : public design_test::WithStore {};

TEST_F(StoredDefaults, StarMarkDefaultSavedLoadedAndTooShort) {
    CStarMarkData data;
    EXPECT_FALSE(data.LoadDefault());
    // Differs from the factory colour 0x0000C0, so the load below cannot pass by leaving a fresh
    // object untouched.
    data.m_arcColor = 0x112233;
    data.m_showNumbers = 0;
    ASSERT_TRUE(data.SaveAsDefault());
    std::vector<BYTE> stored;
    ASSERT_TRUE(ReadProgramValue("StarLegendDataRegValForDefault_23June2022", stored));
    EXPECT_EQ(stored, StarMarkImage(data));

    CStarMarkData loaded;
    ASSERT_TRUE(loaded.LoadDefault());
    EXPECT_EQ(loaded.m_arcColor, 0x112233u);
    EXPECT_EQ(loaded.m_showNumbers, 0);

    // Too short: the load fails and the caller keeps the factory defaults.
    ASSERT_TRUE(WriteProgramValue("StarLegendDataRegValForDefault_23June2022", stored.data(), 202));
    CStarMarkData fresh;
    if (!fresh.LoadDefault())
        fresh.Reset();
    EXPECT_EQ(StarMarkImage(fresh), StarMarkImage(CStarMarkData()));
}

TEST(GridPage, DefaultsIn47BytesAndFlagFour) {
    CGridPageData grid;
    // The two flags are stored differently: flag 3 keeps its value, while flag 4 is reduced to 0
    // or 1 on writing and again on reading, as the 7 patched in below shows.
    grid.m_flag3 = 3;
    grid.m_flag4 = 5;
    std::vector<BYTE> bytes = StreamImage(47, [&](CMemoryStream& s) { return grid.Write(s); });
    std::vector<BYTE> expected(47, 0);
    PutInt(expected, 1, 10);
    PutInt(expected, 5, 0x0000FF);
    PutInt(expected, 9, 1);
    PutInt(expected, 13, 1);
    PutInt(expected, 18, 0x00FF00);
    PutInt(expected, 22, 1);
    PutInt(expected, 26, 3);
    expected[30] = 3; // flag 3 before value 3
    expected[35] = 1; // flag 4 written as 1
    expected[36] = 2;
    EXPECT_EQ(bytes, expected);

    bytes[35] = 7;
    CGridPageData read;
    CMemoryStream stream(bytes.data(), 47);
    ASSERT_TRUE(read.Read(stream));
    EXPECT_EQ(read.m_flag4, 1);
    EXPECT_EQ(read.m_flag3, 3);
    CMemoryStream shortStream(bytes.data(), 46);
    EXPECT_FALSE(read.Read(shortStream));
}

TEST(GridPage, BuiltWithAStepAndOff) {
    struct Case {
        int step;
        BYTE shown;
        int stepAfter;
    } cases[] = {{0, 0, 1}, {-1, 0, 1}, {5, 1, 5}, {1, 1, 1}};
    // A step of zero or less builds a hidden grid whose step is 1, so the step stays positive; 5
    // is kept and shown.
    for (const Case& c : cases) {
        const CGridPageData grid(c.step);
        EXPECT_EQ(grid.m_shown, c.shown) << c.step;
        EXPECT_EQ(grid.m_step, c.stepAfter) << c.step;
        EXPECT_EQ(grid.m_color, 0xFFFFFFFFu);
        EXPECT_EQ(grid.m_flag3, 1);
        EXPECT_EQ(grid.m_value1, 2);
        EXPECT_EQ(grid.m_flag4, 1);
        EXPECT_EQ(grid.m_value4, 2);
        EXPECT_EQ(grid.m_value2, 3);
        // Hidden is not the same as off: the grids with m_shown 0 pass here too. Clearing one of
        // the two enable fields is enough to turn a grid off.
        EXPECT_FALSE(grid.IsOff());
    }
    CGridPageData grid;
    grid.m_enable2 = 0;
    EXPECT_TRUE(grid.IsOff());
    grid = CGridPageData();
    EXPECT_FALSE(grid.IsOff());
    grid.m_enable1 = 0;
    EXPECT_TRUE(grid.IsOff());
}

TEST_F(StoredDefaults, GridDefaultsUnderEachName) {
    struct Case {
        bool withoutOriginal;
        const char* name;
        int step;
    } cases[] = {
        {true, "GridPageAllDataWithoutOriginal_29_May_2015", 7},
        {false, "GridPageAllDataWithOriginal_29_May_2015", 9},
    };
    for (const Case& c : cases) {
        CGridPageDefaults defaults;
        EXPECT_FALSE(defaults.Load(c.withoutOriginal));
        // Two grids of 47 bytes fill 0 to 93, and three bytes and a colour for the centre cross
        // end at 101; the other 64 bytes stay zero.
        std::vector<BYTE> value(165, 0);
        CMemoryStream stream(value.data(), 165);
        CGridPageData(c.step).Write(stream);
        CGridPageData(-1).Write(stream);
        stream.WriteByte(BYTE{1});
        stream.WriteByte(BYTE{3});
        stream.WriteByte(BYTE{0});
        stream.WriteDword(COLORREF{0x00ABCDEF});
        ASSERT_TRUE(WriteProgramValue(c.name, value.data(), 165));
        ASSERT_TRUE(defaults.Load(c.withoutOriginal)) << c.name;
        EXPECT_TRUE(defaults.m_loaded);
        EXPECT_EQ(defaults.m_main.m_step, c.step);
        EXPECT_EQ(defaults.m_additional.m_shown, 0);
        EXPECT_EQ(defaults.m_centerCross.width, 3);
        EXPECT_EQ(defaults.m_centerCross.color, 0x00ABCDEFu);

        // 100 bytes still hold both grids but cut the last byte of the cross colour. The load must
        // fail as a whole and leave the main grid at its default step of 10.
        ASSERT_TRUE(WriteProgramValue(c.name, value.data(), 100));
        CGridPageDefaults shortDefaults;
        EXPECT_FALSE(shortDefaults.Load(c.withoutOriginal));
        EXPECT_EQ(shortDefaults.m_main.m_step, 10);
    }
}

} // namespace
