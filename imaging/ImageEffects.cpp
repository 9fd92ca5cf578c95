// Pixel effects, carried out by the kit on a 24-bit copy and written back into the raster.

#include "imaging/Image.h"
#include "platform/imagekit/KitEffects.h"
#include "platform/imagekit/KitImage.h"

// The effect works on the copy, and TakeKitPixels then writes into the existing raster, so its
// depth stays as it was. If the copy cannot be made, the picture is unchanged.
bool CImage::CircleTransform(int kind, int radius, int coefficient) {
    std::unique_ptr<platform::KitImage> kit;
    if (!MakeKitImage(kit, platform::KitImage::kDefaultDpi)) {
        return false;
    }
    platform::CircleTransform(*kit, kind, radius, coefficient);
    TakeKitPixels(*kit);
    return true;
}

bool CImage::AdjustBrightnessContrast(int brightness, int contrast) {
    std::unique_ptr<platform::KitImage> kit;
    // The effect itself can refuse its arguments; the copy is then dropped before anything reaches
    // the raster.
    if (!MakeKitImage(kit, platform::KitImage::kDefaultDpi) ||
        !platform::AdjustBrightnessContrast(*kit, brightness, contrast)) {
        return false;
    }
    TakeKitPixels(*kit);
    return true;
}

bool CImage::ApplyOutline() {
    std::unique_ptr<platform::KitImage> kit;
    if (!MakeKitImage(kit, platform::KitImage::kDefaultDpi)) {
        return false;
    }
    platform::Contour(*kit);
    TakeKitPixels(*kit);
    return true;
}

bool CImage::ApplyEdgeFilter(int kernel) {
    std::unique_ptr<platform::KitImage> kit;
    if (!MakeKitImage(kit, platform::KitImage::kDefaultDpi) || !platform::EdgeFilter(*kit, kernel)) {
        return false;
    }
    TakeKitPixels(*kit);
    return true;
}

// Kind 1 is the outline and kind 2 the edge filter with kernel 2. A null pointer or another value
// leaves the picture alone and still counts as success.
bool CImage::ApplyFilter(const int* kind) {
    if (kind != nullptr && *kind == 1) {
        return ApplyOutline();
    }
    if (kind != nullptr && *kind == 2) {
        return ApplyEdgeFilter(2);
    }
    return true;
}
