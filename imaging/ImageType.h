#pragma once
// Picture type codes and the extension table that maps file names onto them.

#include "platform/WinTypes.h"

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

// The text after the last dot of a file name; null when the name has no dot or ends with one.
const char* GetFileExtension(const CString& name);
// The type code of an extension without its dot, compared case-insensitively; -1 when it is not in the table.
int TypeFromExtension(const char* extension);
