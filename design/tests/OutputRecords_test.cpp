/*
 * Checks the stored forms of the star record, the 3D ball block, the ball's edge fill codes and
 * the image size limit. Most tests write a record into a byte image, compare it at fixed offsets,
 * and then read it back whole, shortened or altered. The tests built on Settings go through named
 * program values instead and compare the raw bytes behind the save and load functions. Their order
 * inside a test matters, because defaults are checked before the first value is saved.
 */
#include "design/3dBallBlock.h"
#include "design/3dBallSideTable.h"
#include "design/ImageExportParam.h"
#include "design/Pattern.h"
#include "design/PictureResolution.h"
#include "design/StarRecord.h"
#include "design/tests/DesignTestSupport.h"

#include <cstring>

namespace {

using design_test::GetInt;
using design_test::PutInt;
using design_test::ReadProgramValue;
using design_test::StreamImage;
using design_test::WriteProgramValue;

// The record takes 76 bytes and one more a ray, 81 for five rays, while GetStreamSize answers 85,
// four more than the image written here.
TEST(StarRecord, FiveRaysTakeEightyOneBytes) {
    CStarRecord record;
    EXPECT_EQ(record.GetStreamSize(), 85u);
    std::vector<BYTE> bytes = StreamImage(81, [&](CMemoryStream& s) { return record.WriteStream(s); });
    // Starts from zeros, so the bytes not set below, from 24 to the end, are required to be zero.
    std::vector<BYTE> expected(81, 0);
    expected[0] = 5;
    // One flag a ray directly after the count. The fields behind them move with the number of
    // rays: they start at 4 + 5 = 9 here.
    std::memset(&expected[4], 1, 5);
    PutInt(expected, 9, 1);    // picture size code
    PutInt(expected, 13, 300); // resolution
    expected[17] = 1;          // arrow
    PutInt(expected, 18, 232); // arrow colour
    expected[22] = 0;          // colour symbols on, stored inverted
    expected[23] = 0;          // orientation
    EXPECT_EQ(bytes, expected);
}

TEST(StarRecord, ReadTurnsStoredValuesBack) {
    CStarRecord record;
    record.SetRayCount(7);
    record.m_rayFlags[2] = 0;
    record.m_colorSymbols = 0;
    record.m_orientation = 1;
    record.m_resolution = 0;
    std::vector<BYTE> bytes = StreamImage(83, [&](CMemoryStream& s) { return record.WriteStream(s); });
    // With seven rays the fields stand two bytes further on than with five, so the inverted symbol
    // flag is at 24 instead of 22.
    EXPECT_EQ(bytes[24], 1); // colour symbols off

    CStarRecord read;
    CMemoryStream stream(bytes.data(), 83);
    ASSERT_TRUE(read.ReadStream(stream));
    EXPECT_EQ(stream.GetPosition(), 83u);
    EXPECT_EQ(read.m_rayCount, 7);
    EXPECT_EQ(read.m_rayFlags, (std::vector<BYTE>{1, 1, 0, 1, 1, 1, 1}));
    EXPECT_EQ(read.m_resolution, 300); // 0 reads as 300
    EXPECT_EQ(read.m_colorSymbols, 0);
    EXPECT_EQ(read.m_orientation, 1);
    // Of the seven flags the third is 0, which leaves 6. Among the first three, 1, 1 and 0, there
    // are 2.
    EXPECT_EQ(read.CountSelectedRays(7), 6);
    EXPECT_EQ(read.CountSelectedRays(3), 2);
    EXPECT_EQ(read.CountSelectedRays(16), 6); // flags not stored count as unset
}

// A count must be non-negative and fit the bytes that are there. Five rays need 81 bytes, so 80
// fail; no rays at all is valid with 76.
TEST(StarRecord, DamagedCountsFailBeforeReserving) {
    struct Case {
        int32_t rays;
        uint32_t size;
        bool ok;
    } cases[] = {
        {5, 81, true}, {5, 80, false}, {-1, 200, false}, {0x7FFFFFFF, 200, false}, {0, 76, true},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes(c.size, 0);
        PutInt(bytes, 0, c.rays);
        CStarRecord record;
        CMemoryStream stream(bytes.data(), c.size);
        EXPECT_EQ(record.ReadStream(stream), c.ok) << c.rays << " rays in " << c.size;
        if (!c.ok) {
            // After a failed read the record still has the five rays it was made with.
            EXPECT_EQ(record.m_rayCount, 5);
        }
    }
}

TEST(StarRecord, SetRayCountKeepsTheOtherFields) {
    CStarRecord record;
    record.m_pictureSizeCode = 3;
    record.SetRayCount(12);
    // The new flags all start as selected, whatever the count was before.
    EXPECT_EQ(record.m_rayFlags, std::vector<BYTE>(12, 1));
    EXPECT_EQ(record.m_pictureSizeCode, 3);
    EXPECT_EQ(record.GetStreamSize(), 92u);
}

// The tag takes 36 characters and a terminator. The 20 identifiers take 9 × 2 + 11 × 3 = 51 bytes
// with their terminators, and the 20 flags with 16 bytes behind them 340, so the triangles end at
// 37 + 51 + 340 = 428.
TEST(Ball3dBlock, FreshRecordTakes533Bytes) {
    C3dBallBlock block;
    ASSERT_EQ(block.GetStreamSize(), 533u);
    std::vector<BYTE> bytes = StreamImage(533, [&](CMemoryStream& s) { return block.WriteStream(s); });
    const std::string tag = "30AABCD6-BCB3-491a-B293-51400D05527A";
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 37), tag + '\0');
    size_t at = 37;
    for (int f = 1; f <= 20; ++f) {
        const std::string id = std::to_string(f);
        EXPECT_EQ(std::string(bytes.begin() + at, bytes.begin() + at + id.size() + 1), id + '\0');
        at += id.size() + 1;
        EXPECT_EQ(bytes[at], 1) << f;
        // Steps over the flag and 16 more bytes, which this test does not look at.
        at += 1 + 16;
    }
    EXPECT_EQ(at, 428u);
    EXPECT_EQ(bytes[at], 1);                 // identifiers as text
    // Red is in the low byte: 64 × 256 + 197 = 16581.
    EXPECT_EQ(GetInt(bytes, at + 1), 16581); // red 197, green 64
    // The font takes the 60 bytes from at + 5 to at + 65; the character set and the face name are
    // checked at their places inside it.
    EXPECT_EQ(GetInt(bytes, at + 5), 14);    // font height
    EXPECT_EQ(bytes[at + 5 + 23], 204);      // character set
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[at + 5 + 28])), "Arial");
    EXPECT_EQ(GetInt(bytes, at + 65), 300); // identifier height
    EXPECT_EQ(GetInt(bytes, at + 69), 1);   // picture size code
    EXPECT_EQ(GetInt(bytes, at + 73), 300); // resolution
    EXPECT_EQ(bytes[at + 77], 0);           // colour symbols on
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + at + 78, bytes.end()), std::vector<BYTE>(27, 0));
}

TEST(Ball3dBlock, ReadChecksTheTagAndTurnsZeroResolution) {
    C3dBallBlock block;
    block.m_triangles[4].id = "Top";
    block.m_triangles[4].selected = 0;
    block.m_colorSymbols = 0;
    block.m_resolution = 0;
    // Asked for after the changes, because the length of an identifier counts towards the size.
    const uint32_t size = block.GetStreamSize();
    std::vector<BYTE> bytes = StreamImage(size, [&](CMemoryStream& s) { return block.WriteStream(s); });

    C3dBallBlock read;
    CMemoryStream stream(bytes.data(), size);
    ASSERT_TRUE(read.ReadStream(stream));
    EXPECT_EQ(read.m_triangles[4].id, "Top");
    EXPECT_EQ(read.CountSelected(), 19);
    // A stored 0 reads as 256 here, unlike the star record, where it reads as 300.
    EXPECT_EQ(read.m_resolution, 256);
    EXPECT_EQ(read.m_colorSymbols, 0);

    std::vector<BYTE> changed = bytes;
    // Byte 10 lies inside the tag, so the block must be refused although its length is right.
    changed[10] = 'x';
    CMemoryStream changedStream(changed.data(), size);
    EXPECT_FALSE(C3dBallBlock().ReadStream(changedStream));
    // The cuts fall inside the tag, inside the triangles, and one byte before the end.
    for (uint32_t cut : {30u, 100u, size - 1}) {
        CMemoryStream shortStream(bytes.data(), cut);
        EXPECT_FALSE(C3dBallBlock().ReadStream(shortStream)) << cut;
    }
}

// Codes 2, 3 and 4 have a percentage; the others tried, including -1 and 5, give 0.
TEST(PictureSizeCodes, Percentages) {
    const int expected[] = {0, 0, 50, 30, 20, 0};
    for (int code = 0; code <= 5; ++code)
        EXPECT_EQ(PictureSizeCodeToPercent(code), expected[code]) << code;
    EXPECT_EQ(PictureSizeCodeToPercent(-1), 0);
}

class Settings : public design_test::WithStore {};

TEST_F(Settings, SideTableStoresSixtyCodesFaceByFace) {
    std::vector<int> codes;
    // With nothing stored the load reports false but still fills the list with the built-in codes,
    // checked next.
    EXPECT_FALSE(C3dBallSideTable::LoadCodes(codes));
    ASSERT_EQ(codes.size(), 60u);
    // Five faces in a row share their three codes: face 7 belongs to row 7 / 5 = 1 and has 4, 1,
    // 4.
    const int rows[4][3] = {{3, 3, 2}, {4, 1, 4}, {2, 3, 2}, {1, 1, 4}};
    for (int face = 0; face < 20; ++face) {
        for (int edge = 0; edge < 3; ++edge)
            EXPECT_EQ(codes[face * 3 + edge], rows[face / 5][edge]) << face << "/" << edge;
    }

    // Edge 1 of face 3 matches no fill code: it is stored as 0.
    C3dBallSideTable::CollectCodes([](int face, int edge) { return face == 3 && edge == 1 ? 5 : face % 5; }, codes);
    ASSERT_TRUE(C3dBallSideTable::SaveCodes(codes));
    std::vector<BYTE> stored;
    ASSERT_TRUE(ReadProgramValue("SerializationSideID EN_FILL_TYPE_ID 06 Feb 2021", stored));
    // Sixty codes of four bytes each. Face 3, edge 1 has index 3 × 3 + 1 = 10 and so starts at
    // byte 40.
    ASSERT_EQ(stored.size(), 240u);
    EXPECT_EQ(GetInt(stored, 4 * (3 * 3 + 1)), 0);
    EXPECT_EQ(GetInt(stored, 4 * (3 * 3 + 2)), 3);
    EXPECT_EQ(GetInt(stored, 4 * (4 * 3)), 4);

    std::vector<int> loaded;
    ASSERT_TRUE(C3dBallSideTable::LoadCodes(loaded));
    EXPECT_EQ(loaded, codes);
    std::vector<std::tuple<int, int, int>> applied;
    C3dBallSideTable::ApplyCodes(loaded, [&](int f, int e, int c) { applied.emplace_back(f, e, c); });
    ASSERT_EQ(applied.size(), 60u);
    // Codes are applied face by face and edge by edge, so entry 10 is face 3, edge 1, and entry 59
    // is face 19, edge 2, with code 19 % 5 = 4.
    EXPECT_EQ(applied[10], std::make_tuple(3, 1, 0));
    EXPECT_EQ(applied[59], std::make_tuple(19, 2, 4));

    // A value of another size is ignored.
    stored.resize(236);
    // 236 bytes are one code short of 240.
    ASSERT_TRUE(WriteProgramValue("SerializationSideID EN_FILL_TYPE_ID 06 Feb 2021", stored.data(), 236));
    EXPECT_FALSE(C3dBallSideTable::LoadCodes(loaded));
    // A failed load does not keep the list's old content: the codes loaded before are replaced by
    // the built-in ones.
    EXPECT_EQ(loaded, C3dBallSideTable::GetBuiltInCodes());
}

// A 3D ball of 20 faces of 18 beads, each bead of one shown sub-cell.
CPattern SmallBall() {
    CPattern triangle;
    triangle.Clear(CColorSet(), true);
    triangle.m_kind = KIND_PEYOTE_TRIANGLE;
    triangle.m_ringCount = 3;
    triangle.m_areaWidth = 2;
    triangle.m_areaHeight = 1.5;
    triangle.GetPart(0).m_beadWidth = 0.1;
    for (int i = 0; i < 18; ++i) {
        // Gives the beads positions that differ in both directions, with x from 0 to 17/18 and y
        // half of that.
        CBeadCell bead(i / 18.0, i / 36.0);
        CBeadSubCell subCell;
        subCell.m_shown = 1;
        bead.m_subCells.push_back(subCell);
        triangle.GetPart(0).m_beads.push_back(bead);
    }
    CPattern ball;
    EXPECT_TRUE(triangle.Build3dBall(0, 0, 0, ball));
    return ball;
}

TEST_F(Settings, SideTableOverABall) {
    CPattern ball = SmallBall();
    C3dBallSideTable table;
    // Starts with an entry so that the emptying by Collect can be seen.
    std::vector<int> codes{9};
    table.Collect(codes); // no ball yet
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(table.Save());
    table.SetPattern(&ball);

    std::vector<int> changed(60, 4);
    changed[3 * 3 + 1] = 1; // edge 1 of face 3
    // Apply turns codes into shown and hidden beads, and Collect works the codes out again from
    // the beads, so equal lists prove both directions.
    table.Apply(changed);
    table.Collect(codes);
    EXPECT_EQ(codes, changed);
    // Edge 1 of face 3 with only its middle bead shown matches no code: stored as 0.
    int start = 0, length = 0;
    // Gives the edge as a run of beads in part 0: the first index and the length.
    ASSERT_TRUE(ball.Get3dBallEdge(3, 1, start, length));
    for (int i = 0; i < length; ++i)
        ball.GetPart(0).GetBead(start + i).SetShown(i == 1);
    // Save takes the codes from the ball's present beads, so the edit just made is what gets
    // stored.
    ASSERT_TRUE(table.Save());
    std::vector<BYTE> stored;
    ASSERT_TRUE(ReadProgramValue("SerializationSideID EN_FILL_TYPE_ID 06 Feb 2021", stored));
    EXPECT_EQ(GetInt(stored, 4 * (3 * 3 + 1)), 0);
    EXPECT_EQ(GetInt(stored, 0), 4);

    // Brings the ball to another state first; otherwise LoadAndApply could do nothing and still
    // pass.
    table.Apply(C3dBallSideTable::GetBuiltInCodes());
    table.Collect(codes);
    EXPECT_EQ(codes, C3dBallSideTable::GetBuiltInCodes());
    EXPECT_TRUE(table.LoadAndApply());
    table.Collect(codes);
    EXPECT_EQ(codes[0], 4);
    // A stored 0 is applied too, and the edge again matches no fill code.
    EXPECT_EQ(codes[3 * 3 + 1], 0);

    ASSERT_TRUE(WriteProgramValue("SerializationSideID EN_FILL_TYPE_ID 06 Feb 2021", stored.data(), 236));
    // The value of the wrong size gives false, yet the ball is changed: it gets the built-in
    // codes.
    EXPECT_FALSE(table.LoadAndApply());
    table.Collect(codes);
    EXPECT_EQ(codes, C3dBallSideTable::GetBuiltInCodes());
}

TEST_F(Settings, MaximumImageSide) {
    const char* name = "SerializeMaxImageSize22Feb2024";
    EXPECT_EQ(GetMaxImageSize(), 1200);
    std::vector<BYTE> stored;
    EXPECT_FALSE(ReadProgramValue(name, stored)); // reading never writes it back
    // These are the first three bytes of 4000 (0x0FA0), low byte first. A value that is not four
    // bytes long is ignored and 1200 stays in force.
    const BYTE three[3] = {0xA0, 0x0F, 0};
    ASSERT_TRUE(WriteProgramValue(name, three, 3));
    EXPECT_EQ(GetMaxImageSize(), 1200);
    SetMaxImageSize(4000);
    ASSERT_TRUE(ReadProgramValue(name, stored));
    EXPECT_EQ(stored, (std::vector<BYTE>{0xA0, 0x0F, 0, 0}));
    EXPECT_EQ(GetMaxImageSize(), 4000);
}

// The scale is the maximum divided by the longer side, rounded down: 1200 / 7 gives 171. Sides
// under 1 count as 1, so 0.5 and 0 both give the maximum itself. A stored resolution of 300 gives
// way to the scale, up or down, while 250 stays; a scale of 100000 is held to 65535, the largest
// WORD.
TEST_F(Settings, ScaleAndExportResolution) {
    struct Case {
        int maximum;
        double width, height;
        int scale;
        WORD stored, after;
    } cases[] = {
        {1200, 10, 5, 120, 300, 120},      {1200, 0.5, 0.5, 1200, 300, 1200}, {4000, 10, 5, 400, 300, 400},
        {4000, 0.5, 0.5, 4000, 300, 4000}, {4000, 10, 5, 400, 250, 250},      {100000, 0.5, 0.5, 100000, 300, 65535},
        {1200, 0, 0, 1200, 300, 1200},     {1200, 3, 7, 171, 300, 171},
    };
    for (const Case& c : cases) {
        // The maximum goes through the stored program value, which is why neither function below
        // takes it as an argument.
        SetMaxImageSize(c.maximum);
        SCOPED_TRACE(testing::Message() << c.maximum << ": " << c.width << " x " << c.height);
        EXPECT_EQ(GetMaxImageScale(c.width, c.height), c.scale);
        CImageExportParam param;
        param.SetResolution(c.stored);
        EXPECT_EQ(GetExportDpi(param, c.width, c.height), c.after);
        // GetExportDpi also writes its answer back into the parameter, so a later reader of the
        // parameter gets the same number.
        EXPECT_EQ(param.GetResolution(), c.after);
    }
}

} // namespace
