#pragma once
// The live previews of the design sheet's pages as functions of a CDC: the sequin and flat-oval cells of the
// sequin page and the one bead of the shape depth page.

#include "platform/WinTypes.h"

class CDC;
class CPattern;

// The 24 flat-oval cells at the page's places, with the thickness the slider shows (not yet applied).
void PaintOvalPreview(CDC* dc, int thickness);
// One sequin with the hole percent centred in the rectangle on the button face.
void PaintSequinPreview(CDC* dc, const CRect& rect, int holePercent, COLORREF face);
