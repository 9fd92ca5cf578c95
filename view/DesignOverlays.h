#pragma once
// What the renderers draw over the beads: wires, the 3D ball's triangle names, the star's ray letters, centre
// mark and ray numbers, and the placing rules of those marks.

#include "platform/WinTypes.h"
#include "view/CellText.h"

#include <utility>
#include <vector>

class CDC;
class CPattern;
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

// The same for all of a design's wires.
void DrawWires(CDC* dc, const CRect& designRect, const CPattern& design);

// The names of a 3D ball's twenty triangles, each centred on three beads of part 0; nothing for other kinds.
void Draw3dBallTriangleNames(CDC* dc, const CRect& designRect, const CPattern& design);
// Where they go: (triangle, centre point); a triangle whose three beads part 0 does not hold has none.
std::vector<std::pair<int, CPoint>> GetTriangleNamePoints(const CPattern& design, const CRect& designRect);

// A star mark as it is drawn: its rectangle, text and style.
struct CStarMarkLabel {
    CRect rect;
    CString text;
    CCellTextStyle style;
};
// A single star's ray letters and centre mark (when letters are shown), then its ray numbers (when digits are).
std::vector<CStarMarkLabel> CollectStarMarks(const CPattern& design, const CRect& designRect);
// The numbers between the rays, up to the first ray whose beads the star cell map lacks.
void CollectStarRayNumbers(const CPattern& design, const CRect& designRect, std::vector<CStarMarkLabel>& labels);
void DrawStarMarkers(CDC* dc, const CRect& designRect, const CPattern& design);

// The design's centre cross over the design rectangle, its arms inset by a third of the last bead's smaller side;
// colour -1 inverts, so drawing it twice restores the picture.
void DrawCenterCross(CDC* dc, const CRect& designRect, const CPattern& design, const CRect& lastBead);
// The arc and arrow head that show a twisted square's direction of rows (0 or 1), over part 0's first four beads.
void DrawTwistedSquareArrow(CDC* dc, const CPattern& design, const CRect& designRect, int direction, COLORREF color);
