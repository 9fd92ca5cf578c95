#pragma once
// Where a record writer puts its values: counted (CSizeSink) or through a buffer of a few megabytes handed on as
// it fills (CChunkSink). A writer goes through the same steps for both, so the size counted is the size written.

#include "foundation/MemoryStream.h"
#include "platform/WinTypes.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

namespace design_stream {

class CSizeSink {
public:
    bool Byte(BYTE) { return Add(1); }
    bool Dword(int32_t) { return Add(4); }
    bool Double(double) { return Add(8); }
    bool Raw(const void*, uint32_t n) { return Add(n); }
    bool Text(const CString& text) { return Add(CMemoryStream::SizeOfString(text)); }
    bool IntVector(const std::vector<int32_t>& items) { return Add(CMemoryStream::SizeOfIntVector(items)); }
    bool Zeros(uint32_t n) { return Add(n); }
    template <class Write> bool Record(uint32_t size, Write&&) { return Add(size); }
    uint64_t Size() const { return m_size; }

private:
    bool Add(uint64_t n) {
        m_size += n;
        return true;
    }
    uint64_t m_size = 0;
};

// Hands the bytes on in pieces; Finish hands on the last one. A record larger than the buffer is built apart. Each
// record must write exactly the size it declares: Written() tells the caller what to compare with the counted size.
class CChunkSink {
public:
    using Flush = std::function<bool(const BYTE* data, size_t size)>;

    CChunkSink(uint32_t capacity, Flush flush) : m_buffer(capacity), m_flush(std::move(flush)) {}

    bool Byte(BYTE v) {
        return Record(1, [v](CMemoryStream& s) { return s.WriteByte(v); });
    }
    bool Dword(int32_t v) {
        return Record(4, [v](CMemoryStream& s) { return s.WriteDword(v); });
    }
    bool Double(double v) {
        return Record(8, [v](CMemoryStream& s) { return s.WriteDouble(v); });
    }
    bool Raw(const void* data, uint32_t n) {
        if (n <= Capacity())
            return Room(n) && m_stream.PutRaw(data, n);
        return Drain() && Pass(static_cast<const BYTE*>(data), n);
    }
    bool Text(const CString& text) {
        return Record(CMemoryStream::SizeOfString(text), [&](CMemoryStream& s) { return s.WriteString(text); });
    }
    bool IntVector(const std::vector<int32_t>& items) {
        return Record(CMemoryStream::SizeOfIntVector(items), [&](CMemoryStream& s) { return s.WriteIntVector(items); });
    }
    bool Zeros(uint32_t n) {
        while (n > 0) {
            const uint32_t piece = std::min(n, Capacity());
            if (!Room(piece) || !m_stream.WriteZeros(piece))
                return false;
            n -= piece;
        }
        return true;
    }
    template <class Write> bool Record(uint32_t size, Write&& write) {
        if (size <= Capacity())
            return Room(size) && write(m_stream);
        std::vector<BYTE> apart;
        try {
            apart.resize(size);
        } catch (const std::bad_alloc&) {
            return false;
        }
        CMemoryStream s(apart.data(), size);
        return write(s) && s.GetRemaining() == 0 && Drain() && Pass(apart.data(), apart.size());
    }
    bool Finish() { return Drain(); }
    uint64_t Written() const { return m_written + m_stream.GetPosition(); }

private:
    uint32_t Capacity() const { return static_cast<uint32_t>(m_buffer.size()); }
    bool Room(uint32_t n) { return m_stream.GetRemaining() >= n || Drain(); }
    bool Drain() {
        const uint32_t filled = m_stream.GetPosition();
        m_stream = CMemoryStream(m_buffer.data(), Capacity());
        return filled == 0 || Pass(m_buffer.data(), filled);
    }
    bool Pass(const BYTE* data, size_t n) {
        m_written += n;
        return m_flush(data, n);
    }

    std::vector<BYTE> m_buffer;
    CMemoryStream m_stream{m_buffer.data(), static_cast<uint32_t>(m_buffer.size())};
    Flush m_flush;
    uint64_t m_written = 0;
};

} // namespace design_stream
