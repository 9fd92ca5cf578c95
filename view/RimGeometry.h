#pragma once
// The pixels of a shaded elliptic rim relative to its centre, each with the weight of the light colour at its
// angle, computed once per pair of radii and kept in a bounded cache.

#include "platform/WinTypes.h"

#include <vector>

struct CRimGeometry {
    struct Pixel {
        int dx, dy;
        double weight; // of the light colour, 0..1
    };
    // In drawing order: four mirrored pixels per point of the first quadrant.
    std::vector<Pixel> m_pixels;
};

// (cos t + 1) / 2 with t the angle's distance from the light direction, wrapped as the rim shading wraps it.
double GetAngleShadeWeight(double angle);
// Per channel e x light + (1 - e) x dark, truncated.
COLORREF BlendByWeight(double e, COLORREF light, COLORREF dark);
// The rim of radii a and b (null for a negative radius); valid until the next call.
const CRimGeometry* GetRimGeometry(int a, int b);

// The same rim with each pixel's colour blended from the pair, kept per radii and colours as designs repeat them.
struct CColoredRim {
    std::vector<POINT> m_points; // relative to the centre
    std::vector<COLORREF> m_colors;
};
const CColoredRim* GetColoredRim(int a, int b, COLORREF light, COLORREF dark);
