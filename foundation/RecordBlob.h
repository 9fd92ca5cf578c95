#pragma once
// The one way settings records are saved to and loaded from binary values under the program key. A record
// brings its size, its Write and its Read over a stream, and its defaults, which a failed load runs.

#include "foundation/MemoryStream.h"
#include "platform/WinTypes.h"

#include <functional>

enum class EBlobForm {
    Plain,  // the record's bytes as written
    Offset, // sealed in mode 0: the byte offset added to every byte
    Sealed, // sealed in mode 1: marker, CRC-32 and cipher
};

// Writes the record into a zeroed buffer of `recordSize` bytes (plus the seal) and stores it. False, and
// nothing stored, when Write fails; otherwise whether the value could be stored.
bool SaveRecordBlob(const CString& valueName, EBlobForm form, uint32_t recordSize,
                    const std::function<bool(CMemoryStream&)>& write);

// Reads the value back through the record's Read, which sees only the record's bytes (never a seal). On any
// failure (no value, a broken seal, a Read that runs out of bytes) the defaults run and the answer is false.
bool LoadRecordBlob(const CString& valueName, EBlobForm form, const std::function<bool(CMemoryStream&)>& read,
                    const std::function<void()>& setDefaults);
