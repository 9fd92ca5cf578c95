#pragma once
// A design as a picture of a given size for the previews of dialogs (the wizard's existing-design page, the
// colour adjustment's "before" and "after"): rendered at four times the size, less where a side would pass
// 4096 pixels, and averaged down.

#include "platform/WinTypes.h"

#include <memory>

class CDC;
class CImage;
class CPattern;

// The view's grey where there is no design.
constexpr COLORREF kNoDesignBackColor = 0xA4A4A4;

// The reference DC only chooses the bitmap's format; without one the picture renders off-screen. Null when the
// rendering fails.
std::unique_ptr<CImage> RenderDesignImage(CDC* refDC, CPattern& design, const CSize& size);
