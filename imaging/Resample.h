#pragma once
// Area-averaging resampling of 24-bit pictures: every output pixel is the average of the input area it covers,
// each input pixel weighted by the part of it that falls inside. Exact for reductions and enlargements alike.

#include "platform/WinTypes.h"

#include <cstddef>
#include <memory>
#include <vector>

class CBitmap;

// Rows top line first, each pixel blue, green, red; rows padded to 4 bytes.
struct RgbBuffer {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::vector<BYTE> data;

    static int RowBytesFor(int width) { return (width * 3 + 3) & ~3; }
    BYTE* Row(int y) { return data.data() + static_cast<size_t>(y) * rowBytes; }
};

// A zeroed buffer of width x height; false (buffer emptied) outside Limits or without memory.
bool AllocRgbBuffer(int width, int height, RgbBuffer& buffer);
// Resamples source into a new destination of width x height; false, destination emptied, when either size is
// outside Limits or memory runs out. With replicate k every source pixel counts as a k x k block, which gives
// exactly what resampling the source enlarged k times would, without making the enlarged copy.
bool ResampleDib24(const RgbBuffer& source, RgbBuffer& destination, int width, int height, int replicate = 1);

// 24-bit rows (blue, green, red) held elsewhere: row y, counted from the top, starts at top + y * stride; a
// bottom-up raster has a negative stride. A 32-bit raster (blue, green, red, unused) has 4 pixel bytes.
struct RgbRows {
    BYTE* top = nullptr;
    ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
    int pixelBytes = 3;
    BYTE* Row(int y) const { return top + y * stride; }
};
// ResampleDib24 between rows the caller owns, with no copy of either: destination's size is the wanted size.
// The source may have 3 or 4 pixel bytes, the destination has 3.
// False when either size is outside Limits or memory runs out; the destination may then be partly written.
bool ResampleRows(const RgbRows& source, const RgbRows& destination, int replicate = 1);

// Device bitmaps: a new bitmap of width x height, compatible with the screen, holding the area averages of the
// given one; null when either size is outside Limits or memory runs out. The source is not changed.
std::unique_ptr<CBitmap> ResampleBitmap(CBitmap* bitmap, int width, int height);
// The bitmap's pixels as top-down rows; false without bitmap or memory.
bool ReadBitmapRgb(CBitmap* bitmap, RgbBuffer& buffer);
void WriteBitmapRgb(const RgbBuffer& buffer, CBitmap* bitmap);
CSize GetBitmapSize(CBitmap* bitmap);
std::unique_ptr<CBitmap> CreateScreenBitmap(int width, int height);
