#pragma once
// The RC4 stream cipher as published, applied in place. Every Apply starts from the scheduled state, so the
// same call enciphers and deciphers a whole buffer.

#include "platform/WinTypes.h"

#include <cstddef>

class CRc4Cipher {
public:
    CRc4Cipher();
    void SetKey(const BYTE* key, size_t keyLength);
    void Apply(BYTE* buffer, size_t length) const;

private:
    BYTE m_state[256];
};
