/*
 * Keeps a text or a picture in memory, each successful set replacing the other kind, while a
 * refused one changes nothing.
 */
#include "platform/testing/MemoryClipboard.h"

namespace platform {

CMemoryClipboard::CMemoryClipboard() : m_installed(InstallClipboard(this)) {}

CMemoryClipboard::~CMemoryClipboard() = default;

bool CMemoryClipboard::SetText(const CString& text) {
    if (m_busy)
        return false;
    m_picture.clear();
    m_text = text;
    // A flag of its own, so that an empty text still counts as text.
    m_hasText = true;
    return true;
}

bool CMemoryClipboard::GetText(CString& text) {
    if (!HasText())
        return false;
    text = m_text;
    return true;
}

bool CMemoryClipboard::SetPicture(std::span<const BYTE> dib) {
    int width = 0, height = 0;
    std::vector<BYTE> rgb;
    // Decoded only to prove it readable; the original bytes are kept.
    if (m_busy || !ReadPackedDib(dib, width, height, rgb))
        return false;
    m_hasText = false;
    m_text.clear();
    m_picture.assign(dib.begin(), dib.end());
    return true;
}

bool CMemoryClipboard::GetPicture(std::vector<BYTE>& dib) {
    if (!HasPicture())
        return false;
    dib = m_picture;
    return true;
}

} // namespace platform
