#pragma once
// The geometry with which designs are created and rebuilt; the new-design wizard keeps one in its settings.

#include "platform/WinTypes.h"

class CMemoryStream;

class CDesignParams {
public:
    void Reset() { *this = CDesignParams(); }

    static constexpr uint32_t GetStreamSize() { return 78; }
    // The five lengths, ring count, the two flags, kind, hidden-row count, 24 reserved bytes; the sampling mode is
    // not stored.
    bool WriteStream(CMemoryStream& stream) const;
    // False on short data (what was read stays).
    bool ReadStream(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // Inches.
    double m_areaWidth = 0;
    double m_areaHeight = 0;
    double m_beadWidth = 1.0;
    double m_beadHeight = 1.0;
    double m_spacing = 0;
    int32_t m_kind = 21;
    int32_t m_hiddenRowCount = 0; // stars: rows hidden under the centre
    int32_t m_samplingMode = 3;   // 1 smooth after sampling, 2 and 3 the pixel under the bead centre, else the mean
    int32_t m_ringCount = 7;
    BYTE m_withoutOriginal = 0;
    BYTE m_clearFirst = 0;
};

// How a new geometric design is filled.
class CFillSpec {
public:
    COLORREF m_fillColor = 0;
    int32_t m_colorIndex = 0;
    int32_t m_effect = 0; // stored as given in every new bead's sub-cell
    int32_t m_side = 0;   // 1 fills the front
    int32_t m_pod = 0;
    int32_t m_last = 0; // for the geometric builder
};
