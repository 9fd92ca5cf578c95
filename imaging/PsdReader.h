#pragma once
// Photoshop documents: only the merged image data at the end of the file is read (layers are skipped), with
// 8- or 16-bit samples, raw or PackBits, in the grey, duotone, indexed, RGB, CMYK, multichannel and Lab modes,
// painted into a white 24-bit raster. The file is read once into memory and parsed from there; every length is
// checked against the bytes that remain before anything is read or reserved.

#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CImageBMP;

class CPsdReader {
public:
    CPsdReader();
    ~CPsdReader();
    CPsdReader(const CPsdReader&) = delete;
    CPsdReader& operator=(const CPsdReader&) = delete;

    // 0 on success (the raster may still be missing: incomplete raw data, a mode raw data cannot show, a cut
    // PackBits stream), else -1 (no file), -2 (header), -3 (colour mode data), -4 (image resources), -6 (image
    // data), -9 (depth or size), -10, -11, -12 (compression 2, 3, other).
    int LoadPsd(const CString& path);
    int LoadPsdBytes(const BYTE* data, size_t size);
    // The raster, now the caller's; null when none was made.
    std::unique_ptr<CImageBMP> DetachBitmap();

private:
    bool ReadHeader();
    bool ReadColourModeData();
    bool ReadImageResources();
    bool ReadResourceBlock(uint32_t& consumed);
    void SkipLayerAndMask();
    int ReadImageData();
    int ReadRawData(std::vector<BYTE>& buffer, bool& rgbBytes);
    int ReadPackBitsData(std::vector<BYTE>& buffer);
    bool CreateBitmap(int width, int height);
    void PaintPixels(const std::vector<BYTE>& buffer, bool rgbBytes, bool packBits);
    void SetPixel(int x, int y, BYTE red, BYTE green, BYTE blue);

    size_t Remaining() const { return m_size - m_position; }
    // The next n bytes (unsigned, most significant first); false, moving nothing, when fewer remain.
    bool BigEndianValue(int n, uint32_t& value);
    bool Skip(size_t n);

    const BYTE* m_data = nullptr;
    size_t m_size = 0;
    size_t m_position = 0;

    std::unique_ptr<CImageBMP> m_bitmap;
    bool m_detached = false;

    int16_t m_channels = -1;
    int32_t m_height = -1;
    int32_t m_width = -1;
    int16_t m_depth = -1;
    int16_t m_mode = -1;
    int32_t m_colourDataLength = 0;
    std::vector<BYTE> m_colourData;
    int16_t m_colourCount = -1;

    // Resources kept as read, never used for the picture.
    int16_t m_globalAngle = 30;
    int16_t m_transparencyIndex = -1;
};

// Colour conversions of the reader: CMYK ink fractions 0..1 (0 = no ink), CIE L*a*b* and XYZ to bytes.
COLORREF CmykToRgb(double c, double m, double y, double k);
COLORREF LabToRgb(double l, double a, double b);
COLORREF XyzToRgb(double x, double y, double z);
