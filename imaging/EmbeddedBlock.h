#pragma once
// The fields of an embedded image block as they lie in a stream: marker, path, 128 reserved bytes, format
// extension, int32 length and the encoded picture. The marker, path and reserved bytes may be missing when
// reading; writing always puts them.

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CMemoryStream;

struct CEmbeddedBlockParts {
    bool hasHead = false; // marker, path and reserved bytes were there
    CString path;
    CString format;
    std::vector<BYTE> data;
};

// False when a field is short or the length is negative or beyond the bytes left.
bool ReadEmbeddedBlock(CMemoryStream& stream, CEmbeddedBlockParts& parts);
bool WriteEmbeddedBlock(CMemoryStream& stream, const CString& path, const CString& format, const BYTE* data,
                        uint32_t size);
// What WriteEmbeddedBlock writes.
uint64_t GetEmbeddedBlockSize(const CString& path, const CString& format, uint64_t size);
