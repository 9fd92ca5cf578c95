#pragma once
// The kit's pixel effects on a 24-bit KitImage. Each answers false, changing nothing, without raster or memory.

#include "platform/imagekit/KitImage.h"

namespace platform {

enum class CircleKind {
    ConvexFisheye = 0,
    ConcaveFisheye = 1,
    Swirl = 2,
    Cylinder = 3,
    BathroomGlass = 4,
};

// A distortion around the picture's centre c = (w / 2, h / 2), with pixel centres at x + 0.5. Within the radius
// R (the given one, or half the diagonal when it is 0 or less) a pixel at offset d from c, rho = |d| / R < 1,
// takes the bilinear sample of the original (edges clamped, rounded) at c + s, t = coefficient / 100:
//   convex fisheye   s = d * rho^t
//   concave fisheye  s = d * rho^(-t / (1 + t))
//   swirl            s = d turned clockwise on the screen by t * pi * (1 - rho)^2
//   cylinder         s = (a * ((1 - t') * u + t' * (2 / pi) * asin u), d.y), a = sqrt(R^2 - d.y^2), u = d.x / a,
//                    t' = min(t, 1)
//   bathroom glass   s = d + ((P / 4) * sin(2 pi x / P), 0), P = 8 * max(1, coefficient)
// Pixels at rho >= 1 and at the centre stay. Unknown kinds change nothing and answer false.
bool CircleTransform(KitImage& image, int kind, int radius, int coefficient);

// Every channel value v becomes trunc(b + 128 + (c + 100) * 0.01 * (v - 128)) in single precision, clamped to
// 0..255.
bool AdjustBrightnessContrast(KitImage& image, int brightness, int contrast);

// Contour: per channel, 255 - (maximum of the 3 x 3 neighbourhood - value); neighbourhoods end at the edges.
bool Contour(KitImage& image);

// Per channel, 255 - (maximum - minimum) over the k x k neighbourhood reaching k / 2 pixels back and k - k / 2 - 1
// forward in each direction (rows in storage order); neighbourhoods end at the edges. k < 1 fails.
bool EdgeFilter(KitImage& image, int k);

} // namespace platform
