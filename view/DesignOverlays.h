#pragma once
// What the renderers draw over the beads: wires, the 3D ball's triangle names, the star's ray letters, centre
// mark and ray numbers, and the placing rules of those marks.

#include "platform/WinTypes.h"

class CDC;
class CWire;
class CWireItem;

// The pen width of a wire drawn over a design `designWidthInches` wide into a target rectangle: the wire's
// thickness in millimetres at the target's scale, rounded; 1 for a negative result or a design without width.
int WireWidthToPixels(const CWireItem& wire, const CRect& target, double designWidthInches);
// Every wire in list order, its segments relative to the design rectangle.
void DrawWires(CDC* dc, const CRect& designRect, const CWire& wires, double designWidthInches);

// Moves or grows a mark rectangle off its bead: 1 down, 2 taller, 3 right, 4 wider; any other mode leaves it.
void ShiftMarkRect(CRect& rect, int mode);
// Moves a ray-number label half its width toward the star centre along the line through the centre; a label
// straight above or below the centre grows instead.
void MoveLabelTowardCenter(const CPoint& center, CRect& label);
// The point halfway between the two rectangles' centres.
CPoint SegmentMidpoint(const CRect& a, const CRect& b);
