/*
 * Seals and unseals byte buffers in place in both modes. Mode 0 shifts the bytes by an offset and
 * adds nothing, while mode 1 uses the last 36 bytes of the buffer for a marker and a CRC and
 * refuses to unseal changed data. The caller must therefore leave that room behind the record
 * before calling Seal.
 */
#include "foundation/SealedBlob.h"

#include "foundation/Crc32.h"
#include "foundation/FormatKeys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives 3, 10, 17 and so on, wrapping from 255 at index 36 to 6 at index 37, so neighbouring bytes
// differ.
std::vector<BYTE> Record(size_t size) {
    std::vector<BYTE> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<BYTE>(i * 7 + 3);
    return bytes;
}

TEST(SealedBlob, OverheadIsMarkerAndCrc) {
    EXPECT_EQ(CSealedBlob::GetSealOverhead(), 36u);
}

TEST(SealedBlob, BothModesRoundTrip) {
    struct Case {
        BYTE mode;
        size_t recordSize;
    } cases[] = {{0, 0}, {0, 1}, {0, 300}, {1, 0}, {1, 1}, {1, 300}};
    for (const auto& c : cases) {
        const size_t total = c.recordSize + (c.mode == 1 ? CSealedBlob::GetSealOverhead() : 0);
        std::vector<BYTE> bytes = Record(total);
        const std::vector<BYTE> original = bytes;
        CSealedBlob blob(bytes.data(), static_cast<uint32_t>(bytes.size()), c.mode);
        ASSERT_TRUE(blob.Seal()) << int(c.mode) << " " << c.recordSize;
        if (total > 0) {
            EXPECT_NE(bytes, original);
        }
        ASSERT_TRUE(blob.Unseal()) << int(c.mode) << " " << c.recordSize;
        // The record comes back exactly; in mode 1 marker and CRC stay in place after it.
        EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + c.recordSize, original.begin()));
        if (c.mode == 1) {
            const CString& marker = GetFormatKeys().sealMarker;
            EXPECT_EQ(CString(bytes.begin() + c.recordSize, bytes.begin() + c.recordSize + 32), marker);
            // For a 300-byte record the marker lies at 300 to 331 and the CRC at 332 to 335, low
            // byte first. The CRC covers the 332 bytes before it, marker included, as they stand
            // after Unseal.
            const uint32_t crc = Crc32(GetFormatKeys().sealCrcSeed, bytes.data(), total - 4);
            EXPECT_EQ(bytes[total - 4] | bytes[total - 3] << 8 | bytes[total - 2] << 16 |
                          uint32_t(bytes[total - 1]) << 24,
                      crc);
        }
    }
}

TEST(SealedBlob, ModeZeroAddsTheOffsetToEveryByte) {
    std::vector<BYTE> bytes = {0x00, 0x7F, 0xFF};
    CSealedBlob blob(bytes.data(), 3, 0);
    ASSERT_TRUE(blob.Seal());
    const BYTE offset = GetFormatKeys().byteOffset;
    EXPECT_EQ(bytes, (std::vector<BYTE>{offset, BYTE(0x7F + offset), BYTE(0xFF + offset)}));

    CSealedBlob empty(nullptr, 0, 0);
    EXPECT_TRUE(empty.Seal());
    EXPECT_TRUE(empty.Unseal());
}

TEST(SealedBlob, AnyChangedByteOfASealedValueIsRefused) {
    const size_t total = 20 + CSealedBlob::GetSealOverhead();
    std::vector<BYTE> sealed = Record(total);
    ASSERT_TRUE(CSealedBlob(sealed.data(), static_cast<uint32_t>(total), 1).Seal());
    for (size_t position = 0; position < total; ++position) {
        for (BYTE flip : {BYTE(0x01), BYTE(0x80)}) {
            // A fresh copy each time, because Unseal works in place. With 20 record bytes there
            // are 56 positions, so record, marker and CRC are all hit.
            std::vector<BYTE> bytes = sealed;
            bytes[position] ^= flip;
            EXPECT_FALSE(CSealedBlob(bytes.data(), static_cast<uint32_t>(total), 1).Unseal()) << position;
        }
    }
    std::vector<BYTE> intact = sealed;
    EXPECT_TRUE(CSealedBlob(intact.data(), static_cast<uint32_t>(total), 1).Unseal());
}

TEST(SealedBlob, ShortValuesAreRefusedUntouched) {
    // 35 is one byte short of the seal. The length has to be refused before the buffer is written
    // to, in both directions.
    for (size_t size : {0u, 1u, 35u}) {
        std::vector<BYTE> bytes = Record(size);
        const std::vector<BYTE> original = bytes;
        EXPECT_FALSE(CSealedBlob(bytes.data(), static_cast<uint32_t>(size), 1).Seal()) << size;
        EXPECT_FALSE(CSealedBlob(bytes.data(), static_cast<uint32_t>(size), 1).Unseal()) << size;
        EXPECT_EQ(bytes, original) << size;
    }
}

} // namespace
