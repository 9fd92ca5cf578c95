#pragma once
// Where the plus signs of a block of beads lie in a pen's cells, worked out for all of them at once: for each
// bead its level line's first cell and how many cells it has, the same for its upright line, cells counted from
// the top left corner of the area the pen lays (`stride` cells a row). A bead's edges are rounded as the design
// rounds its rectangle. For a block whose marks all lie inside the area nothing is cut; else (`edge`) each bead
// is put to the tests a paint puts a bead to (its centre within the span, its mark within reach of what is shown,
// a centre near enough zero to be rounded plainly) and its lines are cut to the area.
// Plain declarations only: the AVX2 build of the work includes nothing else.

#include <cstdint>

constexpr int kFreeMarkBlock = 64;

struct CFreeMarkPlacing {
    double originX, originY, width, height; // a centre (fractions) at origin + size * fraction
    double halfWidth, halfHeight;           // of a bead; plain numbers (below 2^29)
    int32_t left, top, right, bottom;       // the area
    int32_t stride;                         // the cells of a row
    // With `edge`: the centres (fractions) that can reach the area, how far a mark reaches from its centre, the
    // part shown (where `culled`).
    double spanLeft, spanTop, spanRight, spanBottom;
    double reachX, reachY, shownLeft, shownTop, shownRight, shownBottom;
    bool culled;
};

struct CFreeMarkPlaces {
    enum : int32_t { kLaid = 0, kPassedOver = 1, kAsked = 2 };
    int32_t row[kFreeMarkBlock], rowCells[kFreeMarkBlock], column[kFreeMarkBlock], columnCells[kFreeMarkBlock];
    int32_t state[kFreeMarkBlock]; // with `edge`: laid, passed over (the tests), asked (no plain centre)
};

// The places of `count` beads (at most kFreeMarkBlock) whose centres are xs[i], ys[i]; the most cells of a line.
int PlaceFreeMarks(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing, bool edge,
                   CFreeMarkPlaces& places);
// The same a bead at a time, and four beads at a time for processors with AVX2 (where CpuHasAvx2).
int PlaceFreeMarksPlain(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing, bool edge,
                        CFreeMarkPlaces& places);
int PlaceFreeMarksAvx2(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing, bool edge,
                       CFreeMarkPlaces& places);
// A block inside the area (no `edge`) eight beads at a time, for processors with AVX-512 (where
// CpuHasAvx512f): placing is the most of the work of laying such blocks.
int PlaceFreeMarksInsideAvx512(const double* xs, const double* ys, int count, const CFreeMarkPlacing& placing,
                               CFreeMarkPlaces& places);
