#pragma once
// Pictures in memory by format, and the bridge between rasters and the image kit. Which codec reads and writes a
// format comes from the format table (imaging/ImageType.h): the kit codes JPEG, PNG and TIFF and reads TGA and
// PCX; GIF (reduced to 256 colours by median cut) and BMP are coded by our own writers and readers.

#include "imaging/ImageImpl.h"
#include "imaging/ImageType.h"
#include "platform/imagekit/KitImage.h"

#include <span>
#include <vector>

// Encodes a kit image in a format by its writer: ".bmp" (24-bit), ".gif", ".jpg", ".jpeg", ".png", ".tif",
// ".tiff" (the extension with its dot, any letter case). False, out empty, for any other or on failure.
bool EncodePicture(const platform::KitImage& kit, const PictureFormat& format, std::vector<BYTE>& out);
bool EncodePicture(const platform::KitImage& kit, const CString& extension, std::vector<BYTE>& out);
// Decodes bytes of the extension's format into a 24-bit kit image, for the formats read by name: ".bmp" and
// ".gif" by our own readers, ".jpg", ".jpeg" and ".png" by the kit. False for any other extension or damaged
// data; kit is then unchanged.
bool DecodePicture(std::span<const BYTE> bytes, const CString& extension, platform::KitImage& kit);
// What the image kit makes of a file's bytes: a format it reads told by its first bytes, else the format of the
// file's name when that one cannot be told by its bytes (TGA, PCX, EMF). `named` may be null. False for anything else;
// kit is then unchanged.
bool DecodeKitFile(std::span<const BYTE> bytes, const PictureFormat* named, platform::KitImage& kit);
// Any raster as a 24-bit kit image (a palette raster through its colours). False without raster or memory.
bool RasterToKit(const CImageImpl& raster, platform::KitImage& kit);
// What the operating system's picture service would make of the bytes, told by their first bytes: JPEG, PNG,
// GIF, BMP, TIFF, ICO or a Windows metafile, as a 24-bit kit image. False for anything else; kit is then unchanged.
bool DecodePictureBySignature(std::span<const BYTE> bytes, platform::KitImage& kit);
