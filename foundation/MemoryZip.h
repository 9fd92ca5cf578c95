#pragma once
// A zip archive held in memory, read through minizip: designs and palettes that arrive as bytes rather than
// as a file.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CMemoryZip {
public:
    // The bytes must outlive the object.
    CMemoryZip(const BYTE* data, size_t size);
    ~CMemoryZip();
    CMemoryZip(const CMemoryZip&) = delete;
    CMemoryZip& operator=(const CMemoryZip&) = delete;

    // Whether the bytes hold a zip archive that minizip could open.
    bool IsOpen() const { return m_zip != nullptr; }
    // The first entry, unpacked with an empty password. False when its stated size is above `maxSize`, when it
    // does not unpack, or when it unpacks to another size or checksum than its header states.
    bool ReadFirstEntry(std::vector<BYTE>& out, uint64_t maxSize);

    struct Source {
        const BYTE* data;
        size_t size;
        size_t position;
    };

private:
    Source m_source;
    void* m_zip = nullptr;
};
