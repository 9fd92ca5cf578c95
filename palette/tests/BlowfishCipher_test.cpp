/*
 * Checks the block cipher and the palette checksum against known answers, and the cipher against
 * itself for padding, in-place work and long keys. Hex turns digit pairs into bytes, and
 * ReverseHalves brings the published vectors, both plain text and cipher text, into the byte order
 * the cipher works on. Encipher writes whole blocks and returns their total size, so the tests
 * give it output buffers of a multiple of 8 bytes even when the text is shorter.
 */
#include "palette/BlowfishCipher.h"

#include "palette/tests/PaletteFileSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using palette_test::ByteVector;

// The bound is written i + 1 < size because size - 1 would wrap round for an empty string. An
// empty string thus gives no bytes, and an odd last digit is dropped.
ByteVector Hex(const std::string& hex) {
    ByteVector bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<BYTE>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// The published vectors are big-endian words; our blocks hold little-endian halves.
ByteVector ReverseHalves(ByteVector block) {
    // Takes exactly one 8-byte block: 01 23 45 67 89 AB CD EF becomes 67 45 23 01 EF CD AB 89.
    std::reverse(block.begin(), block.begin() + 4);
    std::reverse(block.begin() + 4, block.end());
    return block;
}

// Sizes round up to a multiple of 8: 9 gives 16, while 8 and 0 stay as they are.
TEST(BlowfishCipher, PaddedSizes) {
    const struct {
        uint32_t n, padded;
    } cases[] = {{0, 0}, {1, 8}, {7, 8}, {8, 8}, {9, 16}, {13, 16}, {16, 16}, {17, 24}};
    for (const auto& c : cases)
        EXPECT_EQ(GetBlowfishPaddedSize(c.n), c.padded) << c.n;
}

TEST(BlowfishCipher, PublishedVectorsWithHalvesReversed) {
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
        {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
        {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
        {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const ByteVector key = Hex(c.key);
        CBlowfishCipher cipher("");
        cipher.SetKey(key.data(), key.size());
        const ByteVector plain = ReverseHalves(Hex(c.plain));
        ByteVector out(8);
        EXPECT_EQ(cipher.Encipher(plain.data(), out.data(), 8), 8u);
        EXPECT_EQ(out, ReverseHalves(Hex(c.cipher)));
        ByteVector back(8);
        cipher.Decipher(out.data(), back.data(), 8);
        EXPECT_EQ(back, plain);
    }
    // The zero block under eight zero key bytes, as it lies in our buffers.
    const ByteVector zeros(8, 0);
    CBlowfishCipher cipher("");
    cipher.SetKey(zeros.data(), zeros.size());
    ByteVector out(8);
    cipher.Encipher(zeros.data(), out.data(), 8);
    // Written out with its halves already reversed, so this check does not depend on
    // ReverseHalves.
    EXPECT_EQ(out, Hex("4597F94E78DD9861"));
}

TEST(BlowfishCipher, PartialLastBlockIsZeroPadded) {
    const CBlowfishCipher cipher(GetFormatKeys().paletteKey1);
    ByteVector data = Hex("0102030405060708090A0B0C0D");
    // The EE filler makes a byte that Encipher leaves unwritten, or wrongly takes into the last
    // block, show up in the comparisons.
    ByteVector separate(16, 0xEE);
    EXPECT_EQ(cipher.Encipher(data.data(), separate.data(), 13), 16u);
    ByteVector inPlace = data;
    inPlace.resize(16, 0xEE); // the bytes past 13 are not part of the text
    EXPECT_EQ(cipher.Encipher(inPlace.data(), inPlace.data(), 13), 16u);
    EXPECT_EQ(inPlace, separate);
    ByteVector padded = data;
    padded.resize(16, 0);
    ByteVector whole(16);
    cipher.Encipher(padded.data(), whole.data(), 16);
    EXPECT_EQ(whole, separate);

    // Deciphering brings back the three padding zeros as well; the length 13 is not stored in the
    // cipher text, so a caller has to keep it.
    ByteVector back(16);
    cipher.Decipher(separate.data(), back.data(), 16);
    EXPECT_EQ(back, padded);
    cipher.Decipher(separate.data(), separate.data(), 16);
    EXPECT_EQ(separate, padded);
}

TEST(BlowfishCipher, KeyBytesAreTakenCyclically) {
    // A 34-character key mixes its bytes 32, 33, 0, 1 into the ninth word, as the same text repeated to the 72
    // bytes of the whole P-array does.
    const CString key = GetFormatKeys().paletteKey3;
    ASSERT_EQ(key.size(), 34u);
    CString repeated = key + key + key;
    // Three copies make 102 characters, cut to 72, which is 18 words of 4 bytes.
    repeated.resize(72);
    CBlowfishCipher shortKey(key), longKey("");
    longKey.SetKey(reinterpret_cast<const BYTE*>(repeated.data()), repeated.size());
    const ByteVector plain = Hex("00112233445566778899AABBCCDDEEFF");
    ByteVector a(16), b(16);
    shortKey.Encipher(plain.data(), a.data(), 16);
    longKey.Encipher(plain.data(), b.data(), 16);
    EXPECT_EQ(a, b);
    // Without this, two ciphers that both left the text unchanged would pass as equal.
    EXPECT_NE(a, plain);
}

// The data is summed as little-endian 32-bit words modulo 2^32, and one to three bytes left over
// form the low end of a last word. So FFFFFFFF and then 01 wrap round to 0, and 01 02 alone counts
// as 0x0201.
TEST(BlowfishCipher, Checksum) {
    const uint32_t seed = GetFormatKeys().paletteChecksumSeed;
    const struct {
        const char* data;
        uint32_t sum; // added to the seed
    } cases[] = {
        {"", 0},
        {"0100000002", 3},
        {"FFFFFFFF01", 0},
        {"78563412", 0x12345678},
        {"0102", 0x0201},
        {"010203", 0x030201},
        {"0000000100000001", 0x02000000},
    };
    for (const auto& c : cases) {
        const ByteVector data = Hex(c.data);
        EXPECT_EQ(ComputePaletteChecksum(data.data(), data.size()), seed + c.sum) << c.data;
        EXPECT_EQ(ComputePaletteChecksum(data.data(), data.size(), 0), c.sum) << c.data;
    }
}

} // namespace
