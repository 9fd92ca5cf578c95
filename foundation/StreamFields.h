#pragma once
// One field list per record drives its Write, Read and GetStreamSize, so that a stored field is named once.
// A record lists its fields in a static member template
//
//     template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);
//
// as a chain `pass.Dword(self.m_a) && pass.String(self.m_b) && pass.Zeros(16)`, and WriteFields, ReadFields and
// FieldsSize walk it with a writing, a reading or a counting pass (Self is const for the first and the last).
// A condition or a count that depends on a field stays in the chain as plain C++: the reading pass has
// read the field by the time the condition looks at it. Checks of what was read, and defaults set after a
// read, stay in the record's Read around the list.

#include "foundation/MemoryStream.h"
#include "platform/WinTypes.h"

#include <climits>
#include <cstdint>
#include <vector>

namespace foundation_detail {

// A nested record is written, read and counted by its own functions, whatever they are called.
template <class R> bool WriteNested(const R& record, CMemoryStream& s) {
    if constexpr (requires { record.WriteStream(s); })
        return record.WriteStream(s);
    else if constexpr (requires { record.SaveTo(s); })
        return record.SaveTo(s);
    else
        return record.Write(s);
}
template <class R> bool ReadNested(R& record, CMemoryStream& s) {
    if constexpr (requires { record.ReadStream(s); })
        return record.ReadStream(s);
    else if constexpr (requires { record.LoadFrom(s); })
        return record.LoadFrom(s);
    else
        return record.Read(s);
}
template <class R> uint32_t NestedSize(const R& record) {
    if constexpr (requires { record.GetSaveSize(); })
        return record.GetSaveSize();
    else
        return record.GetStreamSize();
}

} // namespace foundation_detail

class CFieldWriter {
public:
    explicit CFieldWriter(CMemoryStream& stream) : m_s(stream) {}

    template <class T> bool Byte(const T& v) { return m_s.WriteByte(v); }
    template <class T> bool Word(const T& v) { return m_s.WriteWord(v); }
    template <class T> bool Dword(const T& v) { return m_s.WriteDword(v); }
    bool Double(double v) { return m_s.WriteDouble(v); }
    template <class T> bool IntPair(const T& v) { return m_s.WriteIntPair(v); }
    bool Rect(const RECT& v) { return m_s.WriteRect(v); }
    bool LogFont(const LOGFONT& v) { return m_s.WriteLogFont(v); }
    bool String(const CString& v) { return m_s.WriteString(v); }
    template <class T> bool IntVector(const std::vector<T>& v) { return m_s.WriteIntVector(v); }
    // An int32 count, then that many bytes.
    bool Bytes(const std::vector<BYTE>& v) {
        return v.size() <= INT32_MAX && m_s.WriteDword(static_cast<int32_t>(v.size())) &&
               (v.empty() || m_s.PutRaw(v.data(), static_cast<uint32_t>(v.size())));
    }
    // Reserved bytes: zeros written, skipped on reading.
    bool Zeros(uint32_t n) { return m_s.WriteZeros(n); }

    // A wider member kept in one byte: the byte is the value cut to 8 bits.
    template <class T> bool ByteOf(const T& v) { return m_s.WriteByte(static_cast<BYTE>(v)); }
    // A flag kept as 1 for any non-zero value, 0 otherwise.
    template <class T> bool Flag(const T& v) { return m_s.WriteByte(static_cast<BYTE>(v != 0 ? 1 : 0)); }
    // A flag kept inverted: 0 when it is set.
    template <class T> bool InvertedFlag(const T& v) { return m_s.WriteByte(static_cast<BYTE>(v != 0 ? 0 : 1)); }
    template <class R> bool Record(const R& v) { return foundation_detail::WriteNested(v, m_s); }
    // A text that must read back exactly as it is, marking the record's kind.
    bool Tag(const char* tag) { return m_s.WriteString(tag); }
    // A field with code of its own: the record's member functions that write, read and count it.
    template <class S, class W, class R, class Z> bool Custom(S& self, W write, R, Z) { return (self.*write)(m_s); }

    // A counted list: the int32 count, then each item by `each` (by default a nested record). On reading the
    // count must leave at least `smallest` bytes per item; with dropOnFailure a damaged item empties the list,
    // otherwise the items read before it stay.
    template <class T, class A, class F> bool Items(const std::vector<T, A>& items, uint32_t, bool, F each) {
        if (items.size() > INT32_MAX || !m_s.WriteDword(static_cast<int32_t>(items.size())))
            return false;
        for (const T& item : items) {
            if (!each(item))
                return false;
        }
        return true;
    }
    template <class T, class A> bool Items(const std::vector<T, A>& items, uint32_t smallest, bool dropOnFailure) {
        return Items(items, smallest, dropOnFailure, [this](const T& item) { return Record(item); });
    }

private:
    CMemoryStream& m_s;
};

class CFieldReader {
public:
    explicit CFieldReader(CMemoryStream& stream) : m_s(stream) {}

    template <class T> bool Byte(T& v) { return m_s.ReadByte(v); }
    template <class T> bool Word(T& v) { return m_s.ReadWord(v); }
    template <class T> bool Dword(T& v) { return m_s.ReadDword(v); }
    bool Double(double& v) { return m_s.ReadDouble(v); }
    template <class T> bool IntPair(T& v) { return m_s.ReadIntPair(v); }
    bool Rect(RECT& v) { return m_s.ReadRect(v); }
    bool LogFont(LOGFONT& v) { return m_s.ReadLogFont(v); }
    bool String(CString& v) { return m_s.ReadString(v); }
    template <class T> bool IntVector(std::vector<T>& v) { return m_s.ReadIntVector(v); }
    // A count beyond the bytes left, or negative, fails before anything is allocated.
    bool Bytes(std::vector<BYTE>& v) {
        int32_t count = 0;
        if (!m_s.ReadDword(count) || count < 0 || static_cast<uint32_t>(count) > m_s.GetRemaining())
            return false;
        v.assign(static_cast<size_t>(count), 0);
        return count == 0 || m_s.GetRaw(v.data(), static_cast<uint32_t>(count));
    }
    bool Zeros(uint32_t n) { return m_s.Skip(n); }

    template <class T> bool ByteOf(T& v) {
        return Decode(v, [](BYTE b) { return b; });
    }
    template <class T> bool Flag(T& v) {
        return Decode(v, [](BYTE b) { return b != 0 ? 1 : 0; });
    }
    template <class T> bool InvertedFlag(T& v) {
        return Decode(v, [](BYTE b) { return b == 0 ? 1 : 0; });
    }
    template <class R> bool Record(R& v) { return foundation_detail::ReadNested(v, m_s); }
    bool Tag(const char* tag) {
        CString read;
        return m_s.ReadString(read) && read == tag;
    }
    template <class S, class W, class R, class Z> bool Custom(S& self, W, R read, Z) { return (self.*read)(m_s); }

    template <class T, class A, class F>
    bool Items(std::vector<T, A>& items, uint32_t smallest, bool dropOnFailure, F each) {
        items.clear();
        int32_t count = 0;
        // The count comes from outside: never reserve more than the bytes left can hold.
        if (!m_s.ReadDword(count) || count < 0 || static_cast<uint32_t>(count) > m_s.GetRemaining() / smallest)
            return false;
        items.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) {
            T item{};
            if (!each(item)) {
                if (dropOnFailure)
                    items.clear();
                return false;
            }
            items.push_back(std::move(item));
        }
        return true;
    }
    template <class T, class A> bool Items(std::vector<T, A>& items, uint32_t smallest, bool dropOnFailure) {
        return Items(items, smallest, dropOnFailure, [this](T& item) { return Record(item); });
    }

private:
    template <class T, class F> bool Decode(T& v, F decode) {
        BYTE b = 0;
        if (!m_s.ReadByte(b))
            return false;
        v = static_cast<T>(decode(b));
        return true;
    }

    CMemoryStream& m_s;
};

class CFieldSizer {
public:
    template <class T> bool Byte(const T&) { return Add(1); }
    template <class T> bool Word(const T&) { return Add(2); }
    template <class T> bool Dword(const T&) { return Add(4); }
    bool Double(double) { return Add(8); }
    template <class T> bool IntPair(const T&) { return Add(8); }
    bool Rect(const RECT&) { return Add(16); }
    bool LogFont(const LOGFONT&) { return Add(sizeof(LOGFONT)); }
    bool String(const CString& v) { return Add(CMemoryStream::SizeOfString(v)); }
    template <class T> bool IntVector(const std::vector<T>& v) { return Add(CMemoryStream::SizeOfIntVector(v)); }
    bool Bytes(const std::vector<BYTE>& v) { return Add(4 + uint64_t{v.size()}); }
    bool Zeros(uint32_t n) { return Add(n); }
    template <class T> bool ByteOf(const T&) { return Add(1); }
    template <class T> bool Flag(const T&) { return Add(1); }
    template <class T> bool InvertedFlag(const T&) { return Add(1); }
    template <class R> bool Record(const R& v) { return Add(foundation_detail::NestedSize(v)); }
    bool Tag(const char* tag) { return Add(CMemoryStream::SizeOfString(tag)); }
    template <class S, class W, class R, class Z> bool Custom(S& self, W, R, Z size) { return Add((self.*size)()); }

    template <class T, class A, class F> bool Items(const std::vector<T, A>& items, uint32_t, bool, F each) {
        Add(4);
        for (const T& item : items)
            each(item);
        return true;
    }
    template <class T, class A> bool Items(const std::vector<T, A>& items, uint32_t smallest, bool dropOnFailure) {
        return Items(items, smallest, dropOnFailure, [this](const T& item) { return Record(item); });
    }

    // A size past 32 bits answers the largest, which no stream can hold.
    uint32_t Size() const { return m_size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(m_size); }

private:
    bool Add(uint64_t n) {
        m_size += n;
        return true;
    }
    uint64_t m_size = 0;
};

// Arguments after the stream go to the list (a version, a form).
template <class R, class... A> bool WriteFields(const R& record, CMemoryStream& stream, const A&... args) {
    CFieldWriter pass(stream);
    return R::Fields(record, pass, args...);
}

template <class R, class... A> bool ReadFields(R& record, CMemoryStream& stream, const A&... args) {
    CFieldReader pass(stream);
    return R::Fields(record, pass, args...);
}

template <class R, class... A> uint32_t FieldsSize(const R& record, const A&... args) {
    CFieldSizer pass;
    R::Fields(record, pass, args...);
    return pass.Size();
}
