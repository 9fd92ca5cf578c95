#pragma once
// sRGB (channels 0..255) to CIE L*a*b* for the D65 white point, with the four-digit matrix. Colour distances and
// sort orders depend on these exact values.

void RgbToLab(float red, float green, float blue, float& L, float& a, float& b);
