#include "imaging/ImageType.h"

#include "platform/CodePage.h"

namespace {

struct ExtensionRow {
    const char* extension;
    int type;
};

constexpr ExtensionRow kExtensions[] = {
    {"BMP", ImageTypeCode::Bmp}, {"GIF", ImageTypeCode::Gif},     {"JPG", ImageTypeCode::Jpeg},
    {"PNG", ImageTypeCode::Png}, {"XPM", ImageTypeCode::Xpm},     {"TIF", ImageTypeCode::Tiff},
    {"PSD", ImageTypeCode::Psd}, {"TGA", ImageTypeCode::Tga},     {"PCX", ImageTypeCode::Pcx},
    {"EMF", ImageTypeCode::Emf}, {"CLC", ImageTypeCode::Collage},
};

} // namespace

const char* GetFileExtension(const CString& name) {
    const size_t dot = name.rfind('.');
    if (dot == CString::npos || dot + 1 == name.size()) {
        return nullptr;
    }
    return name.c_str() + dot + 1;
}

int TypeFromExtension(const char* extension) {
    if (extension == nullptr) {
        return ImageTypeCode::None;
    }
    for (const ExtensionRow& row : kExtensions) {
        if (platform::Cp1251CompareNoCase(extension, row.extension) == 0) {
            return row.type;
        }
    }
    return ImageTypeCode::None;
}
