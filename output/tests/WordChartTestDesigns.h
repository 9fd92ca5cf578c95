#pragma once
// Designs built by the design's own creation, for the word-chart tests: rings, stars, double stars and pods in a
// dark and a light colour, every bead dark; flat designs and a bell in the first colour of a given palette.

#include "design/BellTemplate.h"
#include "design/DesignParams.h"
#include "design/FlatLayout.h"
#include "design/Pattern.h"
#include "design/PatternKind.h"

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

inline CPattern Flat(int kind, int columns, int rows, CColorSet palette) {
    CPattern design;
    if (kind == KIND_LOOM) {
        CDesignParams params;
        params.m_kind = KIND_LOOM;
        params.m_beadWidth = params.m_beadHeight = 0.1;
        params.m_withoutOriginal = 1;
        params.m_areaWidth = columns * 0.1, params.m_areaHeight = rows * 0.1;
        const CSize size(columns, rows);
        EXPECT_TRUE(design.CreateLoom(params, palette, 0, 1, &size));
    } else {
        CFlatDesignSize size;
        size.m_kind = kind;
        size.m_columns = columns;
        size.m_rows = rows;
        size.m_beadWidth = size.m_beadHeight = 0.1;
        if (kind == KIND_SACRED_PEYOTE)
            EXPECT_TRUE(design.CreateSacredPeyote(size, palette, 0, 0, 1));
        else if (kind >= 10 && kind <= 12)
            EXPECT_TRUE(design.CreateBrick(size, palette, 0, 0, 1));
        else
            EXPECT_TRUE(design.CreatePeyote(size, palette, 0, 0, 1));
    }
    return design;
}

// A 3D bell made from a template of 6 columns and 3, 2 and 2 rows.
inline CPattern Bell(const CColorSet& palette) {
    CColorSet templatePalette = palette;
    CBellTemplate bell(&templatePalette);
    bell.m_columns = 6;
    bell.m_topRows = 3;
    bell.m_middleRows = 2;
    bell.m_bottomRows = 2;
    bell.m_beadWidth = bell.m_beadHeight = 0.1;
    CPattern design;
    EXPECT_TRUE(design.CreateBell(bell));
    // The template as the bell window opens it: the gap between the top and the bottom, every other bead of
    // the last row away.
    CBeadCells& beads = design.GetPart(0).m_beads;
    const int width = bell.m_columns, rows = bell.m_topRows + bell.m_middleRows + bell.m_bottomRows;
    for (int i = 0; i < bell.m_middleRows * width; ++i)
        beads[static_cast<size_t>(bell.m_topRows * width + i)].SetShown(false);
    for (int i = 0; i < width / 2; ++i)
        beads[static_cast<size_t>((rows - 1) * width + 1 + 2 * i)].SetShown(false);
    design.m_kind = KIND_BELL_TEMPLATE;
    design.m_bellTemplate = bell;
    design.m_bellTemplate.m_palette = nullptr;
    EXPECT_TRUE(design.ConvertBellTemplate(5));
    design.RebuildTopologyMaps(); // as the bell window does after making the bell
    return design;
}

} // namespace wordchart_test
