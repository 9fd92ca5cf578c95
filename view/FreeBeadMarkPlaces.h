#pragma once
// Where the plus signs of a block of beads lie in a pen's cells, worked out for all of them at once: for each
// bead its level line's first cell and how many cells it has, the same for its upright line, cells counted from
// the top left corner of the area the pen lays (`stride` cells a row). For beads whose marks lie inside the area,
// so nothing is cut. A bead's edges are rounded as the design rounds its rectangle.
// Plain declarations only: the AVX2 build of the work includes nothing else.

#include <cstdint>

constexpr int kFreeMarkBlock = 64;

struct CFreeMarkPlacing {
    double originX, originY, width, height; // a centre (fractions) at origin + size * fraction
    double halfWidth, halfHeight;           // of a bead; plain numbers (below 2^29)
    int32_t left, top, stride;              // the area's corner, the cells of a row
};

struct CFreeMarkPlaces {
    int32_t row[kFreeMarkBlock], rowCells[kFreeMarkBlock], column[kFreeMarkBlock], columnCells[kFreeMarkBlock];
};

// The places of `count` beads (at most kFreeMarkBlock) whose centres are xs[i], ys[i]; the most cells of a line.
int PlaceFreeMarks(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing,
                   CFreeMarkPlaces& places);
// The same four beads at a time, for processors with AVX2.
int PlaceFreeMarksAvx2(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing,
                        CFreeMarkPlaces& places);
