/*
 * Builds small geometric designs in memory and compares their beads, so that tool tests can tell
 * which bead ended up where. Geometric creates a design with the colours from Palette and then
 * numbers its beads; SameBeads compares part 0 of two designs, position by position.
 */
#pragma once
// Designs the tool tests start from.

#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace tools_test {

inline CColorSet Palette() {
    CColorSet palette;
    for (COLORREF color : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(250, 0, 0), RGB(0, 250, 0)})
        palette.AddColor(CPaletteColor(CRgbColor(color), "C"));
    return palette;
}

// A geometric design whose bead i has colour index i.
inline CPattern Geometric(int kind, int rings, int hiddenRows = 0) {
    CPattern design;
    CDesignParams params;
    params.m_kind = kind;
    params.m_ringCount = rings;
    params.m_beadWidth = 0.1;
    params.m_beadHeight = 0.1;
    params.m_hiddenRowCount = hiddenRows;
    CFillSpec fill;
    fill.m_fillColor = RGB(255, 255, 255);
    fill.m_colorIndex = 1;
    fill.m_effect = 1;
    fill.m_side = kind == KIND_TWISTED_SQUARE ? 1 : 0;
    // ASSERT_TRUE does not compile in a function that returns a value, so a failure is recorded
    // with the kind and the run goes on.
    EXPECT_TRUE(design.CreateFromParams(params, Palette(), fill)) << kind;
    CBeadCells& beads = design.GetPart(0).m_beads;
    // The index marks the bead's identity rather than a real colour: from bead 4 on it exceeds the
    // four colours that Palette adds.
    for (size_t i = 0; i < beads.size(); ++i)
        for (CBeadSubCell& subCell : beads[i].m_subCells)
            subCell.m_colorIndex = static_cast<int>(i);
    return design;
}

inline bool SameBeads(const CPattern& a, const CPattern& b) {
    const CBeadCells& x = a.GetPart(0).m_beads;
    const CBeadCells& y = b.GetPart(0).m_beads;
    // Unequal counts must end here, because the loop indexes y by the size of x.
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (!x[i].HasSameSubCells(y[i]))
            return false;
    return true;
}

} // namespace tools_test
