/*
 * Converts one sRGB colour to L*a*b* in three stages: the channels are made linear, the matrix
 * mixes them into X, Y and Z, and a cube-root curve over their ratios to the white point yields
 * the result.
 */
#include "foundation/CieLab.h"

#include <cmath>

// Every intermediate is stored as a float; products and sums are taken in double before they are stored.
namespace {
float LinearChannel(float c) {
    float v = static_cast<float>(static_cast<double>(c) / 255);
    // Channels up to 10 take the straight part near black, since 0.04045 * 255 is about 10.3.
    if (v > 0.04045)
        v = static_cast<float>(std::pow((static_cast<double>(v) + 0.055) / 1.055, 2.4));
    else
        v = static_cast<float>(static_cast<double>(v) / 12.92);
    // Scaled to 0..100 to match the white point, whose Y is 100.
    return static_cast<float>(static_cast<double>(v) * 100);
}

float LabCurve(float t) {
    if (t > 0.008856)
        return static_cast<float>(std::pow(static_cast<double>(t), 1.0 / 3));
    // Meets the cube root at about 0.2069, so the curve has no visible jump; at t = 0 it leaves
    // 16/116, which brings L to 0 for black.
    return static_cast<float>(7.787 * t + 16.0 / 116);
}

float Sum3(float p, double kp, float q, double kq, float r, double kr) {
    return static_cast<float>(static_cast<double>(p) * kp + static_cast<double>(q) * kq + static_cast<double>(r) * kr);
}
} // namespace

void RgbToLab(float red, float green, float blue, float& L, float& a, float& b) {
    const float R = LinearChannel(red);
    const float G = LinearChannel(green);
    const float B = LinearChannel(blue);
    const float X = Sum3(R, 0.4124, G, 0.3576, B, 0.1805);
    const float Y = Sum3(R, 0.2126, G, 0.7152, B, 0.0722);
    const float Z = Sum3(R, 0.0193, G, 0.1192, B, 0.9505);
    const float fx = LabCurve(static_cast<float>(X / 95.047));
    const float fy = LabCurve(static_cast<float>(Y / 100.0));
    const float fz = LabCurve(static_cast<float>(Z / 108.883));
    L = static_cast<float>(116.0 * fy - 16);
    a = static_cast<float>(500.0 * (static_cast<double>(fx) - fy));
    b = static_cast<float>(200.0 * (static_cast<double>(fy) - fz));
}
