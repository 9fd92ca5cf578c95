#pragma once
// Area-averaging resampling of 24-bit pictures: every output pixel is the average of the input area it covers,
// each input pixel weighted by the part of it that falls inside. Exact for reductions and enlargements alike.

#include "platform/WinTypes.h"

#include <vector>

// Rows top line first, each pixel blue, green, red; rows padded to 4 bytes.
struct RgbBuffer {
    int width = 0;
    int height = 0;
    int rowBytes = 0;
    std::vector<BYTE> data;

    static int RowBytesFor(int width) { return (width * 3 + 3) & ~3; }
    BYTE* Row(int y) { return data.data() + static_cast<size_t>(y) * rowBytes; }
    const BYTE* Row(int y) const { return data.data() + static_cast<size_t>(y) * rowBytes; }
};

// A zeroed buffer of width x height; false (buffer emptied) outside Limits or without memory.
bool AllocRgbBuffer(int width, int height, RgbBuffer& buffer);
// Resamples source into a new destination of width x height; false, destination emptied, when either size is
// outside Limits or memory runs out.
bool ResampleDib24(const RgbBuffer& source, RgbBuffer& destination, int width, int height);
