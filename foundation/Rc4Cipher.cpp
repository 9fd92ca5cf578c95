/*
 * Enciphers or deciphers a buffer in place with RC4. SetKey shuffles the 256-byte state from the
 * identity order, and Apply works on a copy, so the schedule survives for the next call.
 */
#include "foundation/Rc4Cipher.h"

#include <algorithm>
#include <iterator>
#include <utility>

CRc4Cipher::CRc4Cipher() {
    for (int i = 0; i < 256; ++i)
        m_state[i] = static_cast<BYTE>(i);
}

void CRc4Cipher::SetKey(const BYTE* key, size_t keyLength) {
    for (int i = 0; i < 256; ++i)
        m_state[i] = static_cast<BYTE>(i);
    // Avoids a modulo by zero; the state stays in identity order.
    if (keyLength == 0)
        return;
    BYTE j = 0;
    for (int i = 0; i < 256; ++i) {
        j = static_cast<BYTE>(j + m_state[i] + key[i % keyLength]);
        std::swap(m_state[i], m_state[j]);
    }
}

void CRc4Cipher::Apply(BYTE* buffer, size_t length) const {
    BYTE state[256];
    std::copy(std::begin(m_state), std::end(m_state), state);
    BYTE i = 0, j = 0;
    // The key stream restarts with each call, so data split over two calls comes out differently
    // from one call.
    for (size_t n = 0; n < length; ++n) {
        i = static_cast<BYTE>(i + 1);
        j = static_cast<BYTE>(j + state[i]);
        std::swap(state[i], state[j]);
        buffer[n] ^= state[static_cast<BYTE>(state[i] + state[j])];
    }
}
