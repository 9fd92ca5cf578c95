#pragma once
// Picture colours at relative points (0 to 1 across the picture, y upwards): picture pixels, whose raster row 0
// is the bottom line.

#include "platform/WinTypes.h"

class CImage;

// The pixel at a relative point: column trunc(W x), row trunc(H (1 - y)); black when it cannot be read.
COLORREF GetImagePixelAtRelativePoint(const CImage& picture, double x, double y);
