#pragma once
// Colours that stand out from a given colour, for texts and marks drawn over it.

#include "platform/WinTypes.h"

// Black when red + green + blue exceeds 381, else white.
COLORREF GetBlackOrWhiteTextColor(COLORREF c);
// Per channel: 0 when the channel is 128 or more, else 255.
COLORREF GetThresholdContrastColor(COLORREF c);
