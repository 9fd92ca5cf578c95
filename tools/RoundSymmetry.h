#pragma once
// Symmetric painting of ring designs and honeycombs: the images that the all-round and honeycomb dialogs add
// to painted beads, and the symmetry axes they draw over the design.

#include "tools/SymmetryAxisPen.h"

#include <array>
#include <vector>

class CDC;
class CRingLayout;

// The all-round dialog's modes: 0 repeat by the mirror and repeat options, 1 mirror left to right.
enum { ROUND_MODE_REPEAT = 0, ROUND_MODE_MIRROR = 1 };
// Where the honeycomb copies a painted triangle: every other, every second, the opposite one, none.
enum { HONEYCOMB_COPY_ALL = 0, HONEYCOMB_COPY_EVERY_SECOND = 1, HONEYCOMB_COPY_OPPOSITE = 2, HONEYCOMB_COPY_NONE = 3 };

// Appends the images of the listed beads by the mode.
void AddRingSymmetricCells(const CRingLayout& layout, int mode, std::vector<int>& beads);

// The honeycomb's images: each painted bead's images inside its own triangle (the triangle is a three-sector ring
// design), then the whole list copied to other triangles by the choice. A honeycomb of fewer than six beads has
// no triangles and gets no images.
void AddHoneycombCells(const CRingLayout& triangle, int beadCount, int copyChoice, std::vector<int>& beads);

// Mode 1 one vertical line at the middle, mode 0 the lines from the centre to the sector ends.
void DrawRingAxes(CDC* dc, const CRect& drawRect, const CRingLayout& layout, int mode, const CAxisStyle& style);
// The three axes of every triangle whose flag is set.
void DrawHoneycombAxes(CDC* dc, const CRect& drawRect, const CRingLayout& layout, const std::array<bool, 6>& shown,
                       const CAxisStyle& style);
