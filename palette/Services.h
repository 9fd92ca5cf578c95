#pragma once
// The Lab conversion the palette model takes from the foundation layer, in one place.

namespace palette_services {

void RgbToLab(float red, float green, float blue, float& l, float& a, float& b);

} // namespace palette_services
