/*
 * Builds a 2-D transform step by step in place, so the order of calls matters, and maps points
 * through the accumulated result.
 */
#include "app/Affine.h"

#include <cmath>
#include <numbers>

bool KAffine::Combine(const KAffine& o) {
    if (o.m_m11 * o.m_m22 - o.m_m12 * o.m_m21 == 0.0f)
        return false;
    // The copy keeps the old values, since later lines still need members already overwritten.
    const KAffine a = *this;
    m_m11 = a.m_m11 * o.m_m11 + a.m_m12 * o.m_m21;
    m_m12 = a.m_m11 * o.m_m12 + a.m_m12 * o.m_m22;
    m_m21 = a.m_m21 * o.m_m11 + a.m_m22 * o.m_m21;
    m_m22 = a.m_m21 * o.m_m12 + a.m_m22 * o.m_m22;
    m_dx = a.m_dx * o.m_m11 + a.m_dy * o.m_m21 + o.m_dx;
    m_dy = a.m_dx * o.m_m12 + a.m_dy * o.m_m22 + o.m_dy;
    return true;
}

void KAffine::Translate(float tx, float ty) {
    m_dx += tx;
    m_dy += ty;
}

bool KAffine::Scale(float sx, float sy) {
    if (sx == 0.0f || sy == 0.0f)
        return false;
    m_m11 *= sx;
    m_m12 *= sx;
    m_dx *= sx;
    m_m21 *= sy;
    m_m22 *= sy;
    m_dy *= sy;
    return true;
}

void KAffine::Rotate(float degrees, float x, float y) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    // The point is moved to the origin, turned there and moved back: 90 degrees about (1, 1) takes
    // (2, 1) to (1, 2). A rotation's determinant is 1, so Combine does not refuse it.
    Translate(-x, -y);
    Combine(KAffine(c, s, -s, c, 0.0f, 0.0f));
    Translate(x, y);
}

void KAffine::Map(float x, float y, float& outX, float& outY) const {
    outX = x * m_m11 + y * m_m21 + m_dx;
    outY = x * m_m12 + y * m_m22 + m_dy;
}
