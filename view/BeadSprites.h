#pragma once
// A bead's look kept as the pixels its painter leaves: drawn once into a scratch bitmap and copied row by row into
// the picture for every other bead of that look. The painters write their colours over whatever is there, so a
// bead's pixels are the same wherever it lies and whatever lies under it; only where the picture takes pixels
// directly (an offset, a rectangle's clip at most, the copy pen, no smoothing) are they copied.

#include "platform/WinTypes.h"

#include <cstddef>
#include <type_traits>

class CDC;

// All that decides a bead's pixels besides its place: its effect, colour and size, its contour and shading depth
// and what one effect reads of its own (the sequin's hole, the ovals' thickness).
struct CBeadLook {
    int code = 0;
    COLORREF color = 0;
    int width = 0, height = 0;
    COLORREF contourColor = 0;
    int contourWidth = 0;
    int contourShown = 0;
    int depth = 0;
    int extra = 0;
    bool operator==(const CBeadLook&) const = default;
};

using BeadLookPaint = void (*)(void* painter, CDC* dc, const CRect& r);

// Paints the look in r from its kept pixels and returns true; false when the caller paints it itself: a DC that
// does not take pixels directly, a look seen the first time (a look that never comes again is not worth the
// scratch drawing), a bead too large to keep.
// `paint` draws the look into a DC at a rectangle of the look's size when its pixels are kept.
bool PaintKeptBeadLook(CDC* dc, const CRect& r, const CBeadLook& look, BeadLookPaint paint, void* painter);

// The same with the painting as a callable f(dc, r), which paints the bead itself when its pixels are not kept.
template <class F> void PaintBeadLook(CDC* dc, const CRect& r, const CBeadLook& look, F&& paint) {
    const BeadLookPaint call = [](void* f, CDC* d, const CRect& at) {
        (*static_cast<std::remove_reference_t<F>*>(f))(d, at);
    };
    if (!PaintKeptBeadLook(dc, r, look, call, &paint))
        paint(dc, r);
}

// How many looks this thread keeps the pixels of.
size_t KeptBeadLookCount();
