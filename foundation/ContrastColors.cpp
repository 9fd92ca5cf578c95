/*
 * Derives a contrasting colour, either from the sum of the channels or from each channel
 * separately.
 */
#include "foundation/ContrastColors.h"

namespace {
int ThresholdChannel(int v) {
    return v >= 128 ? 0 : 255;
}

template <class F> COLORREF MapChannels(COLORREF c, F f) {
    return RGB(f(GetRValue(c)), f(GetGValue(c)), f(GetBValue(c)));
}
} // namespace

COLORREF GetBlackOrWhiteTextColor(COLORREF c) {
    // The sum runs from 0 to 765: (127, 127, 127) gives 381 and white, (128, 127, 127) gives 382
    // and black.
    return GetRValue(c) + GetGValue(c) + GetBValue(c) > 381 ? RGB(0, 0, 0) : RGB(255, 255, 255);
}

COLORREF GetThresholdContrastColor(COLORREF c) {
    return MapChannels(c, ThresholdChannel);
}
