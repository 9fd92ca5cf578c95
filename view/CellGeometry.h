#pragma once
// The points of a bead cell that the polygon painters share: its edges, the centre pixels of each side
// (two when the side's length is odd) and the corner cuts of the hexagon and octagon.

#include "platform/WinTypes.h"
#include "view/BeadShading.h"

struct CCellGeometry {
    explicit CCellGeometry(const CRect& r)
        : L(r.left), T(r.top), R(r.right), B(r.bottom), w(r.Width()), h(r.Height()), a(Cut(w)), c(Cut(h)) {
        SplitCenter(T, B, yLo, yHi);
        SplitCenter(L, R, xLo, xHi);
    }
    // A third of the side, less 1 when greater than 3.
    static int Cut(int side) {
        const int third = side / 3;
        return third > 3 ? third - 1 : third;
    }
    // Left-middle upper and lower, right-middle upper and lower, top-centre left and right, bottom-centre left and
    // right: the order of the rhombus contour.
    void RhombusPoints(POINT p[8]) const {
        p[0] = {L, yLo}, p[1] = {L, yHi}, p[2] = {R, yLo}, p[3] = {R, yHi};
        p[4] = {xLo, T}, p[5] = {xHi, T}, p[6] = {xLo, B}, p[7] = {xHi, B};
    }

    // The hexagon with its corners a in from the sides and its points at mid-height.
    void HexagonPoints(POINT p[6]) const {
        const int m = T + h / 2;
        p[0] = {L + a, B}, p[1] = {R - a, B}, p[2] = {R, m}, p[3] = {R - a, T}, p[4] = {L + a, T}, p[5] = {L, m};
    }
    // The octagon with corners cut by a across and c down.
    void OctagonPoints(POINT p[8]) const {
        p[0] = {L + a, T}, p[1] = {R - a, T}, p[2] = {R, T + c}, p[3] = {R, B - c};
        p[4] = {R - a, B}, p[5] = {L + a, B}, p[6] = {L, B - c}, p[7] = {L, T + c};
    }

    int L, T, R, B, w, h;
    int a, c;
    int xLo = 0, xHi = 0, yLo = 0, yHi = 0;
};
