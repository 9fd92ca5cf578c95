/*
 * Checks the trailer that CFileCrcStamp appends to a file, a marker followed by the CRC-32 of the
 * bytes before it, and the three answers of Verify. Each test writes real files into a temporary
 * folder of its own, stamps or damages them and looks at the bytes, the result and the
 * permissions.
 */
#include "foundation/FileCrcStamp.h"
#include "foundation/Crc32.h"
#include "foundation/FormatKeys.h"
#include "platform/testing/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 32 characters, so that the trailer with its four CRC bytes is 36 bytes long.
const std::string kMarker = "0123456789abcdefghijklmnopqrstuv";

class FileCrcStampTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable string, and that string then
        // holds the folder's real name.
        std::string pattern = ::testing::TempDir() + "stampXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        const std::string command = "rm -rf '" + m_folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string Write(const std::string& name, const std::string& bytes, mode_t mode = 0644) {
        const std::string path = m_folder + "/" + name;
        // The unnamed stream closes the file at the end of this statement. The chmod after it sets
        // the exact mode, which the umask would otherwise narrow, and a read-only mode can't get
        // in the way of the writing.
        std::ofstream(path, std::ios::binary) << bytes;
        ::chmod(path.c_str(), mode);
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static mode_t ModeOf(const std::string& path) {
        struct stat st;
        // 07777 keeps the permission bits and drops the file type; a file that can't be examined
        // gives 0.
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
    }

    std::string m_folder;
};

TEST_F(FileCrcStampTest, StampedLayout) {
    struct Case {
        const char* name;
        std::string contents;
        std::string crcBytes;
    };
    // The CRC-32 of no bytes is 0, and that of "123456789" is 0xCBF43926, stored lowest byte first
    // as 26 39 F4 CB.
    const Case cases[] = {
        {"empty", "", std::string(4, '\0')},
        {"check string", "123456789", "\x26\x39\xF4\xCB"},
    };
    const CFileCrcStamp stamp(kMarker);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Write(c.name, c.contents);
        ASSERT_TRUE(stamp.Append(path));
        EXPECT_EQ(Read(path), c.contents + kMarker + c.crcBytes);
        EXPECT_EQ(stamp.Verify(path), 0);
    }
}

TEST_F(FileCrcStampTest, VerifyResults) {
    const std::string good = "123456789" + kMarker + "\x26\x39\xF4\xCB";
    struct Case {
        const char* name;
        std::string bytes;
        int result;
    };
    // `good` is 45 bytes: content at 0 to 8, marker at 9 to 40, CRC at 41 to 44. The three
    // variants change one byte in each of these parts.
    std::string changed = good;
    changed[4] ^= 1;
    std::string badCrc = good;
    badCrc.back() ^= 0x80;
    std::string otherMarker = good;
    otherMarker[9] = 'X';
    // 0 means intact, 1 the marker in place with a CRC that doesn't match, 2 no marker where it
    // should be. The last 35 bytes are one short of a trailer; cutting two bytes leaves 43, enough
    // for a trailer, but the marker is no longer 36 bytes from the end.
    const Case cases[] = {
        {"intact", good, 0},
        {"content byte changed", changed, 1},
        {"stored CRC changed", badCrc, 1},
        {"no marker", "123456789 and some more text that is long enough", 2},
        {"other marker", otherMarker, 2},
        {"shorter than the trailer", good.substr(good.size() - 35), 2},
        {"cut inside the trailer", good.substr(0, good.size() - 2), 2},
        {"trailer only", kMarker + std::string(4, '\0'), 0},
    };
    const CFileCrcStamp stamp(kMarker);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stamp.Verify(Write(c.name, c.bytes)), c.result);
    }
    // A file that can't be read, or a folder, counts as unstamped.
    EXPECT_EQ(stamp.Verify(m_folder + "/missing"), 2);
    EXPECT_EQ(stamp.Verify(m_folder), 2);
    EXPECT_FALSE(stamp.Append(m_folder + "/missing"));
    EXPECT_FALSE(stamp.Append(m_folder));
}

TEST_F(FileCrcStampTest, StampedTwiceStillVerifies) {
    const CFileCrcStamp stamp(GetFormatKeys().trailerMarker);
    const std::string path = Write("twice", "design bytes");
    ASSERT_TRUE(stamp.Append(path));
    ASSERT_TRUE(stamp.Append(path));
    // The second stamp covers the content and the first trailer, so nothing is replaced: 12 + 2 *
    // 36 = 84 bytes.
    EXPECT_EQ(Read(path).size(), 12u + 2 * 36);
    EXPECT_EQ(stamp.Verify(path), 0);
    EXPECT_EQ(CFileCrcStamp(kMarker).Verify(path), 2);
}

TEST_F(FileCrcStampTest, KeepsExactPermissions) {
    const CFileCrcStamp stamp(kMarker);
    // 0444 and 0400 give nobody the right to write, yet stamping must succeed and leave the mode
    // as it was.
    for (mode_t mode : {0444, 0400, 0640, 0604}) {
        SCOPED_TRACE(mode);
        const std::string path = Write("mode" + std::to_string(mode), "abc", mode);
        ASSERT_TRUE(stamp.Append(path));
        EXPECT_EQ(ModeOf(path), mode);
        EXPECT_EQ(stamp.Verify(path), 0);
    }
}

// A write that runs into the file size limit fails part-way: the partial trailer is cut off again and the
// permissions come back.
TEST_F(FileCrcStampTest, FailedStampLeavesTheFileAsItWas) {
    const CFileCrcStamp stamp(kMarker);
    const std::string contents(5000, 'q');
    const std::string path = Write("limited", contents, 0444);
    bool ok = true;
    {
        // The limit of 5010 bytes leaves room for 10 of the 36 trailer bytes. The inner block ends
        // the guard before the file is checked.
        platform::testing::ScopedFileSizeLimit limit(contents.size() + 10);
        ok = stamp.Append(path);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(Read(path), contents);
    EXPECT_EQ(ModeOf(path), 0444u);
}

// Files read in many pieces: the stored CRC is the one of all the bytes at once, and a byte changed anywhere,
// at either end of a piece too, is found.
TEST_F(FileCrcStampTest, LongFilesAreCheckedWhole) {
    const CFileCrcStamp stamp(kMarker);
    // 65535, 65536, 204817 and 2621443 bytes: just below and exactly 64 KiB, and two longer sizes
    // that are no multiple of it.
    for (const size_t size : {size_t(64 << 10) - 1, size_t(64 << 10), size_t(200 << 10) + 17, size_t(2560 << 10) + 3}) {
        SCOPED_TRACE(size);
        std::string contents(size, '\0');
        // Seeding with the size gives the same bytes on every run, so a failure can be repeated.
        uint32_t seed = static_cast<uint32_t>(size);
        for (char& c : contents) {
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<char>(seed >> 24);
        }
        const std::string path = Write("long" + std::to_string(size), contents);
        ASSERT_TRUE(stamp.Append(path));
        const std::string stamped = Read(path);
        // Computed in one call over the whole content, as a measure for the stored value.
        const uint32_t crc = Crc32(0, contents.data(), contents.size());
        const std::string crcBytes{static_cast<char>(crc), static_cast<char>(crc >> 8), static_cast<char>(crc >> 16),
                                   static_cast<char>(crc >> 24)};
        EXPECT_EQ(stamped, contents + kMarker + crcBytes);
        EXPECT_EQ(stamp.Verify(path), 0);
        for (const size_t at : {size_t(0), size_t(64 << 10) - 1, size_t(64 << 10), size / 2, size - 1}) {
            // For the two shorter files some of these offsets lie past the content; a change there
            // would hit the marker and give 2 instead of 1.
            if (at >= size)
                continue;
            SCOPED_TRACE(at);
            std::string changed = stamped;
            // One flipped bit is enough, since a CRC-32 differs for any single-bit change.
            changed[at] ^= 0x10;
            EXPECT_EQ(stamp.Verify(Write("changed", changed)), 1);
        }
    }
}

} // namespace
