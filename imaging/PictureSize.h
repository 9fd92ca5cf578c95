#pragma once
// A picture file's size read from its head alone, without decoding it: what loading the file will make, known
// before any of that work is done.

#include "platform/WinTypes.h"

#include <cstdint>

// The width and height the picture loader makes of the file, for the formats whose head tells them (BMP, GIF,
// JPEG, PNG, TIFF, PSD, TGA, PCX), read by the format the loader picks for the file's name and first bytes.
// False for other formats and for a head that cannot be read; a file that loads never gives another size.
bool ReadPictureSize(const CString& path, int64_t& width, int64_t& height);
