#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>

using platform::PageBlock;

// A block is zero-filled and writable to its last byte; a large one starts on a 2 MB boundary. Moving it hands
// the pages over without copying them.
TEST(PageBlock, GivesZeroedWritablePagesAndLargeOnesStartOnAHugePage) {
    const struct {
        std::size_t bytes;
        bool huge;
    } cases[] = {
        {1, false},
        {PageBlock::kHugeBlockFrom - 4, false},
        {PageBlock::kHugeBlockFrom, true},
        {(std::size_t(2) << 20) + 12, true}, // just past one 2 MB page
        {std::size_t(921) * 903 * 4, true},  // a view's kept picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        PageBlock block;
        ASSERT_TRUE(block.Allocate(c.bytes));
        ASSERT_NE(block.Data(), nullptr);
        EXPECT_EQ(block.Bytes(), c.bytes);
        EXPECT_EQ(block.OnHugePages(), c.huge);
        if (c.huge)
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.Data()) % (std::uintptr_t(2) << 20), 0u);
        const auto* bytes = static_cast<const unsigned char*>(block.Data());
        std::size_t nonZero = 0;
        for (std::size_t i = 0; i < c.bytes; i += 4093)
            nonZero += bytes[i] != 0;
        EXPECT_EQ(nonZero, 0u);
        EXPECT_EQ(bytes[c.bytes - 1], 0);
        std::memset(block.Data(), 0x5A, c.bytes);

        void* const data = block.Data();
        PageBlock moved(std::move(block));
        EXPECT_EQ(block.Data(), nullptr);
        EXPECT_EQ(moved.Data(), data);
        EXPECT_EQ(static_cast<const unsigned char*>(moved.Data())[c.bytes - 1], 0x5A);
        moved.Release();
        EXPECT_EQ(moved.Data(), nullptr);
        EXPECT_EQ(moved.Bytes(), 0u);
    }
    PageBlock none;
    EXPECT_FALSE(none.Allocate(0));
    EXPECT_EQ(none.Data(), nullptr);
}
