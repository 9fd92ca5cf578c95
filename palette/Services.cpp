/*
 * Converts RGB channels of 0 to 255 into CIE L*a*b* by undoing the sRGB gamma, passing through XYZ
 * and dividing by the D65 white point.
 */
#include "palette/Services.h"

#include <cmath>

// Interim body until the foundation layer offers the conversion; the palette code calls only the declaration.
namespace palette_services {

namespace {

float Linear(float c) {
    float v = static_cast<float>(c / 255.0);
    if (v > 0.04045f)
        v = static_cast<float>(std::pow((v + 0.055) / 1.055, 2.4));
    else
        v = static_cast<float>(v / 12.92);
    return static_cast<float>(v * 100.0);
}

float LabF(float t) {
    if (t > 0.008856f)
        return static_cast<float>(std::pow(static_cast<double>(t), 1.0 / 3.0));
    // Near black a straight line replaces the cube root. Its offset is 16/116, so for black 116
    // times the offset minus 16 gives an L of 0.
    return static_cast<float>(7.787 * t + 0.13793103448275862);
}

} // namespace

void RgbToLab(float red, float green, float blue, float& l, float& a, float& b) {
    const float r = Linear(red), g = Linear(green), bl = Linear(blue);
    // White has 100 in each linear channel: x is 95.05 / 95.047 and y is 1, so L is 100 and a
    // almost 0.
    const float x = static_cast<float>(static_cast<float>(r * 0.4124 + g * 0.3576 + bl * 0.1805) / 95.047);
    const float y = static_cast<float>(static_cast<float>(r * 0.2126 + g * 0.7152 + bl * 0.0722) / 100.0);
    const float z = static_cast<float>(static_cast<float>(r * 0.0193 + g * 0.1192 + bl * 0.9505) / 108.883);
    const float fx = LabF(x), fy = LabF(y), fz = LabF(z);
    l = static_cast<float>(116.0 * fy - 16.0);
    a = static_cast<float>(500.0 * (static_cast<double>(fx) - fy));
    b = static_cast<float>(200.0 * (static_cast<double>(fy) - fz));
}

} // namespace palette_services
