/*
 * Scrambles buffers in place, with an RC4 stream or by shifting each byte, taking the key and the
 * offset from the format table.
 */
#include "foundation/Scramble.h"

#include "foundation/FormatKeys.h"
#include "foundation/Rc4Cipher.h"

namespace {
void AddToEveryByte(void* buffer, size_t length, BYTE delta) {
    BYTE* bytes = static_cast<BYTE*>(buffer);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<BYTE>(bytes[i] + delta);
}
} // namespace

void ScrambleWithKeyB(void* buffer, size_t length) {
    const CString& key = GetFormatKeys().scramblerKey;
    CRc4Cipher cipher;
    cipher.SetKey(reinterpret_cast<const BYTE*>(key.data()), key.size());
    cipher.Apply(static_cast<BYTE*>(buffer), length);
}

void ScrambleBytes(void* buffer, size_t length) {
    AddToEveryByte(buffer, length, GetFormatKeys().byteOffset);
}

void UnscrambleBytes(void* buffer, size_t length) {
    // Adding the complement undoes the offset modulo 256: with an offset of 3, 3 + 253 wraps to 0.
    AddToEveryByte(buffer, length, static_cast<BYTE>(256 - GetFormatKeys().byteOffset));
}
