#pragma once
// The binary record layer: a cursor over a buffer the caller owns. Values are stored little-endian on every
// host, with no tags, alignment or length fields other than those of the vector, string and block forms.
// Every put and get of n bytes fails, moving nothing, when fewer than n bytes remain.

#include "platform/WinTypes.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace foundation_detail {
template <class T, size_t N>
concept PlainValue = std::is_trivially_copyable_v<T> && sizeof(T) == N && !std::is_same_v<T, bool> &&
                     (std::is_arithmetic_v<T> || std::is_enum_v<T>);
template <class T, size_t N>
concept RawRecord = std::is_trivially_copyable_v<T> && sizeof(T) == N && !std::is_base_of_v<RECT, T>;

template <size_t N> struct UnsignedOf;
template <> struct UnsignedOf<1> { using type = uint8_t; };
template <> struct UnsignedOf<2> { using type = uint16_t; };
template <> struct UnsignedOf<4> { using type = uint32_t; };
template <> struct UnsignedOf<8> { using type = uint64_t; };
} // namespace foundation_detail

class CStreamSource;

class CMemoryStream {
public:
    CMemoryStream(void* buffer, uint32_t size)
        : m_buffer(static_cast<BYTE*>(buffer)), m_remaining(size), m_size(size), m_position(0) {}

    // A reading stream over a source sees a window of it: buffer, size and position are the window's.
    CMemoryStream(CStreamSource& source);

    BYTE* GetBuffer() const { return m_buffer; }
    uint32_t GetSize() const { return m_size; }
    uint32_t GetPosition() const { return m_position; }
    // Bytes still free when writing, unread when reading (the source's unread bytes included).
    uint32_t GetRemaining() const;
    // At least n unread bytes at GetBuffer() + GetPosition(); false when fewer remain.
    bool Ensure(uint32_t n) { return n <= m_remaining || Fill(n); }

    bool WriteByte(bool v) { return WriteByte(static_cast<BYTE>(v ? 1 : 0)); }
    template <foundation_detail::PlainValue<1> T> bool WriteByte(T v) { return PutValue(v); }
    bool ReadByte(bool& v);
    template <foundation_detail::PlainValue<1> T> bool ReadByte(T& v) { return GetValue(v); }

    template <foundation_detail::PlainValue<2> T> bool WriteWord(T v) { return PutValue(v); }
    template <foundation_detail::PlainValue<2> T> bool ReadWord(T& v) { return GetValue(v); }

    // A packed colour triple: red, green, blue.
    template <foundation_detail::RawRecord<3> T> bool WriteColor(const T& rgb) { return PutRaw(&rgb, 3); }
    template <foundation_detail::RawRecord<3> T> bool ReadColor(T& rgb) { return GetRaw(&rgb, 3); }

    // int, DWORD, COLORREF, float and enumeration members.
    template <foundation_detail::PlainValue<4> T> bool WriteDword(T v) { return PutValue(v); }
    template <foundation_detail::PlainValue<4> T> bool ReadDword(T& v) { return GetValue(v); }

    bool WriteAccel(const ACCEL& accel);
    bool ReadAccel(ACCEL& accel);

    bool WriteDouble(double v) { return PutValue(v); }
    bool ReadDouble(double& v) { return GetValue(v); }

    // A rectangle as four int32, or another 16-byte record copied as it lies in memory.
    bool WriteRect(const RECT& rect);
    bool ReadRect(RECT& rect);
    template <foundation_detail::RawRecord<16> T> bool WriteRect(const T& record) { return PutRaw(&record, 16); }

    bool WriteLogFont(const LOGFONT& font);
    bool ReadLogFont(LOGFONT& font);

    // Texts: the characters and one zero byte, no length prefix.
    // A text ends at its first zero byte, as the reader takes it back.
    static uint32_t SizeOfString(const CString& text) { return static_cast<uint32_t>(std::strlen(text.c_str()) + 1); }
    bool WriteString(const CString& text);
    bool ReadString(CString& text);

    // int32 count, then the 4-byte items.
    template <foundation_detail::PlainValue<4> T> static uint32_t SizeOfIntVector(const std::vector<T>& items) {
        return static_cast<uint32_t>(4 + 4 * items.size());
    }
    template <foundation_detail::PlainValue<4> T> bool WriteIntVector(const std::vector<T>& items);
    template <foundation_detail::PlainValue<4> T> bool ReadIntVector(std::vector<T>& items);

    // Two int32, x then y; not atomic: the first may be consumed when the second does not fit.
    bool WriteIntPair(int x, int y) { return WriteDword(x) && WriteDword(y); }
    bool ReadIntPair(int& x, int& y) { return ReadDword(x) && ReadDword(y); }
    bool WriteIntPair(const POINT& p) { return WriteIntPair(p.x, p.y); }
    bool ReadIntPair(POINT& p) { return ReadIntPair(p.x, p.y); }
    bool WriteIntPair(const SIZE& s) { return WriteIntPair(s.cx, s.cy); }
    bool ReadIntPair(SIZE& s) { return ReadIntPair(s.cx, s.cy); }

    // int32 n, then n bytes.
    bool WriteBlock(const void* source, int n);
    // n = 0 succeeds and leaves `block` as it was; otherwise `block` becomes the n bytes.
    bool ReadBlock(std::vector<BYTE>& block, int& n);

    bool WriteZeros(uint32_t n);
    bool Skip(uint32_t n);

    // Removes the byte-offset scramble from the whole buffer, whatever the position.
    void Unscramble();

    bool PutRaw(const void* source, uint32_t n);
    bool GetRaw(void* target, uint32_t n);

    // A whole record at once, with one check of the bytes left: the next n bytes to fill or to decode, and the
    // position moves past them; null when fewer are left.
    BYTE* Reserve(uint32_t n) {
        if (!Ensure(n))
            return nullptr;
        BYTE* at = m_buffer + m_position;
        Advance(n);
        return at;
    }
    const BYTE* Take(uint32_t n) { return Reserve(n); }

    // The little-endian form of a value inside such a record.
    // On a little-endian host one unaligned move each: a design's million bead records go through these.
    template <class T> static BYTE* Store(BYTE* at, T v) {
        using U = typename foundation_detail::UnsignedOf<sizeof(T)>::type;
        U bits = std::bit_cast<U>(v);
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(at, &bits, sizeof(U));
        } else {
            for (size_t i = 0; i < sizeof(T); ++i, bits = static_cast<U>(bits >> 8))
                at[i] = static_cast<BYTE>(bits & 0xFF);
        }
        return at + sizeof(T);
    }
    template <class T> static const BYTE* Load(const BYTE* at, T& v) {
        using U = typename foundation_detail::UnsignedOf<sizeof(T)>::type;
        U bits = 0;
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&bits, at, sizeof(U));
        } else {
            for (size_t i = sizeof(T); i-- > 0;)
                bits = static_cast<U>((bits << 8) | at[i]);
        }
        v = std::bit_cast<T>(bits);
        return at + sizeof(T);
    }

private:
    template <class T> bool PutValue(T v) {
        using U = typename foundation_detail::UnsignedOf<sizeof(T)>::type;
        U bits = std::bit_cast<U>(v);
        BYTE bytes[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i, bits = static_cast<U>(bits >> 8))
            bytes[i] = static_cast<BYTE>(bits & 0xFF);
        return PutRaw(bytes, sizeof(T));
    }
    template <class T> bool GetValue(T& v) {
        using U = typename foundation_detail::UnsignedOf<sizeof(T)>::type;
        BYTE bytes[sizeof(T)];
        if (!GetRaw(bytes, sizeof(T)))
            return false;
        U bits = 0;
        for (size_t i = sizeof(T); i-- > 0;)
            bits = static_cast<U>((bits << 8) | bytes[i]);
        v = std::bit_cast<T>(bits);
        return true;
    }
    void Advance(uint32_t n) {
        m_position += n;
        m_remaining -= n;
    }
    // Moves the unread bytes to the front of the source's buffer and reads more after them.
    bool Fill(uint32_t n);
    friend class CStreamSource;

    BYTE* m_buffer;
    uint32_t m_remaining;
    uint32_t m_size;
    uint32_t m_position;
    CStreamSource* m_source = nullptr;
};

// The bytes of a long record read piece by piece (from a file), so that a reader never holds the whole record.
class CStreamSource {
public:
    using Read = std::function<bool(BYTE* target, size_t n)>;
    CStreamSource(uint32_t total, uint32_t window, Read read)
        : m_left(total), m_window(window), m_read(std::move(read)) {}
    uint32_t GetLeft() const { return m_left; }

private:
    friend class CMemoryStream;
    bool Refill(CMemoryStream& stream, uint32_t n);

    std::vector<BYTE> m_buffer;
    uint32_t m_left;
    uint32_t m_window;
    Read m_read;
};

inline uint32_t CMemoryStream::GetRemaining() const {
    return m_remaining + (m_source != nullptr ? m_source->GetLeft() : 0);
}

template <foundation_detail::PlainValue<4> T> bool CMemoryStream::WriteIntVector(const std::vector<T>& items) {
    if (items.size() > INT32_MAX || !WriteDword(static_cast<int32_t>(items.size())))
        return false;
    for (const T& item : items) {
        if (!WriteDword(item))
            return false;
    }
    return true;
}

template <foundation_detail::PlainValue<4> T> bool CMemoryStream::ReadIntVector(std::vector<T>& items) {
    items.clear();
    uint32_t count = 0;
    if (!ReadDword(count))
        return false;
    // The count comes from outside: never reserve more than the remaining bytes can hold.
    items.reserve(std::min<uint32_t>(count, m_remaining / 4));
    for (uint32_t i = 0; i < count; ++i) {
        T item;
        if (!ReadDword(item))
            return false;
        items.push_back(item);
    }
    return true;
}
