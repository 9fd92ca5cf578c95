#pragma once
// KAffine: a 2-D affine transform of six floats in the order a world transform takes them (m11, m12, m21, m22,
// dx, dy), applied to row vectors: x' = x m11 + y m21 + dx, y' = x m12 + y m22 + dy.

class KAffine {
public:
    KAffine() = default;
    KAffine(float m11, float m12, float m21, float m22, float dx, float dy)
        : m_m11(m11), m_m12(m12), m_m21(m21), m_m22(m22), m_dx(dx), m_dy(dy) {}

    // Appends the other transform after this one; refused (false, nothing changed) when its matrix is singular.
    bool Combine(const KAffine& other);
    void Translate(float tx, float ty);
    // Refused when either factor is 0.
    bool Scale(float sx, float sy);
    // Rotation by degrees about the point.
    void Rotate(float degrees, float x, float y);

    void Map(float x, float y, float& outX, float& outY) const;

    float m_m11 = 1.0f;
    float m_m12 = 0.0f;
    float m_m21 = 0.0f;
    float m_m22 = 1.0f;
    float m_dx = 0.0f;
    float m_dy = 0.0f;
};
