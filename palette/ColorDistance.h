#pragma once
// The arithmetic of the three colour distances, shared by CRgbColor and the matchers that keep their colours in a
// pre-converted form. Every step is single precision as the distances are defined; keeping one copy of it is
// what makes a pre-converted scan give the same answers as the plain one.

#include <cmath>

namespace color_distance {

// Weights of the RGB distance.
inline constexpr float kRedWeight = 1.0f;
inline constexpr float kGreenWeight = 1.4f;
inline constexpr float kBlueWeight = 1.0f;

// The weighted sum of squares before the root; dr, dg, db are channel differences.
inline float WeightedSquares(float dr, float dg, float db) {
    const float r = dr * dr * kRedWeight;
    const float g = dg * dg * kGreenWeight;
    const float b = db * db * kBlueWeight;
    return r + g + b;
}

// Root computed in double, kept as float.
inline float Root(float sum) {
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

inline float Weighted(float dr, float dg, float db) {
    return Root(WeightedSquares(dr, dg, db));
}

// Hue wraps round the circle, so a red of hue 360 lies next to a red of hue 0.2.
inline float Hsl(float h1, float s1, float l1, float h2, float s2, float l2) {
    float dh = std::fabs(h1 - h2);
    if (360.0f - dh < dh)
        dh = 360.0f - dh;
    const float ds = s1 - s2;
    const float dl = l1 - l2;
    return Root(dh * dh + ds * ds + dl * dl);
}

struct Lab {
    float l, a, b;
};

inline float Cie76(const Lab& x, const Lab& y) {
    const float dl = x.l - y.l;
    const float da = x.a - y.a;
    const float db = x.b - y.b;
    return Root(dl * dl + da * da + db * db);
}

} // namespace color_distance
