#pragma once
// Small designs built by hand for the tests of the design operations.

#include "design/Pattern.h"

namespace design_test {

inline CBeadSubCell SubCell(int colorIndex, BYTE shown = 1, BYTE effect = 1) {
    CBeadSubCell subCell;
    subCell.m_colorIndex = colorIndex;
    subCell.m_shown = shown;
    subCell.m_effect = effect;
    subCell.m_rgb = static_cast<COLORREF>(colorIndex * 3);
    return subCell;
}

// One part of `count` beads, bead i shown in colour i at (i / count, i / 2count); needs the settings store.
inline CPattern DesignOfColours(int kind, int rings, int count) {
    CPattern design;
    design.Clear(CColorSet(), true);
    design.m_kind = kind;
    design.m_ringCount = rings;
    for (int i = 0; i < count; ++i) {
        CBeadCell bead(static_cast<double>(i) / count, static_cast<double>(i) / (2 * count));
        bead.m_subCells.push_back(SubCell(i));
        design.GetPart(0).m_beads.push_back(bead);
    }
    return design;
}

} // namespace design_test
