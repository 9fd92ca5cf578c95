#pragma once
// The largest picture any reader makes. Every reader of outside bytes asks these before it allocates a raster;
// fuzz targets and tests narrow them.

#include "platform/Hook.h"

#include <cstdint>

namespace platform {

struct Limits {
    int32_t maxSide = 32767;
    int64_t maxPixels = int64_t{1} << 28;

    // Sides 1..maxSide and at most maxPixels pixels; 64-bit, so any header value can be passed.
    bool Allows(int64_t width, int64_t height) const {
        return width >= 1 && height >= 1 && width <= maxSide && height <= maxSide && width * height <= maxPixels;
    }

    static const Limits& Current();
};

// Narrows the limits while the guard lives (tests, fuzzing) and restores the previous ones after.
ScopedHook<Limits> InstallLimits(const Limits& limits);

} // namespace platform
