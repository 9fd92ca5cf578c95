/*
 * Converts degrees to radians and turns points about a centre or the origin. The free functions
 * share RotateXYAround and compute sine and cosine on every call, while CRotation keeps them for
 * turning many points by one angle.
 */
#include "foundation/Rotation.h"

#include "foundation/Numbers.h"

#include <cmath>

double GetPi() {
    return 3.141592654;
}

double DegreesToRadians(int degrees) {
    // The same as adding 360 until the angle is not negative.
    if (degrees < 0) {
        // The remainder keeps the sign of the angle: -450 gives -90, then 270, while -360 gives 0
        // and needs no raising.
        degrees %= 360;
        if (degrees < 0)
            degrees += 360;
    }
    return DegreesToRadiansD(degrees);
}

double DegreesToRadiansD(double degrees) {
    if (degrees < -36000)
        degrees = std::fmod(degrees, 360.0); // a huge angle would take ages (or forever) to raise step by step
    while (degrees < 0)
        degrees += 360;
    // Keeps zero out of the division below; 90 degrees there gives pi / 2.
    if (degrees == 0)
        return 0;
    return GetPi() / (180.0 / degrees);
}

void RotateXYAround(double cx, double cy, double angle, double& x, double& y) {
    const double s = std::sin(angle), c = std::cos(angle);
    // Both offsets are taken before x is overwritten, because the new y still needs the old x.
    const double dx = x - cx, dy = y - cy;
    x = cx + dx * c - dy * s;
    y = cy + dx * s + dy * c;
}

void RotatePoint(double cx, double cy, double angle, POINT& p) {
    double x = p.x, y = p.y;
    RotateXYAround(cx, cy, angle, x, y);
    p.x = RoundToInt(x);
    p.y = RoundToInt(y);
}

void RotateDoublePoint(const CDoublePoint& centre, double angle, CDoublePoint& p) {
    RotateXYAround(centre.x, centre.y, angle, p.x, p.y);
}

CRotation::CRotation(double angle) : m_sin(std::sin(angle)), m_cos(std::cos(angle)) {}

void CRotation::Rotate(double x, double y, double& rx, double& ry) const {
    rx = x * m_cos - y * m_sin;
    ry = x * m_sin + y * m_cos;
}

CDoublePoint CRotation::RotatePoint(const CDoublePoint& p) const {
    CDoublePoint r;
    Rotate(p.x, p.y, r.x, r.y);
    return r;
}
