/*
 * Seals a settings buffer in place and checks it again. Mode 0 only shifts the bytes and cannot
 * fail; otherwise the last 36 bytes are overwritten with marker and checksum, so the caller must
 * leave them free.
 */
#include "foundation/SealedBlob.h"

#include "foundation/Crc32.h"
#include "foundation/FormatKeys.h"
#include "foundation/Scramble.h"

namespace {

uint32_t SealCrc(const BYTE* bytes, uint32_t size) {
    // Covers the payload and the marker but not the checksum's own 4 bytes; `size` must be at
    // least 4.
    return Crc32(GetFormatKeys().sealCrcSeed, bytes, size - 4);
}

} // namespace

bool CSealedBlob::Seal() {
    BYTE* const bytes = GetBuffer();
    const uint32_t size = GetSize();
    if (m_mode == 0) {
        ScrambleBytes(bytes, size);
        return true;
    }
    const CString& marker = GetFormatKeys().sealMarker;
    if (size < GetSealOverhead() || marker.size() != kMarkerLength)
        return false;
    // In a 100-byte buffer the payload takes bytes 0 to 63, the marker 64 to 95 and the checksum
    // 96 to 99.
    std::memcpy(bytes + size - GetSealOverhead(), marker.data(), kMarkerLength);
    uint32_t crc = SealCrc(bytes, size);
    for (uint32_t i = size - 4; i < size; ++i, crc >>= 8)
        bytes[i] = static_cast<BYTE>(crc);
    ScrambleWithKeyB(bytes, size);
    return true;
}

bool CSealedBlob::Unseal() {
    BYTE* const bytes = GetBuffer();
    const uint32_t size = GetSize();
    if (m_mode == 0) {
        UnscrambleBytes(bytes, size);
        return true;
    }
    const CString& marker = GetFormatKeys().sealMarker;
    if (size < GetSealOverhead() || marker.size() != kMarkerLength)
        return false;
    // Deciphering comes first because the checksum was taken over the plain bytes.
    ScrambleWithKeyB(bytes, size);
    uint32_t stored = 0;
    for (uint32_t i = size; i-- > size - 4;)
        stored = (stored << 8) | bytes[i];
    if (stored != SealCrc(bytes, size))
        return false;
    return std::memcmp(bytes + size - GetSealOverhead(), marker.data(), kMarkerLength) == 0;
}
