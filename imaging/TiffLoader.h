#pragma once
// The first picture of a TIFF file as libtiff's RGBA raster: one 32-bit value per pixel (red, green, blue, alpha
// in bytes 0 to 3), the bottom line of the picture first, like the rows of a CImage.

#include "platform/WinTypes.h"
#include "platform/imagekit/KitImage.h"
#include "platform/imagekit/KitTiff.h"

#include <cstdint>
#include <span>
#include <vector>

class CTiffLoader {
public:
    CTiffLoader() = default;
    virtual ~CTiffLoader() = default;

    // False when the file cannot be opened, its size is outside Limits, memory runs out or libtiff reports an
    // error while reading (even part-way; what was read stays available).
    bool Load(const CString& path);
    // The same from bytes in memory.
    bool Load(std::span<const BYTE> bytes);
    // The row's width x 4 bytes; null before a load or past the last row.
    const BYTE* GetRow(uint32_t row) const;
    // The loaded picture as a 24-bit kit image, alpha ignored; false before a load or without memory.
    bool CopyTo(platform::KitImage& kit) const;

private:
    bool ReadOpened();

    platform::TiffReader m_reader;
    std::vector<uint32_t> m_raster;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
};
