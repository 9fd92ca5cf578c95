#include "imaging/ColorSampling.h"

#include "imaging/Image.h"

#include <algorithm>
#include <cstdint>

namespace {

// A relative coordinate as a pixel index, saturated to the int range.
int Truncate(double v) {
    return static_cast<int>(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

COLORREF GetImagePixelAtRelativePoint(const CImage& picture, double x, double y) {
    COLORREF c = 0;
    if (!picture.GetPixelColor(Truncate(picture.GetWidth() * x), Truncate(picture.GetHeight() * (1 - y)), c)) {
        return 0;
    }
    return c;
}
