#pragma once
// The colour value of the whole program: three bytes, red, green, blue, laid out with nothing between them
// wherever a colour is embedded. It also carries the three colour distances the matchers rest on.

#include "platform/WinTypes.h"

class CRgbColor {
public:
    CRgbColor() = default;
    CRgbColor(BYTE red, BYTE green, BYTE blue) : m_red(red), m_green(green), m_blue(blue) {}
    explicit CRgbColor(COLORREF color) { SetColorRef(color); }

    BYTE GetRed() const { return m_red; }
    BYTE GetGreen() const { return m_green; }
    BYTE GetBlue() const { return m_blue; }
    void Set(BYTE red, BYTE green, BYTE blue) {
        m_red = red;
        m_green = green;
        m_blue = blue;
    }
    // The high byte is ignored.
    void SetColorRef(COLORREF color) { Set(GetRValue(color), GetGValue(color), GetBValue(color)); }

    COLORREF GetColorRef() const { return RGB(m_red, m_green, m_blue); }
    // 0x00RRGGBB, the sort key of the colour lists' colour column.
    DWORD GetPackedRGB() const { return (DWORD{m_red} << 16) | (DWORD{m_green} << 8) | m_blue; }
    BYTE GetRedChannel() const { return GetRValue(GetColorRef()); }
    BYTE GetGreenChannel() const { return GetGValue(GetColorRef()); }
    BYTE GetBlueChannel() const { return GetBValue(GetColorRef()); }

    bool operator==(const CRgbColor& o) const { return m_red == o.m_red && m_green == o.m_green && m_blue == o.m_blue; }

    // Degrees (0..360; pure red is 360), and 0..1.
    float GetHue() const;
    float GetSaturation() const;
    float GetLightness() const;

    void Invert() { Set(255 - m_red, 255 - m_green, 255 - m_blue); }
    // White when red + green + blue is below 384, else black: a mark that stands out on the colour.
    void SetContrastBW();

    // Weighted RGB distance (red 1.0, green 1.4, blue 1.0), single precision.
    float GetDistance(int r, int g, int b) const;
    // The same, rounded half away from zero.
    int GetDistanceInt(int r, int g, int b) const;
    // Metric 1 weighted RGB, 2 HSL, anything else CIE76 in L*a*b*.
    float GetDistanceBy(int metric, const CRgbColor& other) const;

private:
    BYTE m_red = 0;
    BYTE m_green = 0;
    BYTE m_blue = 0;
};

static_assert(sizeof(CRgbColor) == 3);
