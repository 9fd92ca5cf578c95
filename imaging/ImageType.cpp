/*
 * Holds the constant table of picture formats and answers lookups in it by extension, by type code
 * or by first bytes. The finders scan the rows from the top and return a pointer to the first
 * match, or null; the rows are static constants, so such a pointer stays valid for the life of the
 * program. FindPictureFormat wants the extension with its dot, while TypeFromExtension wants it
 * without, the form GetFileExtension returns.
 */
#include "imaging/ImageType.h"

#include "platform/CodePage.h"
#include "platform/FileNames.h"

#include <algorithm>

namespace {

using namespace std::string_view_literals;
namespace Type = ImageTypeCode;
using Kit = platform::KitFormat;
using Load = PictureLoader;
using With = PictureCodec;
// Fills the kit column of rows where neither the reader nor the writer is the kit's codec.
constexpr Kit NoKit = Kit::Unknown;

// The type table's rows in its order, then the formats without a type code. "By name": read from memory by its
// name (DecodePicture).
// clang-format off
constexpr PictureFormat kFormats[] = {
    // extensions       type           signatures              loaded by      reader      writer      kit        by name
    {{".bmp"},          Type::Bmp,     {"BM"},                 Load::ByType,  With::Bmp,  With::Bmp,  NoKit,     true},
    {{".gif"},          Type::Gif,     {"GIF8"},               Load::ByType,  With::Gif,  With::Gif,  NoKit,     true},
    {{".jpg", ".jpeg"}, Type::Jpeg,    {"\xFF\xD8\xFF"},       Load::Kit,     With::Kit,  With::Kit,  Kit::Jpeg, true},
    {{".png"},          Type::Png,     {"\x89PNG"},            Load::Kit,     With::Kit,  With::Kit,  Kit::Png,  true},
    {{".xpm"},          Type::Xpm,     {},                     Load::ByType,  With::None, With::None, NoKit,     false},
    {{".tif", ".tiff"}, Type::Tiff,    {"II*\0"sv, "MM\0*"sv}, Load::Tiff,    With::Tiff, With::Kit,  Kit::Tiff, false},
    {{".psd"},          Type::Psd,     {"8BPS"},               Load::Psd,     With::None, With::None, NoKit,     false},
    {{".tga"},          Type::Tga,     {},                     Load::Kit,     With::Kit,  With::None, Kit::Tga,  false},
    {{".pcx"},          Type::Pcx,     {},                     Load::Kit,     With::Kit,  With::None, Kit::Pcx,  false},
    {{".emf"},          Type::Emf,     {},                     Load::Kit,     With::Emf,  With::None, NoKit,     false},
    {{".clc"},          Type::Collage, {},                     Load::Collage, With::None, With::None, NoKit,     false},
    {{".ico"},          Type::None,    {"\0\0\1\0"sv},         Load::ByType,  With::Ico,  With::None, NoKit,     false},
    // Placeable, then a plain header of a memory or a disk metafile. Read where the system's picture service
    // would read it: after the type's own reader.
    {{".wmf"},          Type::None,    {"\xD7\xCD\xC6\x9A", "\1\0\x09\0"sv, "\2\0\x09\0"sv},
                                                               Load::ByType,  With::Wmf,  With::None, NoKit,     false},
};
// clang-format on

} // namespace

// A format with one extension leaves the second slot as an empty view. Skipping empty slots keeps
// an empty extension from matching such a row.
bool PictureFormat::HasExtension(std::string_view extension) const {
    return std::any_of(extensions.begin(), extensions.end(), [&](std::string_view own) {
        return !own.empty() && platform::Cp1251CompareNoCase(own, extension) == 0;
    });
}

// Unused signature slots are empty, and an empty range compares equal to anything, so they are
// skipped. The size test must come before std::equal, which reads as many bytes as the signature
// has. The cast matters where char is signed: '\xFF' would otherwise be -1 and differ from the
// byte 255.
bool PictureFormat::StartsBytes(std::span<const BYTE> bytes) const {
    return std::any_of(signatures.begin(), signatures.end(), [&](std::string_view signature) {
        return !signature.empty() && bytes.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), bytes.begin(),
                          [](char s, BYTE b) { return static_cast<BYTE>(s) == b; });
    });
}

std::span<const PictureFormat> GetPictureFormats() {
    return kFormats;
}

const PictureFormat* FindPictureFormat(std::string_view extension) {
    for (const PictureFormat& format : kFormats) {
        if (format.HasExtension(extension)) {
            return &format;
        }
    }
    return nullptr;
}

const PictureFormat* FindPictureFormatOfType(int type) {
    // The .ico and .wmf rows also carry None, so without this test a search for None would return
    // the .ico row.
    if (type == ImageTypeCode::None) {
        return nullptr;
    }
    for (const PictureFormat& format : kFormats) {
        if (format.type == type) {
            return &format;
        }
    }
    return nullptr;
}

const PictureFormat* FindPictureFormatOfBytes(std::span<const BYTE> bytes) {
    for (const PictureFormat& format : kFormats) {
        if (format.StartsBytes(bytes)) {
            return &format;
        }
    }
    return nullptr;
}

// The result points into the name's own buffer, so it is good only while that string lives
// unchanged. For "photo.jpg" the dot is at 5 and the result starts at 6, "jpg"; for "photo." the
// dot is the last character and the result is null.
const char* GetFileExtension(const CString& name) {
    const size_t dot = platform::FindExtensionDot(name);
    if (dot == CString::npos || dot + 1 == name.size()) {
        return nullptr;
    }
    return name.c_str() + dot + 1;
}

int TypeFromExtension(const char* extension) {
    if (extension == nullptr) {
        return ImageTypeCode::None;
    }
    for (const PictureFormat& format : kFormats) {
        // Each row's first extension is filled and starts with a dot, so substr(1) drops just the
        // dot. "JPG" gives Jpeg, while "jpeg" matches no first extension and gives None.
        if (platform::Cp1251CompareNoCase(extension, format.extensions[0].substr(1)) == 0) {
            return format.type;
        }
    }
    return ImageTypeCode::None;
}
