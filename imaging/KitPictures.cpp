/*
 * Turns encoded bytes into 24-bit kit images and back, taking the codec from a row of the format
 * table. The decoding entry points differ in how they choose the row: by extension, by first
 * bytes, or by first bytes and then by name. DecodeWithReader runs the reader of a chosen row. The
 * BMP and GIF codecs work on rasters, so RasterToKit converts after reading, and the two raster
 * encoders copy the kit's pixels into a raster before writing.
 */
#include "imaging/KitPictures.h"

#include "imaging/EmfReader.h"
#include "imaging/IcoReader.h"
#include "imaging/ImageBMP.h"
#include "imaging/ImageGIF.h"
#include "imaging/TiffLoader.h"
#include "imaging/WmfReader.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/KitQuantize.h"

#include <cstring>

namespace {

// Median cut yields a palette and one index per pixel; these become an 8-bit raster, which the GIF
// writer then encodes.
bool EncodeGifPicture(const platform::KitImage& kit, std::vector<BYTE>& out) {
    std::vector<RGBQUAD> palette;
    std::vector<BYTE> indices;
    if (!platform::QuantizeMedianCut(kit, palette, indices)) {
        return false;
    }
    CImageGIF gif;
    gif.Create(kit.GetWidth(), kit.GetHeight(), 8);
    if (!gif.HasRaster()) {
        return false;
    }
    BYTE reds[256], greens[256], blues[256];
    for (size_t i = 0; i < palette.size(); ++i) {
        reds[i] = palette[i].rgbRed;
        greens[i] = palette[i].rgbGreen;
        blues[i] = palette[i].rgbBlue;
    }
    if (!gif.SetPaletteFromArrays(static_cast<int>(palette.size()), reds, greens, blues)) {
        return false;
    }
    const size_t width = static_cast<size_t>(kit.GetWidth());
    // The indices are packed at exactly width bytes per row, while raster rows are GetRowBytes()
    // apart, so the copy goes row by row.
    for (int y = 0; y < kit.GetHeight(); ++y) {
        std::memcpy(gif.GetBits() + static_cast<size_t>(y) * gif.GetRowBytes(), indices.data() + y * width, width);
    }
    return EncodeGif(gif, out) == GifEncodeResult::Ok;
}

bool EncodeBmpPicture(const platform::KitImage& kit, std::vector<BYTE>& out) {
    CImageBMP bmp;
    bmp.Create(kit.GetWidth(), kit.GetHeight(), 24);
    // The single memcpy below is right only when both images have the same row length, padding
    // included; otherwise the rows would shift.
    if (!bmp.HasRaster() || bmp.GetRowBytes() != kit.GetRowBytes()) {
        return false;
    }
    std::memcpy(bmp.GetBits(), kit.GetBits(), kit.GetBitsSize());
    out = EncodeDib(bmp, true);
    return !out.empty();
}

// Decodes bytes of the format with its reader.
bool DecodeWithReader(std::span<const BYTE> bytes, const PictureFormat& format, platform::KitImage& kit) {
    // Readers that work on a raster need a second step, the copy into the kit image, and both
    // steps must succeed. A row whose reader is None, such as .psd, ends in false.
    switch (format.reader) {
    case PictureCodec::Bmp: {
        CMemoryByteSource source(bytes);
        CImageBMP bmp;
        return bmp.Load(source) && RasterToKit(bmp, kit);
    }
    case PictureCodec::Gif: {
        CMemoryByteSource source(bytes);
        CImageGIF gif;
        return gif.Load(source) && RasterToKit(gif, kit);
    }
    case PictureCodec::Kit:
        return platform::DecodeKitImage(bytes, format.kit, kit);
    case PictureCodec::Tiff: {
        CTiffLoader loader;
        return loader.Load(bytes) && loader.CopyTo(kit);
    }
    case PictureCodec::Ico:
        return DecodeIco(bytes, kit);
    case PictureCodec::Wmf:
        return DecodeWmf(bytes, kit);
    case PictureCodec::Emf:
        return DecodeEmf(bytes, kit);
    case PictureCodec::None:
        break;
    }
    return false;
}

} // namespace

// The output is cleared at the start and again after a failure, so a codec that stops halfway
// leaves no partial bytes for the caller. Formats whose writer is None, such as .tga, fall to the
// default case and fail.
bool EncodePicture(const platform::KitImage& kit, const PictureFormat& format, std::vector<BYTE>& out) {
    out.clear();
    if (!kit.IsValid()) {
        return false;
    }
    bool ok = false;
    switch (format.writer) {
    case PictureCodec::Gif:
        ok = EncodeGifPicture(kit, out);
        break;
    case PictureCodec::Bmp:
        ok = EncodeBmpPicture(kit, out);
        break;
    case PictureCodec::Kit:
        ok = platform::EncodeKitImage(kit, format.kit, out);
        break;
    default:
        break;
    }
    if (!ok) {
        out.clear();
    }
    return ok;
}

bool EncodePicture(const platform::KitImage& kit, const CString& extension, std::vector<BYTE>& out) {
    const PictureFormat* format = FindPictureFormat(extension);
    if (format == nullptr) {
        // The other overload, which clears the output, is not reached on this path, so it is done
        // here.
        out.clear();
        return false;
    }
    return EncodePicture(kit, *format, out);
}

// Works on a local image that is moved into kit at the very end, which leaves the caller's image
// as it was when a step fails.
bool RasterToKit(const CImageImpl& raster, platform::KitImage& kit) {
    platform::KitImage copy;
    if (!raster.HasRaster() || !copy.Create(raster.GetWidth(), raster.GetHeight())) {
        return false;
    }
    for (int y = 0; y < copy.GetHeight(); ++y) {
        BYTE* p = copy.GetBits() + static_cast<size_t>(y) * copy.GetRowBytes();
        for (int x = 0; x < copy.GetWidth(); ++x, p += 3) {
            // Kit pixels are stored blue, green, red, so the red output goes to p[2] and the blue
            // one to p[0].
            raster.GetPixelRGB(x, y, p[2], p[1], p[0]);
        }
    }
    kit = std::move(copy);
    return true;
}

bool DecodePicture(std::span<const BYTE> bytes, const CString& extension, platform::KitImage& kit) {
    const PictureFormat* format = FindPictureFormat(extension);
    // Having a reader is not enough: .tif and .ico have one but are not marked as read by name, so
    // they are refused here.
    return format != nullptr && format->readByName && DecodeWithReader(bytes, *format, kit);
}

// The name plays no part. PSD bytes do find their row, but it has no reader, so the result is
// still false.
bool DecodePictureBySignature(std::span<const BYTE> bytes, platform::KitImage& kit) {
    const PictureFormat* format = FindPictureFormatOfBytes(bytes);
    return format != nullptr && DecodeWithReader(bytes, *format, kit);
}

bool DecodeKitFile(std::span<const BYTE> bytes, const PictureFormat* named, platform::KitImage& kit) {
    for (const PictureFormat& format : GetPictureFormats()) {
        // First bytes win over the name: PNG data in a file named .tga is decoded as PNG. Once a
        // signature matches, that decoder's result is final, and a failure does not fall back to
        // the name.
        if (format.reader == PictureCodec::Kit && format.StartsBytes(bytes)) {
            return platform::DecodeKitImage(bytes, format.kit, kit);
        }
    }
    // The name counts only for formats that have no signature. A file named .jpg that reaches this
    // point lacks the JPEG first bytes, so HasSignature() rejects it, while .tga, .pcx and .emf go
    // on to their readers.
    return named != nullptr && (named->reader == PictureCodec::Kit || named->reader == PictureCodec::Emf) &&
           !named->HasSignature() && DecodeWithReader(bytes, *named, kit);
}
