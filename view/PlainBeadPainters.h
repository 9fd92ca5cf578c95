#pragma once
// The plain shapes of the colourless display mode: white, outlined by a 1-pixel black pen, without shading or
// contour.

#include "platform/WinTypes.h"

class CDC;

void DrawPlainEllipseBead(CDC* dc, const CRect& r);
void DrawPlainRectBead(CDC* dc, const CRect& r);
void DrawPlainRhombusBead(CDC* dc, const CRect& r);
void DrawPlainTriangleLeftBead(CDC* dc, const CRect& r);
void DrawPlainTriangleRightBead(CDC* dc, const CRect& r);
void DrawPlainTriangleUpBead(CDC* dc, const CRect& r);
void DrawPlainTriangleDownBead(CDC* dc, const CRect& r);
void DrawPlainPentagonBead(CDC* dc, const CRect& r);
void DrawPlainHexagonBead(CDC* dc, const CRect& r);
void DrawPlainOctagonBead(CDC* dc, const CRect& r);
