#pragma once
// Designs the renderer tests build, and reading their rendered pixels.

#include "design/Pattern.h"
#include "design/tests/DesignTestSupport.h"
#include "platform/dc/GdiObjects.h"
#include "platform/dc/Surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace view_test {

constexpr COLORREF kBack = 0xCACACA; // the colour under the beads
constexpr COLORREF kPaletteColors[] = {RGB(200, 30, 30),  RGB(30, 160, 40),  RGB(40, 60, 210),
                                       RGB(230, 200, 20), RGB(20, 200, 210), RGB(150, 40, 160)};
constexpr int kPaletteSize = 6;

inline CPaletteColor MakeColor(COLORREF color, const char* code, int symbol) {
    CPaletteColor entry(CRgbColor(color), code);
    entry.m_symbolCode = symbol;
    return entry;
}

// Six colours "C0".."C5" with the symbols 'A'..'F'.
inline void FillPalette(CColorSet& palette) {
    for (int i = 0; i < kPaletteSize; ++i) {
        const CString code = "C" + std::to_string(i);
        palette.AddColor(MakeColor(kPaletteColors[i], code.c_str(), 'A' + i));
    }
}

inline CBeadSubCell SubCell(int colorIndex, bool shown = true, BYTE effect = 0) {
    CBeadSubCell sub;
    sub.m_colorIndex = colorIndex;
    sub.m_shown = shown ? 1 : 0;
    sub.m_effect = effect;
    return sub;
}

// A loom of columns x rows beads 0.1 inch apart whose view render is `pixels` per bead: bead r x columns + c at
// its cell's centre in colour (index mod 6), flat squares (effect 12) of `fill` of the cell.
inline CPattern MakeLoom(int columns, int rows, int pixels, double fill = 1.0) {
    CPattern design;
    design.m_kind = KIND_LOOM;
    design.m_physicalWidth = columns * 0.1;
    design.m_physicalHeight = rows * 0.1;
    design.m_renderPixelBudget = columns * pixels * rows * pixels;
    design.m_backgroundColor = kBack;
    design.m_beadEffect = 12;
    design.m_withoutOriginal = 1;
    design.EnsurePart();
    CDesignPart& part = design.GetPart(0);
    part.m_beadWidth = part.m_beadHeight = 0.1 * fill;
    FillPalette(part.m_palette);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            CBeadCell bead((c + 0.5) / columns, (r + 0.5) / rows);
            bead.m_subCells.push_back(SubCell((r * columns + c) % kPaletteSize));
            part.m_beads.push_back(bead);
        }
    }
    return design;
}

// The colour of a pixel of a bitmap.
inline COLORREF PixelAt(CBitmap& bitmap, int x, int y) {
    const platform::Surface* s = bitmap.GetSurface();
    return platform::ToColorRef(s->Row(y)[x]);
}
inline COLORREF PixelAt(CBitmap& bitmap, CPoint p) {
    return PixelAt(bitmap, p.x, p.y);
}

// A bead's rectangle where the last render drew the design.
inline CRect BeadRect(const CPattern& design, int part, int bead) {
    return design.GetBeadRect(design.GetPart(part).GetBead(bead), design.m_imageRect, part);
}

// Pixels of the colour inside a rectangle of the bitmap.
inline int CountColor(CBitmap& bitmap, const CRect& r, COLORREF color) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += PixelAt(bitmap, x, y) == color;
    return n;
}

// The box of the pixels of that colour inside a rectangle; empty when none.
inline CRect InkBox(CBitmap& bitmap, const CRect& r, COLORREF color) {
    CRect box;
    bool any = false;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (PixelAt(bitmap, x, y) == color) {
                const CRect p(x, y, x + 1, y + 1);
                box = any ? (box | p) : p;
                any = true;
            }
    return box;
}

} // namespace view_test
