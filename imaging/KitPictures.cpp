#include "imaging/KitPictures.h"

#include "imaging/IcoReader.h"
#include "imaging/ImageBMP.h"
#include "imaging/ImageGIF.h"
#include "imaging/TiffLoader.h"
#include "platform/CodePage.h"
#include "platform/imagekit/KitCodecs.h"
#include "platform/imagekit/KitQuantize.h"

#include <cstring>

namespace {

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
    for (int y = 0; y < kit.GetHeight(); ++y) {
        std::memcpy(gif.GetBits() + static_cast<size_t>(y) * gif.GetRowBytes(), indices.data() + y * width, width);
    }
    return EncodeGif(gif, out) == GifEncodeResult::Ok;
}

bool EncodeBmpPicture(const platform::KitImage& kit, std::vector<BYTE>& out) {
    CImageBMP bmp;
    bmp.Create(kit.GetWidth(), kit.GetHeight(), 24);
    if (!bmp.HasRaster() || bmp.GetRowBytes() != kit.GetRowBytes()) {
        return false;
    }
    std::memcpy(bmp.GetBits(), kit.GetBits(), kit.GetBitsSize());
    out = EncodeDib(bmp, true);
    return !out.empty();
}

bool StartsWith(std::span<const BYTE> bytes, const char* signature, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), signature, length) == 0;
}

} // namespace

bool EncodePicture(const platform::KitImage& kit, const CString& extension, std::vector<BYTE>& out) {
    out.clear();
    if (!kit.IsValid()) {
        return false;
    }
    const platform::KitFormat format = platform::KitFormatFromExtension(extension);
    bool ok = false;
    switch (format) {
    case platform::KitFormat::Gif:
        ok = EncodeGifPicture(kit, out);
        break;
    case platform::KitFormat::Bmp:
        ok = EncodeBmpPicture(kit, out);
        break;
    case platform::KitFormat::Jpeg:
    case platform::KitFormat::Png:
    case platform::KitFormat::Tiff:
        ok = platform::EncodeKitImage(kit, format, out);
        break;
    default:
        break;
    }
    if (!ok) {
        out.clear();
    }
    return ok;
}

bool RasterToKit(const CImageImpl& raster, platform::KitImage& kit) {
    platform::KitImage copy;
    if (!raster.HasRaster() || !copy.Create(raster.GetWidth(), raster.GetHeight())) {
        return false;
    }
    for (int y = 0; y < copy.GetHeight(); ++y) {
        BYTE* p = copy.GetBits() + static_cast<size_t>(y) * copy.GetRowBytes();
        for (int x = 0; x < copy.GetWidth(); ++x, p += 3) {
            raster.GetPixelRGB(x, y, p[2], p[1], p[0]);
        }
    }
    kit = std::move(copy);
    return true;
}

bool DecodePicture(std::span<const BYTE> bytes, const CString& extension, platform::KitImage& kit) {
    const platform::KitFormat format = platform::KitFormatFromExtension(extension);
    switch (format) {
    case platform::KitFormat::Bmp: {
        CMemoryByteSource source(bytes);
        CImageBMP bmp;
        return bmp.Load(source) && RasterToKit(bmp, kit);
    }
    case platform::KitFormat::Gif: {
        CMemoryByteSource source(bytes);
        CImageGIF gif;
        return gif.Load(source) && RasterToKit(gif, kit);
    }
    case platform::KitFormat::Jpeg:
    case platform::KitFormat::Png:
        return platform::DecodeKitImage(bytes, format, kit);
    default:
        return false;
    }
}

bool DecodePictureBySignature(std::span<const BYTE> bytes, platform::KitImage& kit) {
    if (StartsWith(bytes, "\xFF\xD8\xFF", 3)) {
        return platform::DecodeJpeg(bytes, kit);
    }
    if (StartsWith(bytes, "\x89PNG", 4)) {
        return platform::DecodePng(bytes, kit);
    }
    if (StartsWith(bytes, "GIF8", 4)) {
        return DecodePicture(bytes, ".gif", kit);
    }
    if (StartsWith(bytes, "BM", 2)) {
        return DecodePicture(bytes, ".bmp", kit);
    }
    if (StartsWith(bytes, "II*\0", 4) || StartsWith(bytes, "MM\0*", 4)) {
        CTiffLoader loader;
        return loader.Load(bytes) && loader.CopyTo(kit);
    }
    if (StartsWith(bytes, "\0\0\1\0", 4)) {
        return DecodeIco(bytes, kit);
    }
    return false;
}
