/*
 * Changes a picture's pixels in place. The distortion and the neighbourhood effects first copy the
 * raster, because a pixel's new value depends on originals elsewhere that may already be
 * overwritten; brightness and contrast need no copy, as each byte depends only on itself. For a
 * distortion, Displace says where a pixel's colour comes from and Sample reads it from the copy.
 * Contour and EdgeFilter share one filter and differ in the window and in how they combine its
 * extremes.
 */
#include "platform/imagekit/KitEffects.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

namespace platform {
namespace {

// The rows of a picture as they were before an effect started changing it.
bool CopyBits(const KitImage& image, std::vector<BYTE>& copy) {
    // The copy is as large as the raster, so running out of memory is turned into a plain false
    // before any pixel is written.
    try {
        copy.assign(image.GetBits(), image.GetBits() + image.GetBitsSize());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The original at (px, py) in pixel-index coordinates, bilinear between the four nearest pixels, clamped to the
// picture's edges.
void Sample(const std::vector<BYTE>& bits, int width, int height, int rowBytes, double px, double py, BYTE* out) {
    // Floor, not a cast: px = -0.5 must give column -1 with fraction 0.5, where a cast would give
    // column 0 with fraction -0.5.
    const double fx0 = std::floor(px), fy0 = std::floor(py);
    const double fx = px - fx0, fy = py - fy0;
    // Clamped while still double, so a far-off position cannot overflow the conversion to int.
    // Past an edge both neighbours become the same pixel, which repeats the border.
    auto clampX = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, double(width - 1))); };
    auto clampY = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, double(height - 1))); };
    const int x0 = clampX(fx0), x1 = clampX(fx0 + 1), y0 = clampY(fy0), y1 = clampY(fy0 + 1);
    const BYTE* r0 = bits.data() + static_cast<size_t>(y0) * rowBytes;
    const BYTE* r1 = bits.data() + static_cast<size_t>(y1) * rowBytes;
    for (int c = 0; c < 3; ++c) {
        const double top = r0[3 * x0 + c] * (1 - fx) + r0[3 * x1 + c] * fx;
        const double bottom = r1[3 * x0 + c] * (1 - fx) + r1[3 * x1 + c] * fx;
        const double v = top * (1 - fy) + bottom * fy;
        out[c] = static_cast<BYTE>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
    }
}

// The sample offset s for a pixel at offset (dx, dy) from the centre; false leaves the pixel as it is.
bool Displace(int kind, double t, int coefficient, double radius, int x, double dx, double dy, double& sx, double& sy) {
    const double rho = std::hypot(dx, dy) / radius;
    if (rho >= 1) {
        return false;
    }
    switch (kind) {
    case 0:
    case 1: {
        // With an odd width and height one pixel lies exactly on the centre. A negative power of 0
        // is infinite, and multiplied by the zero offset it would give NaN.
        if (rho == 0) {
            return false;
        }
        // At t = 1 and rho = 0.5, kind 0 gives 0.5 and reads nearer the centre, magnifying the
        // middle; kind 1 gives about 1.41 and reads farther out, shrinking it. Both factors tend
        // to 1 at the rim, so the effect joins the untouched pixels without a step.
        const double factor = kind == 0 ? std::pow(rho, t) : std::pow(rho, -t / (1 + t));
        sx = dx * factor;
        sy = dy * factor;
        return true;
    }
    case 2: {
        // Rows run bottom-up, so a negative angle is clockwise on the screen. At t = 1 and rho =
        // 0.5 it is -pi / 4.
        const double angle = -t * std::numbers::pi * (1 - rho) * (1 - rho);
        sx = dx * std::cos(angle) - dy * std::sin(angle);
        sy = dx * std::sin(angle) + dy * std::cos(angle);
        return true;
    }
    case 3: {
        // Half the circle's width on this row, which scales dx to u in -1..1.
        const double a = std::sqrt(radius * radius - dy * dy);
        if (a <= 0) {
            return false;
        }
        // The clamp keeps rounding from pushing u outside asin's domain. At t = 1, u = 0.5 reads
        // from a / 3 instead of a / 2, stretching the middle, while u = 1 stays put.
        const double u = std::clamp(dx / a, -1.0, 1.0), tt = std::min(t, 1.0);
        sx = a * ((1 - tt) * u + tt * (2 / std::numbers::pi) * std::asin(u));
        sy = dy;
        return true;
    }
    case 4: {
        // The lower bound of 1 keeps the period from reaching zero. Coefficient 1 gives waves 8
        // pixels long that shift by up to 2.
        const double period = 8.0 * std::max(1, coefficient);
        sx = dx + (period / 4) * std::sin(2 * std::numbers::pi * x / period);
        sy = dy;
        return true;
    }
    default:
        return false;
    }
}

// Applies f(channel values of the neighbourhood's extremes, value) per channel over rectangular neighbourhoods.
template <class F> bool NeighbourhoodFilter(KitImage& image, int back, int forward, F combine) {
    if (!image.IsValid()) {
        return false;
    }
    std::vector<BYTE> copy;
    if (!CopyBits(image, copy)) {
        return false;
    }
    const int width = image.GetWidth(), height = image.GetHeight(), rowBytes = image.GetRowBytes();
    for (int y = 0; y < height; ++y) {
        // The window is cut at the borders but still holds the pixel itself, so low <= value <=
        // high when combine is called.
        const int y0 = std::max(0, y - back), y1 = std::min(height - 1, y + forward);
        BYTE* out = image.GetBits() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            const int x0 = std::max(0, x - back), x1 = std::min(width - 1, x + forward);
            for (int c = 0; c < 3; ++c) {
                int low = 255, high = 0;
                for (int yy = y0; yy <= y1; ++yy) {
                    const BYTE* row = copy.data() + static_cast<size_t>(yy) * rowBytes;
                    for (int xx = x0; xx <= x1; ++xx) {
                        low = std::min<int>(low, row[3 * xx + c]);
                        high = std::max<int>(high, row[3 * xx + c]);
                    }
                }
                const int value = copy[static_cast<size_t>(y) * rowBytes + 3 * x + c];
                out[3 * x + c] = static_cast<BYTE>(std::clamp(combine(low, high, value), 0, 255));
            }
        }
    }
    return true;
}

} // namespace

bool CircleTransform(KitImage& image, int kind, int radius, int coefficient) {
    if (!image.IsValid() || kind < 0 || kind > 4) {
        return false;
    }
    std::vector<BYTE> copy;
    if (!CopyBits(image, copy)) {
        return false;
    }
    const int width = image.GetWidth(), height = image.GetHeight(), rowBytes = image.GetRowBytes();
    const double cx = width / 2.0, cy = height / 2.0;
    // Half the diagonal reaches beyond the centres of the corner pixels, so the default radius
    // covers the whole picture.
    const double r = radius > 0 ? radius : std::hypot(double(width), double(height)) / 2;
    const double t = coefficient / 100.0;
    for (int y = 0; y < height; ++y) {
        BYTE* out = image.GetBits() + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            double sx = 0, sy = 0;
            // Offsets are measured from pixel centres, hence + 0.5 here and - 0.5 on the way back
            // to indices: an unchanged offset samples exactly pixel (x, y).
            if (Displace(kind, t, coefficient, r, x, x + 0.5 - cx, y + 0.5 - cy, sx, sy)) {
                Sample(copy, width, height, rowBytes, cx + sx - 0.5, cy + sy - 0.5, out + 3 * x);
            }
        }
    }
    return true;
}

bool AdjustBrightnessContrast(KitImage& image, int brightness, int contrast) {
    if (!image.IsValid()) {
        return false;
    }
    // Brightness 10 and contrast 50 turn 200 into 10 + 128 + 1.5 * 72 = 246.
    BYTE table[256];
    for (int v = 0; v < 256; ++v) {
        const float mapped = static_cast<float>(brightness) + 128.0f +
                             (static_cast<float>(contrast) + 100.0f) * 0.01f * static_cast<float>(v - 128);
        // Truncated towards zero, so anything below 1 gives 0.
        table[v] = static_cast<BYTE>(static_cast<int>(std::clamp(mapped, 0.0f, 255.0f)));
    }
    for (int y = 0; y < image.GetHeight(); ++y) {
        BYTE* p = image.GetBits() + static_cast<size_t>(y) * image.GetRowBytes();
        // Stops at the last pixel's bytes, leaving the row's padding alone.
        for (int i = 0; i < image.GetWidth() * 3; ++i) {
            p[i] = table[p[i]];
        }
    }
    return true;
}

bool Contour(KitImage& image) {
    // Flat areas turn white; a 100 next to a 180 becomes 255 - 80 = 175.
    return NeighbourhoodFilter(image, 1, 1, [](int, int high, int value) { return 255 - (high - value); });
}

bool EdgeFilter(KitImage& image, int k) {
    if (k < 1) {
        return false;
    }
    // k = 4 reaches 2 back and 1 forward, four pixels in all.
    return NeighbourhoodFilter(image, k / 2, k - k / 2 - 1, [](int low, int high, int) { return 255 - (high - low); });
}

} // namespace platform
