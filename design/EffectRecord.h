#pragma once
// Three values stored, copied and reset with every design; nothing interprets them.

#include "platform/WinTypes.h"

#include <cstdint>

class CMemoryStream;

class CEffectRecord {
public:
    CEffectRecord() { Reset(); }
    void Reset();
    bool IsZero() const { return m_first == 0 && m_second == 0 && m_third == 0; }

    static constexpr uint32_t GetStreamSize() { return 12; }
    bool WriteStream(CMemoryStream& stream) const;
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    int32_t m_first;
    int32_t m_second;
    int32_t m_third;
};
