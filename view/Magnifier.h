#pragma once
// The screen magnifier's picture: a square of screen pixels around a point drawn as enlarged blocks on a
// one-pixel grid, with an inverted crosshair and the eyedropper's red sampling square at its centre.

#include "platform/WinTypes.h"

#include <vector>

class CDC;

struct CMirrorSettings {
    int radius = 16;
    int zoom = 7;
    int grid = 1;
    COLORREF gridColor = 0xFFFFFF;
};

// The side of the enlarged square with its grid lines: (2r + 1) z + 2r.
int GetMagnifiedSide(const CMirrorSettings& settings);

// The grabbed square, (2r + 1) rows of (2r + 1) pixels from its top-left corner; CLR_INVALID where the screen
// could not be read.
using CScreenGrab = std::vector<COLORREF>;

// Draws the square into the client rectangle and gives the centre pixel's colour, invalid or not. A sampling
// radius below 0 draws no red square.
void DrawMagnified(CDC* dc, const CRect& client, const CMirrorSettings& settings, const CScreenGrab& grab,
                   int samplingRadius, COLORREF& centre);
void DrawMagnifierCrosshair(CDC* dc, const CPoint& topLeft, const CMirrorSettings& settings, int samplingRadius);
