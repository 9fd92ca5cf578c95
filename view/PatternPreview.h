#pragma once
// The design picture fitted into a preview control, rendered supersampled from a starting factor.

#include "platform/WinTypes.h"

#include <memory>

class CDC;
class CImage;
class CPattern;

// A new picture of the design fitted into the client rectangle; false (the old picture kept) when the design
// has no size or the render fails.
bool RenderPatternPreview(CPattern& design, const CRect& client, int factor, COLORREF back,
                          std::unique_ptr<CImage>& image);
// The background, then the picture fitted in, when there is one.
void PaintPatternPreview(CDC* dc, const CRect& client, COLORREF back, CImage* image);
