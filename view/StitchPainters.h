#pragma once
// Painters of the cross-stitch effects: full and three-quarter crosses (codes 22 to 26), half, quarter and petite
// stitches (27 to 36), and the single diagonal bar they are made of.

#include "platform/WinTypes.h"

class CDC;
class CBeadShadeParams;

void DrawCrossStitch(CDC* dc, const CRect& r, COLORREF color, int code, const CBeadShadeParams* params);
void DrawPartStitch(CDC* dc, const CRect& r, COLORREF color, int code, const CBeadShadeParams* params);
// Direction 0 runs from the upper left to the lower right, 1 from the upper right to the lower left.
void DrawDiagonalStitch(CDC* dc, const CRect& r, COLORREF color, int direction, const CBeadShadeParams* params);
