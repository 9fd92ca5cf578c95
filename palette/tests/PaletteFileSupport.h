/*
 * Puts palette images and palette files together for the tests from raw bytes. Bytes appends
 * fields and returns itself, so a layout reads as one chain of calls. FileHead and HeadKey give
 * the text and the cipher key for the same head number, and EncipherWithChecksum turns a plain
 * body into what follows the head. BinaryPaletteFile and Format200File join these parts; the
 * second puts its flags unenciphered between head and body.
 */
#pragma once
// Palette images and palette files put together byte by byte in the tests, from the layouts they must follow.

#include "foundation/FormatKeys.h"
#include "palette/BlowfishCipher.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace palette_test {

using ByteVector = std::vector<BYTE>;

// Little-endian numbers, zero-terminated texts, reserved zeros.
class Bytes {
public:
    // Takes int64_t so that negative int values and large uint32_t values both pass without
    // narrowing, then keeps the low 32 bits, lowest byte first: -12345 becomes C7 CF FF FF.
    Bytes& Int(int64_t value) {
        for (int i = 0; i < 4; ++i)
            m_data.push_back(static_cast<BYTE>(static_cast<uint64_t>(value) >> (8 * i)));
        return *this;
    }
    Bytes& BigEndian(uint32_t value) {
        for (int i = 3; i >= 0; --i)
            m_data.push_back(static_cast<BYTE>(value >> (8 * i)));
        return *this;
    }
    Bytes& Byte(int value) {
        m_data.push_back(static_cast<BYTE>(value));
        return *this;
    }
    Bytes& Float(float value) {
        uint32_t bits;
        static_assert(sizeof bits == sizeof value);
        // Copies the bit pattern instead of converting the value: 2.5f goes out as 00 00 20 40.
        std::memcpy(&bits, &value, 4);
        return Int(bits);
    }
    Bytes& Text(const std::string& text) {
        Raw(text);
        return Byte(0);
    }
    Bytes& Raw(const std::string& text) {
        m_data.insert(m_data.end(), text.begin(), text.end());
        return *this;
    }
    Bytes& Raw(const ByteVector& bytes) {
        m_data.insert(m_data.end(), bytes.begin(), bytes.end());
        return *this;
    }
    Bytes& Rgb(int r, int g, int b) { return Byte(r).Byte(g).Byte(b); }
    Bytes& Zeros(size_t n) {
        m_data.insert(m_data.end(), n, 0);
        return *this;
    }
    const ByteVector& Data() const { return m_data; }
    size_t Size() const { return m_data.size(); }

private:
    ByteVector m_data;
};

// The heads of binary palette files, 1 to 9.
inline std::string FileHead(int n) {
    const std::string crlf = "\r\n";
    const std::string mireli = crlf + std::string(14, ' ') + crlf + crlf;
    // Heads 1 to 8 come to 64 bytes each, which is why their runs of spaces differ in length; head
    // 9 has 44.
    switch (n) {
    case 1:
        return "Mireli and spool palette. 5.01. 22 Jule 2012" + mireli;
    case 2:
        return "Mireli and spool palette. 5.01. 12 June 2012" + mireli;
    case 3:
        return "Mireli and spool palette. 5.00. 22 Dec 2012." + mireli;
    case 4:
        return "BiserKelvra Palette File 0001," + crlf + std::string(24, ' ') + "Inc." + crlf + crlf;
    case 5:
        return "BiserXW Palette File V.1," + crlf + std::string(29, ' ') + "Inc." + crlf + crlf;
    case 6:
        return "Palette File V.6," + crlf + std::string(37, ' ') + "Inc." + crlf + crlf;
    case 7:
        return "Palette File V.5," + crlf + "Stitchora suite palette file, format 104." + crlf + crlf;
    case 8:
        return "Palette File Version 3," + crlf + "Stitchora palette file, format 105." + crlf + crlf;
    default:
        return "Spindlewife Palette File, version 01.10." + crlf + crlf;
    }
}

// Any number past 8 takes the third key, just as FileHead's default gives the text of head 9.
inline const CString& HeadKey(int n) {
    const CFormatKeys& keys = GetFormatKeys();
    return n <= 3 ? keys.paletteKey1 : n <= 8 ? keys.paletteKey2 : keys.paletteKey3;
}

// The bytes enciphered with the key (zero-padded to whole blocks) and followed by their checksum.
inline ByteVector EncipherWithChecksum(const ByteVector& plain, const CString& key) {
    // The vector starts as zeros, so what the copy leaves untouched is the padding: 365 bytes get
    // a body of 368.
    ByteVector body(GetBlowfishPaddedSize(static_cast<uint32_t>(plain.size())));
    std::copy(plain.begin(), plain.end(), body.begin());
    CBlowfishCipher(key).Encipher(body.data(), body.data(), static_cast<uint32_t>(body.size()));
    Bytes out;
    // The checksum covers the enciphered bytes, padding included, so it can be checked before
    // anything is deciphered.
    out.Raw(body).Int(ComputePaletteChecksum(body.data(), body.size()));
    return out.Data();
}

// A file of heads 1 to 8 around a palette image.
inline ByteVector BinaryPaletteFile(int head, const ByteVector& image) {
    Bytes file;
    file.Raw(FileHead(head)).Raw(EncipherWithChecksum(image, HeadKey(head)));
    return file.Data();
}

// A file of head 9 around a format-200 body.
inline ByteVector Format200File(uint32_t flags, const ByteVector& body) {
    Bytes file;
    file.Raw(FileHead(9)).Int(flags).Raw(EncipherWithChecksum(body, HeadKey(9)));
    return file.Data();
}

} // namespace palette_test
