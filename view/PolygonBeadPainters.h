#pragma once
// Painters of the rhombus, triangle, pentagon, hexagon and octagon effects (codes 13 to 21).

#include "platform/WinTypes.h"

class CDC;
class CBeadShadeParams;

void DrawRaisedRhombusBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
void DrawRhombusBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
void DrawTriangleLeftBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
void DrawTriangleRightBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
void DrawTriangleUpBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
void DrawTriangleDownBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
// Code 19, named "Звезда Давида", is drawn as a pentagon with its apex up.
void DrawPentagonBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
void DrawHexagonBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
void DrawOctagonBead(CDC* dc, const CRect& r, COLORREF color, const CBeadShadeParams* params);
