#pragma once
// Painters of the round and rectangular bead effects (balls, circle, sequin, cylinders, squares, the crossed
// cell) and the marks drawn over a bead. Each draws into the caller's DC and leaves its objects as they were.

#include "platform/WinTypes.h"

class CDC;
class CBeadShadeParams;

// Code 0 (and every code without a painter of its own): rings from the colour at the rim to its light variant.
void DrawBallBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
// Codes 1 and 2: the ball with a darker crescent at the lower right (1) or lower left (2).
void DrawTiltedBallBead(CDC* dc, const CRect& r, COLORREF color, int code, const CBeadShadeParams* params);
// Code 3: a flat disc with a rim shaded by angle.
void DrawCircleBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
// Code 4: a flat ring around a centred hole of percent of the cell, set pixel by pixel from the ring mask cache.
void DrawCenteredBeadShape(CDC* dc, const CRect& r, int percent, COLORREF color, const CBeadShadeParams* params);
// Codes 9 and 10: dark at the long edges, light along the middle row (column).
void DrawHorizontalCylinderBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
void DrawVerticalCylinderBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
// Code 11: concentric squares from dark at the edge to light in the middle.
void DrawRaisedSquareBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
// Code 12: the cell filled flat.
void DrawSquareBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
// Code 99: the cell filled flat and crossed corner to corner in black or white by the colour's brightness.
void DrawCrossedCell(CDC* dc, const CRect& r, COLORREF color);

// Marks of the rotated-bead painter.
void DrawContrastEllipseMark(CDC* dc, const CRect& r, COLORREF color);
void DrawContrastFrameMark(CDC* dc, const CRect& r, COLORREF color);
void DrawEmptyCellMark(CDC* dc, const CRect& r);
