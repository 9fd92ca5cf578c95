#pragma once
// The swatch of the colour filter dialog: the filter colour with its "rgb r g b" text, under the hint.

#include "platform/WinTypes.h"

class CColorFilterData;
class CDC;

// Paints nothing while the filter is off.
void PaintFilterSwatch(CDC& dc, const CRect& swatch, const CColorFilterData& filter);
