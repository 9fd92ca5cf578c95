#pragma once
// Where the picture readers take their bytes from: a file, or bytes already in memory (clipboard, embedded
// blocks, fuzzing). Readers ask GetRemaining before they trust a size read from the data.

#include "platform/WinTypes.h"

#include <cstdint>
#include <cstdio>
#include <span>

class CByteSource {
public:
    virtual ~CByteSource() = default;

    // Copies up to count bytes; answers how many arrived (fewer only at the end).
    virtual size_t Read(void* dst, size_t count) = 0;
    // Moves to an absolute position; false (position unchanged) beyond the end.
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual uint64_t GetSize() const = 0;

    uint64_t GetRemaining() const {
        const uint64_t size = GetSize(), pos = GetPosition();
        return pos < size ? size - pos : 0;
    }
    // The next byte, or -1 at the end.
    int ReadByte() {
        BYTE b;
        return Read(&b, 1) == 1 ? b : -1;
    }
    bool ReadExact(void* dst, size_t count) { return Read(dst, count) == count; }
    bool Skip(uint64_t count) { return count <= GetRemaining() && Seek(GetPosition() + count); }
};

class CMemoryByteSource : public CByteSource {
public:
    explicit CMemoryByteSource(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    size_t Read(void* dst, size_t count) override;
    bool Seek(uint64_t position) override;
    uint64_t GetPosition() const override { return m_pos; }
    uint64_t GetSize() const override { return m_bytes.size(); }

private:
    std::span<const BYTE> m_bytes;
    size_t m_pos = 0;
};

class CFileByteSource : public CByteSource {
public:
    CFileByteSource() = default;
    ~CFileByteSource() override { Close(); }
    CFileByteSource(const CFileByteSource&) = delete;
    CFileByteSource& operator=(const CFileByteSource&) = delete;

    // path is cp1251, as every path inside the programs.
    bool Open(const CString& path);
    void Close();

    size_t Read(void* dst, size_t count) override;
    bool Seek(uint64_t position) override;
    uint64_t GetPosition() const override { return m_pos; }
    uint64_t GetSize() const override { return m_size; }

private:
    std::FILE* m_file = nullptr;
    uint64_t m_size = 0;
    uint64_t m_pos = 0;
};
