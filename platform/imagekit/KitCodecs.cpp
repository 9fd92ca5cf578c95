/*
 * Routes an image to the codec for its KitFormat and hands that codec's answer straight back; the
 * two switches cover different formats, so Tiff can be written but not decoded here, and Tga and
 * Pcx the reverse.
 */
#include "platform/imagekit/KitCodecs.h"

#include <cmath>

namespace platform {

int DpiToDotsPerMetre(int dpi) {
    return static_cast<int>(std::lround(dpi / 0.0254));
}

bool DecodeKitImage(std::span<const BYTE> bytes, KitFormat format, KitImage& image) {
    switch (format) {
    case KitFormat::Png:
        return DecodePng(bytes, image);
    case KitFormat::Jpeg:
        return DecodeJpeg(bytes, image);
    case KitFormat::Tga:
        return DecodeTga(bytes, image);
    case KitFormat::Pcx:
        return DecodePcx(bytes, image);
    default:
        return false;
    }
}

bool EncodeKitImage(const KitPixels& image, KitFormat format, std::vector<BYTE>& out) {
    switch (format) {
    case KitFormat::Jpeg:
        return EncodeJpeg(image, out);
    case KitFormat::Png:
        return EncodePng(image, out);
    case KitFormat::Tiff:
        return EncodeTiff(image, out);
    default:
        // Bytes left from an earlier encode must not pass for this one's result.
        out.clear();
        return false;
    }
}

} // namespace platform
