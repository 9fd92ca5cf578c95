#pragma once
// The colour indices of a design's sub-cells and its modified flag: what the colour dialogs change and take back.
// Far smaller than a copy of the parts, so a large design's history stays quick.

#include "platform/WinTypes.h"

#include <vector>

class CPattern;

class CColorIndexSnapshot {
public:
    // Every part, or only part `onlyPart`.
    explicit CColorIndexSnapshot(const CPattern& design, int onlyPart = -1);
    // Only onto a design whose parts hold as many beads and sub-cells; false, changing nothing, otherwise.
    bool RestoreTo(CPattern& design) const;

private:
    struct PartIndices {
        int part;
        int beads;
        std::vector<int32_t> indices;
    };
    std::vector<PartIndices> m_parts;
    int m_partCount = 0;
    bool m_modified = false;
};
