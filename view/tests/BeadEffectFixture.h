#pragma once
// A design of one part whose palette holds one colour per bead shape asked for, for the dispatcher's tests.

#include "design/DesignPart.h"
#include "design/Pattern.h"
#include "palette/ColorSet.h"
#include "palette/PaletteColor.h"
#include "view/BeadPaintContext.h"

#include <initializer_list>

struct CEffectFixture {
    // Colours (100, 150, 200) and the given shapes; screen contour width 1, export 3.
    explicit CEffectFixture(std::initializer_list<int> shapes = {0}) {
        CColorSet palette;
        for (int shape : shapes) {
            CPaletteColor color(CRgbColor(100, 150, 200), "c");
            color.m_beadShape = static_cast<BYTE>(shape);
            color.m_contourWidthScreen = 1;
            color.m_contourWidthExport = 3;
            palette.AddColor(color);
        }
        pattern.Clear(palette, true);
    }
    const CPaletteColor& Entry(int i = 0) const { return *pattern.GetPart(0).m_palette.GetColor(i); }
    CBeadPaintContext Context(CDC* dc, int exportFlag = 0) const {
        return CBeadPaintContext(dc, &pattern, pattern.GetPart(0), pattern.m_beadEffect, 0, exportFlag, 0);
    }

    CPattern pattern;
};
