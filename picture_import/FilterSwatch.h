#pragma once
// The swatch of the colour filter dialog: the filter colour with its "rgb r g b" text, under the hint.

#include "platform/WinTypes.h"

class CColorFilterData;
class CDC;

// From the hint's rectangle in dialog coordinates: 3 pixels below it, 20 high, from x 2 to 140.
CRect CalcFilterSwatchRect(const CRect& hintRect);
// Paints nothing while the filter is off.
void PaintFilterSwatch(CDC& dc, const CRect& swatch, const CColorFilterData& filter);
