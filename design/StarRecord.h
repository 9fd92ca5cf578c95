#pragma once
// The star output record: the settings of the word chart and pictures of star and double-star designs.

#include "platform/WinTypes.h"

#include <cstdint>
#include <vector>

class CMemoryStream;

class CStarRecord {
public:
    CStarRecord();

    void Reset();
    // n rays, each flagged; the other fields stay.
    void SetRayCount(int n);

    // What the design stream writes before the record: 4 more than the record's own 76 + rays bytes.
    uint32_t GetStreamSize() const;
    bool WriteStream(CMemoryStream& stream) const;
    bool ReadStream(CMemoryStream& stream);
    // The stored fields after the ray flags, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // Set flags among the first `rays` entries; flags not stored count as unset.
    int CountSelectedRays(int rays) const;

    int32_t m_rayCount = 5;
    std::vector<BYTE> m_rayFlags;
    int32_t m_pictureSizeCode = 1;
    int32_t m_resolution = 300;
    BYTE m_arrow = 1;
    COLORREF m_arrowColor = 232;
    BYTE m_colorSymbols = 1;
    BYTE m_orientation = 0; // 1 horizontal last-row lines, any other value vertical
};
