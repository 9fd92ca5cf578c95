#pragma once
// Symmetric drawing on stars and double stars: the images of painted beads by the star dialog's options, the
// ray under a bead, pasting one ray onto another (optionally turned over) and the axes over the design.

#include "tools/SymmetryAxisPen.h"

#include <vector>

class CDC;
class CPattern;

// The star dialog's modes: 0 repeat by the options, 1 mirror left to right over the whole star.
enum { STAR_MODE_REPEAT = 0, STAR_MODE_MIRROR = 1 };

struct CStarPaintOptions {
    int mode = STAR_MODE_REPEAT;
    bool bothSides = true;
    bool otherSideMirrored = false;
    bool repeatOnRays = true;
    bool mirrorInRay = true;
    bool rayTopBottom = true;
};

// Appends the images of the painted beads: in mode 1 the whole-star mirror, in mode 0 the in-ray mirrors and
// the repeats on the other rays; then, in either mode, the other face.
void AddStarSymmetricCells(const CPattern& design, const CStarPaintOptions& options, std::vector<int>& beads);

// The ray of the bead on the visible side, or -1.
int FindStarRay(const CPattern& design, int bead);

// Copies ray `from` onto ray `to`, turned over left to right when asked; a ray pasted onto itself is turned over
// in place (and stays as it is without turning). Stars only. True when a bead was copied or swapped; the design
// is then marked modified.
bool PasteStarRay(CPattern& design, int from, int to, bool turnOver);

// Mode 1 one vertical line at the middle; mode 0 per ray the lines of the options that are on. The drawing
// stops at the first bead it needs and cannot find.
void DrawStarAxes(CDC* dc, const CRect& drawRect, const CPattern& design, const CStarPaintOptions& options,
                  const CAxisStyle& style);
