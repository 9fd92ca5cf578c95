#pragma once
// The statistics of one count of a design's colour usage.

#include "platform/WinTypes.h"

class IPaletteDesign;

class CColorUsageStats {
public:
    explicit CColorUsageStats(const IPaletteDesign& design) : m_design(design) {}

    const IPaletteDesign& m_design;
    int32_t m_colorsInUse = 0;  // palette colours whose count is not 0
    int32_t m_beadsCounted = 0; // sub-cells counted
};
