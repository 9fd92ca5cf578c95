/*
 * Holds one colour both as a COLORREF and as hue, saturation and lightness, converting between
 * them only on demand. Two flags tell which form is current: an HSL setter first brings all three
 * values up to date, changes one and marks the RGB form stale, and the next RGB getter rebuilds
 * it. Successive HSL changes therefore do not pass through rounded bytes. Reading can modify the
 * object, which is why the getters are not const. The scaled accessors map the same values to
 * integers by way of m_scale.
 */
#include "palette/HslColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// v x 255 truncated toward zero, as the byte of a channel; values outside 0..1 (the setters take any value)
// keep the low byte of the truncated number instead of being undefined.
BYTE ChannelByte(float v) {
    const float scaled = v * 255.0f;
    // Written as a negated comparison so that NaN also ends up here. The limit is the largest
    // float below 2^31, so whatever passes can be converted to int.
    if (!(std::fabs(scaled) < 2147483520.0f))
        return 0;
    // A value of 1.5 scales to 382.5, is cut to 382 and keeps the low byte, 126.
    return static_cast<BYTE>(static_cast<int>(scaled) & 0xFF);
}

// Gives one channel as a function of hue: it rises from m1 to m2 up to 60 degrees, stays at m2
// until 180, falls back until 240 and is m1 for the rest. At 210 it is halfway between the two.
// Only one turn is added or taken off, so h should lie within -360 to 720.
BYTE Channel(float m1, float m2, float h) {
    if (h > 360.0f)
        h -= 360.0f;
    else if (h < 0.0f)
        h += 360.0f;
    float v;
    if (h < 60.0f)
        v = m1 + (m2 - m1) * h / 60.0f;
    else if (h < 180.0f)
        v = m2;
    else if (h < 240.0f)
        v = m1 + (m2 - m1) * (240.0f - h) / 60.0f;
    else
        v = m1;
    return ChannelByte(v);
}

int TruncateToInt(float v) {
    if (!(std::fabs(v) < 2147483520.0f))
        return 0;
    return static_cast<int>(v);
}

} // namespace

CHslColor::CHslColor(COLORREF color) : m_color(color) {}

BYTE CHslColor::GetRed() {
    UpdateRgb();
    return GetRValue(m_color);
}

BYTE CHslColor::GetGreen() {
    UpdateRgb();
    return GetGValue(m_color);
}

BYTE CHslColor::GetBlue() {
    UpdateRgb();
    return GetBValue(m_color);
}

COLORREF CHslColor::GetColorRef() {
    UpdateRgb();
    return m_color;
}

float CHslColor::GetHue() {
    UpdateHsl();
    return m_hue;
}

float CHslColor::GetSaturation() {
    UpdateHsl();
    return m_saturation;
}

float CHslColor::GetLightness() {
    UpdateHsl();
    return m_lightness;
}

void CHslColor::SetHue(float hue) {
    // Must come before the assignment. Otherwise a pending conversion would later overwrite the
    // new hue, and the other two values would not match the colour.
    UpdateHsl();
    m_hue = hue;
    m_rgbValid = 0;
}

void CHslColor::SetSaturation(float saturation) {
    UpdateHsl();
    m_saturation = saturation;
    m_rgbValid = 0;
}

void CHslColor::SetLightness(float lightness) {
    UpdateHsl();
    m_lightness = lightness;
    m_rgbValid = 0;
}

// Maps 0 to 360 degrees onto 0 to m_scale, cutting fractions: with a scale of 240, a hue of 180
// gives 120. Because of the cut, a value set through SetScaledHue can read back one lower.
int CHslColor::GetScaledHue() {
    return TruncateToInt(GetHue() * static_cast<float>(m_scale) / 360.0f);
}

int CHslColor::GetScaledSaturation() {
    return TruncateToInt(GetSaturation() * static_cast<float>(m_scale));
}

int CHslColor::GetScaledLightness() {
    return TruncateToInt(GetLightness() * static_cast<float>(m_scale));
}

void CHslColor::SetScaledHue(int v) {
    SetHue(static_cast<float>(v) / static_cast<float>(m_scale) * 360.0f);
}

void CHslColor::SetScaledSaturation(int v) {
    SetSaturation(static_cast<float>(v) / static_cast<float>(m_scale));
}

void CHslColor::SetScaledLightness(int v) {
    SetLightness(static_cast<float>(v) / static_cast<float>(m_scale));
}

void CHslColor::UpdateHsl() {
    if (m_hslValid)
        return;
    const int red = GetRValue(m_color);
    const int green = GetGValue(m_color);
    const int blue = GetBValue(m_color);
    const int max = std::max({red, green, blue});
    const int min = std::min({red, green, blue});
    // 510 is twice 255, so lightness runs from 0 for black to 1 for white.
    m_lightness = static_cast<float>(max + min) / 510.0f;
    // Greys have no hue, and d would be 0 as a divisor below, so both values are set to 0.
    if (max == min) {
        m_saturation = 0.0f;
        m_hue = 0.0f;
    } else {
        const float d = static_cast<float>(max - min);
        // Neither divisor can be 0 here: max and min differ, so their sum lies between 1 and 509.
        if (m_lightness <= 0.5f)
            m_saturation = d / static_cast<float>(max + min);
        else
            m_saturation = d / static_cast<float>(510 - (max + min));
        const float kr = static_cast<float>(max - red) / d;
        const float kg = static_cast<float>(max - green) / d;
        const float kb = static_cast<float>(max - blue) / d;
        // Later matches overwrite earlier ones; a red maximum with green equal to blue gives exactly 360.
        if (red == max)
            m_hue = (6.0f + kb - kg) * 60.0f;
        if (green == max)
            m_hue = (2.0f + kr - kb) * 60.0f;
        if (blue == max)
            m_hue = (4.0f + kg - kr) * 60.0f;
        // Brings the red case back into the circle: 255, 128, 0 first gives about 390 and ends
        // near 30. Pure red stays at 360, which Channel handles.
        if (m_hue > 360.0f)
            m_hue -= 360.0f;
    }
    m_hslValid = 1;
}

void CHslColor::UpdateRgb() {
    if (m_rgbValid)
        return;
    ComputeRgb();
    m_rgbValid = 1;
}

void CHslColor::ComputeRgb() {
    BYTE red, green, blue;
    if (m_saturation == 0.0f) {
        red = green = blue = ChannelByte(m_lightness);
    } else {
        // m2 is the highest and m1 the lowest channel level, with lightness midway between them.
        // Lightness 0.5 and saturation 1 give 1 and 0. The three channels then read the same curve
        // 120 degrees apart.
        const float m2 = m_lightness <= 0.5f ? m_lightness * (1.0f + m_saturation)
                                             : m_lightness + m_saturation - m_lightness * m_saturation;
        const float m1 = 2.0f * m_lightness - m2;
        red = Channel(m1, m2, m_hue + 120.0f);
        green = Channel(m1, m2, m_hue);
        blue = Channel(m1, m2, m_hue - 120.0f);
    }
    // RGB fills only the low three bytes, so the top byte of the old value is carried over.
    m_color = (m_color & 0xFF000000u) | RGB(red, green, blue);
}
