/*
 * Writes a changed parameter set to a stream, compares the end of the image byte by byte, reads it
 * back into a fresh object and finally resets that object to its defaults.
 */
#include "design/DesignParams.h"
#include "design/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

namespace {

using design_test::ByteWriter;

TEST(DesignParams, StreamForm) {
    CDesignParams params;
    params.m_areaWidth = 2.5;
    params.m_ringCount = 9;
    params.m_withoutOriginal = 1;
    params.m_kind = 40;
    params.m_hiddenRowCount = 3;
    params.m_samplingMode = 1;
    // The 0xEE fill makes a byte that the writer skips in the compared tail differ from the
    // expected zeros.
    std::vector<BYTE> bytes(CDesignParams::GetStreamSize(), 0xEE);
    CMemoryStream out(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(params.WriteStream(out));
    ASSERT_EQ(out.GetRemaining(), 0u);
    EXPECT_EQ(bytes.size(), 78u);
    ByteWriter tail;
    // 4 + 1 + 1 + 4 + 4 + 24 gives 38 bytes, which with the 40 before them make the 78.
    tail.Dword(9).Byte(1).Byte(0).Dword(40).Dword(3).Zeros(24);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 40, bytes.end()), tail.Get());

    CDesignParams read;
    CMemoryStream in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    ASSERT_TRUE(read.ReadStream(in));
    EXPECT_EQ(read.m_areaWidth, 2.5);
    EXPECT_EQ(read.m_beadHeight, 1.0);
    EXPECT_EQ(read.m_kind, 40);
    EXPECT_EQ(read.m_hiddenRowCount, 3);
    EXPECT_EQ(read.m_samplingMode, 3); // not stored
    CMemoryStream cut(bytes.data(), 77);
    EXPECT_FALSE(CDesignParams().ReadStream(cut));

    read.Reset();
    EXPECT_EQ(read.m_kind, 21);
    EXPECT_EQ(read.m_ringCount, 7);
    EXPECT_EQ(read.m_areaWidth, 0.0);
}

} // namespace
