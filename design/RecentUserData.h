#pragma once
// The fixed user-state record of design files of format versions 0 to 5. It is read so that the rest of such a
// file can be read and carried as data; nothing is drawn from its values.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>

class CRecentUserData {
public:
    static constexpr int32_t kVersion = 16;

    CRecentUserData() { Reset(); }
    void Reset();

    static constexpr uint32_t GetSize() { return 49; }
    // The 13 fields as their raw little-endian bytes, no length and no padding.
    void ToBytes(BYTE* buffer) const;
    // False, changing nothing, when fewer than GetSize bytes are given.
    bool FromBytes(const BYTE* buffer, size_t size);

    // Applying a record to the program changes nothing.
    void Apply() const {}

    int32_t m_version;
    int32_t m_int2;
    float m_float3;
    float m_float4;
    BYTE m_byte5;
    int32_t m_int6;
    int32_t m_int7;
    float m_float8;
    float m_float9;
    float m_float10;
    int32_t m_int11;
    int32_t m_int12;
    int32_t m_int13;
};
