#pragma once
// The benchmarks' large design: a square loom of side x side one-sub-cell beads, 0.1 inch each, coloured in a
// repeating diagonal pattern over the given palette, each bead with bead effect 1 unless the design's own effect
// should paint it. The settings store is an in-memory one.

#include "InputCheck.h"
#include "design/Pattern.h"
#include "platform/SettingsStore.h"
#include "platform/testing/OwnSettingsStore.h"

inline CPattern MakeLoomDesign(int side, const CColorSet& palette, bool beadEffects = true) {
    static const auto store = platform::testing::SettingsInATemporaryFolder();
    const int colors = palette.GetColorCount();
    CPattern d;
    d.Clear(palette, true);
    d.m_kind = 0;
    d.m_physicalWidth = d.m_physicalHeight = side * 0.1;
    CDesignPart& part = d.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1;
    part.m_beads.reserve(static_cast<size_t>(side) * side);
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            CBeadCell bead((column + 0.5) / side, (row + 0.5) / side);
            CBeadSubCell s;
            s.m_colorIndex = (row * 7 + column) % colors;
            s.m_shown = 1;
            if (beadEffects)
                s.m_effect = 1;
            bead.m_subCells.push_back(s);
            part.m_beads.push_back(bead);
        }
    }
    RequireInput(colors > 0 && d.GetPart(0).GetBeadCount() == side * side && d.GetBeadCount() == side * side,
                 "the loom of side " + std::to_string(side) + " holds " + std::to_string(d.GetBeadCount()) +
                     " beads in " + std::to_string(colors) + " colours");
    return d;
}
