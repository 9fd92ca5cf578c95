/*
 * Checks how CPrevDesign reads and writes design files, using real files in a temporary folder.
 * For reading, the fixture's Open puts hand-made bytes on disk and keeps the outcome in m_opened,
 * so a test can place a bad length or a cut record at an exact offset. The bytes start with a
 * 34-character head that decides the version; length-prefixed blocks and fixed-size fields follow.
 * For writing, a stream is opened, given its blocks and ended with Finish, and the target is read
 * back after that.
 */
#include "design/PrevDesign.h"
#include "design/RecentUserData.h"
#include "design/tests/DesignTestSupport.h"
#include "foundation/FileCrcStamp.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/tests/TestSupport.h"

#include <sys/stat.h>

namespace {

using design_test::ByteWriter;
using design_test::Cp;
using platform::testing::ReadAll;
using platform::testing::TempFolder;
using platform::testing::WriteAll;

// Built from the iterator range, so zero bytes survive; a length field such as 3 0 0 0 is full of
// them.
std::string Bytes(const std::vector<BYTE>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class PrevDesignTest : public design_test::WithStore {
protected:
    // A file of the given bytes, opened for reading.
    std::unique_ptr<CPrevDesign> Open(const std::string& bytes, CString* message = nullptr) {
        WriteAll(m_path, bytes);
        auto stream = std::make_unique<CPrevDesign>(CPrevDesign::modeRead, m_path);
        // The stream is returned even when opening failed, so a test looks at m_opened before it
        // relies on the stream.
        m_opened = stream->OpenDesignStream(message);
        return stream;
    }

    // Must stay declared before m_path, whose initialiser uses it: members are initialised in the
    // order of their declaration.
    TempFolder m_folder;
    std::string m_path = m_folder / "a.wvd";
    bool m_opened = false;
};

TEST_F(PrevDesignTest, EveryHeadGivesItsVersion) {
    // For the KVT heads only the beginning counts: different endings after the same start all give
    // 15. The length still matters, as the last row is too short and gives -1. Elsewhere one blank
    // less or a small first letter is enough to lose the match.
    const struct {
        const char* head;
        int version;
    } rows[] = {
        {"Sarvelin weft 7.1.7  14 Decem 2019", 22},
        {"Pearl-N-Floss 7.1.4  10 Julel 2018", 21},
        {"Pearl-N-Floss 7.1.1  07 April 2018", 20},
        {"Pearl-N-Floss 7.1.1  31 March 2018", 19},
        {"Sarvelin weft  6.3.2  30 Oct  2016", 18},
        {"Sarvelin weft  6.1.0  18 Feb  2016", 17},
        {"Sarvelin weft  6.1.0  01 Jan  2016", 16},
        {"Dravik & lorne 5.3.1  28 Nov  2014", 15},
        {"KVT 5.5.1,14Aug16, Stitchora weave", 15},
        {"KVT 5.4.22,Jule2018Stitchora weave", 15},
        {"KVT 5.5.1,14Aug16, any other mark.", 15},
        {"KVT 5.4.22,Jule2018 a mark of 15 c", 15},
        {"Dravik & lorne 5.1.31 24 Jun  2014", 14},
        {"Glass & Spool 5.1.00  10 Jun  2014", 13},
        {"Glass & Spool 5.0.00  18 Aug  2013", 12},
        {"Glass & Spool 5.0.00  30 Jule 2013", 11},
        {"Glass & Spool 5.0.00  22 Jule 2013", 10},
        {"Glass & Spool 5.0.00 ::30 Dec 2012", 9},
        {"OmniGlassMotifs 3.3.00 25 Sep 2012", 8},
        {"OmniGlassMotifs 3.3.00 21 Aug 2012", 7},
        {"OmniGlassMotifs 3.1.00 26 Jul 2012", 6},
        {"OmniGlass Motifs:      26 May 2012", 5},
        {"Glassy Motifs:         20 May 2012", 4},
        {"Glassy Motifs:         12 Feb 2012", 4},
        {"GlasswrightPro Design: 21 Jan 2010", 4},
        {"GlasswrightPro Design: 26 Jul 2011", 4},
        {"GlasswrightPro Design: 12 Jan 2010", 3},
        {"GlasswrightPro Design: 12 Nov 2007", 2},
        {"GlasswrightPro Design 1 March 2006", 1},
        {"GlasswrightPro Design 23 June 2004", 0},
        // One blank less, letter case, a prefix head of the wrong length.
        {"Sarvelin weft 6.3.2  30 Oct  2016 ", -1},
        {"sarvelin weft 7.1.7  14 Decem 2019", -1},
        {"KVT 5.5.1,14Aug16, short", -1},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GetDesignFileVersion(row.head), row.version) << row.head;
        // Only a known head of exactly 34 characters can be read back from a file. After a shorter
        // one, the text added below would be taken as part of the head.
        if (row.version < 0 || std::string_view(row.head).size() != kDesignFileHeadLength)
            continue;
        std::unique_ptr<CPrevDesign> stream = Open(std::string(row.head) + "more bytes");
        EXPECT_TRUE(m_opened) << row.head;
        EXPECT_EQ(stream->GetVersion(), row.version);
        EXPECT_EQ(stream->GetHeadText(), row.head);
    }
}

TEST_F(PrevDesignTest, ShortOrUnknownHeadsAreRefused) {
    CString message = "old text";
    // One character short of a head. The old message is cleared, so a false result with an empty
    // message means that there was no complete head to quote.
    Open(GetDesignFileHead().substr(0, 33), &message);
    EXPECT_FALSE(m_opened);
    EXPECT_EQ(message, "");

    const std::string unknown = "Some other program's head, 34 char";
    Open(unknown + "rest", &message);
    EXPECT_FALSE(m_opened);
    EXPECT_EQ(message, Cp("Не поддерживаемая версия файла\n<") + unknown + ">");

    CPrevDesign missing(CPrevDesign::modeRead, m_folder / "none.wvd");
    EXPECT_FALSE(missing.OpenDesignStream(&message));
    EXPECT_EQ(message, "");
}

TEST_F(PrevDesignTest, WriterPutsTheNewestHeadBlocksAndTheTrailer) {
    {
        CPrevDesign stream(CPrevDesign::modeWrite, m_path);
        ASSERT_TRUE(stream.OpenDesignStream());
        EXPECT_EQ(stream.GetHeadText(), "Sarvelin weft 7.1.7  14 Decem 2019");
        EXPECT_EQ(stream.GetVersion(), 22);
        ASSERT_TRUE(stream.WriteBlock("abc", 3));
        // Nothing reaches the target before the trailer.
        EXPECT_FALSE(std::filesystem::exists(m_path));
        ASSERT_TRUE(stream.Finish());
    }
    const std::string file = ReadAll(m_path);
    const std::string marker = GetDesignFileMarker();
    ASSERT_EQ(marker.size(), 32u);
    // 34 bytes of head, 4 bytes of length with the low byte first and 3 bytes of data make 41. The
    // explicit count of 7 keeps the zeros of the length, at which a plain literal would end.
    EXPECT_EQ(file.substr(0, 41), "Sarvelin weft 7.1.7  14 Decem 2019" + std::string("\3\0\0\0abc", 7));
    EXPECT_EQ(file.substr(41, 32), marker);
    // The trailer has 36 bytes: the 32 of the marker and 4 more.
    EXPECT_EQ(file.size(), 41u + 36u);
    EXPECT_EQ(CFileCrcStamp(marker).Verify(m_path), 0);
    // No working file may stay behind next to the target.
    EXPECT_EQ(TempFolder::List(m_folder.Path()), std::vector<std::string>{"a.wvd"});
}

TEST_F(PrevDesignTest, ReadOnlyDesignIsReplacedAndKeepsItsMarkWhenTheSaveFails) {
    WriteAll(m_path, "old");
    ASSERT_EQ(chmod(m_path.c_str(), 0444), 0);
    {
        CPrevDesign stream(CPrevDesign::modeWrite, m_path);
        ASSERT_TRUE(stream.OpenDesignStream());
        // The disk fills up in the trailer.
        platform::testing::ScopedFileSizeLimit full(kDesignFileHeadLength + 10);
        // Without blocks the finished file takes 34 + 36 = 70 bytes. The limit of 44 leaves room
        // for the head and only 10 bytes of the trailer.
        EXPECT_FALSE(stream.Finish());
    }
    EXPECT_EQ(ReadAll(m_path), "old");
    struct stat st {};
    ASSERT_EQ(stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    {
        CPrevDesign stream(CPrevDesign::modeWrite, m_path);
        ASSERT_TRUE(stream.OpenDesignStream());
        EXPECT_TRUE(stream.Finish());
    }
    EXPECT_EQ(ReadAll(m_path).substr(0, 34), GetDesignFileHead());
    EXPECT_EQ(TempFolder::List(m_folder.Path()), std::vector<std::string>{"a.wvd"});
    // The new file carries the mark too.
    ASSERT_EQ(stat(m_path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST_F(PrevDesignTest, BlocksAreCheckedAgainstTheBytesLeft) {
    const std::string head = GetDesignFileHead();
    ByteWriter bytes;
    // Three blocks: a length of 3 with its bytes, a length of 2 with its bytes, and a length of
    // 0x7FFFFFFF with only 8 bytes behind it, which has to be refused because it exceeds the rest
    // of the file.
    bytes.Dword(3).Byte('x').Byte('y').Byte('z').Dword(2).Byte(1).Byte(2).Dword(0x7FFFFFFF).Zeros(8);
    std::unique_ptr<CPrevDesign> stream = Open(head + Bytes(bytes.Get()));
    ASSERT_TRUE(m_opened);
    CString text;
    EXPECT_TRUE(stream->ReadTextBlock(text));
    EXPECT_EQ(text, "xyz");
    int64_t position = 0;
    EXPECT_TRUE(stream->GetPosition(position));
    EXPECT_EQ(position, 34 + 7);
    EXPECT_TRUE(stream->SkipBlock());
    std::vector<BYTE> block;
    EXPECT_FALSE(stream->ReadBlock(block));
    EXPECT_TRUE(block.empty());

    // A length one past the end fails; one exactly at the end reads.
    ByteWriter edge;
    edge.Dword(5).Zeros(4);
    stream = Open(head + Bytes(edge.Get()));
    EXPECT_FALSE(stream->SkipBlock());
    edge.Zeros(1);
    stream = Open(head + Bytes(edge.Get()));
    EXPECT_TRUE(stream->ReadBlock(block));
    EXPECT_EQ(block.size(), 5u);
    EXPECT_EQ(stream->GetRemaining(), 0u);
}

TEST_F(PrevDesignTest, FixedFieldsOfTheOldVersions) {
    const std::string head = GetDesignFileHead();
    // A 260-byte field with a text, its closing zero and leftover filler. The text has to end at
    // the zero, yet the reader has to move on by all 260 bytes, or the second field would start
    // among the p's.
    std::string path(260, 'p');
    path.replace(0, 6, std::string("a.bmp\0", 6));
    const std::string unterminated(260, 'q');
    ByteWriter fields;
    // Three length-prefixed texts: 2 gives "hi", -4 gives an empty text and still succeeds, and
    // 0x7FFFFFFF fails because the file ends there.
    fields.Dword(2).Byte('h').Byte('i').Dword(static_cast<uint32_t>(-4)).Dword(0x7FFFFFFF);
    std::unique_ptr<CPrevDesign> stream = Open(head + path + unterminated + Bytes(fields.Get()));
    CString text;
    EXPECT_TRUE(stream->ExchangePath(text));
    EXPECT_EQ(text, "a.bmp");
    EXPECT_TRUE(stream->ExchangePath(text));
    EXPECT_EQ(text, unterminated);
    EXPECT_TRUE(stream->ReadLText(text));
    EXPECT_EQ(text, "hi");
    EXPECT_TRUE(stream->ReadLText(text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(stream->ReadLText(text));

    // The user-state record is read whole or not at all.
    CRecentUserData record;
    // The stored record takes 49 bytes; once the last one is removed below, 48 are left and the
    // read has to fail.
    std::vector<BYTE> image(49);
    record.m_int7 = 5;
    record.ToBytes(image.data());
    stream = Open(head + Bytes(image));
    CRecentUserData read;
    EXPECT_TRUE(stream->ReadUserData(read));
    EXPECT_EQ(read.m_int7, 5);
    image.pop_back();
    stream = Open(head + Bytes(image));
    EXPECT_FALSE(stream->ExchangeUserData());
}

TEST_F(PrevDesignTest, FileBlockBecomesAFile) {
    ByteWriter bytes;
    bytes.Dword(4).Byte('J').Byte('P').Byte('E').Byte('G');
    std::unique_ptr<CPrevDesign> stream = Open(GetDesignFileHead() + Bytes(bytes.Get()));
    const std::string target = m_folder / "picture.jpg";
    EXPECT_TRUE(stream->ExchangeFileBlock(target));
    EXPECT_EQ(ReadAll(target), "JPEG");
    // Write mode has no file blocks.
    CPrevDesign writer(CPrevDesign::modeWrite, m_folder / "b.wvd");
    ASSERT_TRUE(writer.OpenDesignStream());
    EXPECT_FALSE(writer.ExchangeFileBlock(target));
}

} // namespace
