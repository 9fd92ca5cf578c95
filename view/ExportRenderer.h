#pragma once
// Pictures of a design that leave the design view (clipboard, picture files, PDF pages, thumbnails, previews),
// painted at the caller's size, optionally supersampled.

#include "platform/WinTypes.h"

// Exports render at most this many pixels a side before resampling down.
constexpr int kMaxSupersampledSide = 4096;

// The size an export wanted at `wanted` renders at: the largest factor from `startFactor` (below 1 counts as
// 1) down to 1 that keeps both sides within 4096, else the wanted size itself.
CSize GetSupersampledSize(const CSize& wanted, int startFactor);
