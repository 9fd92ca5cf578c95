#pragma once
// A colour held both as RGB bytes and as hue, saturation and lightness; the stale form is computed only when it
// is asked for. The colour picker edits colours through it on a 0..240 scale.

#include "platform/WinTypes.h"

class CHslColor {
public:
    explicit CHslColor(COLORREF color);

    BYTE GetRed();
    BYTE GetGreen();
    BYTE GetBlue();
    COLORREF GetColorRef();

    // Hue in degrees (greater than 0 and at most 360; 0 for greys), saturation and lightness 0..1.
    float GetHue();
    float GetSaturation();
    float GetLightness();
    void SetHue(float hue);
    void SetSaturation(float saturation);
    void SetLightness(float lightness);

    // On the picker's 0..240 scale: full saturation is 240.
    int GetScaledHue();
    int GetScaledSaturation();
    int GetScaledLightness();
    void SetScaledHue(int v);
    void SetScaledSaturation(int v);
    void SetScaledLightness(int v);

    void UpdateHsl();
    void UpdateRgb();
    // Recomputes the RGB form from the HSL form whatever the flags say, and leaves them as they are.
    void ComputeRgb();

private:
    int m_scale = 240;
    COLORREF m_color;
    float m_hue = 0.0f;
    float m_saturation = 0.0f;
    float m_lightness = 0.0f;
    BYTE m_rgbValid = 1;
    BYTE m_hslValid = 0;
};
