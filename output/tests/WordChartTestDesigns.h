#pragma once
// Geometric designs built by the design's own creation, for the word-chart tests: rings, stars, double stars and
// pods in a dark and a light colour, every bead dark.

#include "design/DesignParams.h"
#include "design/Pattern.h"

#include <gtest/gtest.h>

namespace wordchart_test {

constexpr COLORREF kDark = RGB(20, 20, 120);
constexpr COLORREF kLight = RGB(240, 240, 200);

inline CPattern Geometric(int kind, int rings, int hiddenRows = 0, int podSides = 0) {
    CColorSet palette;
    palette.AddColor(CPaletteColor(CRgbColor(kDark), "D"));
    palette.AddColor(CPaletteColor(CRgbColor(kLight), "L"));
    CPattern design;
    CDesignParams params;
    params.m_kind = kind;
    params.m_ringCount = rings;
    params.m_beadWidth = params.m_beadHeight = 0.1;
    params.m_hiddenRowCount = hiddenRows;
    CFillSpec fill;
    fill.m_colorIndex = 0;
    fill.m_effect = 1;
    fill.m_pod = podSides;
    EXPECT_TRUE(design.CreateFromParams(params, palette, fill)) << kind;
    return design;
}

} // namespace wordchart_test
