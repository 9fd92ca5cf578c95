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

COLORREF AverageImageColorForCell(double x, double y, const ICellSamplingDesign& design, const CImage& picture,
                                  bool centreOnly) {
    double physicalWidth = 0, physicalHeight = 0, beadWidth = 0, beadHeight = 0;
    design.GetPhysicalSize(physicalWidth, physicalHeight);
    if (physicalWidth <= 0 || physicalHeight <= 0 || !design.GetFirstPartBeadSize(beadWidth, beadHeight)) {
        return 0;
    }
    const double rw = beadWidth / physicalWidth, rh = beadHeight / physicalHeight;
    const int width = picture.GetWidth(), height = picture.GetHeight();

    const double x0 = std::max(x - rw / 2, 0.0), x1 = std::min(x0 + rw, 1.0);
    int c0 = Truncate(width * x0), c1 = Truncate(width * x1);
    c1 = std::min(c1, width - 1);
    const double y0 = std::max(1 - y - rh / 2, 0.0), y1 = std::min(y0 + rh, 1.0);
    int r0 = Truncate(height * y0), r1 = Truncate(height * y1);
    r1 = std::min(r1, height - 1);
    if (centreOnly) {
        c0 = c1 = (c0 + c1) / 2;
        r0 = r1 = (r0 + r1) / 2;
    }
    int64_t sum[3] = {0, 0, 0};
    for (int row = r0; row <= r1; ++row) {
        for (int column = c0; column <= c1; ++column) {
            BYTE r = 0, g = 0, b = 0;
            if (picture.GetPixelRGB(column, row, r, g, b)) {
                sum[0] += r;
                sum[1] += g;
                sum[2] += b;
            }
        }
    }
    const int64_t n = (int64_t{c1} - c0 + 1) * (int64_t{r1} - r0 + 1);
    if (c1 < c0 || r1 < r0 || n <= 0) {
        return 0;
    }
    return RGB(static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n), static_cast<int>(sum[2] / n));
}

COLORREF GetImagePixelAtRelativePoint(const CImage& picture, double x, double y) {
    COLORREF c = 0;
    if (!picture.GetPixelColor(Truncate(picture.GetWidth() * x), Truncate(picture.GetHeight() * (1 - y)), c)) {
        return 0;
    }
    return c;
}
