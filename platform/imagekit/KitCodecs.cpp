#include "platform/imagekit/KitCodecs.h"

#include "platform/CodePage.h"
#include "platform/Files.h"

#include <cmath>

namespace platform {
namespace {

struct FormatRow {
    const char* extension;
    KitFormat format;
};

constexpr FormatRow kFormats[] = {
    {".bmp", KitFormat::Bmp}, {".gif", KitFormat::Gif}, {".jpg", KitFormat::Jpeg},  {".jpeg", KitFormat::Jpeg},
    {".png", KitFormat::Png}, {".ico", KitFormat::Ico}, {".tif", KitFormat::Tiff},  {".tiff", KitFormat::Tiff},
    {".tga", KitFormat::Tga}, {".pcx", KitFormat::Pcx}, {".wbmp", KitFormat::Wbmp}, {".wmf", KitFormat::Wmf},
};

bool StartsWith(std::span<const BYTE> bytes, std::initializer_list<BYTE> signature) {
    if (bytes.size() < signature.size()) {
        return false;
    }
    size_t i = 0;
    for (const BYTE b : signature) {
        if (bytes[i++] != b) {
            return false;
        }
    }
    return true;
}

} // namespace

KitFormat KitFormatFromExtension(std::string_view extension) {
    for (const FormatRow& row : kFormats) {
        if (Cp1251CompareNoCase(extension, row.extension) == 0) {
            return row.format;
        }
    }
    return KitFormat::Unknown;
}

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

bool EncodeKitImage(const KitImage& image, KitFormat format, std::vector<BYTE>& out) {
    switch (format) {
    case KitFormat::Jpeg:
        return EncodeJpeg(image, out);
    case KitFormat::Png:
        return EncodePng(image, out);
    case KitFormat::Tiff:
        return EncodeTiff(image, out);
    default:
        out.clear();
        return false;
    }
}

bool LoadKitImage(const CString& path, KitImage& image) {
    const size_t dot = path.rfind('.');
    const KitFormat byName = dot == CString::npos ? KitFormat::Unknown : KitFormatFromExtension(path.substr(dot));
    std::vector<BYTE> bytes;
    if (!ReadFileBytes(path, bytes)) {
        return false;
    }
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G'})) {
        return DecodePng(bytes, image);
    }
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) {
        return DecodeJpeg(bytes, image);
    }
    if (byName == KitFormat::Tga || byName == KitFormat::Pcx) {
        return DecodeKitImage(bytes, byName, image);
    }
    return false;
}

} // namespace platform
