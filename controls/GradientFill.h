#pragma once
// The horizontal two-colour fill that menus, toolbars and the design view shade their strips with.

#include "platform/WinTypes.h"

class CDC;

// Vertical lines of a 2-pixel pen every `step` columns of the rectangle, from `from` at its left edge
// towards `to`: each channel c(from) - trunc(x * (c(from) - c(to)) / width), in single precision.
void FillGradientRect(CDC* dc, const CRect& r, COLORREF from, COLORREF to, int step);
