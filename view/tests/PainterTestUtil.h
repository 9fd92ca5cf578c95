#pragma once
// A canvas with one bead cell in the middle, and the checks the painter tests share.

#include "platform/tests/DcTestUtil.h"
#include "view/BeadShading.h"
#include "view/OvalBeadPainters.h"

#include <algorithm>
#include <vector>

constexpr COLORREF kCanvasBack = RGB(1, 2, 3);
// The bead colour the painters are given.
constexpr COLORREF kColor = RGB(100, 150, 200);

// Contour off, no depth.
inline CBeadShadeParams NoContour(int depth = -1) {
    return CBeadShadeParams(RGB(0, 0, 0), 1, 0, depth);
}

// The colours seen in an area, each once.
inline std::vector<COLORREF> ColorsIn(const TestCanvas& c, const CRect& area) {
    std::vector<COLORREF> colors;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (std::find(colors.begin(), colors.end(), c.At(x, y)) == colors.end())
                colors.push_back(c.At(x, y));
    return colors;
}

// Bounding box of everything drawn over the background.
inline CRect DrawnBox(const TestCanvas& c) {
    CRect r;
    bool any = false;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            if (c.At(x, y) != kCanvasBack) {
                const CRect p(x, y, x + 1, y + 1);
                r = any ? (r | p) : p;
                any = true;
            }
    return r;
}

inline int DrawnCount(const TestCanvas& c) {
    return c.Width() * c.Height() - c.Count(kCanvasBack);
}

// An oval painter made for the cell without a cache: Init, Prepare, Paint.
template <class Painter>
void PaintFreshOval(CDC* dc, const CRect& r, int percent, COLORREF color, int depth, COLORREF fill, COLORREF outline,
                    int width) {
    Painter p;
    if constexpr (Painter::kShaded) {
        p.Init(percent, r, color, depth);
        p.Prepare(r, percent, color);
    } else {
        p.Init(percent, r);
        p.Prepare(r, percent);
    }
    p.Paint(dc, r, fill, outline, width);
}

// The same by effect code, 5 to 8.
inline void PaintFreshOval(int effect, CDC* dc, const CRect& r, int percent, COLORREF color, int depth, COLORREF fill,
                           COLORREF outline, int width) {
    using Paint = void (*)(CDC*, const CRect&, int, COLORREF, int, COLORREF, COLORREF, int);
    static constexpr Paint kPainters[] = {PaintFreshOval<CEffect5BeadPainter>, PaintFreshOval<CEffect6BeadPainter>,
                                          PaintFreshOval<CEffect7BeadPainter>, PaintFreshOval<CEffect8BeadPainter>};
    kPainters[effect - 5](dc, r, percent, color, depth, fill, outline, width);
}
