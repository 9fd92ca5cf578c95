#pragma once
// Pieces of old design files that the old readers take: two fixed 80-byte text fields and an int record of the
// old pattern stream. Both are only read.

#include "foundation/MemoryStream.h"
#include "platform/WinTypes.h"

#include <vector>

class CLegacyIntRecord {
public:
    // First index, count, an int vector and 32 reserved bytes.
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    int32_t m_first = 0;
    int32_t m_count = 0;
    std::vector<int32_t> m_values;
};
