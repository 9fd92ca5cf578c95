#pragma once
// The painted controls draw their edges and marks as lines in the pen currently selected.

#include "platform/dc/DC.h"

inline void DrawLine(CDC* dc, int x0, int y0, int x1, int y1) {
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
}
