/*
 * Moves values, texts and blocks through a cursor over a buffer, keeping position plus remaining
 * equal to the size. Writes stay within the buffer given, while reads go through Ensure, which
 * asks Fill and then the source's Refill when the window holds too few bytes. Records of several
 * fields check their full size first, so the calls for single fields cannot run short and their
 * results are ignored. A refill may move or replace the window, so pointers into it do not survive
 * a later read.
 */
#include "foundation/MemoryStream.h"

#include "foundation/Scramble.h"

#include <algorithm>
#include <new>

bool CMemoryStream::PutRaw(const void* source, uint32_t n) {
    if (n > m_remaining)
        return false;
    if (n > 0)
        std::memcpy(m_buffer + m_position, source, n);
    Advance(n);
    return true;
}

CMemoryStream::CMemoryStream(CStreamSource& source)
    : m_buffer(nullptr), m_remaining(0), m_size(0), m_position(0), m_source(&source) {}

// Without a source the buffer cannot grow, so Ensure simply fails when the bytes run out.
bool CMemoryStream::Fill(uint32_t n) {
    return m_source != nullptr && m_source->Refill(*this, n);
}

// Makes at least n unread bytes contiguous. With a window of 4096, 10 bytes unread, 10000 left and
// n = 100, want is 4096: the 10 bytes move to the front, 4086 are read after them and 5914 stay
// left.
bool CStreamSource::Refill(CMemoryStream& stream, uint32_t n) {
    const uint32_t unread = stream.m_remaining;
    if (n <= unread)
        return true;
    // n exceeds unread here, so the subtraction cannot wrap; a request that is too large fails
    // before anything moves.
    if (n - unread > m_left)
        return false;
    const uint32_t want = std::max(n, std::min(m_window, unread + m_left));
    const BYTE* from = stream.m_buffer + stream.m_position;
    if (m_buffer.size() < want) {
        // The unread bytes still lie in the old buffer, so they are copied before the swap. A
        // failed allocation leaves the stream as it was.
        std::vector<BYTE> larger;
        try {
            larger.resize(want);
        } catch (const std::bad_alloc&) {
            return false;
        }
        if (unread > 0)
            std::memcpy(larger.data(), from, unread);
        m_buffer.swap(larger);
    } else if (unread > 0 && from != m_buffer.data()) {
        std::memmove(m_buffer.data(), from, unread); // the window lies in this buffer
    }
    stream.m_buffer = m_buffer.data();
    stream.m_position = 0;
    // Only the kept bytes count until the read succeeds, so after a failed read the stream still
    // describes valid data.
    stream.m_remaining = stream.m_size = unread;
    // Fills the whole buffer, which an earlier large request may have made bigger than the window.
    const uint32_t more = std::min(m_left, static_cast<uint32_t>(m_buffer.size()) - unread);
    if (!m_read(m_buffer.data() + unread, more)) {
        m_left = 0; // a source that failed once gives nothing more
        return false;
    }
    m_left -= more;
    stream.m_remaining = stream.m_size = unread + more;
    return true;
}

bool CMemoryStream::GetRaw(void* target, uint32_t n) {
    if (!Ensure(n))
        return false;
    if (n > 0)
        std::memcpy(target, m_buffer + m_position, n);
    Advance(n);
    return true;
}

bool CMemoryStream::ReadByte(bool& v) {
    BYTE b = 0;
    if (!ReadByte(b))
        return false;
    // Any non-zero byte reads as true; on failure v keeps its value.
    v = b != 0;
    return true;
}

// As the entry lies in memory: fVirt, one padding byte, key, cmd.
bool CMemoryStream::WriteAccel(const ACCEL& accel) {
    if (m_remaining < 6)
        return false;
    WriteByte(accel.fVirt);
    WriteByte(BYTE{0});
    WriteWord(accel.key);
    WriteWord(accel.cmd);
    return true;
}

bool CMemoryStream::ReadAccel(ACCEL& accel) {
    if (!Ensure(6))
        return false;
    ReadByte(accel.fVirt);
    Skip(1);
    ReadWord(accel.key);
    ReadWord(accel.cmd);
    return true;
}

bool CMemoryStream::WriteRect(const RECT& rect) {
    if (m_remaining < 16)
        return false;
    WriteDword(rect.left);
    WriteDword(rect.top);
    WriteDword(rect.right);
    WriteDword(rect.bottom);
    return true;
}

bool CMemoryStream::ReadRect(RECT& rect) {
    if (!Ensure(16))
        return false;
    ReadDword(rect.left);
    ReadDword(rect.top);
    ReadDword(rect.right);
    ReadDword(rect.bottom);
    return true;
}

bool CMemoryStream::WriteLogFont(const LOGFONT& font) {
    if (m_remaining < sizeof(LOGFONT))
        return false;
    for (LONG v : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
        WriteDword(v);
    for (BYTE v : {font.lfItalic, font.lfUnderline, font.lfStrikeOut, font.lfCharSet, font.lfOutPrecision,
                   font.lfClipPrecision, font.lfQuality, font.lfPitchAndFamily})
        WriteByte(v);
    PutRaw(font.lfFaceName, LF_FACESIZE);
    return true;
}

bool CMemoryStream::ReadLogFont(LOGFONT& font) {
    // One check for the whole record: 5 x 4 bytes of numbers, 8 single bytes and the 32-byte face
    // name make 60.
    if (!Ensure(sizeof(LOGFONT)))
        return false;
    for (LONG* v : {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight})
        ReadDword(*v);
    for (BYTE* v : {&font.lfItalic, &font.lfUnderline, &font.lfStrikeOut, &font.lfCharSet, &font.lfOutPrecision,
                    &font.lfClipPrecision, &font.lfQuality, &font.lfPitchAndFamily})
        ReadByte(*v);
    GetRaw(font.lfFaceName, LF_FACESIZE);
    return true;
}

bool CMemoryStream::WriteString(const CString& text) {
    const size_t length = std::strlen(text.c_str());
    // The zero byte needs room too: a text of 5 characters needs 6 bytes and fails with 5 left.
    if (length >= m_remaining)
        return false;
    return PutRaw(text.c_str(), static_cast<uint32_t>(length + 1));
}

bool CMemoryStream::ReadString(CString& text) {
    const BYTE* start = m_buffer + m_position;
    const void* zero = m_remaining > 0 ? std::memchr(start, 0, m_remaining) : nullptr;
    // A text cut by the window's end: widen the window until its zero byte is in.
    while (zero == nullptr && m_source != nullptr && m_source->GetLeft() > 0) {
        const uint32_t searched = m_remaining;
        // Each round asks for at least one more byte, so the loop ends at a zero byte, a failed
        // read or an exhausted source.
        if (!Fill(searched + std::min<uint32_t>(m_source->GetLeft(), 4096)))
            return false;
        // Filling may have moved the window, so start is taken again. Only the new bytes are
        // searched, as the first ones held no zero.
        start = m_buffer + m_position;
        zero = std::memchr(start + searched, 0, m_remaining - searched);
    }
    if (zero == nullptr)
        return false;
    const uint32_t length = static_cast<uint32_t>(static_cast<const BYTE*>(zero) - start);
    text.assign(reinterpret_cast<const char*>(start), length);
    Advance(length + 1);
    return true;
}

bool CMemoryStream::WriteBlock(const void* source, int n) {
    // Widened to 64 bits so that adding the 4 bytes of the count cannot overflow. Checking both
    // parts together keeps a count from being written without its data.
    if (n < 0 || static_cast<uint64_t>(n) + 4 > m_remaining)
        return false;
    WriteDword(static_cast<int32_t>(n));
    return PutRaw(source, static_cast<uint32_t>(n));
}

bool CMemoryStream::ReadBlock(std::vector<BYTE>& block, int& n) {
    int32_t length = 0;
    if (!ReadDword(length))
        return false;
    // A negative length is refused before the cast would turn it into a huge one, and Ensure
    // proves the bytes exist before the vector is allocated. On failure the count has already been
    // consumed.
    if (length < 0 || !Ensure(static_cast<uint32_t>(length)))
        return false;
    if (length > 0) {
        try {
            std::vector<BYTE> bytes(m_buffer + m_position, m_buffer + m_position + length);
            // Swapped in only once complete, so a failed allocation leaves the caller's block
            // unchanged.
            block.swap(bytes);
        } catch (const std::bad_alloc&) {
            return false;
        }
        Advance(static_cast<uint32_t>(length));
    }
    n = length;
    return true;
}

bool CMemoryStream::WriteZeros(uint32_t n) {
    if (n > m_remaining)
        return false;
    if (n > 0)
        std::memset(m_buffer + m_position, 0, n);
    Advance(n);
    return true;
}

bool CMemoryStream::Skip(uint32_t n) {
    if (n > m_remaining && m_source != nullptr) {
        // Past the window: drop it and fill from where the skip ends.
        if (n > GetRemaining())
            return false;
        uint32_t left = n;
        // The source is read forwards only, so skipped bytes still pass through the buffer. With
        // 100 unread, 10000 left and n = 5000, the 100 are dropped, Fill brings in the other 4900
        // and Advance steps over them.
        while (left > m_remaining) {
            left -= m_remaining;
            Advance(m_remaining);
            if (!Fill(std::min(left, m_source->GetLeft())))
                return false;
        }
        Advance(left);
        return true;
    }
    if (n > m_remaining)
        return false;
    Advance(n);
    return true;
}

// Changes the bytes in place from the start of the buffer, so it has to come before the values are
// read.
void CMemoryStream::Unscramble() {
    UnscrambleBytes(m_buffer, m_size);
}
