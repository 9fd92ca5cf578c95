#pragma once
// Picture type codes and the one table of picture formats: for each format the extensions its files carry, the
// first bytes that tell it, its type code, how a file of it is loaded by path, and the codecs that read and write
// its bytes. Every choice of format by name, by first bytes or by type code is made through this table.

#include "platform/WinTypes.h"
#include "platform/imagekit/KitCodecs.h"

#include <array>
#include <span>
#include <string_view>

namespace ImageTypeCode {
constexpr int None = -1;
constexpr int Bmp = 0;
constexpr int Jpeg = 1;
constexpr int Gif = 2;
constexpr int Xpm = 3;
constexpr int Png = 4;
constexpr int Tiff = 5;
constexpr int Psd = 6;
constexpr int Tga = 7;
constexpr int Pcx = 8;
constexpr int Emf = 9;
constexpr int Collage = 10;
} // namespace ImageTypeCode

// How CImage loads a file by its path.
enum class PictureLoader {
    ByType,  // CImage::LoadFile with the type hint, then the system's picture service
    Kit,     // the image kit, which goes by the file's first bytes (see DecodeKitFile)
    Tiff,    // libtiff
    Psd,     // the PSD reader
    Collage, // the collage renderer
};

// Who turns bytes of a format into a picture, or a picture into bytes.
enum class PictureCodec {
    None,
    Bmp,  // our BMP reader and writer
    Gif,  // our GIF reader and writer (median-cut colours on writing)
    Kit,  // the image kit's codec of the row's KitFormat
    Tiff, // libtiff's reader
    Ico,  // our icon reader
    Wmf,  // libwmf, which plays a metafile into a raster
    Emf,  // libemf2svg and librsvg, which draw an enhanced metafile into a raster
};

struct PictureFormat {
    // With their dots, lower case. Only the first is in the type table that TypeFromExtension reads: ".jpeg" and
    // ".tiff" load as JPEG and TIFF but carry no type code of their own.
    std::array<std::string_view, 2> extensions;
    int type; // ImageTypeCode::None for a format without one
    // The first bytes of a file of the format; empty for a format that cannot be told by its bytes.
    std::array<std::string_view, 3> signatures;
    PictureLoader loader;
    PictureCodec reader;
    PictureCodec writer;
    platform::KitFormat kit; // the kit's codec where the reader or writer is the kit
    // Read from memory by its name (DecodePicture, the embedded picture blocks).
    bool readByName;

    bool HasExtension(std::string_view extension) const; // with its dot, any letter case
    bool HasSignature() const { return !signatures[0].empty(); }
    bool StartsBytes(std::span<const BYTE> bytes) const;
};

// Every format, the type table's rows first in its order.
std::span<const PictureFormat> GetPictureFormats();
// The format of an extension with its dot (any spelling, any letter case), of a type code, or told by the first
// bytes; null when none fits.
const PictureFormat* FindPictureFormat(std::string_view extension);
const PictureFormat* FindPictureFormatOfType(int type);
const PictureFormat* FindPictureFormatOfBytes(std::span<const BYTE> bytes);

// The text after the last dot of a file name (a dot in a folder name does not count); null when the name has no
// dot or ends with one.
const char* GetFileExtension(const CString& name);
// The type code of an extension without its dot, compared case-insensitively with the first extension of each
// format; -1 when it is not in the table.
int TypeFromExtension(const char* extension);
