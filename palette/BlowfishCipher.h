#pragma once
// The cipher and checksum of binary palette file bodies: Blowfish in ECB mode over 8-byte blocks whose two
// 32-bit halves are read little-endian, and a plain 32-bit sum from a seed. They keep damaged or foreign
// bytes from being taken for a palette; they protect nothing.

#include "platform/WinTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>

class CBlowfishCipher {
public:
    // The key is the text's characters, byte for byte.
    explicit CBlowfishCipher(const CString& key);

    // Loads the initial tables and mixes in the key bytes, taken cyclically. An empty key leaves the tables as
    // they start.
    void SetKey(const BYTE* key, size_t length);

    void EncipherBlock(uint32_t& left, uint32_t& right) const;
    void DecipherBlock(uint32_t& left, uint32_t& right) const;

    // Enciphers `count` bytes, the last block completed with zeros; answers the padded size, which
    // `destination` must hold. Source and destination may be the same buffer.
    uint32_t Encipher(const BYTE* source, BYTE* destination, uint32_t count) const;
    // Deciphers `count` bytes, a multiple of 8 (a partial last block is left as it is), in place or into
    // `destination`.
    void Decipher(const BYTE* source, BYTE* destination, uint32_t count) const;

private:
    uint32_t F(uint32_t x) const;

    CString m_key;
    std::array<uint32_t, 18> m_p{};
    std::array<std::array<uint32_t, 256>, 4> m_s{};
};

// n rounded up to a multiple of 8.
constexpr uint32_t GetBlowfishPaddedSize(uint32_t n) {
    return (n + 7u) & ~7u;
}

// The seed plus each little-endian 32-bit word of the data, modulo 2^32; 1 to 3 trailing bytes count as one word
// with zero high bytes.
uint32_t ComputePaletteChecksum(const BYTE* data, size_t length, uint32_t seed);
// The same with the seed of the format keys.
uint32_t ComputePaletteChecksum(const BYTE* data, size_t length);
