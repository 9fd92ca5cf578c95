#pragma once
// The two grid settings records of a design picture (main and additional grid), and the stored default of a
// new design's grids and centre cross.

#include "platform/WinTypes.h"

#include <cstdint>

class CMemoryStream;

class CGridPageData {
public:
    CGridPageData() = default;
    // The factory defaults set up as a grid of `step` cells: shown with that step when it is above 0, else hidden
    // with step 1.
    explicit CGridPageData(int step);

    // Off when either enabling value is 0.
    bool IsOff() const { return m_enable1 == 0 || m_enable2 == 0; }

    static constexpr uint32_t GetStreamSize() { return 47; }
    bool Write(CMemoryStream& stream) const;
    bool Read(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    BYTE m_shown = 0;
    int32_t m_step = 10;
    COLORREF m_color = 0x0000FF;
    int32_t m_enable1 = 1;
    int32_t m_enable2 = 1;
    BYTE m_flag2 = 0;
    COLORREF m_color2 = 0x00FF00;
    int32_t m_value1 = 1;
    int32_t m_value2 = 3;
    int32_t m_value3 = 0;
    BYTE m_flag3 = 0;
    int32_t m_flag4 = 0;
    BYTE m_value4 = 2;
};

// The centre-cross settings of a design, as the grid default stores them.
struct CCenterCrossSettings {
    BYTE shown = 0;
    BYTE width = 0;
    BYTE flag = 0;
    COLORREF color = 0;
};

class CGridPageDefaults {
public:
    static constexpr uint32_t GetStreamSize() { return 165; }
    bool Read(CMemoryStream& stream);
    // The stored fields in order, for the passes of foundation/StreamFields.h.
    template <class Self, class Pass> static bool Fields(Self& self, Pass& pass);

    // Reads the stored default of designs without (flag set) or with an original picture; sets and answers
    // m_loaded.
    bool Load(bool withoutOriginal);

    CGridPageData m_main;
    CGridPageData m_additional;
    CCenterCrossSettings m_centerCross;
    bool m_loaded = false;
};
