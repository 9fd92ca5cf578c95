/*
 * Computes the pixels of an elliptic rim and their shading. On a miss GetRimGeometry has BuildRim
 * walk one quadrant, mirror each point and weight it by its angle; GetColoredRim turns those
 * weights into colours. Each function keeps its results in its own static cache, which owns what
 * the returned pointers refer to.
 */
#include "view/RimGeometry.h"

#include "foundation/Rotation.h"
#include "view/LruCache.h"

#include <cmath>
#include <cstdint>

namespace {
struct RimKey {
    int a, b;
    bool operator==(const RimKey&) const = default;
};
struct RimKeyHash {
    size_t operator()(const RimKey& k) const { return HashInts({k.a, k.b}); }
};

struct ColoredRimKey {
    int a, b;
    COLORREF light, dark;
    bool operator==(const ColoredRimKey&) const = default;
};
struct ColoredRimKeyHash {
    size_t operator()(const ColoredRimKey& k) const { return HashInts({k.a, k.b, k.light, k.dark}); }
};

constexpr size_t kRimBudget = size_t{4} << 20;

// Integer midpoint ellipse over the first quadrant. The decision values are 64-bit: their 32-bit forms overflow
// once 8ab^2 passes 2^31 (a circle of radius 646).
template <class Plot> void WalkQuadrant(int64_t a, int64_t b, Plot plot) {
    int64_t x = a, y = 0, s = 0;
    const int64_t a4 = 4 * a * a, a8 = 8 * a * a, b4 = 4 * b * b, b8 = 8 * b * b;
    int64_t t = 8 * a * b * b;
    // d1 and d2 are four times the ellipse equation at the midpoints of the next steps, which
    // keeps the halves whole; below zero means inside. Radii of 2 start with d1 = -12 and d2 = -44
    // and plot (2,0), (2,1), (1,2), (0,2).
    int64_t d1 = 4 * a * a - 4 * a * b * b + b * b;
    int64_t d2 = a * a - 8 * a * b * b + 4 * b * b;
    while (d2 < 0) {
        plot(x, y);
        ++y;
        s += a8;
        if (d1 < 0) {
            d1 += s + a4;
            d2 += s;
        } else {
            --x;
            t -= b8;
            d1 += s + a4 - t;
            d2 += s + b4 - t;
        }
    }
    // From here x moves at each step instead of y. The body runs at least once, so two zero radii
    // still plot the centre.
    do {
        plot(x, y);
        --x;
        t -= b8;
        if (d2 < 0) {
            ++y;
            s += a8;
            d2 += s + b4 - t;
        } else {
            d2 += b4 - t;
        }
    } while (x >= 0);
}

CRimGeometry BuildRim(int a, int b) {
    CRimGeometry rim;
    const double pi = GetPi();
    WalkQuadrant(a, b, [&](int64_t x64, int64_t y64) {
        const int x = static_cast<int>(x64), y = static_cast<int>(y64);
        const double theta = std::atan2(static_cast<double>(y), static_cast<double>(x));
        rim.m_pixels.push_back({x, y, GetAngleShadeWeight(theta)});
        rim.m_pixels.push_back({-x, y, GetAngleShadeWeight(pi - theta)});
        rim.m_pixels.push_back({-x, -y, GetAngleShadeWeight(theta - pi)});
        rim.m_pixels.push_back({x, -y, GetAngleShadeWeight(-theta)});
    });
    // The cache is charged by element count, so spare capacity would go uncounted.
    rim.m_pixels.shrink_to_fit();
    return rim;
}
} // namespace

double GetAngleShadeWeight(double angle) {
    // An angle of -2.356 gives t = 0 and the full weight 1. For 2.356, t is -4.712, wraps to 1.581
    // and gives about 0.495.
    double t = -2.356 - angle;
    if (t < -3.1415)
        t += 6.293;
    else if (t > 3.1415)
        t = 6.293 - t;
    return (std::cos(t) + 1) * 0.5;
}

COLORREF BlendByWeight(double e, COLORREF light, COLORREF dark) {
    // Half of 255 and 0 is 127.5 and becomes 127. A weight within 0..1 keeps each channel in
    // range.
    auto mix = [e](int l, int d) { return static_cast<int>(e * l + (1 - e) * d); };
    return RGB(mix(GetRValue(light), GetRValue(dark)), mix(GetGValue(light), GetGValue(dark)),
               mix(GetBValue(light), GetBValue(dark)));
}

const CRimGeometry* GetRimGeometry(int a, int b) {
    if (a < 0 || b < 0)
        return nullptr;
    static CLruCache<RimKey, CRimGeometry, RimKeyHash> cache(kRimBudget);
    const RimKey key{a, b};
    return cache.FindOrMake(
        key, [&] { return BuildRim(a, b); },
        [](const CRimGeometry& rim) {
            return sizeof(CRimGeometry) + rim.m_pixels.size() * sizeof(CRimGeometry::Pixel);
        });
}

const CColoredRim* GetColoredRim(int a, int b, COLORREF light, COLORREF dark) {
    if (a < 0 || b < 0)
        return nullptr;
    static CLruCache<ColoredRimKey, CColoredRim, ColoredRimKeyHash> cache(kRimBudget);
    return cache.FindOrMake(
        ColoredRimKey{a, b, light, dark},
        [&] {
            // Not null, as negative radii were turned away above. The pointer is used up before
            // another rim is asked for.
            const CRimGeometry* rim = GetRimGeometry(a, b);
            CColoredRim colored;
            colored.m_points.reserve(rim->m_pixels.size());
            colored.m_colors.reserve(rim->m_pixels.size());
            for (const CRimGeometry::Pixel& p : rim->m_pixels) {
                colored.m_points.push_back(POINT{p.dx, p.dy});
                colored.m_colors.push_back(BlendByWeight(p.weight, light, dark));
            }
            return colored;
        },
        [](const CColoredRim& r) {
            return sizeof(CColoredRim) + r.m_points.size() * (sizeof(POINT) + sizeof(COLORREF));
        });
}
