#pragma once
// The stream through which settings records are kept as binary values. Mode 0 adds the byte offset to every
// byte; mode 1 appends a marker and a CRC-32 and enciphers the whole, so that a damaged, foreign or edited
// value is refused as a whole and the record keeps its defaults. Plain records use mode 0 without sealing.

#include "foundation/MemoryStream.h"

class CSealedBlob : public CMemoryStream {
public:
    CSealedBlob(void* buffer, uint32_t size, BYTE mode) : CMemoryStream(buffer, size), m_mode(mode) {}

    // What mode 1 appends: the marker's 32 characters and the CRC's 4 bytes.
    static constexpr uint32_t GetSealOverhead() { return kMarkerLength + 4; }

    // Seals the whole buffer in place, whatever the position.
    bool Seal();
    // Undoes Seal in place and checks it. In mode 1 the buffer is deciphered even when the check fails.
    bool Unseal();

private:
    static constexpr uint32_t kMarkerLength = 32;
    BYTE m_mode;
};
