#pragma once
// What the design view paints over the shown design picture after every paint, since it is not part of the
// rendered bitmap: marks on the marked beads and the centre cross. Both follow the rectangle the picture was
// last drawn at, so zoom and scroll changes move them without a render.

#include "platform/WinTypes.h"

class CDC;
class CPattern;
class CColorGroups;

// The bead's rectangle in window coordinates; empty for indices outside the design.
CRect GetBeadWindowRect(const CPattern& design, const CRect& drawRect, int part, int bead);

// A plus sign on one shown sub-cell, black or white by the sub-cell's colour; nothing for a hidden sub-cell or
// indices outside the design.
void PaintMark(CDC* dc, const CPattern& design, const CRect& drawRect, int part, int bead, int subCell, int style);
// Every marked sub-cell of the groups; groups of a negative bead index are skipped.
void PaintMarks(CDC* dc, const CPattern& design, const CRect& drawRect, const CColorGroups& groups, int style);
// The design's centre cross over the drawing rectangle when it is shown; colour -1 inverts.
void DrawCenterCrossOverlay(CDC* dc, const CPattern& design, const CRect& drawRect);
