#pragma once
// The image kit's codecs, by format. The kit reads PNG, JPEG, TGA and PCX itself and writes JPEG, PNG and TIFF;
// every decoder makes a 24-bit KitImage (rows bottom-up, blue, green, red), checks the picture's size against
// Limits once the header is read and never writes to the console. BMP, GIF, ICO and TIFF reading live with the
// picture classes, which build on the same KitImage; which format a file name or a file's first bytes stand for
// is the picture format table's business (imaging/ImageType.h).

#include "platform/WinTypes.h"
#include "platform/imagekit/KitImage.h"

#include <span>
#include <vector>

namespace platform {

struct Limits;

enum class KitFormat { Unknown, Jpeg, Png, Tiff, Tga, Pcx };

// Decoders: on failure the image is left as it was.
// Any PNG: 16-bit samples cut to 8, alpha and transparency ignored, grey and palette pictures made RGB.
bool DecodePng(std::span<const BYTE> bytes, KitImage& image);
// The same reader for pictures that keep their transparency (the resource library's icons, bitmaps and
// cursors): 4 bytes a pixel, red, green, blue and alpha (not premultiplied; transparency chunks become alpha),
// rows top-down, sizes within `limits`. On failure the outputs are left as they were.
bool DecodePngRgba(std::span<const BYTE> bytes, const Limits& limits, int& width, int& height, std::vector<BYTE>& rgba);
// Baseline and progressive JPEG; grey, YCbCr, RGB, and CMYK or YCCK as Adobe writes them (inverted inks).
bool DecodeJpeg(std::span<const BYTE> bytes, KitImage& image);
// Targa types 1-3 and 9-11 (colour-mapped, true colour, grey; plain or run-length), 8 to 32 bits, either origin.
bool DecodeTga(std::span<const BYTE> bytes, KitImage& image);
// PCX: 1 bit in 1 to 4 planes, 8 bits with the 256-colour table at the end, 8 bits in 3 planes.
bool DecodePcx(std::span<const BYTE> bytes, KitImage& image);
// The formats above by KitFormat; false for the others.
bool DecodeKitImage(std::span<const BYTE> bytes, KitFormat format, KitImage& image);

// Encoders. JPEG: baseline at the image's quality (1..100), JFIF density in dots per inch. PNG: 8-bit RGB with
// pHYs at the image's resolution. TIFF: uncompressed 8-bit RGB with the resolution in dots per inch.
bool EncodeJpeg(const KitPixels& image, std::vector<BYTE>& out);
bool EncodePng(const KitPixels& image, std::vector<BYTE>& out);
bool EncodeTiff(const KitPixels& image, std::vector<BYTE>& out);
// The formats above by KitFormat; false for the others.
bool EncodeKitImage(const KitPixels& image, KitFormat format, std::vector<BYTE>& out);
inline bool EncodeKitImage(const KitImage& image, KitFormat format, std::vector<BYTE>& out) {
    return EncodeKitImage(image.Pixels(), format, out);
}

// Dots per inch as dots per metre, halves away from zero.
int DpiToDotsPerMetre(int dpi);

} // namespace platform
