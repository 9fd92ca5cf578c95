/*
 * Converts the user-state record between its fields and a packed image of 49 bytes: twelve 4-byte
 * values and one single byte. ToBytes and FromBytes have to name the fields in the same order,
 * because nothing in the bytes identifies them.
 */
#include "design/RecentUserData.h"

#include "foundation/MemoryStream.h"

void CRecentUserData::Reset() {
    m_version = kVersion;
    m_int2 = 0;
    m_float3 = 0;
    m_float4 = 0;
    m_byte5 = 1;
    m_int6 = 0;
    m_int7 = 9;
    m_float8 = 0;
    m_float9 = 0;
    m_float10 = 0;
    m_int11 = 0;
    m_int12 = 0;
    m_int13 = 0;
}

void CRecentUserData::ToBytes(BYTE* buffer) const {
    // The caller's buffer has to hold GetSize bytes; no size is passed that could be checked.
    CMemoryStream stream(buffer, GetSize());
    stream.WriteDword(m_version);
    stream.WriteDword(m_int2);
    stream.WriteDword(m_float3);
    stream.WriteDword(m_float4);
    stream.WriteByte(m_byte5);
    stream.WriteDword(m_int6);
    stream.WriteDword(m_int7);
    stream.WriteDword(m_float8);
    stream.WriteDword(m_float9);
    stream.WriteDword(m_float10);
    stream.WriteDword(m_int11);
    stream.WriteDword(m_int12);
    stream.WriteDword(m_int13);
}

bool CRecentUserData::FromBytes(const BYTE* buffer, size_t size) {
    // A longer buffer is accepted, and only its first 49 bytes are used.
    if (buffer == nullptr || size < GetSize())
        return false;
    BYTE copy[GetSize()];
    std::memcpy(copy, buffer, GetSize());
    CMemoryStream stream(copy, GetSize());
    stream.ReadDword(m_version);
    stream.ReadDword(m_int2);
    stream.ReadDword(m_float3);
    stream.ReadDword(m_float4);
    // The single byte sits at offset 16, so the fields after it are not aligned to four bytes and
    // cannot be copied as a struct.
    stream.ReadByte(m_byte5);
    stream.ReadDword(m_int6);
    stream.ReadDword(m_int7);
    stream.ReadDword(m_float8);
    stream.ReadDword(m_float9);
    stream.ReadDword(m_float10);
    stream.ReadDword(m_int11);
    stream.ReadDword(m_int12);
    stream.ReadDword(m_int13);
    return true;
}
