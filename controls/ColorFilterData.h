#pragma once
// The colour filter of the picture-colour import: one colour and a per-channel tolerance; while it is on,
// picture colours within the tolerance of the filter colour are not imported. Kept under the program key,
// read when a record is made and written back when it goes away.

#include "platform/WinTypes.h"

class CMemoryStream;

class CColorFilterData {
public:
    CColorFilterData();
    ~CColorFilterData();
    CColorFilterData(const CColorFilterData& other) = default;
    CColorFilterData& operator=(const CColorFilterData& other) = default;

    void SetDefaults();
    // True when the filter is off or some channel differs from the filter colour by more than the tolerance.
    bool Accepts(COLORREF c) const;

    static constexpr uint32_t GetStreamSize() { return 25; }
    bool Write(CMemoryStream& stream) const;
    bool Read(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);
    bool Load();
    bool Save() const;

    COLORREF m_color = 0xFFFFFF;
    int m_tolerance = 3;
    bool m_on = false;
};
