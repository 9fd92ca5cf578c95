/*
 * Derives hue, saturation, lightness, a contrast mark and colour distances from the three stored
 * bytes, working them out afresh on each call. The HSL figures pass through a temporary HSL
 * colour, and metrics other than the weighted one convert both colours first.
 */
#include "palette/RgbColor.h"

#include "foundation/CieLab.h"
#include "foundation/Numbers.h"

#include "palette/ColorDistance.h"
#include "palette/HslColor.h"

namespace {

color_distance::Lab ToLab(const CRgbColor& c) {
    color_distance::Lab lab{};
    RgbToLab(c.GetRed(), c.GetGreen(), c.GetBlue(), lab.l, lab.a, lab.b);
    return lab;
}

} // namespace

float CRgbColor::GetHue() const {
    return CHslColor(GetColorRef()).GetHue();
}

float CRgbColor::GetSaturation() const {
    return CHslColor(GetColorRef()).GetSaturation();
}

float CRgbColor::GetLightness() const {
    return CHslColor(GetColorRef()).GetLightness();
}

void CRgbColor::SetContrastBW() {
    // The bytes are added as ints, so the sum cannot wrap. Grey 128 gives exactly 384 and turns
    // black; grey 127 gives 381 and turns white.
    if (m_red + m_green + m_blue < 384)
        Set(255, 255, 255);
    else
        Set(0, 0, 0);
}

float CRgbColor::GetDistance(int r, int g, int b) const {
    // The differences are signed, so a brighter argument gives a negative component.
    return color_distance::Weighted(static_cast<float>(m_red - r), static_cast<float>(m_green - g),
                                    static_cast<float>(m_blue - b));
}

int CRgbColor::GetDistanceInt(int r, int g, int b) const {
    return RoundFloatToInt(GetDistance(r, g, b));
}

float CRgbColor::GetDistanceBy(int metric, const CRgbColor& other) const {
    switch (metric) {
    case 1:
        return GetDistance(other.m_red, other.m_green, other.m_blue);
    case 2: {
        CHslColor a(GetColorRef()), b(other.GetColorRef());
        return color_distance::Hsl(a.GetHue(), a.GetSaturation(), a.GetLightness(), b.GetHue(), b.GetSaturation(),
                                   b.GetLightness());
    }
    default:
        return color_distance::Cie76(ToLab(*this), ToLab(other));
    }
}
